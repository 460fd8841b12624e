#pragma once

#include <cstdint>

// One note handed from the audio thread to the link thread.
struct LinkNoteEvent
{
    std::uint8_t kind = 3;            // 3 note on, 4 note off (the link's message types)
    std::uint8_t receiverIndex = 0;   // 0..35 = receiver sequence number - 1
    std::uint8_t note = 0;
    std::uint8_t velocity = 0;        // 0 for a note off
    std::uint8_t channel = 0;         // 0..5
    std::uint8_t lane = 255;          // 0..5 a harmonic note's chord slot, 255 a kit note
    std::int32_t durationMs = 0;      // at least 0; 0 for a note off
};

static_assert (sizeof (LinkNoteEvent) == 12, "the link queue holds 12-byte events");
