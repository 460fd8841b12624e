#include "generator/engine/drums/VelocityBender.h"

#include <algorithm>
#include <cmath>

namespace
{
const float kOffsets[VelocityBender::kNumSliders] = { 0.25f, 0.125f, 0.0625f, 0.0417f, 0.03125f };
const float kTwoPi = 6.2831855f;
} // namespace

void setVelocityBenderSlider (VelocityBender& bender, int k, float value)
{
    if (k < 0 || k >= VelocityBender::kNumSliders)
        return;

    bender.sliders[k] = std::isnan (value) ? 0.0f : std::clamp (value, -1.0f, 1.0f);
}

float velocityBenderCurve (const VelocityBender& bender, float phase)
{
    float sum = 0.0f;
    float amount = 0.0f;

    for (int k = 0; k < VelocityBender::kNumSliders; ++k)
    {
        const float s = bender.sliders[k];
        sum += -s * std::sin (kTwoPi * (phase - kOffsets[k]) / bender.periods[k]);
        amount += std::fabs (s);
    }

    if (amount > 0.001f)
        sum = sum / (1.0f + amount);

    return std::tanh (1.5f * sum);
}

int applyVelocityBender (const VelocityBender& bender, unsigned char velocity, int sampleOffset)
{
    const float phase = std::fmod ((float) sampleOffset * bender.phaseStep + bender.phase, 1.0f);
    const float value = (velocityBenderCurve (bender, phase) + 1.0f) * (float) velocity;

    // Also keeps a NaN (no sample rate yet) out of the integer conversion.
    if (! (value > 0.0f))
        return 0;

    return value >= 127.0f ? 127 : (int) value;
}

void beatPhaseFromPpq (VelocityBender& bender, double ppq, double bpm, double sampleRate)
{
    bender.sampleRate = sampleRate;
    bender.phase = (float) (std::fmod (ppq, 4.0) * 0.25);
    bender.phaseStep = (float) (bpm / 60.0 * 0.25 / sampleRate);
}
