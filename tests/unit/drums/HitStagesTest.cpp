#include "generator/engine/MinimalStandardRandom.h"
#include "generator/engine/drums/DrumParameterPointers.h"
#include "generator/engine/drums/LinearDrummer.h"
#include "generator/engine/drums/MasterModifiers.h"
#include "generator/engine/drums/NoteGate.h"
#include "generator/engine/drums/VelocityBender.h"
#include "generator/engine/drums/VelocityGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
// The gate draw, computed from the standard library's minimal-standard engine.
float referenceDraw (std::minstd_rand& r)
{
    std::uint32_t v;

    do
        v = (std::uint32_t) r() - 1u;
    while (v >= 0x7f000000u);

    return (float) (v / 127u) / 16777216.0f;
}

std::uint32_t findSeed (bool (*wanted) (float firstDraw))
{
    for (std::uint32_t seed = 1; seed < 5000000; ++seed)
    {
        std::minstd_rand r (seed);
        if (wanted (referenceDraw (r)))
            return seed;
    }

    return 0;
}
} // namespace

TEST (DrumsGateRandom, DrawsMatchTheMinimalStandardSequence)
{
    for (std::uint32_t seed : { 0u, 1u, 42u, 0x7fffffffu, 0xfffffffeu, 123456789u })
    {
        MinimalStandardRandom random (seed);
        std::minstd_rand reference (seed);

        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ (random.nextFloat(), referenceDraw (reference)) << seed << " draw " << i;
    }

    // A state at or above 0x7f000001 is rejected and drawn again: the first draw then costs two steps.
    std::uint32_t rejectingSeed = 0;

    for (std::uint32_t seed = 1; seed < 100000 && rejectingSeed == 0; ++seed)
    {
        std::minstd_rand r (seed);
        if ((std::uint32_t) r() - 1u >= 0x7f000000u)
            rejectingSeed = seed;
    }

    ASSERT_NE (rejectingSeed, 0u);
    MinimalStandardRandom random (rejectingSeed);
    random.nextFloat();
    std::minstd_rand reference (rejectingSeed);
    reference.discard (1);
    EXPECT_EQ (random.getState(), (std::uint32_t) reference()) << "two steps for the rejected draw";

    EXPECT_EQ (MinimalStandardRandom::step (1), 48271u);
    EXPECT_EQ (MinimalStandardRandom::step (0x7ffffffe), 0x7fffffffu - 48271u);
}

TEST (DrumsGates, PreProbabilityTestsProbabilityBeforeMute)
{
    // One seed whose first draw is 0.5 or more, one below.
    const auto high = findSeed ([] (float u) { return u >= 0.5f && u < 0.6f; });
    const auto low = findSeed ([] (float u) { return u < 0.1f; });
    ASSERT_NE (high, 0u);
    ASSERT_NE (low, 0u);

    struct Row { std::uint32_t seed; float probability; std::uint8_t mute; int expected; };
    const Row rows[] = {
        { high, 100.0f, 0, preGatePass },
        { high, 100.0f, 1, preGateMuted },
        { high, 0.0f, 0, preGateProbabilityFailed },
        { high, 0.0f, 1, preGateProbabilityFailed },  // a muted channel reports the probability failure
        { high, 50.0f, 0, preGateProbabilityFailed },
        { low, 50.0f, 0, preGatePass },
        { low, 50.0f, 1, preGateMuted },
    };

    for (const auto& r : rows)
    {
        MinimalStandardRandom random (r.seed);
        GateInput input;
        input.probability = r.probability;
        input.mute = r.mute;
        EXPECT_EQ (preProbabilityGate (input, random), r.expected) << r.probability << " mute " << (int) r.mute;

        // Exactly one draw was taken, muted or not.
        std::minstd_rand reference (r.seed);
        referenceDraw (reference);
        EXPECT_EQ (random.nextFloat(), referenceDraw (reference));
    }

    // r * 100 = 99.99 and above: probability 100 still passes, 99.99 does not.
    const auto top = findSeed ([] (float u) { return u * 100.0f >= 99.99f; });
    ASSERT_NE (top, 0u);
    GateInput full;
    full.probability = 100.0f;
    MinimalStandardRandom a (top);
    EXPECT_EQ (preProbabilityGate (full, a), preGatePass);
    GateInput almost;
    almost.probability = 99.99f;
    MinimalStandardRandom b (top);
    EXPECT_EQ (preProbabilityGate (almost, b), preGateProbabilityFailed);
}

