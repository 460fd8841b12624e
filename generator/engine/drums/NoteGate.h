#pragma once

#include <cstdint>

class MinimalStandardRandom;
class VelocityGenerator;
struct VelocityBender;

struct GateInput
{
    float probability = 100.0f;   // percent
    std::uint8_t mute = 0;
    std::uint8_t solo = 0;
    std::uint8_t harmonicOnly = 0;
};

struct GateResult
{
    enum Status : std::uint8_t
    {
        pass = 0,
        probabilityFailed = 3,
        muted = 4,
        otherSoloed = 5,
        zeroAfterSpread = 6,
        zeroAfterBender = 7
    };

    std::uint8_t status = pass;
    std::uint8_t velocity = 0;
    std::uint8_t harmonicOnly = 0;
};

enum PreGateResult
{
    preGatePass = 0,
    preGateProbabilityFailed = 1,
    preGateMuted = 2
};

// Probability before mute: a muted channel still consumes a draw.
int preProbabilityGate (const GateInput& input, MinimalStandardRandom& random);

// Probability, mute, solo, then the velocity from the random spread and the bender (when given).
GateResult noteGate (const GateInput& input, bool anySolo, VelocityGenerator& velocity,
                     const VelocityBender* bender, std::uint32_t sampleOffset, MinimalStandardRandom& random);
