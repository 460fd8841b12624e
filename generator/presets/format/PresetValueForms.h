#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// How a parameter's value is written into a preset file and read back. The loader and the random
// mix read with the same rules, chosen by the parameter id.

enum class PresetValueRule
{
    masterSlider,
    clockRatio,
    harmonicShape,
    harmonicLock,
    harmonicLength,
    euclideanReset,
    linearPriority,
    swingGrid,
    linearGrid,
    chaosType,
    octaves,
    transpose,
    number
};

// The first rule whose id test matches, in the loader's order.
PresetValueRule presetValueRuleFor (const juce::String& parameterId);

// The "value" text of a parameter; nothing for a shape parameter that is not a choice.
std::optional<juce::String> presetValueText (const juce::RangedAudioParameter& parameter, const juce::String& parameterId);

// A decimal with at least two places and as many more as the parameter needs to read back the
// same value ("0.50", "0.125").
juce::String presetDecimalText (const juce::RangedAudioParameter& parameter, float value);

// A number read from a file: the leading decimal text, 0 when there is none. Nothing for a value
// no preset can hold: not finite, or too large for the whole-number reads of the loader.
std::optional<double> readPresetNumber (const juce::String& text);

struct PresetValueReading
{
    enum Outcome { apply, ignore, refuse } outcome = ignore;
    float plain = 0.0f; // a choice index for choice parameters, the value itself otherwise
};

// The plain value a file text gives a parameter under one of the parameter rules (clock ratio to
// number); ignore for an unrecognised text, a missing parameter or one of another kind; refuse
// for a hostile number.
PresetValueReading readPresetValue (const juce::RangedAudioParameter* parameter, PresetValueRule rule,
                                    const juce::String& text);

// Sets the parameter to a plain value through its range (which clamps), telling the host.
void setPresetParameter (juce::RangedAudioParameter& parameter, float plain);
