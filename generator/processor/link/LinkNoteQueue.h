#pragma once

#include <cstdint>

// The link endpoint's note queue as the note sink sees it. Both calls run on the audio thread and
// must never block or allocate; a full queue drops the event.
class LinkNoteQueue
{
public:
    virtual ~LinkNoteQueue() = default;

    // lane: chord slot 0..5 of a harmonic note, -1 for a kit note.
    virtual void queueNoteOn (int receiverIndex, std::uint8_t note, std::uint8_t velocity, int channel, int lane, int durationMs) = 0;
    virtual void queueNoteOff (int receiverIndex, std::uint8_t note, int channel, int lane) = 0;
};
