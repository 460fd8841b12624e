#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The generator's parameter set: 213 parameters in a fixed order, each identifier's version hint
// equal to its 1-based position, and the identifier rules shared by every user of the vocabulary.
class TessarinKovoParameters
{
public:
    static constexpr int kNumParameters = 213;
    static constexpr int kNumChannels = 6;
    static constexpr int kNumKits = 4;

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    // "bd_" .. "hh_acc_".
    static juce::String channelPrefix (int channel);
    static juce::String channelLabel (int channel);
    // "density_bd", "density_sd" (the SN density), "density_hh", "density_bd_acc", ...
    static juce::String densityId (int channel);
    // Kit 1's note is "<ch>_note"; every other key is "kit<N>_<ch>" + "_note", "_note_off" or "_length".
    static juce::String kitParameterId (int kit, int channel, int kind);
    static juce::String channelNameKey (int kit, int channel);

    static juce::StringArray clockRatioChoices();
    static juce::StringArray transposeChoices();
    static juce::StringArray octaveRangeChoices();
    static juce::StringArray euclideanResetChoices();
    static juce::StringArray linearPriorityChoices();
    static juce::StringArray activeKitChoices();
    static juce::StringArray harmonicShapeChoices();
};
