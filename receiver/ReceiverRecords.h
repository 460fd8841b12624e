#pragma once

#include <cstdint>

// Records the receiver's link thread, audio thread and editor hand to one another.

// Link thread to audio thread: one note to play (type 3 on, 4 off).
struct QueuedNoteEvent
{
    std::uint8_t type = 0;
    std::uint8_t note = 0;
    std::uint8_t velocity = 0;
    std::uint8_t channel = 0;
};

// Hung-note guard entry of one MIDI note; deadline in hi-res ms, 0 = none.
struct HeldNoteSlot
{
    std::uint8_t holdCount = 0;
    double deadline = 0.0;
};

// Link thread to editor: one line of the event log. lane 255 = kit note, channel 255 = none.
struct ReceiverLogEntry
{
    double hostTime = 0.0;
    std::uint8_t slot = 0;
    std::uint8_t lane = 0;
    std::uint8_t channel = 0;
    std::uint8_t type = 0;
    std::uint8_t note = 0;
    std::uint8_t velocity = 0;
    std::uint8_t zero = 0;
};

enum class PanicReason : std::uint8_t
{
    transportStopped = 0,
    coordinatorLost = 1,
    hostStalled = 2
};

enum class ReceiverLinkState : std::int32_t
{
    unlinked = 0,
    linked = 1,
    noPort = 2,
    poolExhausted = 3
};

// What the editor title shows.
enum class ReceiverStatus : std::int32_t
{
    normal = 0,
    looking = 1,
    coordinatorMissing = 2
};

static_assert (sizeof (QueuedNoteEvent) == 4, "note events are 4 bytes");
static_assert (sizeof (ReceiverLogEntry) == 16, "log entries are 16 bytes");
