#pragma once

#include <cstdint>

// A generated hit between the pre-gate and the scheduler.
struct DrumHit
{
    std::int32_t channel = 0;
    std::uint32_t sampleOffset = 0;  // in the block
    std::uint32_t note = 0;
    std::uint8_t velocity = 0;
    std::uint8_t dropped = 0;        // set by linear drumming
};

// A passing hit handed to the harmonic generator.
struct HarmonicTriggerEvent
{
    std::uint32_t channel = 0;
    std::uint8_t velocity = 0;
    std::uint32_t sampleOffset = 0;
};

// Stable: sample offset ascending, then velocity descending. In place, no allocation.
void sortHarmonicTriggers (HarmonicTriggerEvent* events, int count);
