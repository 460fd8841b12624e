#pragma once

#include "link/LinkMessages.h"
#include "link/Roster.h"

#include <juce_core/juce_core.h>

struct GeneratorLinkMessage
{
    enum class Kind
    {
        ignored,         // dropped: bad header, foreign sender, wrong role, length or id
        assignment,      // a GeneratorAssignment for this generator (port range not yet tested)
        roster,          // a valid roster, decoded
        invalidRoster,   // a roster that failed its checks: count it, change nothing else
        idConflict,      // this generator's id is taken
        poolExhausted    // refused: the generators' pool is full
    };

    Kind kind = Kind::ignored;
    GeneratorAssignment assignment;
    Roster roster;
};

// What a generator accepts, checked in the order the format gives.
class GeneratorLinkReader
{
public:
    static GeneratorLinkMessage::Kind read (const std::uint8_t* data, int size,
                                            const juce::String& senderAddress, std::uint32_t ownId,
                                            GeneratorLinkMessage& out);
};
