#include "generator/engine/drums/DrumMapEngine.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

namespace
{
// At 800 Hz and 120 BPM a beat is 400 samples and a step (a sixteenth) 100 samples.
constexpr double kRate = 800.0;
constexpr double kBpm = 120.0;

std::unique_ptr<DrumMapEngine> engineAt (std::uint8_t x, std::uint8_t y, int instrument, std::uint8_t density, std::uint32_t seed = 7)
{
    auto e = makeDrumMapEngine (seed);
    e->hardware.sampleRate = e->own.sampleRate = kRate;
    e->hardware.mapX = e->own.mapX = x;
    e->hardware.mapY = e->own.mapY = y;
    e->hardware.density[instrument] = e->own.density[instrument] = density;
    return e;
}

std::vector<std::uint32_t> run (DrumMapEngine& e, int samples, double ppq, int capacity = 128, double bpm = kBpm, bool playing = true)
{
    DrumMapHit hits[128];
    const int n = e.process (hits, capacity, samples, ppq, bpm, playing);
    std::vector<std::uint32_t> offsets;

    for (int i = 0; i < n; ++i)
        offsets.push_back (hits[i].offset);

    return offsets;
}

// Node 10's bass drum has levels above 0 at steps 0, 6, 12, 14, 16, 18, 24 and 28; x = y = 0 reads it alone.
const std::vector<std::uint32_t> kNode10BassSteps = { 0, 6, 12, 14, 16, 18, 24, 28 };
// Their blended levels (each blend scales by 255/256).
const int kNode10Bass[32] = { 143, 0, 0, 0, 0, 0, 107, 0, 0, 0, 0, 0, 253, 0, 107, 0,
                              70, 0, 216, 0, 0, 0, 0, 0, 34, 0, 0, 0, 180, 0, 0, 0 };

std::vector<std::uint32_t> atSteps (const std::vector<std::uint32_t>& steps, std::int64_t shift = 0)
{
    std::vector<std::uint32_t> out;

    for (auto s : steps)
        out.push_back ((std::uint32_t) ((std::int64_t) s * 100 + shift));

    return out;
}
} // namespace

TEST (DrumsDrumMap, NodeTableIsTheGivenData)
{
    long sum = 0;

    for (int n = 0; n < 25; ++n)
        sum += std::accumulate (DrumMapEngine::nodeData (n), DrumMapEngine::nodeData (n) + 96, 0L);

    EXPECT_EQ (sum, 115943);
    const std::vector<int> node0 (DrumMapEngine::nodeData (0), DrumMapEngine::nodeData (0) + 8);
    const std::vector<int> node1 (DrumMapEngine::nodeData (1), DrumMapEngine::nodeData (1) + 16);
    EXPECT_EQ (node0, (std::vector<int> { 255, 0, 0, 0, 0, 0, 145, 0 }));
    EXPECT_EQ (node1, (std::vector<int> { 229, 0, 25, 0, 102, 0, 25, 0, 204, 0, 25, 0, 76, 0, 8, 0 }));
    EXPECT_EQ (DrumMapEngine::nodeData (24)[95], 0);
    EXPECT_EQ (DrumMapEngine::nodeData (23)[29], 51);
    EXPECT_EQ (DrumMapEngine::nodeData (25), nullptr);
}

