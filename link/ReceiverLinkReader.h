#pragma once

#include "link/LinkMessages.h"
#include "link/Roster.h"

#include <juce_core/juce_core.h>

// A NoteOn or NoteOff as a receiver takes it: short datagrams are accepted from 9 bytes on.
struct ReceivedNote
{
    std::uint8_t type = (std::uint8_t) LinkMessageType::noteOn;   // 3 or 4
    std::uint8_t note = 0;
    std::uint8_t velocity = 0;
    std::uint8_t slot = LinkValues::noSlot;
    std::uint8_t lane = LinkValues::kitLane;
    std::uint8_t channel = 255;      // 255 when the datagram is shorter than 10 bytes
    std::uint32_t durationMs = 0;    // 0 when shorter than 14 bytes
    bool hasDuration = false;

    bool isNoteOn() const noexcept  { return type == (std::uint8_t) LinkMessageType::noteOn; }
};

struct ReceiverLinkMessage
{
    enum class Kind
    {
        ignored,         // dropped: bad header, foreign sender, wrong role, length or id
        assignment,      // a ReceiverAssignment for this receiver with a port in 19612-19647
        roster,          // a valid roster, decoded
        invalidRoster,   // a roster that failed its checks: count it, change nothing else
        idConflict,      // this receiver's id is taken
        poolExhausted,   // refused: the receivers' pool is full
        note             // a NoteOn or NoteOff
    };

    Kind kind = Kind::ignored;
    ReceiverAssignment assignment;
    Roster roster;
    ReceivedNote note;
};

// What a receiver accepts, checked in the order the format gives.
class ReceiverLinkReader
{
public:
    static ReceiverLinkMessage::Kind read (const std::uint8_t* data, int size,
                                           const juce::String& senderAddress, std::uint32_t ownId,
                                           ReceiverLinkMessage& out);
};
