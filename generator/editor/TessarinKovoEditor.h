#pragma once

#include "foundation/lookandfeel/BipolarKnobLookAndFeel.h"
#include "foundation/lookandfeel/CustomComboBoxLookAndFeel.h"
#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "foundation/threading/RelayedButtonAttachment.h"
#include "foundation/threading/RelayedParameterAttachment.h"
#include "foundation/threading/RelayedSliderAttachment.h"
#include "foundation/lookandfeel/TabLookAndFeel.h"
#include "generator/tabs/pickers/PickerLauncher.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class TessarinKovoProcessor;
class DrumTabbedComponent;
class XYPadComponent;
class MasterSliderComponent;
class ChaosModeButton;
class TransportButton;
class MasterSlidersPanel;
class SecondPanelHeaderBar;
class SecondPanelTabMenu;
class MasterSlidersToggleButton;
class SettingsButton;
class HoldButton;
class PatternTabComponent;
class VelocityTabComponent;
class LinearTabComponent;
class KitTabComponent;
class HarmonicTabComponent;
class SettingsOverlay;
class PresetPanel;
class UnifiedBrowserOverlay;
class PresetMenuAdapter;
class MidiMappingMenuAdapter;
class TutorialOverlay;
class AboutOverlay;
class PriorityLEDButton;
class FileMenuDataSource;
class ActivityDot;
class ShapeCellDisplay;
class LockCellDisplay;
class LengthCellDisplay;
class OctaveCellDisplay;
class OutputCellDisplay;
class NoteCellDisplay;
struct ColorScheme;

namespace core::bindings::update
{
class UpdateCheck;
}

namespace TessarinKovo
{
class ShapeOverlay;
class LockOverlay;
class LengthOverlay;
class OctaveOverlay;
class OutputOverlay;
class NoteSelectorOverlay;
class PickerOverlay;
} // namespace TessarinKovo