TEST (DrumsGates, NoteGateStatusesInOrder)
{
    const auto seed = findSeed ([] (float u) { return u >= 0.5f && u < 0.6f; });

    struct Case
    {
        const char* name;
        float probability;
        std::uint8_t mute, solo;
        bool anySolo;
        std::uint8_t baseVelocity;
        bool negativeBender;
        int expectedStatus;
        int expectedVelocity;
    };

    const Case cases[] = {
        { "pass", 100, 0, 0, false, 90, false, GateResult::pass, 90 },
        { "probability", 40, 1, 0, true, 90, false, GateResult::probabilityFailed, 0 },
        { "mute after probability", 100, 1, 0, true, 90, false, GateResult::muted, 0 },
        { "another channel soloed", 100, 0, 0, true, 90, false, GateResult::otherSoloed, 0 },
        { "this channel soloed", 100, 0, 1, true, 90, false, GateResult::pass, 90 },
        { "velocity 0", 100, 0, 0, false, 0, false, GateResult::zeroAfterSpread, 0 },
        { "bender takes velocity 1 to 0", 100, 0, 0, false, 1, true, GateResult::zeroAfterBender, 0 },
    };

    for (const auto& c : cases)
    {
        MinimalStandardRandom random (seed);
        VelocityGenerator velocity (5);
        velocity.setBaseVelocity (c.baseVelocity);
        VelocityBender bender;
        setVelocityBenderSlider (bender, 0, c.negativeBender ? -1.0f : 0.0f);
        GateInput input;
        input.probability = c.probability;
        input.mute = c.mute;
        input.solo = c.solo;
        input.harmonicOnly = 1;

        const auto g = noteGate (input, c.anySolo, velocity, &bender, 0, random);
        EXPECT_EQ (g.status, c.expectedStatus) << c.name;
        EXPECT_EQ (g.velocity, c.expectedVelocity) << c.name;
        EXPECT_EQ (g.harmonicOnly, c.expectedStatus == GateResult::pass ? 1 : 0) << c.name;
    }
}

TEST (DrumsVelocity, RandomSpreadBlendsAUniformDrawIntoTheBase)
{
    struct Case { std::uint8_t base; float spread; };
    const Case cases[] = { { 100, 0.0f }, { 100, 100.0f }, { 10, 100.0f }, { 100, 50.0f }, { 127, 25.0f }, { 0, 10.0f } };

    for (const auto& c : cases)
    {
        VelocityGenerator v (2024);
        v.setBaseVelocity (c.base);
        v.setRandomSpread (c.spread);
        std::mt19937 reference (2024);

        for (int i = 0; i < 500; ++i)
        {
            float expected = c.base;

            if (c.spread > 0.0f)
            {
                const float x = 127.0f * ((float) (reference() >> 8) / 16777216.0f);
                const float s = c.spread / 100.0f;
                expected = x * s + (1.0f - s) * (float) c.base;
            }

            const int got = velocityFromRandomSpread (v);
            ASSERT_EQ (got, (int) expected) << (int) c.base << "/" << c.spread << " draw " << i;

            if (c.spread == 100.0f)
            {
                ASSERT_GE (got, 0);
                ASSERT_LE (got, 126);
            }
        }
    }

    VelocityGenerator v (1);
    v.setBaseVelocity (200);
    EXPECT_EQ (v.getBaseVelocity(), 127);
    v.setRandomSpread (150.0f);
    EXPECT_EQ (v.getRandomSpread(), 100.0f);
    v.setRandomSpread (-3.0f);
    EXPECT_EQ (v.getRandomSpread(), 0.0f);
}

