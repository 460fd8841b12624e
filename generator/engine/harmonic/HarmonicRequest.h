#pragma once

#include <cstdint>

// The input of one harmonic step, built per call from the channel's settings and the chord views.
struct HarmonicRequest
{
    std::uint32_t slotMask = 0;   // bit k = slot k of the sorted chord
    int sortedChord[6] = { -1, -1, -1, -1, -1, -1 };
    int playedChord[6] = { -1, -1, -1, -1, -1, -1 };
    std::uint32_t shape = 0;
    std::int32_t octaves = 1;
    std::int32_t transpose = 0;
    float strum = 0.0f;           // read only for STRUM
    std::uint8_t lock = 0;
    std::uint8_t fromUi = 0;
    std::uint8_t stoppedThisBlock = 0;
    double bpm = 120.0;
    double sampleRate = 44100.0;
};
