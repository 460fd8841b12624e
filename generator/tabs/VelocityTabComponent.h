#pragma once

#include "foundation/lookandfeel/BipolarKnobLookAndFeel.h"
#include "foundation/lookandfeel/PatternKnobLookAndFeel.h"
#include "foundation/threading/MessageThreadPickup.h"
#include "foundation/threading/RelayedButtonAttachment.h"
#include "foundation/threading/RelayedSliderAttachment.h"
#include "foundation/widgets/ActivityDot.h"
#include "foundation/widgets/PatternLED.h"
#include "generator/engine/ChannelSet.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/tabs/widgets/VBRandomResetButton.h"
#include "generator/tabs/widgets/VelocityBenderButton.h"
#include "generator/tabs/widgets/VelocityBenderDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class TessarinKovoProcessor;

// The VELOCITY tab: per drum channel the velocity LEVEL, its RANDOM variation and whether the
// channel bypasses the velocity bender; beside the rows the bender's five period knobs, the
// RANDOMIZE / RESET button and the accent curve with its playhead.
class VelocityTabComponent : public juce::Component,
                             public MidiMappingManager::InstrumentNameListener,
                             private juce::Timer
{
public:
    static constexpr int numRows = ChannelSet::kNumChannels;
    static constexpr int numBenderKnobs = VelocityBenderDisplay::numAmounts;

    template <typename T>
    using RowArray = std::array<std::unique_ptr<T>, numRows>;
    template <typename T>
    using BenderArray = std::array<std::unique_ptr<T>, numBenderKnobs>;
    using SliderAttachment = RelayedSliderAttachment;
    using ButtonAttachment = RelayedButtonAttachment;

    VelocityTabComponent (juce::AudioProcessorValueTreeState& parameterTree, TessarinKovoProcessor& processor);
    ~VelocityTabComponent() override;

    PatternKnobLookAndFeel knobLookAndFeel;
    BipolarKnobLookAndFeel benderKnobLookAndFeel;
    std::array<juce::Colour, numRows> channelColours;

    std::unique_ptr<juce::Label> channelHeader, levelHeader, randomHeader, benderHeader;
    BenderArray<juce::Label> vbHeaders;
    std::unique_ptr<juce::Label> vbRandomLabel;
    std::unique_ptr<juce::Label> ledHeader;
    RowArray<juce::Label> rowLabels;
    RowArray<PatternLED> rowLeds;
    // Shown as the editor's second panel: no word header and no row LEDs.
    bool secondPanelMode = false;

    RowArray<juce::Slider> levelKnobs;
    RowArray<SliderAttachment> levelAttachments;
    RowArray<ActivityDot> levelDots;
    RowArray<ActivityDot> randomDots;
    RowArray<juce::Slider> randomKnobs;
    RowArray<SliderAttachment> randomAttachments;
    RowArray<VelocityBenderButton> bypassButtons;
    RowArray<ButtonAttachment> bypassAttachments;
    BenderArray<juce::Slider> benderKnobs;
    BenderArray<SliderAttachment> benderAttachments;
    std::unique_ptr<VBRandomResetButton> randomResetButton;
    std::unique_ptr<VelocityBenderDisplay> benderDisplay;

    TessarinKovoProcessor& processor;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void instrumentNamesChanged() override;

    // Every bender amount within 0.001 of zero.
    bool isBenderFlat() const;
    void updateRandomResetLabels();
    // RANDOMIZE a flat bender, RESET any other.
    void randomizeOrReset();

    void timerCallback() override;

private:
    void setUpKnob (juce::Slider& knob, juce::Colour colour, juce::LookAndFeel& lookAndFeel);
    void attachKnob (juce::Slider& knob, std::unique_ptr<SliderAttachment>& attachment, const juce::String& parameterId,
                     double resetValue);

    juce::AudioProcessorValueTreeState& parameters;
    void refreshRowNamesNow();
    juce::Component::SafePointer<VelocityTabComponent> weakSelf { this };
    // Row names re-read once for any number of name changes meanwhile.
    MessageThreadPickup rowNamesPickup { [this] { refreshRowNamesNow(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelocityTabComponent)
};
