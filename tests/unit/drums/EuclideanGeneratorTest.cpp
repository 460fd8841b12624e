#include "generator/engine/euclidean/EuclideanGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string patternText (const std::uint8_t* p, int n)
{
    std::string s;

    for (int i = 0; i < n; ++i)
        s += p[i] != 0 ? '1' : '0';

    return s;
}

// At 800 Hz and 60 BPM a beat is 800 samples, a sixteenth 200 and a 4-beat bar 3200.
constexpr double kRate = 800.0;
constexpr double kBpm = 60.0;
constexpr int kSixteenth = 200;

// Runs the channel over whole bars in 512-sample blocks; returns the sixteenths (from 0) that hit.
std::vector<int> sixteenthsHit (EuclideanGenerator& g, int c, int bars, int firstBar = 0,
                                std::vector<std::pair<int, int>> resetChanges = {}, int reset = 0)
{
    std::vector<int> out;
    const int total = bars * 16 * kSixteenth;
    const long long start = (long long) firstBar * 16 * kSixteenth;

    for (long long pos = 0; pos < total; pos += 512)
    {
        // Reset period changes take effect from the block that starts at or after the given sixteenth.
        for (const auto& change : resetChanges)
            if (start + pos >= (long long) change.first * kSixteenth)
                reset = change.second;

        const int n = (int) std::min<long long> (512, total - pos);
        int hits[128];
        const double ppq = (double) (start + pos) / 800.0;
        const int count = g.process (c, hits, 128, n, ppq, kBpm, true, reset, 4.0);

        for (int i = 0; i < count; ++i)
        {
            const long long sample = start + pos + hits[i];
            EXPECT_EQ (sample % kSixteenth, 0) << "hits fall on the first sample of a sixteenth";
            out.push_back ((int) (sample / kSixteenth));
        }
    }

    return out;
}
} // namespace

TEST (DrumsEuclidean, PatternsAndRotation)
{
    struct Case { int steps, pulses, start; const char* expected; };
    const Case cases[] = {
        { 8, 3, 1, "10010010" },
        { 5, 2, 1, "10010" },
        { 5, 2, 3, "10100" },
        { 16, 4, 1, "1000100010001000" },
        { 16, 5, 1, "1000100100100100" },
        { 12, 7, 1, "101010110101" },
        { 4, 0, 1, "0000" },
        { 4, 4, 1, "1111" },
        { 4, 9, 1, "1111" },
        { 8, 3, 2, "01001001" },
        { 8, 3, 8, "00100101" },
        { 32, 1, 32, "00000000000000000000000000000001" },
    };

    for (const auto& c : cases)
    {
        EuclideanGenerator g;
        g.applySettings (0, (float) c.steps, (float) c.pulses, (float) c.start);
        g.rebuildPattern (0);
        EXPECT_EQ (patternText (g.channels[0].pattern, c.steps), c.expected) << c.steps << "/" << c.pulses << "/" << c.start;
        EXPECT_EQ (patternText (g.channels[0].pattern + c.steps, 32 - c.steps), std::string ((size_t) (32 - c.steps), '0'));
        EXPECT_FALSE (g.channels[0].dirty);
    }

    // Start wraps modulo the length, and only the first `steps` entries move.
    std::uint8_t p[10] = { 1, 0, 0, 1, 0, 9, 9, 9, 9, 9 };
    rotateEuclideanPattern (p, 10, 7, 5);
    EXPECT_EQ (std::vector<int> (p, p + 10), (std::vector<int> { 0, 1, 0, 0, 1, 9, 9, 9, 9, 9 }));
}

TEST (DrumsEuclidean, SettingsAreClampedAndMarkThePatternDirty)
{
    struct Case { float steps, pulses, start; int expSteps, expPulses, expStart; };
    const Case cases[] = {
        { 16, 4, 1, 16, 4, 1 },
        { 1, 4, 1, 2, 2, 1 },
        { 40, 40, 40, 32, 32, 32 },
        { 8, 12, 0, 8, 8, 1 },
        { 8.9f, 3.7f, 2.5f, 8, 3, 2 },
    };

    for (const auto& c : cases)
    {
        EuclideanGenerator g;
        g.rebuildPattern (0);
        g.applySettings (0, c.steps, c.pulses, c.start);
        EXPECT_EQ (g.channels[0].steps, c.expSteps);
        EXPECT_EQ (g.channels[0].pulses, c.expPulses);
        EXPECT_EQ (g.channels[0].start, c.expStart);
    }

    EuclideanGenerator g;
    g.rebuildPattern (0);
    g.applySettings (0, 16, 4, 1);
    EXPECT_FALSE (g.channels[0].dirty) << "unchanged settings keep the pattern";
    g.applySettings (0, 16, 5, 1);
    EXPECT_TRUE (g.channels[0].dirty);
}

