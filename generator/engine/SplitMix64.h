#pragma once

#include <cstdint>

// One SplitMix64 draw: advances the state by the golden-ratio increment and mixes it.
inline std::uint64_t splitMix64Next (std::uint64_t& state) noexcept
{
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
