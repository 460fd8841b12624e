#pragma once

#include "foundation/lookandfeel/PatternKnobLookAndFeel.h"
#include "foundation/threading/MessageThreadPickup.h"
#include "foundation/threading/RelayedButtonAttachment.h"
#include "foundation/threading/RelayedParameterAttachment.h"
#include "foundation/threading/RelayedSliderAttachment.h"
#include "foundation/widgets/ActivityDot.h"
#include "foundation/widgets/PatternLED.h"
#include "foundation/widgets/PriorityLEDButton.h"
#include "generator/engine/ChannelSet.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/tabs/widgets/LinearToggleButton.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class TessarinKovoProcessor;

// The LINEAR tab: per drum channel the gates a generated hit passes on its way out, left to right
// in the order the generator applies them: pre PROB, MUTE and BYPASS, the linear-drumming priority
// matrix, then post PROB, MUTE and SOLO. Dots between the columns blink from the gate reports the
// editor hands on; the row LED previews the drum.
class LinearTabComponent : public juce::Component,
                           public MidiMappingManager::InstrumentNameListener,
                           private juce::Timer
{
public:
    static constexpr int numRows = ChannelSet::kNumChannels;
    static constexpr int numStages = 6;

    template <typename T>
    using RowArray = std::array<std::unique_ptr<T>, numRows>;
    using SliderAttachment = RelayedSliderAttachment;
    using ButtonAttachment = RelayedButtonAttachment;

    // A transparent surface over the matrix: a press picks one cell, a drag paints the stage under
    // the pointer into each row it crosses, a double-click sets the clicked stage in every row.
    class PriorityMatrixOverlay : public juce::Component
    {
    public:
        PriorityMatrixOverlay() = default;

        std::function<void (int row, int column)> onCell;
        std::function<void (int column)> onColumn;
        int numRows = 0, numColumns = 0, cellWidth = 0, cellHeight = 0;
        int lastRow = -1, lastColumn = -1;

        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void mouseDoubleClick (const juce::MouseEvent& e) override;

    private:
        void hit (juce::Point<int> position);

        JUCE_DECLARE_NON_COPYABLE (PriorityMatrixOverlay)
    };

    LinearTabComponent (juce::AudioProcessorValueTreeState& parameterTree, TessarinKovoProcessor& processor);
    ~LinearTabComponent() override;

    // The shared header and word helpers under the names the other tabs and the editor use.
    static std::unique_ptr<juce::Label> makeHeaderLabel (const juce::String& componentName, const juce::String& text);
    static const juce::String& getLastOnomatopoeia();
    static void showRandomOnomatopoeia (juce::Label* label, int row);

    juce::AudioProcessorValueTreeState& apvts;
    std::array<juce::Colour, numRows> channelColours;
    PatternKnobLookAndFeel knobLookAndFeel;

    std::unique_ptr<juce::Label> channelHeader, probHeader1, mutePreHeader1, bypassHeader1, linearDrummingHeader,
        probHeader2, muteHeader2, soloHeader, ledHeader;
    RowArray<juce::Label> rowLabels;
    RowArray<PatternLED> rowLeds;
    // Shown as the editor's second panel: no word header and no row LEDs.
    bool secondPanelMode = false;
    RowArray<ActivityDot> probPreDots, probPostDots, mutePreDots, mutePostDots, soloDots;

    RowArray<juce::Slider> probPreKnobs;
    RowArray<SliderAttachment> probPreAttachments;
    RowArray<LinearToggleButton> bypassSwitches;
    RowArray<RelayedParameterAttachment> bypassAttachments;
    RowArray<LinearToggleButton> mutePreSwitches;
    RowArray<ButtonAttachment> mutePreAttachments;
    RowArray<juce::Slider> probPostKnobs;
    RowArray<SliderAttachment> probPostAttachments;
    RowArray<LinearToggleButton> mutePostSwitches;
    RowArray<ButtonAttachment> mutePostAttachments;
    RowArray<LinearToggleButton> soloSwitches;
    RowArray<ButtonAttachment> soloAttachments;

    // [row][stage]
    std::array<std::array<std::unique_ptr<PriorityLEDButton>, numStages>, numRows> priorityLeds;
    std::array<int, numRows> priority { 0, 1, 2, 3, 4, 5 };
    PriorityMatrixOverlay matrixOverlay;

    TessarinKovoProcessor& processor;
    std::array<juce::String, numRows> priorityParamIds;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void instrumentNamesChanged() override;

    void setRowPriority (int row, int stage);
    void setAllPriorities (int stage);
    void syncPriorityFromParameters();
    void updatePriorityLeds();
    void buildPriorityParamIds();
    void buildPriorityLeds();

    // Stage 0..5 of a normalised priority value.
    static int stageFromNormalised (float value);

    void timerCallback() override;

private:
    juce::RangedAudioParameter* parameter (const juce::String& id) const { return apvts.getParameter (id); }
    juce::String parameterIdFor (int row, const char* suffix) const;
    void setUpKnob (juce::Slider& knob, RowArray<SliderAttachment>& attachments, int row, const juce::String& parameterId);
    void setUpSwitch (LinearToggleButton& button, RowArray<ButtonAttachment>& attachments, int row, const juce::String& parameterId);
    void setUpBypass (int row);
    void writePriority (int row, int stage);

    void switchedOn (int row, bool solo);
    void applyPendingExclusions();

    void refreshRowNamesNow();
    juce::Component::SafePointer<LinearTabComponent> weakSelf { this };
    // Per row, the switch whose parameter went on while the other was on; set and read on the
    // message thread.
    enum { keptNone, keptMute, keptSolo };
    std::array<int, numRows> keptOn {};
    MessageThreadPickup exclusionPickup { [this] { applyPendingExclusions(); } };
    // Row names re-read once for any number of name changes meanwhile.
    MessageThreadPickup rowNamesPickup { [this] { refreshRowNamesNow(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearTabComponent)
};
