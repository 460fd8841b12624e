#pragma once

#include "foundation/lookandfeel/PatternKnobLookAndFeel.h"
#include "foundation/threading/MessageThreadPickup.h"
#include "foundation/widgets/ActivityDot.h"
#include "foundation/widgets/PatternLED.h"
#include "generator/engine/ChannelSet.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/processor/routing/OutputRoutingStatus.h"
#include "generator/tabs/cells/LengthCellDisplay.h"
#include "generator/tabs/cells/NoteCellDisplay.h"
#include "generator/tabs/cells/OutputCellDisplay.h"
#include "generator/tabs/popups/KitMirrorOverlay.h"
#include "generator/tabs/popups/PadVelocityOverlay.h"
#include "generator/tabs/widgets/ActiveKitButton.h"
#include "generator/tabs/widgets/DrumIconButton.h"
#include "generator/tabs/widgets/PadVelButton.h"
#include "generator/tabs/widgets/TriggerPad.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TessarinKovoProcessor;

// The KIT tab: the drum note and length of the active kit for each channel, the channel's
// auxiliary output, the four kit selectors, the pad-mode and kit-mapping buttons and six trigger
// pads. It keeps no kit data itself: kit 1 lives in parameters, kits 2..4 in the processor, and
// "active_kit" picks the kit shown, edited and played.
class KitTabComponent : public juce::Component,
                        public juce::AudioProcessorValueTreeState::Listener,
                        public MidiMappingManager::InstrumentNameListener,
                        private juce::Timer
{
public:
    static constexpr int numRows = ChannelSet::kNumChannels;
    static constexpr int numKits = 4;

    template <typename T>
    using RowArray = std::array<std::unique_ptr<T>, numRows>;
    template <typename T>
    using KitGrid = std::array<std::array<std::unique_ptr<T>, numRows>, numKits>;
    using KeyGrid = std::array<std::array<juce::String, numRows>, numKits>;

    // What selectionKind says is open for a KIT cell.
    enum SelectionKind
    {
        noSelection = 0,
        notePickerOpen = 1,
        lengthPickerOpen = 2,
        outputPickerOpen = 3
    };

    KitTabComponent (juce::AudioProcessorValueTreeState& parameterTree, TessarinKovoProcessor& processor);
    ~KitTabComponent() override;

    int selectionKind = noSelection;
    int selectedChannel = -1;

    std::unique_ptr<juce::Label> channelHeader, ledHeader, toolsHeader;
    std::array<std::unique_ptr<juce::Label>, numKits> kitHeaders;
    std::unique_ptr<juce::Label> kitNoteHeader, kitLengthHeader;
    std::array<juce::Colour, numRows> channelColours;
    KeyGrid noteKeys, noteOffKeys, lengthKeys;
    RowArray<juce::Label> rowLabels;
    KitGrid<NoteCellDisplay> noteCells;
    KitGrid<LengthCellDisplay> lengthCells;
    std::array<std::unique_ptr<ActiveKitButton>, numKits> activeKitButtons;
    RowArray<PatternLED> rowLeds;
    // Shown as the editor's second panel: no LED column and no word header.
    bool inSecondPanel = false;
    RowArray<TriggerPad> triggerPads;
    KitGrid<ActivityDot> noteDots;
    KitGrid<ActivityDot> auxDots;
    std::unique_ptr<juce::Label> kitOutputHeader;
    RowArray<OutputCellDisplay> auxOutCells;
    std::unique_ptr<OutputRoutingStatus> routingStatus;
    std::unique_ptr<DrumIconButton> mappingButton;
    PatternKnobLookAndFeel knobLookAndFeel;
    std::unique_ptr<PadVelButton> padVelButton;
    std::unique_ptr<juce::Label> padModeHeader;
    std::unique_ptr<PadVelocityOverlay> padVelocityOverlay;
    std::unique_ptr<KitMirrorOverlay> kitMirrorOverlay;
    int mirrorSourceKit = -1;

    std::function<void()> onMappingButtonClicked;
    std::function<void (int channel, int kit, NoteCellDisplay*)> onNoteCellClicked;
    std::function<void (int sourceKit, int destKit, bool note, bool channelName, bool length, bool auxOut)> onCopyKit;
    std::function<void (int channel, int kit, LengthCellDisplay*)> onLengthCellClicked;
    std::function<void (int channel, OutputCellDisplay*)> onOutputCellClicked;
    std::function<void (int channel)> onOutputPortChanged;
    std::function<void (const juce::String& status, bool warning, const juce::String& detail)> onRoutingStatus;

    TessarinKovoProcessor& processor;
    juce::AudioProcessorValueTreeState& apvts;

    // "active_kit" truncated and clamped to 0..3; 0 when missing.
    int getActiveKitIndex() const;
    bool isAuxOutputUnavailable (int channel) const;
    void layoutKitRows();
    void setNoteDisplayMode (bool showNames);
    void refreshTriggerPads();
    // A theme change: headers, row labels, LEDs, pads, dots, AUX OUT and kit cells from the
    // processor's scheme, the active kit's cells in the channel colours and the others in Fill.
    void refreshAppearance();
    // The editor marks the kit-mapping button while the browser shows kit mappings.
    void setMappingButtonActive (bool active);
    // The plug-ins' 66 ms routing refresh; the standalone program runs none.
    bool isRoutingTimerRunning() const { return isTimerRunning(); }

    // Kit values as the tab shows them: kit 0 from the parameters, kits 1..3 from the processor.
    int getKitNote (int kit, int channel) const;
    bool getKitNoteOff (int kit, int channel) const;
    int getKitLength (int kit, int channel) const;

    // A pad press at the normalised point: its velocity, then the pad hit and (with pad routing on)
    // the harmonic trigger.
    void handlePadHit (int channel, juce::Point<float> position);
    // 1..127 by mode: 1 TOP-DOWN (top max, bottom min), 2 CENTER-OUT (centre max, corners min), else fixed.
    static int padVelocity (int mode, int fixed, int min, int max, juce::Point<float> position);

    void refreshAuxOutCell (int channel);
    // Standalone: "-" for OFF, "D|" + channel for DRUMS, the own port's number, "EX|" otherwise.
    juce::String auxOutText (int channel) const;

    void togglePadVelocityOverlay();
    void openKitMirror (int kit);
    void closeKitMirror();

    static std::unique_ptr<juce::Label> makeNoteHeader (juce::Component& tab);
    static std::unique_ptr<juce::Label> makeLengthHeader (juce::Component& tab);
    static std::unique_ptr<juce::Label> makeMappingHeader (juce::Component& tab);
    static std::unique_ptr<juce::Label> makeAuxOutHeader (juce::Component& tab);

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Any thread (host automation calls it on the audio thread): notes which parameter changed and
    // leaves the work to the message thread, one call for any number of changes.
    void parameterChanged (const juce::String& parameterId, float newValue) override;
    void instrumentNamesChanged() override;
    void timerCallback() override;

private:
    bool isStandaloneProgram() const;
    juce::RangedAudioParameter* parameter (const juce::String& id) const { return apvts.getParameter (id); }
    void setActiveKit (int kit);
    void noteEdited (int kit, int channel, int note);
    void applyParameterChanges();
    void refreshRowNamesAndPads();
    void handleParameterChangeAsync (const juce::String& parameterId, float value);
    void refreshNoteCellForKey (const juce::String& parameterId);
    void kitDataChanged (int slot, int channel, int kind);
    void padVelocityChanged();
    void drumRouteChanged (int channel);
    void drumOutputChanged (int channel);
    void pushPadVelocityValues();
    void applyActiveKitColours (int activeKit);
    juce::Colour cellColourFor (int kit, int activeKit, int channel) const;
    void writePadFlag (std::atomic<float>& flag, const char* key, bool on);

    // The parameters it listens to (fixed once listening starts), and a bit for each that changed
    // since the pickup last ran.
    std::vector<juce::String> listenedIds;
    std::atomic<std::uint32_t> changedParameters { 0 };
    MessageThreadPickup parameterPickup { [this] { applyParameterChanges(); } };
    MessageThreadPickup rowNamesPickup { [this] { refreshRowNamesAndPads(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KitTabComponent)
};
