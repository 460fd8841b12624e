#pragma once

#include <cstdint>
#include <random>

// A channel's hit velocity: the base level, optionally spread towards a uniform random value.
// One per drum channel; the engine refresh sets base and spread, the post-gate draws.
class VelocityGenerator
{
public:
    explicit VelocityGenerator (std::uint32_t seed) : generator (seed) {}

    void setBaseVelocity (std::uint8_t v) noexcept { baseVelocity = v > 127 ? 127 : v; }
    // Percent, clamped to 0..100.
    void setRandomSpread (float spread) noexcept;

    std::uint8_t getBaseVelocity() const noexcept { return baseVelocity; }
    float getRandomSpread() const noexcept { return randomSpread; }

    // One uniform draw of [low, high): (output >> 8) * 2^-24 mapped to the range.
    float nextUniform() noexcept;

private:
    std::uint8_t baseVelocity = 100;
    float randomSpread = 0.0f;
    std::mt19937 generator;
    float low = 0.0f;
    float high = 127.0f;
};

// base when the spread is 0; else spread% of a uniform 0..127 draw plus the rest of the base.
int velocityFromRandomSpread (VelocityGenerator& generator);