TEST (DrumsVelocityBender, CurveAndApplication)
{
    // Independent evaluation of the curve in double precision.
    auto curve = [] (const float (&s)[5], double phase)
    {
        const double periods[5] = { 1.0, 0.5, 0.25, 1.0 / 6.0, 0.125 };
        const double offsets[5] = { 0.25, 0.125, 0.0625, 0.0417, 0.03125 };
        double sum = 0.0;
        double amount = 0.0;

        for (int k = 0; k < 5; ++k)
        {
            sum += -s[k] * std::sin (2.0 * M_PI * (phase - offsets[k]) / periods[k]);
            amount += std::fabs (s[k]);
        }

        if (amount > 0.001)
            sum /= 1.0 + amount;

        return std::tanh (1.5 * sum);
    };

    struct Case { float sliders[5]; float phase; };
    const Case cases[] = {
        { { 0, 0, 0, 0, 0 }, 0.3f },
        { { 1, 0, 0, 0, 0 }, 0.0f },
        { { 1, 0, 0, 0, 0 }, 0.5f },
        { { 0, -0.5f, 0, 0, 0 }, 0.1f },
        { { 0.2f, 0.4f, -0.6f, 0.8f, -1.0f }, 0.77f },
        { { 0, 0, 0, 1, 0 }, 0.9f },
        { { 0, 0, 0, 0, 0.3f }, 0.0625f },
    };

    for (const auto& c : cases)
    {
        VelocityBender b;

        for (int k = 0; k < 5; ++k)
            setVelocityBenderSlider (b, k, c.sliders[k]);

        EXPECT_NEAR (velocityBenderCurve (b, c.phase), curve (c.sliders, c.phase), 2.0e-6) << c.phase;
    }

    // Slider 1n = 1 alone at phase 0: S = 0.5, curve = tanh (0.75), a velocity of 100 becomes 163 -> 127.
    VelocityBender one;
    setVelocityBenderSlider (one, 0, 1.0f);
    EXPECT_NEAR (velocityBenderCurve (one, 0.0f), 0.635149, 1.0e-5);
    EXPECT_EQ (applyVelocityBender (one, 100, 0), 127);
    EXPECT_EQ (applyVelocityBender (one, 50, 0), 81);

    // At phase 0.5 the same slider pulls down: tanh (-0.75).
    beatPhaseFromPpq (one, 2.0, 120.0, 48000.0);
    EXPECT_FLOAT_EQ (one.phase, 0.5f);
    EXPECT_EQ (applyVelocityBender (one, 100, 0), 36);

    // All sliders at 0 leave velocities as they are.
    VelocityBender flat;
    beatPhaseFromPpq (flat, 1.3, 97.0, 44100.0);

    for (int v : { 1, 64, 100, 127 })
        EXPECT_EQ (applyVelocityBender (flat, (unsigned char) v, 1234), v);

    // The phase follows a 4-beat bar; the step is the bar fraction per sample.
    struct PhaseCase { double ppq, bpm, rate; float phase, step; };
    const PhaseCase phases[] = {
        { 0.0, 120.0, 48000.0, 0.0f, (float) (2.0 * 0.25 / 48000.0) },
        { 5.0, 120.0, 48000.0, 0.25f, (float) (2.0 * 0.25 / 48000.0) },
        { 7.0, 60.0, 44100.0, 0.75f, (float) (1.0 * 0.25 / 44100.0) },
        { -1.0, 60.0, 44100.0, -0.25f, (float) (0.25 / 44100.0) },
    };

    for (const auto& p : phases)
    {
        VelocityBender b;
        beatPhaseFromPpq (b, p.ppq, p.bpm, p.rate);
        EXPECT_FLOAT_EQ (b.phase, p.phase) << p.ppq;
        EXPECT_FLOAT_EQ (b.phaseStep, p.step) << p.ppq;
        EXPECT_EQ (b.sampleRate, p.rate);
    }

    // The hit's offset moves it along the bar: half a bar later the 1n curve is mirrored.
    VelocityBender moving;
    setVelocityBenderSlider (moving, 0, 1.0f);
    beatPhaseFromPpq (moving, 0.0, 120.0, 48000.0);
    EXPECT_EQ (applyVelocityBender (moving, 100, 48000), 36) << "2 beats at 120 BPM = half a bar";

    setVelocityBenderSlider (moving, 5, 1.0f);
    setVelocityBenderSlider (moving, 1, 7.0f);
    EXPECT_EQ (moving.sliders[1], 1.0f);
}

