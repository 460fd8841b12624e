#include "generator/engine/drums/NoteGate.h"

#include "generator/engine/MinimalStandardRandom.h"
#include "generator/engine/drums/VelocityBender.h"
#include "generator/engine/drums/VelocityGenerator.h"

int preProbabilityGate (const GateInput& input, MinimalStandardRandom& random)
{
    const float r = random.nextFloat() * 100.0f;

    if (input.probability <= r)
        return preGateProbabilityFailed;

    return input.mute != 0 ? preGateMuted : preGatePass;
}

GateResult noteGate (const GateInput& input, bool anySolo, VelocityGenerator& velocity,
                     const VelocityBender* bender, std::uint32_t sampleOffset, MinimalStandardRandom& random)
{
    GateResult result;
    const float r = random.nextFloat();

    if (! (input.probability > r * 100.0f))
    {
        result.status = GateResult::probabilityFailed;
        return result;
    }

    if (input.mute != 0)
    {
        result.status = GateResult::muted;
        return result;
    }

    if (anySolo && input.solo == 0)
    {
        result.status = GateResult::otherSoloed;
        return result;
    }

    int v = velocityFromRandomSpread (velocity);

    if (v == 0)
    {
        result.status = GateResult::zeroAfterSpread;
        return result;
    }

    if (bender != nullptr)
    {
        v = applyVelocityBender (*bender, (unsigned char) v, (int) sampleOffset);

        if (v == 0)
        {
            result.status = GateResult::zeroAfterBender;
            return result;
        }
    }

    result.status = GateResult::pass;
    result.velocity = (std::uint8_t) v;
    result.harmonicOnly = input.harmonicOnly;
    return result;
}
