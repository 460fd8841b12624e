#include "generator/engine/drums/MasterModifiers.h"

#include <algorithm>
#include <cmath>

namespace
{
float read (DrumParameterPointers::Value p, float fallback) noexcept
{
    return p != nullptr ? p->load (std::memory_order_relaxed) : fallback;
}

// Truncation toward zero that keeps NaN and huge values out of undefined conversions.
int truncated (float v) noexcept
{
    if (std::isnan (v))
        return 0;

    return (int) std::clamp (v, -2.0e9f, 2.0e9f);
}
} // namespace

MasterModifiers::MasterModifiers()
{
    for (int c = 0; c < kNumChannels; ++c)
    {
        effectiveDensity[c] = 0;
        effectiveChaos[c] = 0;
        effectiveBlend[c] = 0.0f;
        effectivePre[c] = 100.0f;
        effectivePost[c] = 100.0f;
        effectiveVelocity[c] = 120;
        mutePreOn[c] = 0;
        mutePostOn[c] = 0;
        soloPostOn[c] = 0;
    }
}

void MasterModifiers::update (const DrumParameterPointers& params) noexcept
{
    const int md = truncated (read (params.masterDensity, 0.0f));
    const int mc = truncated (read (params.masterChaos, 0.0f));
    const float mb = read (params.masterBlend, 0.5f);
    const float mPre = read (params.masterProbabilityPre, 100.0f);
    const float mPost = read (params.masterProbabilityPost, 100.0f);
    const int mv = truncated (read (params.masterVelocityLevel, 127.0f));

    bool mode[6];

    for (int k = 0; k < 6; ++k)
        mode[k] = read (params.masterMode[k], 1.0f) >= 0.5f; // a missing switch counts as on

    bool solo = false;

    for (int c = 0; c < kNumChannels; ++c)
    {
        const auto& p = params.channels[c];

        int d = truncated (read (p.density, 0.0f));
        if (mode[0])
            d = d + (int) ((std::int64_t) (255 - d) * md / 255);
        effectiveDensity[c].exchange (std::clamp (d, 0, 255));

        int h = truncated (read (p.chaos, 0.0f));
        if (mode[1])
            h = h + (int) ((std::int64_t) (127 - h) * mc / 127);
        effectiveChaos[c].exchange (std::clamp (h, 0, 127));

        float b = read (p.engineProbability, 0.0f);
        if (mode[2])
            b = mb >= 0.5f ? b + (1.0f - b) * 2.0f * (mb - 0.5f) : b * (1.0f - 2.0f * (0.5f - mb));
        effectiveBlend[c].exchange (std::isnan (b) ? 0.0f : std::clamp (b, 0.0f, 1.0f));

        float pre = read (p.probabilityPre, 100.0f);
        if (mode[3])
            pre = pre * mPre / 100.0f;
        effectivePre[c].exchange (std::isnan (pre) ? 0.0f : std::clamp (pre, 0.0f, 100.0f));

        float post = read (p.probabilityPost, 100.0f);
        if (mode[4])
            post = post * mPost / 100.0f;
        effectivePost[c].exchange (std::isnan (post) ? 0.0f : std::clamp (post, 0.0f, 100.0f));

        int v = truncated (read (p.velValue, 120.0f));
        if (mode[5])
            v = (int) ((std::int64_t) v * mv / 127);
        effectiveVelocity[c].exchange (std::clamp (v, 0, 127));

        mutePreOn[c].exchange (read (p.mutePre, 0.0f) >= 0.5f ? 1 : 0);
        mutePostOn[c].exchange (read (p.mutePost, 0.0f) >= 0.5f ? 1 : 0);
        const bool s = read (p.soloPost, 0.0f) >= 0.5f;
        soloPostOn[c].exchange (s ? 1 : 0);
        solo = solo || s;
    }

    anySoloOn.exchange (solo ? 1 : 0);
}