TEST (DrumsLinearDrumming, PriorityAndWindows)
{
    // At 120 BPM and 44.1 kHz grid 2 (1/4 beat) is 5512 samples; 0.1 beat is 2205 samples.
    struct Hit { int channel; std::uint32_t offset; };
    struct Case
    {
        const char* name;
        int grid;
        std::vector<Hit> hits;
        std::vector<int> expectedDropped;
    };

    const Case cases[] = {
        { "BD and HH together: only BD", 2, { { 2, 100 }, { 0, 100 } }, { 1, 0 } },
        { "HH 0.1 beat after BD is dropped", 2, { { 0, 100 }, { 2, 2305 } }, { 0, 1 } },
        { "HH 0.3 beat after BD plays", 2, { { 0, 100 }, { 2, 100 + 6615 } }, { 0, 0 } },
        { "HH at the window's last sample is dropped", 2, { { 0, 0 }, { 2, 5511 } }, { 0, 1 } },
        { "HH just after the window plays", 2, { { 0, 0 }, { 2, 5512 } }, { 0, 0 } },
        { "equal priorities both play", 2, { { 0, 50 }, { 1, 50 } }, { 0, 0 } },
        { "grid 5 blocks for exactly 65 samples", 5, { { 0, 0 }, { 2, 64 + 1 } }, { 0, 0 } },
        { "grid 5, inside the 65 samples", 5, { { 0, 0 }, { 3, 64 } }, { 0, 1 } },
        { "within 64 samples counts as together", 0, { { 3, 10 }, { 0, 74 } }, { 1, 0 } },
        { "65 samples apart: HH first plays, BD too", 0, { { 3, 10 }, { 0, 75 } }, { 0, 0 } },
        { "a higher channel never blocks a lower one", 2, { { 2, 0 }, { 0, 1000 } }, { 0, 0 } },
        { "order comes from the offsets, not the list", 2, { { 2, 3000 }, { 0, 100 } }, { 1, 0 } },
    };

    for (const auto& c : cases)
    {
        LinearDrummer linear;
        linear.grid = c.grid;
        const int priorities[6] = { 0, 0, 2, 3, 4, 5 };
        std::copy (priorities, priorities + 6, linear.priority);
        std::vector<DrumHit> hits;

        for (const auto& h : c.hits)
        {
            DrumHit d;
            d.channel = h.channel;
            d.sampleOffset = h.offset;
            hits.push_back (d);
        }

        linear.process (hits.data(), (int) hits.size(), 1000000, 120.0);
        std::vector<int> dropped;

        for (const auto& h : hits)
            dropped.push_back (h.dropped);

        EXPECT_EQ (dropped, c.expectedDropped) << c.name;
    }
}

TEST (DrumsLinearDrumming, WindowsReachAcrossBlocksAndExpire)
{
    LinearDrummer linear;
    linear.priority[0] = 0;
    linear.priority[2] = 2;
    linear.priority[4] = 4;
    EXPECT_EQ (linear.windowLength (120.0), 5512);
    EXPECT_EQ (linear.windowLength (0.0), 5512) << "no tempo counts as 120";
    linear.grid = 4;
    EXPECT_EQ (linear.windowLength (60.0), 44100);
    linear.grid = 9;
    EXPECT_EQ (linear.windowLength (120.0), 5512) << "an unknown grid acts as 1/4 beat";
    linear.grid = 2;

    DrumHit bd;
    bd.channel = 0;
    bd.sampleOffset = 500;
    linear.process (&bd, 1, 0, 120.0);
    EXPECT_TRUE (linear.window[2].active);
    EXPECT_EQ (linear.window[2].start, 500);
    EXPECT_EQ (linear.window[2].end, 6012);
    EXPECT_EQ (linear.window[2].winner, 0);
    EXPECT_FALSE (linear.window[0].active);

    // Next block (running count 512): an HH hit at 100 (t = 612) is still covered.
    DrumHit hh;
    hh.channel = 2;
    hh.sampleOffset = 100;
    linear.process (&hh, 1, 512, 120.0);
    EXPECT_EQ (hh.dropped, 1);

    // An SN' hit (priority 4) kept at t = 7000 opens nothing for HH, whose index is lower.
    DrumHit snAcc;
    snAcc.channel = 4;
    snAcc.sampleOffset = 0;
    linear.process (&snAcc, 1, 7000, 120.0);
    EXPECT_EQ (snAcc.dropped, 0) << "window of 4 ended at 6012";
    EXPECT_FALSE (linear.window[2].active) << "expired at the block start";

    // A later BD hit extends a running window to the later end.
    DrumHit a;
    a.channel = 0;
    a.sampleOffset = 0;
    linear.process (&a, 1, 20000, 120.0);
    DrumHit b;
    b.channel = 0;
    b.sampleOffset = 1000;
    linear.process (&b, 1, 20000, 120.0);
    EXPECT_EQ (linear.window[4].start, 20000);
    EXPECT_EQ (linear.window[4].end, 21000 + 5512);

    linear.resetWindows();

    for (const auto& w : linear.window)
    {
        EXPECT_FALSE (w.active);
        EXPECT_EQ (w.start, -1);
        EXPECT_EQ (w.winner, -1);
    }
}

