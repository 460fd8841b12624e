#pragma once

#include <juce_core/juce_core.h>

// The generator's two test switches, read from the environment when called: the link sender and
// the processor each read theirs once, when they are built.
class KovoTestSwitches
{
public:
    // "TESSARIN_KOVO_DROP_NOTEOFF_PCT": share of link note-offs that are not sent, 0..100.
    static int dropNoteOffPercent();
    // "TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS" above 0: harmonic notes are also copied to the host bus.
    static bool harmonicOnHostBus();

    // Optional leading white space and sign, then the leading decimal digits (saturating); 0 without digits.
    static int parseLeadingInteger (const char* text);
    static int percentFromText (const char* text) { return juce::jlimit (0, 100, parseLeadingInteger (text)); }
    static bool flagFromText (const char* text) { return parseLeadingInteger (text) > 0; }
};
