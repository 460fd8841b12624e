#pragma once

#include <cstdint>

// Per-channel stepping state of the harmonic shapes. Audio thread only.
struct HarmonicStepState
{
    // Cleared on every shape change; each field is used by the shapes named beside it.
    struct Scratch
    {
        std::int32_t perm[6] = {};     // RAND 1 TIME, RAND OTHER, FLOW, SHUFFLE WALK
        std::int32_t cursor = 0;       // RAND OTHER
        std::int32_t permCount = 0;    // note count the permutation was built for; 0 = none
        std::int32_t heap[6] = {};     // SHUFFLE WALK: Heap's algorithm counters
        double x = 0.0, y = 0.0;       // SUBTLE CHAOS
    };

    std::uint64_t counter = 0;
    std::int32_t lastIndex = -1;
    std::uint8_t shape = 0;
    std::uint64_t seed = 0;
    Scratch scratch;
    double lockStepTime = -1.0;
    std::uint64_t lockStepIndex = 0;
    std::uint16_t heldStep = 0;
    std::uint8_t heldValid = 0;
    std::uint64_t auditionCounter = 0;
};
