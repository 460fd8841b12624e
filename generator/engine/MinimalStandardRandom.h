#pragma once

#include <cstdint>

// The minimal-standard generator (state * 48271 mod 2^31 - 1) with a uniform draw in [0, 1).
// One instance is the processor's shared source for blend and gate decisions; the drum-map
// engine steps its own two states with step().
class MinimalStandardRandom
{
public:
    explicit MinimalStandardRandom (std::uint32_t seed) noexcept : state (seedState (seed)) {}

    // seed mod 0x7fffffff, 0 replaced by 1.
    static std::uint32_t seedState (std::uint32_t seed) noexcept
    {
        const auto s = seed % 0x7fffffffu;
        return s == 0 ? 1u : s;
    }

    static std::uint32_t step (std::uint32_t state) noexcept
    {
        const std::uint64_t p = (std::uint64_t) state * 48271u;
        std::uint64_t r = (p & 0x7fffffffu) + (p >> 31);

        if (r >= 0x7fffffffu)
            r -= 0x7fffffffu;

        return (std::uint32_t) r;
    }

    // Draws until state - 1 lies below 0x7f000000, then floor ((state - 1) / 127) * 2^-24.
    float nextFloat() noexcept
    {
        std::uint32_t v;

        do
        {
            state = step (state);
            v = state - 1u;
        } while (v >= 0x7f000000u);

        return (float) (v / 127u) * (1.0f / 16777216.0f);
    }

    std::uint32_t getState() const noexcept { return state; }

private:
    std::uint32_t state;
};
