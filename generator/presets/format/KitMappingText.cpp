#include "generator/presets/format/KitMappingText.h"

#include "generator/engine/ChannelSet.h"
#include "generator/engine/timing/NoteLengths.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
// The run of decimal digits at t, saturated well above the int range; 0 when there is none.
juce::int64 digitsAt (juce::String::CharPointerType t)
{
    juce::int64 value = 0;
    while (juce::CharacterFunctions::isDigit (*t))
        value = std::min<juce::int64> (value * 10 + (t.getAndAdvance() - '0'), (juce::int64) 1 << 32);
    return value;
}
} // namespace

juce::String KitMappingText::midiNoteToName (int note)
{
    static const char* const names[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    if (note < 0 || note > 127)
        return "C0";
    return juce::String (names[note % 12]) + juce::String (note / 12 - 2);
}

int KitMappingText::noteNameToMidi (const juce::String& text)
{
    if (text.isEmpty())
        return -1;

    const auto upper = text.trim().toUpperCase();
    // A sharp is tried before its natural, so "C#1" is not read as "C".
    static const struct { const char* name; int pitchClass; } prefixes[] = {
        { "B", 11 }, { "A#", 10 }, { "A", 9 }, { "G#", 8 }, { "G", 7 }, { "F#", 6 },
        { "F", 5 },  { "E", 4 },   { "D#", 3 }, { "D", 2 }, { "C#", 1 }, { "C", 0 },
    };

    for (const auto& p : prefixes)
    {
        if (! upper.startsWith (p.name))
            continue;
        // Named, so the text outlives the pointer walking it.
        const auto restText = upper.substring ((int) std::strlen (p.name));
        auto rest = restText.getCharPointer();
        const bool negative = *rest == '-';
        if (negative)
            ++rest;
        const auto octave = negative ? -digitsAt (rest) : digitsAt (rest);
        return (int) std::clamp<juce::int64> (p.pitchClass + (octave + 2) * 12, 0, 127);
    }

    return -1;
}

juce::String KitMappingText::toKitElementName (const juce::String& key)
{
    for (int c = 0; c < ChannelSet::kNumChannels; ++c)
        if (key == juce::String (ChannelSet::channelId (c)) + "_note")
            return "kit1_" + key;
    return key;
}

juce::String KitMappingText::toLegacyKitNoteName (const juce::String& key)
{
    if (! key.startsWith ("kit") || ! key.endsWith ("_note"))
        return key;

    auto t = key.getCharPointer() + 3;
    juce::String digits;
    while (juce::CharacterFunctions::isDigit (*t))
        digits += juce::String::charToString (t.getAndAdvance());
    if (digits.isEmpty() || *t != '_')
        return key;

    const auto rest = juce::String (t + 1);
    if (! rest.endsWith ("_note"))
        return key;
    const auto base = rest.dropLastCharacters (5);
    if (base.isEmpty())
        return key;
    return base + "_note_kit" + digits;
}

int KitMappingText::leadingInteger (const juce::String& text)
{
    const auto trimmed = text.trimStart();
    auto t = trimmed.getCharPointer();
    bool negative = false;
    if (*t == '-' || *t == '+')
        negative = t.getAndAdvance() == '-';
    const auto magnitude = digitsAt (t);
    return (int) std::clamp<juce::int64> (negative ? -magnitude : magnitude, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max());
}

int KitMappingText::lengthCodeForName (const juce::String& text)
{
    const auto trimmed = text.trim();
    for (int code = 0; code < kNoteLengthCodeCount; ++code)
        if (trimmed.equalsIgnoreCase (noteLengthName (code)))
            return code;
    return -1;
}
