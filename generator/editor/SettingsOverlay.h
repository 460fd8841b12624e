#pragma once

#include "foundation/widgets/SettingsDropdown.h"
#include "generator/editor/ScrollableBPMDisplay.h"
#include "generator/editor/UdpTestResult.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class TessarinKovoProcessor;
class XYPadComponent;

// The generator's settings page, laid over the editor's whole content: three columns of rows for
// the generator-wide settings that are not parameters, the About, tutorial and manual links, the
// update notice, and per build the link self-test (plug-ins) or the MIDI input and tempo
// (standalone). Rows act on the processor directly; only the standalone program also writes the
// settings file.
class SettingsOverlay : public juce::Component
{
public:
    class ClickOutsideDetector : public juce::MouseListener
    {
    public:
        explicit ClickOutsideDetector (SettingsOverlay* owner) : overlay (owner) {}
        void mouseDown (const juce::MouseEvent& e) override;

    private:
        SettingsOverlay* overlay;
    };

    class CloseButton : public juce::Component
    {
    public:
        std::function<void()> onClick;
        void mouseDown (const juce::MouseEvent&) override
        {
            if (onClick)
                onClick();
        }
    };

    class UpdateNoticeText : public juce::Component
    {
    public:
        juce::String text, linkText;
        juce::Font font { juce::FontOptions (14.0f) };
        juce::Colour textColour { juce::Colours::white }, linkColour { juce::Colours::white };
        float lineSpacing = 0.0f;
        int topPadding = 0;

        juce::AttributedString makeText() const;
        void paint (juce::Graphics& g) override;
    };

    // A pair made by addToggleRow: the row text and its "ON"/"OFF" value.
    struct ToggleRow
    {
        std::unique_ptr<juce::Label> label, value;
    };

    static constexpr juce::uint32 clickOutsideGuardMs = 100;
    static constexpr int exportMessageMs = 2500;

    SettingsOverlay (juce::AudioProcessorValueTreeState& parameters, TessarinKovoProcessor& processor);
    ~SettingsOverlay() override;

    std::function<void()> onClose;
    std::function<void()> onTutorialClicked;
    std::function<void()> onAboutClicked;
    std::function<void()> onUpdateNoticeClicked;
    std::function<void()> onThemeSelected;
    std::function<void()> onDefaultWindowSize;
    juce::Component* exemptComponent = nullptr;
    juce::uint32 openedAtMs = 0;
    ClickOutsideDetector clickOutsideDetector { this };
    TessarinKovoProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    XYPadComponent* xyPad = nullptr;
    int headerHeight = 0;
    CloseButton closeButton;

    std::unique_ptr<juce::Label> aboutLabel, tutorialLabel, manualLabel;
    std::unique_ptr<UpdateNoticeText> updateNotice;
    std::unique_ptr<juce::Label> udpTestLabel, udpTestAction, udpExportLabel;
    ToggleRow beatMonitorRow, limitTickRow, overlayCloseRow;
    std::unique_ptr<juce::Label> animationLabel, themeLabel, windowSizeLabel, defaultSizeLabel, masterSliderLabel,
        dualPanelLabel, linearGridLabel, swingGridLabel, chaosModeLabel;
    std::unique_ptr<SettingsDropdown> animationDropdown, themeDropdown, masterSliderDropdown, dualPanelDropdown,
        linearGridDropdown, swingGridDropdown, chaosModeDropdown;
    std::unique_ptr<juce::Label> midiInLabel, midiPortLabel, midiChannelLabel, ownPortsLabel, ownPortsStatus, bpmLabel;
    std::unique_ptr<SettingsDropdown> midiPortDropdown, midiChannelDropdown;
    std::unique_ptr<ScrollableBPMDisplay> bpmDisplay;
    juce::Array<juce::MidiDeviceInfo> midiInputDevices;
    bool udpRowsPresent = false;
    bool udpTestRunning = false;
    bool udpResultAvailable = false;
    UdpTestResult lastUdpTestResult;

    // "ABOUT Tessarin Kovo v" and the version as this page shows it.
    static juce::String aboutRowText (const juce::String& version);

    // What the editor's gear does to show the page: refresh, show in front, start the
    // click-outside guard and listen to the parent.
    void open();
    // Hides the page, then onClose.
    void dismiss();
    void refreshFromProcessor();
    void refreshUpdateNotice();
    void refreshThemeList();
    void selectCurrentTheme();
    void refreshMidiInputDevices();
    void applyColours();
    void selectTheme (int itemId);
    void selectMidiPort (int itemId);

    // The link self-test (plug-ins).
    void startUdpSelfTest();
    void showUdpTestResult (const UdpTestResult& result);
    void exportUdpDiagnostic();
    bool isUdpTestThreadRunning() const;
    // Where the report went: "DESKTOP", "DOCUMENTS", or empty when neither could be written.
    static juce::String writeUdpReport (const juce::String& report, const juce::String& fileName);
    static juce::String udpReportFileName (juce::Time time);

    int getHeaderHeight() const;
    int getRowHeight() const;
    bool isStandaloneLayout() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void visibilityChanged() override;

private:
    class UdpTestThread;

    juce::Label& makeLabel (std::unique_ptr<juce::Label>& slot, const juce::String& name, const juce::String& text,
                            bool clickable);
    void addToggleRow (ToggleRow& row, const juce::String& text);
    SettingsDropdown& makeDropdown (std::unique_ptr<SettingsDropdown>& slot, std::initializer_list<SettingsDropdown::Item> items,
                                    std::function<void (int)> onChange);
    void writeSetting (const juce::String& key, const juce::var& value);
    void toggleBeatMonitor();
    void toggleLimitTick();
    void toggleOverlayClose();
    void openUpdatePage();
    void layoutRow (juce::Component* label, juce::Component* control, int column, int row);
    void layoutFull (juce::Component* item, int column, int y);
    juce::Font bodyFont() const;

    std::unique_ptr<UdpTestThread> udpThread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsOverlay)
};
