#pragma once

#include <cstdint>

// Everything one harmonic trigger of a channel needs, read by the processor from its parameters,
// the chord views and the channel's output routing.
struct HarmonicCall
{
    int channel = 0;                 // 0..5
    std::uint8_t velocity = 100;
    double bpm = 120.0;
    double sampleRate = 44100.0;
    std::int32_t offset = 0;         // sample offset in the block
    bool fromUi = false;             // a hand trigger
    bool stoppedThisBlock = false;
    std::uint32_t slotMask = 0;      // "<ch>_harmonic_matrix"; 0 = nothing to play
    std::int64_t target = -1;        // note target of the sink; negative = not routed
    int lengthCode = 3;              // "<ch>_harmonic_length"
    const int* sortedChord = nullptr; // 6 entries, -1 = empty
    const int* playedChord = nullptr; // 6 entries, -1 = empty
    int shape = 0;                   // 0..50
    int octaves = 1;                 // 1..8
    int transpose = 0;               // -4..4
    bool lockOn = false;
    float strum = 0.0f;
    bool activityListening = false;  // the editor shows harmonic activity
};
