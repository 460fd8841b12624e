#include "generator/engine/drums/VelocityGenerator.h"

#include <algorithm>
#include <cmath>

void VelocityGenerator::setRandomSpread (float spread) noexcept
{
    randomSpread = std::isnan (spread) ? 0.0f : std::clamp (spread, 0.0f, 100.0f);
}

float VelocityGenerator::nextUniform() noexcept
{
    const float u = (float) (generator() >> 8) * (1.0f / 16777216.0f);
    return low + u * (high - low);
}

int velocityFromRandomSpread (VelocityGenerator& generator)
{
    const float base = (float) generator.getBaseVelocity();
    const float spread = generator.getRandomSpread();
    float value = base;

    if (spread > 0.0f)
    {
        const float x = generator.nextUniform();
        const float s = spread / 100.0f;
        value = x * s + (1.0f - s) * base;
    }

    if (! (value > 0.0f))
        return 0;

    return value >= 127.0f ? 127 : (int) value;
}