// The generator's editor: the XY map and master sliders on the left, the five tabs on the right,
// an optional second panel below, the header buttons, the preset strip, and the settings, browser,
// tutorial and About overlays. Everything is laid out inside one root component for a design width
// of 1210 and scales with the window, whose aspect is fixed per panel mode.
class TessarinKovoEditor : public juce::AudioProcessorEditor,
                           public juce::ComponentListener
{
public:
    // The instance letter of the plug-in builds, or a warning triangle when the coordinator has no
    // slot left for this generator.
    class KovoLetterBadge : public juce::Component
    {
    public:
        KovoLetterBadge();
        juce::String text;
        bool warning = false;
        void paint (juce::Graphics& g) override;
    };

    class CallbackTimer : public juce::Timer
    {
    public:
        std::function<void()> callback;
        void timerCallback() override
        {
            if (callback)
                callback();
        }
    };

    // Lies under the browser; lets every click through to what is below it.
    class BrowserBackdrop : public juce::Component
    {
    public:
        std::function<void()> onClose;
        bool hitTest (int, int) override { return false; }
    };

    class BrowserMask : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;
    };

    class SettingsMaskComponent : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;
    };

    static constexpr int linkPollMs = 300;
    static constexpr int updateCheckDelayMs = 4000;
    static constexpr const char* tutorialStartName = "00 - WELCOME TO THE TUTORIAL";
    static constexpr const char* tutorialCategory = "[Factory] Tutorial Presets";

    explicit TessarinKovoEditor (TessarinKovoProcessor& processor);
    ~TessarinKovoEditor() override;

    TessarinKovoProcessor& processor;
    juce::Rectangle<int> lastDisplayArea;
    juce::WeakReference<juce::Component> listenedTopLevel;
    KovoLookAndFeel mainLookAndFeel;
    std::unique_ptr<DrumTabbedComponent> tabs;
    TabLookAndFeel tabLookAndFeel;
    // Where the tab strip must end, in the tab bar's coordinates: the left edge of the first header
    // control (HOLD, the gear, the transport button or the letter badge). 0 until laid out.
    int tabStripEnd = 0;
    juce::String fittedTabsKey;
    juce::Font fittedTabFont { juce::FontOptions (18.0f) };
    // The link slot the badge shows, when set (0 or above) instead of the processor's; for tests.
    int linkSlotOverride = -1;
    std::unique_ptr<juce::Label> xyMapHeader;
    std::unique_ptr<XYPadComponent> xyPad;
    std::unique_ptr<MasterSliderComponent> masterSlider;
    std::unique_ptr<ChaosModeButton> masterModeButton;
    std::unique_ptr<RelayedParameterAttachment> masterModeAttachment;
    std::unique_ptr<juce::Label> bottomSliderLabel;
    int masterSliderIndex = 2;
    std::unique_ptr<TransportButton> transportButton;
    std::unique_ptr<MasterSlidersPanel> masterSlidersPanel;
    std::unique_ptr<SecondPanelHeaderBar> secondPanelHeader;
    std::unique_ptr<SecondPanelTabMenu> secondPanelTabMenu;
    std::unique_ptr<MasterSlidersToggleButton> masterSlidersToggle;
    std::unique_ptr<SettingsButton> settingsButton;
    std::unique_ptr<HoldButton> holdButton;
    std::unique_ptr<RelayedButtonAttachment> holdAttachment;
    std::unique_ptr<juce::Label> mastersHeader, mastersModeHeader;
    std::array<std::unique_ptr<juce::Label>, 6> masterRowLabels;
    int secondPanelTab = 0;
    std::unique_ptr<PatternTabComponent> patternTab;
    std::unique_ptr<VelocityTabComponent> velocityTab;
    std::unique_ptr<LinearTabComponent> linearTab;
    std::unique_ptr<KitTabComponent> kitTab;
    std::unique_ptr<HarmonicTabComponent> harmonicTab;
    std::unique_ptr<SettingsOverlay> settingsOverlay;
    std::unique_ptr<SettingsMaskComponent> settingsMask;
    std::unique_ptr<PresetPanel> presetPanel;
    CustomComboBoxLookAndFeel comboLookAndFeel;
    std::unique_ptr<UnifiedBrowserOverlay> browser;
    std::unique_ptr<PresetMenuAdapter> presetSource;
    std::unique_ptr<MidiMappingMenuAdapter> mappingSource;
    BipolarKnobLookAndFeel knobLookAndFeel;

    // The value pickers the tabs' cells open, one of each kind, made on first use; each with the
    // cell and channel it was opened for (-1 and none while closed).
    std::unique_ptr<TessarinKovo::ShapeOverlay> shapePicker;
    ShapeCellDisplay* shapeSource = nullptr;
    int shapeChannel = -1;
    std::unique_ptr<RelayedSliderAttachment> strumAttachment;
    // Keep the picker opened last in step with its parameters.
    std::array<std::unique_ptr<RelayedParameterAttachment>, 2> pickerAttachments;
    std::unique_ptr<TessarinKovo::LockOverlay> lockPicker;
    LockCellDisplay* lockSource = nullptr;
    int lockChannel = -1;
    std::unique_ptr<TessarinKovo::LengthOverlay> lengthPicker;
    LengthCellDisplay* lengthSource = nullptr;
    int lengthChannel = -1;
    std::unique_ptr<TessarinKovo::OctaveOverlay> octavePicker;
    OctaveCellDisplay* octaveSource = nullptr;
    int octaveChannel = -1;
    // One output picker for the HARMONIC and the KIT cells.
    std::unique_ptr<TessarinKovo::OutputOverlay> outputPicker;
    OutputCellDisplay* outputSource = nullptr;
    int outputChannel = -1;
    bool outputIsKit = false;
    std::unique_ptr<TessarinKovo::NoteSelectorOverlay> notePicker;
    NoteCellDisplay* noteSource = nullptr;
    int noteChannel = -1;
    int noteKit = -1;

    std::unique_ptr<KovoLetterBadge> letterBadge;
    CallbackTimer linkPollTimer;
    int lastLinkSlot = -1;
    bool lastPoolExhausted = false;
    std::unique_ptr<BrowserBackdrop> browserBackdrop;
    std::unique_ptr<BrowserMask> browserMask;
    std::unique_ptr<TutorialOverlay> tutorial;
    std::array<float, 4> tutorialPlacement { 0.0f, 0.0f, 0.0f, 0.86f };
    bool tutorialPending = false;
    std::unique_ptr<AboutOverlay> aboutOverlay;
    juce::Component contentRoot;

    // ---- Frame
    // The display the editor is on (or the main one); none without displays.
    const juce::Displays::Display* findEditorDisplay() const;
    void checkDisplayChanged();
    void applyResizeLimits (bool dual);
    void updateXYPadOcclusion();
    void refreshUpdateIndicator();

    // ---- Layout
    void buildXYMapAndMasterPanel();
    void layoutContent (juce::Rectangle<int> area);
    void setDualPanel (int tab);
    juce::Rectangle<int> getTutorialFreeArea() const;
    void updateTabBar();
    // Picks the tab font (the title font, or smaller, the strip's depth kept) with which the last
    // tab ends by tabStripEnd; nothing before the header row has been laid out. The bar is laid out
    // again by the caller.
    void fitTabNames();
    void setMasterSlider (int index);
    void updateMasterSliderLabels();
    // The component of a second-panel code 1..5 (PATTERN, LINEAR, VELOCITY, KIT, HARMONIC).
    juce::Component* tabForCode (int code) const;

    // ---- Colours
    void applyColourScheme();

    // ---- Pop-ups and overlays
    void closeAllPopups();
    void showTutorialStep();
    void onPresetLoaded();
    void openPresetBrowser();
    void openMappingBrowser();
    void onBrowserClosed();
    void setLoadSequenceEnabled (bool on);
    void setLoadArpEnabled (bool on);
    void toggleSettings (bool on);
    void onSettingsClosed();
    void startTutorial();
    void resetWindowSize();
    void showAbout();
    void openSecondPanelTabMenu();

    // ---- Pickers opened from the tabs' cells (a second click on the same cell closes them)
    void openShapeOverlay (int channel, ShapeCellDisplay* cell);
    void openOctaveOverlay (int channel, OctaveCellDisplay* cell);
    void openHarmonicOutputOverlay (int channel, OutputCellDisplay* cell);
    void openDrumOutputOverlay (int channel, OutputCellDisplay* cell);
    void openNoteSelectorOverlay (int channel, int kit, NoteCellDisplay* cell);
    void openKitLengthOverlay (int channel, int kit, LengthCellDisplay* cell);
    void openHarmonicLengthOverlay (int channel, LengthCellDisplay* cell);
    void openLockOverlay (int channel, LockCellDisplay* cell);
    // Marks the KIT column (note, length or output) whose picker is open, for its activity dots.
    void updateKitCellSelection();
    // Copies a harmonic parameter of one channel to the five others, one gesture each.
    void mirrorHarmonicParameter (const juce::String& suffix, int channel);
    // One change gesture to the parameter's legal value nearest to value.
    void setParameterFromUi (const juce::String& parameterId, int value);
    // The KIT tab's copy popup: any of notes (with their note-off flags), names, lengths and
    // outputs of every channel, from one kit to another.
    void copyKit (int fromKit, int toKit, bool notes, bool names, bool lengths, bool outputs);
    // A tab's output state changed: an open output picker of that tab follows it.
    void refreshOutputStatus (bool kitCells, const juce::String& portName, bool flag, const juce::String& secondText);
    void refreshOutputChannel (bool kitCells, int channel);
    // Every tab's word label shows the last word drawn.
    void syncWordLabels();

    // ---- Processor reports (message thread)
    void handlePatternSources (int channel, bool mapEventA, bool mapEventB, bool mapChosen, bool euclidEvent,
                               bool euclidChosen, bool euclidCycleStep, double bpm);
    void handleEuclidStart (int channel, bool passed, double bpm);
    void handleLinearGate (int stage, int channel, bool passed, double bpm);
    void handleLinearPriority (int channel, bool played, int blockingChannel, double bpm);
    void handleVelocityLevel (int channel, bool aboveZero, double bpm);
    void handleVelocityGate (int channel, bool passed, double bpm);
    void handleKitHit (int channel, bool noteOffFlag, double bpm);
    void handleHarmonicOutput (int channel, bool played, double bpm);
    void handleHarmonicMatrixHit (int row, int column, double bpm);
    void handleNotePlayed (juce::uint8 velocity, int channel, double beatPosition, double bpm);
    void handleBeatMonitorChanged (bool enabled);
    void handleMasterSliderSelectionChanged (int index);
    void handleSecondPanelTabChanged (int tab);
    void handleThemeChanged();
    void handleSettingsChanged();

    // The LED flags of the PATTERN and HARMONIC tabs (false when a tab is missing).
    bool patternLedsEnabled() const;
    bool harmonicLedsEnabled() const;

    // Loop phase 0..1 of a hit for its ripple: the channel's Euclidean loop while its blend is above
    // 0, else a 16-step bar.
    static float ripplePhase (juce::AudioProcessorValueTreeState& parameters, int channel, double beatPosition);
    // The dim flash the editor writes onto a priority LED.
    static void priorityDimFlash (PriorityLEDButton& led, double bpm);

    // ---- juce::Component, juce::ComponentListener
    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged (juce::Component& component) override;