TEST (DrumsMasterModifiers, EffectiveValues)
{
    struct Values
    {
        std::atomic<float> md { 128 }, mc { 64 }, mb { 0.75f }, mPre { 50 }, mPost { 25 }, mv { 64 };
        std::atomic<float> modes[6];
        std::atomic<float> density { 60 }, chaos { 10 }, blend { 0.2f }, pre { 80 }, post { 80 }, vel { 120 };
        std::atomic<float> mutePre { 1 }, mutePost { 0 }, solo { 1 };
    };

    struct Case { const char* name; bool modesOn; float mb; int density, chaos; float blend, pre, post; int velocity; };
    const Case cases[] = {
        { "modes on", true, 0.75f, 157, 68, 0.6f, 40.0f, 20.0f, 60 },
        { "modes on, blend below the middle", true, 0.25f, 157, 68, 0.1f, 40.0f, 20.0f, 60 },
        { "modes off", false, 0.75f, 60, 10, 0.2f, 80.0f, 80.0f, 120 },
    };

    for (const auto& c : cases)
    {
        Values v;
        v.mb = c.mb;

        for (auto& m : v.modes)
            m = c.modesOn ? 1.0f : 0.0f;

        DrumParameterPointers p;
        p.masterDensity = &v.md;
        p.masterChaos = &v.mc;
        p.masterBlend = &v.mb;
        p.masterProbabilityPre = &v.mPre;
        p.masterProbabilityPost = &v.mPost;
        p.masterVelocityLevel = &v.mv;

        for (int k = 0; k < 6; ++k)
            p.masterMode[k] = &v.modes[k];

        auto& ch = p.channels[1];
        ch.density = &v.density;
        ch.chaos = &v.chaos;
        ch.engineProbability = &v.blend;
        ch.probabilityPre = &v.pre;
        ch.probabilityPost = &v.post;
        ch.velValue = &v.vel;
        ch.mutePre = &v.mutePre;
        ch.mutePost = &v.mutePost;
        ch.soloPost = &v.solo;

        MasterModifiers m;
        m.update (p);
        EXPECT_EQ (m.density (1), c.density) << c.name;
        EXPECT_EQ (m.chaos (1), c.chaos) << c.name;
        EXPECT_FLOAT_EQ (m.blend (1), c.blend) << c.name;
        EXPECT_FLOAT_EQ (m.probabilityPre (1), c.pre) << c.name;
        EXPECT_FLOAT_EQ (m.probabilityPost (1), c.post) << c.name;
        EXPECT_EQ (m.velocity (1), c.velocity) << c.name;
        EXPECT_TRUE (m.mutePre (1));
        EXPECT_FALSE (m.mutePost (1));
        EXPECT_TRUE (m.soloPost (1));
        EXPECT_TRUE (m.anySolo());

        // Channels without parameters take the defaults through the master controls.
        EXPECT_EQ (m.density (0), c.modesOn ? 128 : 0) << c.name;
        EXPECT_EQ (m.velocity (0), c.modesOn ? 120 * 64 / 127 : 120) << c.name;
        EXPECT_FALSE (m.soloPost (0));
    }

    // Nothing connected: missing master values and missing switches (counted as on) give the defaults.
    MasterModifiers m;
    m.update (DrumParameterPointers());

    for (int c = 0; c < 6; ++c)
    {
        EXPECT_EQ (m.density (c), 0);
        EXPECT_EQ (m.chaos (c), 0);
        EXPECT_FLOAT_EQ (m.blend (c), 0.0f);
        EXPECT_FLOAT_EQ (m.probabilityPre (c), 100.0f);
        EXPECT_FLOAT_EQ (m.probabilityPost (c), 100.0f);
        EXPECT_EQ (m.velocity (c), 120);
    }

    EXPECT_FALSE (m.anySolo());
    EXPECT_EQ (m.velocity (6), 120) << "index outside 0..5";
}
