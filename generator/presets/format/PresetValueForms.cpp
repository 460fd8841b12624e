#include "generator/presets/format/PresetValueForms.h"

#include "generator/presets/format/PresetTexts.h"

#include <cmath>

namespace
{
// Whole-number reads truncate to int; a value beyond that range has no meaning in a preset.
constexpr double kLargestPresetNumber = 2147483647.0;

int choiceIndex (const juce::AudioParameterChoice& p)
{
    return p.getIndex();
}

juce::String choiceText (const juce::AudioParameterChoice& p)
{
    const int index = choiceIndex (p);
    return juce::isPositiveAndBelow (index, p.choices.size()) ? p.choices[index] : juce::String();
}

float readBack (const juce::RangedAudioParameter& p, float value)
{
    return p.convertFrom0to1 (p.convertTo0to1 (value));
}
} // namespace

PresetValueRule presetValueRuleFor (const juce::String& id)
{
    if (id == "master_sliders_toggle")          return PresetValueRule::masterSlider;
    if (id.endsWith ("clock_ratio"))             return PresetValueRule::clockRatio;
    if (id.endsWith ("_harmonic_shape"))         return PresetValueRule::harmonicShape;
    if (id.endsWith ("_harmonic_lock"))          return PresetValueRule::harmonicLock;
    if (id.endsWith ("_harmonic_length"))        return PresetValueRule::harmonicLength;
    if (id.endsWith ("euclidean_reset"))         return PresetValueRule::euclideanReset;
    if (id.startsWith ("linear_priority_"))      return PresetValueRule::linearPriority;
    if (id.endsWith ("swing_grid"))              return PresetValueRule::swingGrid;
    if (id.endsWith ("linear_grid"))             return PresetValueRule::linearGrid;
    if (id == "chaos_type")                      return PresetValueRule::chaosType;
    if (id.endsWith ("_harmonic_octaves"))       return PresetValueRule::octaves;
    if (id.endsWith ("_harmonic_transpose"))     return PresetValueRule::transpose;
    return PresetValueRule::number;
}

juce::String presetDecimalText (const juce::RangedAudioParameter& parameter, float value)
{
    const auto target = readBack (parameter, value);
    for (int places = 2; places <= 17; ++places)
    {
        const juce::String text ((double) value, places);
        if (readBack (parameter, (float) text.getDoubleValue()) == target)
            return text;
    }
    return juce::String ((double) value, 8, true); // nine significant digits hold any float
}

std::optional<juce::String> presetValueText (const juce::RangedAudioParameter& parameter, const juce::String& id)
{
    auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter);

    if (id.endsWith ("_harmonic_shape"))
    {
        if (choice == nullptr)
            return std::nullopt;
        return harmonicShapeKey (choiceIndex (*choice));
    }

    if (auto* p = dynamic_cast<const juce::AudioParameterInt*> (&parameter))
        return juce::String (p->get());
    if (auto* p = dynamic_cast<const juce::AudioParameterBool*> (&parameter))
        return juce::String (p->get() ? "1" : "0");
    if (choice != nullptr)
    {
        const int index = choiceIndex (*choice);
        if (id.endsWith ("clock_ratio") || id.endsWith ("_harmonic_lock") || id.endsWith ("_harmonic_length")
            || id.endsWith ("euclidean_reset"))
            return choiceText (*choice);
        if (id.startsWith ("linear_priority_"))
            return linearPriorityNames()[juce::jlimit (0, 5, index)];
        if (id.endsWith ("_harmonic_octaves"))
            return juce::String (index + 1);
        if (id.endsWith ("_harmonic_transpose"))
            return juce::String (index - 4);
        return juce::String (index);
    }
    if (auto* p = dynamic_cast<const juce::AudioParameterFloat*> (&parameter))
        return presetDecimalText (parameter, p->get());

    // Any other ranged parameter: its plain value.
    return presetDecimalText (parameter, parameter.convertFrom0to1 (parameter.getValue()));
}

std::optional<double> readPresetNumber (const juce::String& text)
{
    const double value = text.getDoubleValue();
    if (! std::isfinite (value) || std::abs (value) > kLargestPresetNumber)
        return std::nullopt;
    return value;
}

PresetValueReading readPresetValue (const juce::RangedAudioParameter* parameter, PresetValueRule rule, const juce::String& text)
{
    PresetValueReading r;
    if (parameter == nullptr)
        return r;
    auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (parameter);

    auto index = [&r] (int i) {
        if (i >= 0)
        {
            r.outcome = PresetValueReading::apply;
            r.plain = (float) i;
        }
        return r;
    };

    switch (rule)
    {
        case PresetValueRule::clockRatio:
            return choice != nullptr ? index (clockRatioIndexFromText (text, parameter)) : r;
        case PresetValueRule::harmonicShape:
            return index (harmonicShapeIndexFromText (text));
        case PresetValueRule::harmonicLock:
            return choice != nullptr ? index (choice->choices.indexOf (text, false)) : r;
        case PresetValueRule::harmonicLength:
            return choice != nullptr ? index (noteLengthIndexFromText (text)) : r;
        case PresetValueRule::euclideanReset:
            return choice != nullptr ? index (choice->choices.indexOf (text, true)) : r;
        case PresetValueRule::linearPriority:
            return choice != nullptr ? index (linearPriorityIndexFromText (text)) : r;
        case PresetValueRule::octaves:
        case PresetValueRule::transpose:
        {
            if (choice == nullptr)
                return r;
            const auto number = readPresetNumber (text);
            if (! number)
            {
                r.outcome = PresetValueReading::refuse;
                return r;
            }
            const int n = (int) std::trunc (*number) + (rule == PresetValueRule::octaves ? -1 : 4);
            return index (juce::jlimit (0, choice->choices.size() - 1, n));
        }
        case PresetValueRule::number:
        {
            const auto number = readPresetNumber (text);
            if (! number)
            {
                r.outcome = PresetValueReading::refuse;
                return r;
            }
            r.outcome = PresetValueReading::apply;
            r.plain = (float) *number;
            return r;
        }
        case PresetValueRule::masterSlider:
        case PresetValueRule::swingGrid:
        case PresetValueRule::linearGrid:
        case PresetValueRule::chaosType:
            break;
    }
    return r;
}

void setPresetParameter (juce::RangedAudioParameter& parameter, float plain)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
}