private:
    enum class PickerGroup
    {
        all,
        kitMappingBrowser
    };

    // The constructor's steps, in the order it takes them.
    void applyStartingTheme();
    void setUpWindow();
    void buildPresetPanel();
    void buildTabs();
    void buildSettings();
    void addTabsToStrip();
    void followPresetChanges();
    void buildBrowser();
    void buildTutorialAndAbout();
    // The first layout and colours, the overlays watched for the XY pad, and the second panel when
    // the state asks for it.
    void finishFirstLayout();

    bool isStandaloneProgram() const;
    void takeKeyboardFocusInStandalone (int checksLeft = 0);
    std::optional<juce::Rectangle<int>> displayUserArea() const;
    void installProcessorCallbacks();
    void installTabHooks();
    void clearProcessorCallbacks();
    // Every picker the editor opened from a cell and that is up leaves its modal state with -1.
    void exitVisiblePickers (PickerGroup group);
    // Re-colours the pickers that are open (their channel colour after a theme change).
    void recolourOpenPickers();
    void recolourVelocityTab (const ColorScheme& scheme);
    void recolourLinearTab (const ColorScheme& scheme);
    void layoutHeaderRow (int x, int y, int leftW, int colW, int btn, int depth, int rightX);
    void bringBrowserToFront();
    // The steps both browser openers share; false when the browser is missing or was closed instead.
    bool prepareBrowserOpening (FileMenuDataSource* source, PickerGroup pickers);
    void setMappingButtonActive (bool active);
    void setBrowserToggles();
    void writeLoadSwitches();
    // The seven overlays the XY pad's occlusion looks at, in the order it looks at them.
    std::array<juce::Component*, 7> overlayComponents() const;

    // The browser and the settings page close for a picker.
    void closePanelsForPicker();
    // The six cell pickers, made or not, in the order they close.
    std::array<juce::Component*, 6> cellPickers() const;
    // The steps every launcher shares: the toggle, what else is open closes, the picker is made
    // (once) and shown, and the cells' highlights move. Null when the click closed the picker instead.
    template <typename Picker, typename Cell>
    Picker* showPickerFor (std::unique_ptr<Picker>& slot, Cell*& source, int& sourceChannel, Cell* cell, int channel,
                           juce::Colour colour);
    // A picker's end: the cell's highlight goes and the editor forgets it. False for a close that
    // belongs to an earlier showing of a picker that is up again.
    template <typename Cell>
    bool pickerClosed (const juce::Component& picker, Cell*& source, int& sourceChannel, Cell* cell, bool releaseFollow);
    bool closesAfterClick() const;
    // A pick written as one gesture; none when the parameter is missing.
    void setNormalisedFromUi (const juce::String& parameterId, float normalised);
    void openLength (int channel, LengthCellDisplay* cell, juce::Colour colour, int code, const juce::String& parameterId,
                     juce::Component* top, juce::Component* bottom, const juce::Array<juce::Component*>& column, bool kitCells,
                     int kit);
    // The output picker's hooks and showing, shared by the HARMONIC and KIT launchers.
    void showOutputPicker (TessarinKovo::OutputOverlay& picker, bool kitCells, int channel, OutputCellDisplay* cell,
                           const std::array<std::unique_ptr<OutputCellDisplay>, 6>& cells, juce::Colour colour,
                           int selected, const std::vector<juce::String>& labels, const std::set<int>& taken,
                           const juce::StringArray& ports, const juce::String& currentPort);
    void pickOutput (bool kitCells, int channel, int code, OutputCellDisplay* from);
    void mirrorOutput (bool kitCells, int channel);
    void mirrorKitLength (int kit, int channel);
    void mirrorKitNote (int kit, int channel);
    void flashOtherCells (const std::array<juce::Component*, 6>& cells, int channel);
    // The note (1) or length (2) cells of the active kit.
    std::array<juce::Component*, 6> kitCellsOfActiveKit (int column) const;
    // "active_kit" truncated to 0..3; 0 without it.
    int activeKitIndex() const;
    void clearTabHooks();

    core::bindings::update::UpdateCheck* updateCheck = nullptr;
    // Fills pickerAttachments for the picker opened last.
    TessarinKovo::PickerLauncher pickerLauncher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessarinKovoEditor)
};
