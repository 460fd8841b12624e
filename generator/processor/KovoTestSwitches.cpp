#include "generator/processor/KovoTestSwitches.h"

#include <climits>
#include <cstdlib>

int KovoTestSwitches::parseLeadingInteger (const char* text)
{
    if (text == nullptr)
        return 0;

    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;

    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';

    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = juce::jmin ((long long) INT_MAX + 1, value * 10 + (*text - '0'));

    value = negative ? -value : value;
    return (int) juce::jlimit ((long long) INT_MIN, (long long) INT_MAX, value);
}

int KovoTestSwitches::dropNoteOffPercent()
{
    return percentFromText (std::getenv ("TESSARIN_KOVO_DROP_NOTEOFF_PCT"));
}

bool KovoTestSwitches::harmonicOnHostBus()
{
    return flagFromText (std::getenv ("TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS"));
}
