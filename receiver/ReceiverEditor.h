#pragma once

#include "coordinator/ClickableLabel.h"
#include "coordinator/LumoConnectionView.h"
#include "coordinator/PexaLogView.h"
#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "foundation/widgets/SettingsDropdown.h"
#include "receiver/ReceiverRecords.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <deque>
#include <unordered_map>
#include <vector>

class ReceiverProcessor;

// The receiver's window: status, a MIDI monitor of what arrived over the link with the transport
// changes and panics, or the patchbay of the cables that reach this receiver. It only reads the
// processor, apart from the editor settings the processor keeps for it.
class ReceiverEditor : public juce::AudioProcessorEditor,
                       public juce::Timer
{
public:
    static constexpr int editorWidth = 440;
    static constexpr int minHeight = 400;
    static constexpr int maxHeight = 1400;
    static constexpr int refreshMs = 33;
    static constexpr double keepSeconds = 10.0;
    static constexpr double flashMs = 100.0;

    struct EventLogRow
    {
        enum Kind : std::uint8_t
        {
            note = 0,
            stopMarker = 1,
            transportStart = 2,
            transportStop = 3,
            lumoLost = 4,
            resume = 5,
            controller = 6
        };

        std::uint8_t kind = note;
        double time = 0.0;
        ReceiverLogEntry entry {};
        std::uint8_t controllerNumber = 0;
        std::uint8_t controllerValue = 0;
    };

    explicit ReceiverEditor (ReceiverProcessor&);
    ~ReceiverEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    void applyTheme();
    void refreshLogView();
    void toggleView();
    void toggleNoteDisplay();
    void selectTheme (int id);

    juce::String getTitleText() const;
    // Every log line, oldest first.
    std::vector<juce::String> buildLines() const;
    juce::String formatEventLine (double time, bool dashes, const juce::String& text, int controller, int value) const;

    // The line of a row of kind 1..6 for a receiver whose own number is ownSeq (0 = none yet).
    static juce::String formatEventLine (int ownSeq, double time, bool dashes, const juce::String& text,
                                         int controller, int value);
    static juce::String formatNoteRow (const ReceiverLogEntry& entry, const std::array<int, 6>& slotGeneratorSeq, bool names);
    // H:MM:SS:mmm
    static juce::String formatHostTime (double seconds);
    static juce::String noteName (int number);
    static juce::String channelName (int index);
    // Flash key of a cable: letter << 16 | lane << 8 | channel 1..6.
    static std::int32_t cableKey (char letter, char lane, int channel) noexcept;

    const std::deque<EventLogRow>& getRows() const noexcept     { return rows; }
    bool isShowingPatchbay() const noexcept                     { return showingPatchbay; }
    bool isShowingNoteNames() const noexcept                    { return noteNames; }
    PexaLogView& getLogView() noexcept                          { return logView; }
    LumoConnectionView& getPatchbayView() noexcept              { return patchbayView; }
    ClickableLabel& getViewTab() noexcept                       { return viewTab; }
    ClickableLabel& getNoteDisplayToggle() noexcept             { return noteDisplayToggle; }
    SettingsDropdown& getThemeDropdown() noexcept               { return themeDropdown; }
    KovoLookAndFeel& getKovoLookAndFeel() noexcept              { return lookAndFeel; }

private:
    void addRow (std::uint8_t kind, double time, std::uint8_t controllerNumber = 0, std::uint8_t controllerValue = 0);

    ReceiverProcessor& processor;
    std::int32_t lastSeq = -1;
    std::int32_t lastStatus = -1;
    KovoLookAndFeel lookAndFeel;
    juce::ComponentBoundsConstrainer constrainer;
    ClickableLabel noteDisplayToggle;
    bool noteNames = false;
    SettingsDropdown themeDropdown;
    PexaLogView logView;
    LumoConnectionView patchbayView;
    ClickableLabel viewTab;
    bool showingPatchbay = false;
    std::vector<ReceiverLogEntry> drained;
    std::deque<EventLogRow> rows;
    std::unordered_map<std::int32_t, double> flashUntil;
    bool cachedPlaying = false;
    std::int32_t cachedPanicCount = 0;
    bool constructed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReceiverEditor)
};
