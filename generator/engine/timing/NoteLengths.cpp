#include "generator/engine/timing/NoteLengths.h"

namespace
{
constexpr const char* kBaseNames[12] = { "128N", "64N", "32N", "16N", "8N", "4N",
                                         "2N",   "1B",  "2B",  "4B",  "8B", "16B" };
constexpr double kBaseBeats[12] = { 1.0 / 32.0, 1.0 / 16.0, 1.0 / 8.0, 0.25, 0.5, 1.0,
                                    2.0,        4.0,        8.0,       16.0, 32.0, 64.0 };

const char* modeSuffix (int mode)
{
    return mode == 1 ? "T" : (mode == 2 ? "D" : "");
}
} // namespace

const char* noteLengthBaseName (int base)
{
    return (base >= 0 && base < 12) ? kBaseNames[base] : "";
}

const char* harmonicLengthName (int index)
{
    return (index >= 0 && index < kHarmonicLengthCount) ? kBaseNames[index + 1] : "";
}

juce::String noteLengthName (int code)
{
    if (code < 0)
        return {};
    const int q = code / 12;
    return juce::String (noteLengthBaseName (code - 12 * q)) + modeSuffix (q);
}

double noteLengthBeats (int code)
{
    if (code < 0)
        return 1.0 / 32.0;
    code = juce::jmin (code, kNoteLengthCodeCount - 1);
    const int mode = code / 12;
    const double factor = mode == 1 ? 2.0 / 3.0 : (mode == 2 ? 1.5 : 1.0);
    return kBaseBeats[code % 12] * factor;
}

juce::String harmonicLockName (int index)
{
    if (index == 0)
        return "PULSE";
    if (index < 0 || index >= kHarmonicLockCount)
        return {};
    const int i = index - 1;
    return juce::String (harmonicLengthName (i % kHarmonicLengthCount)) + modeSuffix (i / kHarmonicLengthCount);
}

juce::StringArray noteLengthNames()
{
    juce::StringArray names;
    for (int code = 0; code < kNoteLengthCodeCount; ++code)
        names.add (noteLengthName (code));
    return names;
}

juce::StringArray harmonicLockNames()
{
    juce::StringArray names;
    for (int i = 0; i < kHarmonicLockCount; ++i)
        names.add (harmonicLockName (i));
    return names;
}
