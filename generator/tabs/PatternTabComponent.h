#pragma once

#include "foundation/widgets/ActivityDot.h"
#include "foundation/threading/MessageThreadPickup.h"
#include "foundation/lookandfeel/BipolarKnobLookAndFeel.h"
#include "foundation/lookandfeel/PatternKnobLookAndFeel.h"
#include "foundation/widgets/PatternLED.h"
#include "foundation/threading/RelayedParameterAttachment.h"
#include "foundation/threading/RelayedSliderAttachment.h"
#include "generator/engine/ChannelSet.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/tabs/cells/PatternChoiceCellDisplay.h"
#include "generator/tabs/cells/PatternNumberCellDisplay.h"
#include "generator/tabs/pickers/ClockPickerOverlay.h"
#include "generator/tabs/pickers/PatternValuePickerOverlay.h"
#include "generator/tabs/pickers/PickerLauncher.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class TessarinKovoProcessor;

// The PATTERN tab: per drum channel the drum-map density and chaos, the blend towards the
// Euclidean engine, the Euclidean steps, pulses and start (with the reset on the STEPS cell), swing,
// shift, humanise and clock ratio, and a step LED. Activity dots on the column boundaries blink
// from the engine reports the editor hands on. The tab opens its own four value pickers.
class PatternTabComponent : public juce::Component,
                            public juce::Slider::Listener,
                            public MidiMappingManager::InstrumentNameListener,
                            private juce::Timer
{
public:
    static constexpr int numRows = ChannelSet::kNumChannels;

    template <typename T>
    using RowArray = std::array<std::unique_ptr<T>, numRows>;
    using Attachments = RowArray<RelayedSliderAttachment>;
    using NumberCell = TessarinKovo::PatternNumberCellDisplay;
    using ChoiceCell = TessarinKovo::PatternChoiceCellDisplay;

    PatternTabComponent (juce::AudioProcessorValueTreeState& parameterTree, TessarinKovoProcessor& processor);
    ~PatternTabComponent() override;

    PatternKnobLookAndFeel patternKnobLookAndFeel;
    BipolarKnobLookAndFeel bipolarKnobLookAndFeel;

    std::unique_ptr<juce::Label> channelHeader, densityHeader, chaosHeader;
    int shownChaosType = 0;
    std::unique_ptr<juce::Label> blendHeader, stepsHeader, pulsesHeader, startOnHeader, swingHeader;
    int shownSwingGrid = -1;
    std::unique_ptr<juce::Label> shiftHeader, humanizeHeader, clockHeader, ledHeader;

    RowArray<juce::Label> rowLabels;
    RowArray<PatternLED> leds;
    bool ledColumnHidden = false;
    RowArray<ActivityDot> dotsAfterDensity, dotsAfterChaos, dotsAfterBlend, dotsAfterPulses, dotsAfterStart;
    RowArray<ActivityDot> resetDots;
    bool activityEnabled = true;

    RowArray<juce::Slider> densityKnobs;
    Attachments densityAttachments;
    RowArray<juce::Slider> chaosKnobs;
    Attachments chaosAttachments;
    RowArray<juce::Slider> blendKnobs;
    Attachments blendAttachments;
    RowArray<NumberCell> stepsCells;
    Attachments stepsAttachments;
    RowArray<juce::Slider> resetSliders;
    Attachments resetAttachments;
    RowArray<NumberCell> pulsesCells;
    Attachments pulsesAttachments;
    RowArray<NumberCell> startCells;
    Attachments startAttachments;

    std::unique_ptr<TessarinKovo::PatternValuePickerOverlay> stepsPicker, pulsesPicker, startPicker;
    NumberCell* stepsTarget = nullptr;
    NumberCell* pulsesTarget = nullptr;
    NumberCell* startTarget = nullptr;

    RowArray<juce::Slider> swingKnobs;
    Attachments swingAttachments;
    RowArray<juce::Slider> shiftKnobs;
    Attachments shiftAttachments;
    RowArray<juce::Slider> humanizeKnobs;
    Attachments humanizeAttachments;
    RowArray<ChoiceCell> clockCells;
    Attachments clockAttachments;
    std::unique_ptr<TessarinKovo::ClockPickerOverlay> clockPicker;
    ChoiceCell* clockTarget = nullptr;
    std::unique_ptr<RelayedParameterAttachment> followAttachment;

    TessarinKovoProcessor& processor;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void instrumentNamesChanged() override;

    void refreshAppearance();
    void layoutRows();
    void updateResetDisplay (int row);
    void updateRangesFromSteps (int row);

    void openStepsPicker (int row);
    void openPulsesPicker (int row);
    void openStartPicker (int row);
    void openClockPicker (int row);
    // One change gesture when the tree has the parameter; otherwise only the slider moves.
    void setParameterFromPicker (juce::Slider& slider, const juce::String& parameterId, int value);

    // The engine reports as the editor hands them on; nothing shows while activityEnabled is off.
    void showPatternSources (int channel, bool mapEventA, bool mapEventB, bool mapChosen, bool euclidEvent,
                             bool euclidChosen, bool euclidCycleStep, double bpm);
    void showEuclidStart (int channel, bool passed, double bpm);

    // The label text of a swing grid (out-of-range grids read as "16N").
    static juce::String swingGridLabel (int grid);
    // "1".."64" for reset values 1..7, empty otherwise.
    static juce::String resetLabel (int reset);

    void timerCallback() override;

private:
    enum class NumberColumn { steps, pulses, start };

    struct NumberColumnParts
    {
        TessarinKovo::PatternValuePickerOverlay& picker;
        NumberCell*& target;
        RowArray<NumberCell>& cells;
        const char* title;
        const char* suffix;
        int firstValid;
    };

    NumberColumnParts partsOf (NumberColumn column);
    void openNumberPicker (NumberColumn column, int row);
    void numberPicked (NumberColumn column, int row, int value);
    void clockPicked (int row, int value);
    void copyToOtherRows (RowArray<NumberCell>& cells, const char* suffix, int row);
    juce::String parameterIdFor (int row, const char* suffix) const;
    void setUpKnob (juce::Slider& knob, Attachments& attachments, int row, const juce::String& parameterId,
                    juce::LookAndFeel& lookAndFeel, double resetValue, bool longDrag);
    std::unique_ptr<RelayedSliderAttachment> attach (const juce::String& parameterId, juce::Slider& slider);
    int targetRow (const NumberCell* target, const RowArray<NumberCell>& cells) const;
    juce::Colour dimColour() const;
    void refreshModulation (int row);
    juce::RangedAudioParameter* parameter (const juce::String& id) const;
    float rawValue (const juce::String& id, float fallback) const;

    juce::AudioProcessorValueTreeState& parameters;
    // Fills followAttachment for the picker opened last.
    TessarinKovo::PickerLauncher pickerLauncher;
    std::array<juce::Colour, numRows> channelColours;
    void refreshRowNamesNow();
    juce::Component::SafePointer<PatternTabComponent> weakSelf { this };
    // Row names re-read once for any number of name changes meanwhile.
    MessageThreadPickup rowNamesPickup { [this] { refreshRowNamesNow(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternTabComponent)
};