TEST (DrumsDrumMap, ReadDrumMapBlendsFourNodes)
{
    struct Case { const char* name; int step, instrument, x, y, expected; };
    const Case cases[] = {
        { "x = y = 0 reads node 10 alone: 255 reads as 253", 12, 0, 0, 0, 253 },
        { "x = y = 0, level 145 scaled twice", 0, 0, 0, 0, 143 },
        { "x = y = 0, hi-hat 255", 0, 2, 0, 0, 253 },
        { "steps wrap at 32", 44, 0, 0, 0, 253 },
        { "x = y = 255 blends nodes 1, 20, 2, 22 with t = 252", 0, 0, 255, 255, 252 },
        { "x = y = 255, snare", 8, 1, 255, 255, 224 },
        { "x = y = 255, hi-hat", 4, 2, 255, 255, 249 },
        { "x = 64: t = 0, only row 1 (node 15)", 0, 0, 64, 0, 253 },
        { "default map position", 0, 0, 45, 220, 247 },
        { "default map position, bass step 4", 4, 0, 45, 220, 172 },
        { "default map position, bass step 31", 31, 0, 45, 220, 13 },
        { "middle of the map", 6, 2, 128, 128, 125 },
        { "off the grid lines", 8, 1, 100, 150, 253 },
        { "off the grid lines, hi-hat", 2, 2, 100, 150, 80 },
        { "lower right area", 20, 0, 191, 63, 62 },
        { "upper edge", 24, 1, 30, 250, 228 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (DrumMapEngine::readDrumMap ((std::uint8_t) c.step, (std::uint8_t) c.instrument, (std::uint8_t) c.x, (std::uint8_t) c.y), c.expected) << c.name;
}

TEST (DrumsDrumMap, InitSeedsBothEvaluators)
{
    struct Case { std::uint32_t seed, hardware, own; };
    const Case cases[] = {
        { 0, 1, 0x1e3779ba },
        { 12345, 12345, (12345u ^ 0x9e3779b9u) % 0x7fffffffu },
        { 0x7fffffff, 1, 0x61c88647 },
        { 0x9e3779b9, 0x9e3779b9u % 0x7fffffffu, 1 },
    };

    for (const auto& c : cases)
    {
        DrumMapEngine e;
        e.hardware.step = 3;
        e.init (c.seed);
        EXPECT_EQ (e.hardware.seed, c.hardware) << c.seed;
        EXPECT_EQ (e.own.seed, c.own) << c.seed;
        EXPECT_EQ (e.hardware.step, 255);
        EXPECT_EQ (e.own.step, 255);
        EXPECT_EQ (e.hardware.mapX, 128);
        EXPECT_EQ (e.own.mapY, 128);
        EXPECT_EQ (e.chaosType, 0);
        EXPECT_EQ (e.hardware.sampleRate, 44100.0);
    }
}

TEST (DrumsDrumMap, StepsFireOnceAtTheirFirstSample)
{
    struct Block { double ppq; int samples; std::vector<std::uint32_t> expected; };
    struct Case { const char* name; std::vector<Block> blocks; };

    const Case cases[] = {
        { "one cycle from 0", { { 0.0, 3200, atSteps (kNode10BassSteps) } } },
        { "a block at ppq 1.5 starts on step 6", { { 1.5, 100, { 0 } } } },
        { "a start at -0.5 reaching past 0 counts from 0", { { -0.5, 700, { 0, 600 } } } },
        { "a range wholly before 0 plays nothing", { { -2.0, 700, {} } } },
        { "a step split over two blocks fires once", { { 0.0, 50, { 0 } }, { 0.125, 1250, { 550, 1150 } } } },
        { "the second cycle plays again", { { 0.0, 3200, atSteps (kNode10BassSteps) }, { 8.0, 700, { 0, 600 } } } },
        { "a fresh engine fires mid-step", { { 3.1, 80, { 0 } } } },
    };

    for (const auto& c : cases)
    {
        auto e = engineAt (0, 0, 0, 255);

        for (size_t b = 0; b < c.blocks.size(); ++b)
            EXPECT_EQ (run (*e, c.blocks[b].samples, c.blocks[b].ppq), c.blocks[b].expected) << c.name << ", block " << b;
    }

    // A block exactly at ppq 0.25 with step 0 stored evaluates step 1 at sample 0.
    auto e = engineAt (0, 0, 0, 255);
    run (*e, 1, 0.0);
    ASSERT_EQ (e->own.step, 0);
    run (*e, 1, 0.25);
    EXPECT_EQ (e->own.step, 1);
    EXPECT_EQ (e->hardware.step, 1);

    // After reset the step in progress fires again at once.
    e->reset();
    EXPECT_EQ (run (*e, 10, 3.0), (std::vector<std::uint32_t> { 0 }));
    EXPECT_EQ (run (*e, 10, 3.05), (std::vector<std::uint32_t> {}));
}

TEST (DrumsDrumMap, SilentWithoutTransportOrRate)
{
    struct Case { const char* name; double bpm; bool playing; double rate; int samples; };
    const Case cases[] = {
        { "stopped", kBpm, false, kRate, 3200 },
        { "tempo 0", 0.0, true, kRate, 3200 },
        { "negative tempo", -10.0, true, kRate, 3200 },
        { "no sample rate", kBpm, true, 0.0, 3200 },
        { "empty range", kBpm, true, kRate, 0 },
    };

    for (const auto& c : cases)
    {
        auto e = engineAt (0, 0, 0, 255);
        e->hardware.sampleRate = e->own.sampleRate = c.rate;
        EXPECT_TRUE (run (*e, c.samples, 0.0, 128, c.bpm, c.playing).empty()) << c.name;
        EXPECT_EQ (e->own.step, 255) << c.name;
    }
}

TEST (DrumsDrumMap, DensitySetsTheThreshold)
{
    auto none = engineAt (0, 0, 0, 0);
    EXPECT_TRUE (run (*none, 3200, 0.0).empty()) << "density 0: threshold 255, nothing plays";

    // Density 113 gives threshold 142: only the levels 253, 143, 215 and 180 pass.
    auto some = engineAt (0, 0, 0, 113);
    EXPECT_EQ (run (*some, 3200, 0.0), atSteps ({ 0, 12, 18, 28 }));
    EXPECT_EQ (some->own.hitKind[0], 0) << "step 31 is silent";

    // Capacity: further hits are dropped, the steps stay evaluated.
    auto capped = engineAt (0, 0, 0, 255);
    EXPECT_EQ (run (*capped, 3200, 0.0, 2), atSteps ({ 0, 6 }));
    EXPECT_EQ (capped->own.step, 31);
}

TEST (DrumsDrumMap, HardwareChaosDrawsThreeTimesPerCycleAtStepZero)
{
    struct Case { std::uint8_t chaos; int drawsPerCycle; };
    const Case cases[] = { { 0, 0 }, { 3, 0 }, { 4, 3 }, { 254, 3 } };

    for (const auto& c : cases)
    {
        auto e = engineAt (0, 0, 0, 120, 4242);
        e->hardware.chaos = c.chaos;
        e->chaosType = DrumMapEngine::kHardwareChaos;
        std::minstd_rand reference (4242);
        const std::uint32_t r = c.chaos >> 2;

        for (int cycle = 0; cycle < 2; ++cycle)
        {
            std::uint8_t expectedPerturbation[3] = {};

            for (int k = 0; k < c.drawsPerCycle; ++k)
                expectedPerturbation[k] = (std::uint8_t) ((((reference() >> 8) & 255u) * r) >> 8);

            // Threshold 135: levels 143, 253, 216 and 180 are map hits; 107, 70 and 34 need the
            // perturbation.
            std::vector<std::uint32_t> expected;

            for (int s = 0; s < 32; ++s)
            {
                const int p = expectedPerturbation[0];
                const int perturbed = kNode10Bass[s] < 255 - p ? kNode10Bass[s] + p : 255;

                if (perturbed > 135)
                    expected.push_back ((std::uint32_t) s * 100);
            }

            EXPECT_EQ (run (*e, 3200, cycle * 8.0), expected) << (int) c.chaos << " cycle " << cycle;

            for (int k = 0; k < 3; ++k)
                EXPECT_EQ (e->hardware.perturbation[k], expectedPerturbation[k]) << (int) c.chaos << " lane " << k;
        }

        std::uint32_t expectedState = 4242;

        if (c.drawsPerCycle > 0)
        {
            std::minstd_rand after (4242);
            after.discard ((unsigned long long) (2 * c.drawsPerCycle - 1));
            expectedState = (std::uint32_t) after();
        }

        EXPECT_EQ (e->hardware.seed, expectedState) << "the generator advanced by exactly the draws";
    }
}

TEST (DrumsDrumMap, HardwareHitKindTellsMapFromChaos)
{
    auto e = engineAt (0, 0, 0, 120, 99);
    e->chaosType = DrumMapEngine::kHardwareChaos;
    e->hardware.chaos = 254;
    run (*e, 1, 0.0);
    ASSERT_EQ (e->hardware.perturbation[0], 57) << "first draw of seed 99: 57 of at most 62";

    struct Case { double ppq; int expectedKind; };
    // Step 12 (253) lies above the threshold 135; step 6 (107) only with the perturbation; step 16
    // (70 + 57) stays below; step 2 is silent.
    const Case cases[] = { { 3.0, 1 }, { 1.5, 2 }, { 4.0, 0 }, { 0.5, 0 } };

    for (const auto& c : cases)
    {
        e->hardware.step = 255;
        e->own.step = 255;
        run (*e, 1, c.ppq);
        EXPECT_EQ (e->hardware.hitKind[0], c.expectedKind) << c.ppq;
        EXPECT_EQ (e->selectedHitKind (0), c.expectedKind) << c.ppq;
    }
}

TEST (DrumsDrumMap, OwnChaosJittersEveryStepWithThreeDraws)
{
    struct Case { std::uint8_t chaos; std::uint8_t density; };
    // Chaos 254 at level 0 with density 0 never plays; with density 128 (threshold 127) the jitter
    // lifts levels over the threshold as chaos hits.
    const Case cases[] = { { 254, 0 }, { 254, 128 }, { 40, 128 }, { 1, 200 }, { 0, 128 } };

    for (const auto& c : cases)
    {
        auto e = engineAt (0, 0, 0, c.density, 555);
        e->own.chaos = c.chaos;
        std::minstd_rand reference ((555u ^ 0x9e3779b9u) % 0x7fffffffu);
        const int threshold = 255 - c.density;
        std::vector<std::uint32_t> expected;
        std::vector<int> expectedKinds;

        for (int s = 0; s < 32; ++s)
        {
            int jittered = kNode10Bass[s];

            if (c.chaos != 0)
            {
                const auto draw = (std::uint32_t) reference();
                reference.discard (2); // snare and hi-hat lanes draw too
                jittered = std::clamp ((int) (draw % (2u * c.chaos + 1u)) - c.chaos + kNode10Bass[s], 0, 255);
            }

            if (jittered > threshold)
            {
                expected.push_back ((std::uint32_t) s * 100);
                expectedKinds.push_back (kNode10Bass[s] > threshold ? 1 : 2);
            }
        }

        DrumMapHit hits[128];
        std::vector<std::uint32_t> got;
        std::vector<int> kinds;

        for (int s = 0; s < 32; ++s)
        {
            // One step per call so the hit kind of each step can be read.
            if (e->process (hits, 128, 100, s * 0.25, kBpm, true) == 1)
            {
                got.push_back ((std::uint32_t) s * 100 + hits[0].offset);
                kinds.push_back (e->own.hitKind[0]);
            }
        }

        EXPECT_EQ (got, expected) << (int) c.chaos << "/" << (int) c.density;
        EXPECT_EQ (kinds, expectedKinds) << (int) c.chaos << "/" << (int) c.density;
        if (c.chaos == 0)
        {
            EXPECT_EQ (e->own.seed, (555u ^ 0x9e3779b9u) % 0x7fffffffu) << "no chaos, no draws";
        }

        if (c.density == 0)
        {
            EXPECT_TRUE (got.empty());
        }
    }

    // With the draws counted: 32 steps, three lanes each.
    auto e = engineAt (0, 0, 0, 128, 555);
    e->own.chaos = 9;
    run (*e, 3200, 0.0);
    std::minstd_rand reference ((555u ^ 0x9e3779b9u) % 0x7fffffffu);
    reference.discard (95);
    EXPECT_EQ (e->own.seed, (std::uint32_t) reference());
}

TEST (DrumsDrumMap, SwitchingTheChaosTypeTakesEffectAtTheNextBlock)
{
    // With different chaos in the two evaluators their hits differ; a switch between blocks shows
    // the other evaluator's hits from then on, with no step repeated or skipped.
    auto makeEngine = [] (std::uint8_t type)
    {
        auto e = engineAt (0, 0, 0, 100, 31337);
        e->hardware.chaos = 0;
        e->own.chaos = 200;
        e->chaosType = type;
        return e;
    };

    auto hardwareOnly = makeEngine (1);
    auto ownOnly = makeEngine (0);
    auto switched = makeEngine (1);
    const auto firstHalfHardware = run (*hardwareOnly, 1600, 0.0);
    const auto firstHalfOwn = run (*ownOnly, 1600, 0.0);
    const auto secondHalfOwn = run (*ownOnly, 1600, 4.0);
    ASSERT_NE (firstHalfHardware, firstHalfOwn) << "the two evaluators must differ for this test to mean anything";

    EXPECT_EQ (run (*switched, 1600, 0.0), firstHalfHardware);
    switched->chaosType = 0;
    EXPECT_EQ (run (*switched, 1600, 4.0), secondHalfOwn);
}
