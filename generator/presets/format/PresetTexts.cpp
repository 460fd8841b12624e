#include "generator/presets/format/PresetTexts.h"

#include "generator/engine/harmonic/HarmonicShape.h"
#include "generator/engine/timing/ClockRatioTable.h"
#include "generator/engine/timing/NoteLengths.h"

namespace
{
bool isAllDigits (const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly ("0123456789");
}

// Leading zeros cannot overflow anything; the digits are compared as a number only when short.
int smallIndexOrMinusOne (const juce::String& digits, int limit)
{
    const auto significant = digits.trimCharactersAtStart ("0");
    if (significant.length() > 3)
        return -1;
    const int value = significant.getIntValue();
    return value < limit ? value : -1;
}
} // namespace

juce::String harmonicShapeKey (int index)
{
    if (index < 0 || index >= HarmonicShape::count)
        index = 0;
    return juce::String (HarmonicShape::get (index).name).toUpperCase().replaceCharacter (' ', '-');
}

const juce::StringArray& linearGridNames()
{
    static const juce::StringArray names { "64N", "32N", "16N", "8N", "4N", "MIN" };
    return names;
}

const juce::StringArray& swingGridNames()
{
    static const juce::StringArray names { "32NT", "32N", "16NT", "16N", "8NT", "8N" };
    return names;
}

const juce::StringArray& linearPriorityNames()
{
    static const juce::StringArray names { "PRIORITY 1", "PRIORITY 2", "PRIORITY 3",
                                           "PRIORITY 4", "PRIORITY 5", "PRIORITY 6" };
    return names;
}

int harmonicShapeIndexFromText (const juce::String& raw)
{
    const auto text = raw.trim();
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < HarmonicShape::count; ++i)
        if (text.equalsIgnoreCase (harmonicShapeKey (i)))
            return i;
    return -1;
}

int noteLengthIndexFromText (const juce::String& raw)
{
    const auto text = raw.trim();
    if (text.isEmpty())
        return -1;
    for (int code = 0; code < kNoteLengthCodeCount; ++code)
        if (text.equalsIgnoreCase (noteLengthName (code)))
            return code;
    return -1;
}

int clockRatioIndexFromText (const juce::String& raw, const juce::RangedAudioParameter* parameter)
{
    if (parameter == nullptr)
        return -1;
    const auto text = raw.trim();
    if (text.isEmpty())
        return -1;
    if (text[0] == '/' || text[0] == 'x')
        return clockRatioIndexFromName (text.toRawUTF8());

    static const char* const older[] = { "/8", "/7", "/6", "/5", "/4", "/3", "/2", "/1.5", "x1",
                                         "x1.5", "x2", "x2.5", "x3", "x4", "x5", "x6", "x7", "x8" };
    const auto digits = text.initialSectionContainingOnly ("0123456789");
    const int position = digits.isEmpty() ? 0 : smallIndexOrMinusOne (digits, (int) std::size (older));
    return position >= 0 ? clockRatioIndexFromName (older[position]) : -1;
}

int linearGridIndexFromText (const juce::String& raw)
{
    const auto text = raw.trim();
    if (text.isEmpty())
        return -1;
    if (isAllDigits (text))
        return smallIndexOrMinusOne (text, 5);
    return linearGridNames().indexOf (text, false);
}

int linearPriorityIndexFromText (const juce::String& raw)
{
    const auto text = raw.trim();
    if (text.isEmpty())
        return -1;
    if (isAllDigits (text))
        return smallIndexOrMinusOne (text, 6);
    return linearPriorityNames().indexOf (text, true);
}

int swingGridIndexFromText (const juce::String& raw)
{
    const auto text = raw.trim();
    return text.isEmpty() ? -1 : swingGridNames().indexOf (text, false);
}