TEST (DrumsEuclidean, ResetPeriodsRestartThePattern)
{
    struct Case
    {
        const char* name;
        int steps, pulses, reset, bars;
        std::vector<int> expected;
    };

    const Case cases[] = {
        // 12 steps with a 1-bar reset: 0..11 then 0..3 in every bar; step 0 plays at 0 and 12.
        { "12 steps, reset 1 bar", 12, 1, 1, 3, { 0, 12, 16, 28, 32, 44 } },
        // Without a reset the 12-step pattern drifts across bar lines.
        { "12 steps, no reset", 12, 1, 0, 3, { 0, 12, 24, 36 } },
        { "12 steps, reset 2 bars", 12, 1, 2, 4, { 0, 12, 24, 32, 44, 56 } },
        { "pulses 0: nothing", 16, 0, 1, 2, {} },
        { "pulses = steps: every step", 4, 4, 0, 1, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } },
        { "3 over 8, reset 1", 8, 3, 1, 1, { 0, 3, 6, 8, 11, 14 } },
    };

    for (const auto& c : cases)
    {
        EuclideanGenerator g (kRate);
        g.applySettings (2, (float) c.steps, (float) c.pulses, 1);
        EXPECT_EQ (sixteenthsHit (g, 2, c.bars, 0, {}, c.reset), c.expected) << c.name;
    }
}

TEST (DrumsEuclidean, ANewResetPeriodStartsAtTheNextBarLine)
{
    // Reset changed from 0 to 2 in the middle of bar 5 (sixteenth 88): the pattern restarts at the start
    // of bar 6 (sixteenth 96) and then every 2 bars.
    EuclideanGenerator g (kRate);
    g.applySettings (0, 12, 1, 1);
    const auto hits = sixteenthsHit (g, 0, 10, 0, { { 88, 2 } }, 0);
    const std::vector<int> expected = { 0, 12, 24, 36, 48, 60, 72, 84, 96, 108, 120, 128, 140, 152 };
    EXPECT_EQ (hits, expected);
}

TEST (DrumsEuclidean, RestartSampleAndChannelReset)
{
    EuclideanGenerator g (kRate);
    g.applySettings (1, 16, 4, 1);
    int hits[128];

    // The first sample after a reset with a period in force counts as a restart.
    EXPECT_EQ (g.process (1, hits, 128, 100, 0.0, kBpm, true, 1, 4.0), 1);
    EXPECT_EQ (g.channels[1].lastResetSample, 0);

    // The bar line at sample 3200 restarts the pattern in a block that crosses it.
    g.process (1, hits, 128, 3000, 0.125, kBpm, true, 1, 4.0);
    EXPECT_EQ (g.channels[1].lastResetSample, -1);
    const int n = g.process (1, hits, 128, 512, 3100.0 / 800.0, kBpm, true, 1, 4.0);
    ASSERT_EQ (n, 1);
    EXPECT_EQ (hits[0], 100);
    EXPECT_EQ (g.channels[1].lastResetSample, 100);

    // Stopped: no hits, and the restart sample is cleared.
    EXPECT_EQ (g.process (1, hits, 128, 512, 8.0, kBpm, false, 1, 4.0), 0);
    EXPECT_EQ (g.channels[1].lastResetSample, -1);

    g.resetChannel (1);
    const auto& ch = g.channels[1];
    EXPECT_EQ (ch.lastStep, 255);
    EXPECT_EQ (ch.cycleCount, -1);
    EXPECT_EQ (ch.resetBars, -1);
    EXPECT_EQ (ch.pendingResetBars, -1);
    EXPECT_EQ (ch.baseBar, 0);
    EXPECT_EQ (ch.lastBar, -1);

    // Capacity limits the hits written.
    EuclideanGenerator full (kRate);
    full.applySettings (0, 4, 4, 1);
    EXPECT_EQ (full.process (0, hits, 3, 3200, 0.0, kBpm, true, 0, 4.0), 3);
    EXPECT_EQ (full.process (5, hits, 128, 3200, 0.0, kBpm, true, 0, 4.0), 4) << "channel 5 keeps its own 16/4 pattern";
    EXPECT_EQ (full.process (6, hits, 128, 3200, 0.0, kBpm, true, 0, 4.0), 0) << "no channel 6";
    EXPECT_EQ (euclideanResetBars (7), 64);
    EXPECT_EQ (euclideanResetBars (8), 0);
}
