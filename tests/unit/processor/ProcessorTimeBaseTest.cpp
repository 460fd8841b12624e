#include "generator/engine/timing/ChannelClock.h"
#include "generator/engine/timing/ChannelTimingState.h"
#include "generator/engine/timing/ClockRatioTable.h"
#include "generator/engine/timing/InternalClock.h"
#include "generator/engine/timing/NoteLengths.h"
#include "generator/engine/timing/TransportState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
TEST (ProcessorClockRatio, TableNamesFactorsAndLookup)
{
    struct Row { int index; const char* name; float factor; bool dividing; };
    const Row rows[] = {
        { 0, "/10", 10.0f, true }, { 8, "/2.5", 2.5f, true }, { 9, "/2", 2.0f, true },
        { 10, "/1.5", 1.5f, true }, { 11, "x1", 1.0f, false }, { 12, "x1.5", 1.5f, false },
        { 14, "x2.5", 2.5f, false }, { 22, "x10", 10.0f, false },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        EXPECT_STREQ (clockRatioName (r.index), r.name);
        EXPECT_EQ (clockRatioFactor (r.index), r.factor);
        EXPECT_EQ (isDividingClockRatio (r.index), r.dividing);
        EXPECT_EQ (clockRatioIndexFromName (r.name), r.index);
    }
    for (int i = 0; i < kClockRatioCount; ++i)
        EXPECT_EQ (clockRatioIndexFromName (clockRatioName (i)), i);

    EXPECT_EQ (clockRatioIndexFromName ("X1"), -1);
    EXPECT_EQ (clockRatioIndexFromName ("x11"), -1);
    EXPECT_EQ (clockRatioIndexFromName (nullptr), -1);
    EXPECT_EQ (clockRatioFactor (-1), 1.0f);
    EXPECT_EQ (clockRatioFactor (23), 1.0f);
    EXPECT_EQ (clockRatioIndexClamp (-4), 0);
    EXPECT_EQ (clockRatioIndexClamp (40), 22);
}

TEST (ProcessorClockRatio, ScaleDividesOrMultipliesAndClampsTempo)
{
    struct Row { int index; double ppq, bpm; double wantPpq, wantBpm; };
    const Row rows[] = {
        { 9, 8.0, 120.0, 4.0, 60.0 },      // "/2"
        { 11, 8.0, 120.0, 8.0, 120.0 },    // "x1"
        { 13, 8.0, 120.0, 16.0, 240.0 },   // "x2"
        { 22, 1.0, 120.0, 999.0 / 120.0, 999.0 },   // "x10": 1200 clamped; the position follows the limit
        { 0, -2.0, 60.0, -2.0 / 6.0, 10.0 },         // "/10": 6 clamped up, ppq likewise
        { 22, 8.0, 90.0, 80.0, 900.0 },              // "x10" below the limit: plain factor
        { 30, 3.0, 100.0, 3.0, 100.0 },    // outside the table: factor 1
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.index);
        TransportPosition in { r.ppq, r.bpm, true, 77 };
        const auto out = clockRatioScale (in, r.index);
        EXPECT_DOUBLE_EQ (out.ppq, r.wantPpq);
        EXPECT_DOUBLE_EQ (out.bpm, r.wantBpm);
        EXPECT_TRUE (out.playing);
        EXPECT_EQ (out.spare, 77u);
    }
}

TEST (ProcessorClockRatio, PositionStaysContinuousWhereTheTempoLimitApplies)
{
    // Block after block, each block's scaled start must be where the previous block's scaled tempo
    // took it; otherwise the engines skip or repeat steps at every block start.
    struct Row { int ratio; double bpm; };
    const Row rows[] = { { 22, 120.0 }, { 22, 240.0 }, { 0, 60.0 }, { 0, 40.0 }, { 13, 120.0 } };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (testing::Message() << clockRatioName (r.ratio) << " at " << r.bpm);
        ChannelClock clock;
        clock.setRatioIndex (r.ratio);
        const double rate = 48000.0;
        const int n = 512;
        double hostPpq = 1.0;
        auto previous = stepTime (clock, { hostPpq, r.bpm, true, 0 }, rate, n);
        for (int k = 0; k < 50; ++k)
        {
            hostPpq += n * r.bpm / (rate * 60.0);
            const auto next = stepTime (clock, { hostPpq, r.bpm, true, 0 }, rate, n);
            EXPECT_NEAR (next.startPosition, previous.startPosition + n * previous.scaledBpm / (rate * 60.0), 1e-9);
            previous = next;
        }
    }
}

TEST (ProcessorNoteLengths, NamesAndBeats)
{
    struct Row { int code; const char* name; double beats; };
    const Row rows[] = {
        { 0, "128N", 1.0 / 32.0 }, { 3, "16N", 0.25 }, { 5, "4N", 1.0 }, { 11, "16B", 64.0 },
        { 12, "128NT", 1.0 / 48.0 }, { 15, "16NT", 0.25 * 2.0 / 3.0 }, { 24, "128ND", 1.5 / 32.0 },
        { 35, "16BD", 96.0 },
        { 36, "128N", 96.0 }, // names of 36..47 read plain; lengths act as 35
        { 40, "8N", 96.0 },
        { -1, "", 1.0 / 32.0 }, { -5, "", 1.0 / 32.0 },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.code);
        EXPECT_EQ (noteLengthName (r.code), juce::String (r.name));
        EXPECT_DOUBLE_EQ (noteLengthBeats (r.code), r.beats);
    }
    EXPECT_STREQ (noteLengthBaseName (12), "");
    EXPECT_STREQ (noteLengthBaseName (-1), "");
    EXPECT_STREQ (harmonicLengthName (0), "64N");
    EXPECT_STREQ (harmonicLengthName (10), "16B");
    EXPECT_STREQ (harmonicLengthName (11), "");
    EXPECT_EQ (noteLengthNames().size(), 36);
}

TEST (ProcessorNoteLengths, LockNames)
{
    const auto names = harmonicLockNames();
    ASSERT_EQ (names.size(), 34);
    struct Row { int index; const char* name; };
    const Row rows[] = { { 0, "PULSE" }, { 1, "64N" }, { 6, "2N" }, { 11, "16B" }, { 12, "64NT" },
                         { 22, "16BT" }, { 23, "64ND" }, { 33, "16BD" } };
    for (const auto& r : rows)
        EXPECT_EQ (names[r.index], juce::String (r.name)) << r.index;
    EXPECT_EQ (harmonicLockName (34), juce::String());
}

TEST (ProcessorSwing, ActsOnAlternateSegments)
{
    struct Row { float swing; double grid; double ppq; float multiplier; double want; };
    const Row rows[] = {
        { 0.005f, 0.25, 0.1, 1.0f, 0.1 },          // below 0.01: unchanged
        { 50.0f, 0.25, 0.1, 1.0f, 0.1625 },        // even segment moves ahead by 50% of half a grid
        { 50.0f, 0.25, 0.3, 1.0f, 0.3 },           // odd segment unchanged
        { 50.0f, 0.25, 0.5, 1.0f, 0.5625 },        // next even segment
        { -50.0f, 0.25, 0.1, 1.0f, 0.1 },          // negative swing: even unchanged
        { -50.0f, 0.25, 0.3, 1.0f, 0.3625 },       // ... odd segments move
        { 99.0f, 0.25, 0.0, 1.0f, 0.12375 },
        { 50.0f, 0.25, -0.1, 1.0f, -0.1 },         // negative positions unchanged
        { 50.0f, 0.25, 0.2, 2.0f, 0.325 },         // multiplier 2 doubles the grid on the scaled line
        { 50.0f, 0.25, 0.6, 2.0f, 0.6 },           // ... so 0.6 lies in an odd segment
        { 50.0f, 0.25, 0.1, 0.0f, 0.1625 },        // a non-positive multiplier acts as 1
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (testing::Message() << r.swing << " @" << r.ppq);
        ChannelClock clock;
        clock.swing = r.swing;
        clock.swingStepBeats = r.grid;
        EXPECT_NEAR (applySwing (clock, r.ppq, r.multiplier), r.want, 1e-12);
    }
    EXPECT_EQ (clampSwing (120.0f), 99.0f);
    EXPECT_EQ (clampSwing (-120.0f), -99.0f);
    const double grids[] = { 1.0 / 12.0, 1.0 / 8.0, 1.0 / 6.0, 0.25, 1.0 / 3.0, 0.5 };
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ (swingGridStepBeats (i), grids[i]);
    EXPECT_DOUBLE_EQ (swingGridStepBeats (9), 0.5);
}

TEST (ProcessorShift, EarlyAndLateTicks)
{
    struct Row { float shift; double early; double late; };
    const Row rows[] = {
        { 0.0f, 945.0, 0.0 }, { 1.0f, 930.0, 0.0 }, { 0.5f, 937.5, 0.0 }, { 62.0f, 15.0, 0.0 },
        { 62.5f, 15.0, 0.0 },  // 62..62.95 acts as 62
        { 62.96f, 0.0, 0.0 }, { 63.0f, 0.0, 0.0 }, { 63.04f, 0.0, 0.0 },
        { 63.1f, 0.0, 1.5 }, { 63.5f, 0.0, 7.5 }, { 63.9f, 0.0, 13.5 }, // rises steadily to 64
        { 64.0f, 0.0, 15.0 }, { 64.5f, 0.0, 22.5 }, { 65.0f, 0.0, 30.0 }, { 100.0f, 0.0, 555.0 },
        { 125.5f, 0.0, 937.5 }, { 126.0f, 0.0, 945.0 }, { 200.0f, 0.0, 945.0 }, { -3.0f, 945.0, 0.0 },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.shift);
        EXPECT_NEAR (earlyShiftTicksForShift (r.shift), r.early, 1e-3);
        EXPECT_NEAR (lateShiftTicksForShift (r.shift), r.late, 1e-3);
    }
    // Whole-number shifts 64..126 delay by 15 (s - 63) ticks, and nothing goes backwards on the way.
    double previous = 0.0;
    for (int tenth = 630; tenth <= 1260; ++tenth)
    {
        const float s = (float) tenth / 10.0f;
        const double ticks = lateShiftTicksForShift (s);
        EXPECT_GE (ticks + 1e-9, previous) << s;
        previous = ticks;
        if (tenth % 10 == 0 && tenth >= 640)
        {
            EXPECT_NEAR (ticks, 15.0 * (s - 63.0f), 1e-3) << s;
        }
    }
}

TEST (ProcessorStepTime, ScalesShiftsAndSkipsSamplesBeforeZero)
{
    struct Row { int ratio; float shift; double ppq; int count; double wantPos; int wantSkip; double wantBar; };
    const Row rows[] = {
        { 11, 63.0f, 1.0, 512, 1.0, 0, 4.0 },
        { 9, 63.0f, 2.0, 512, 1.0, 0, 2.0 },                       // "/2"
        { 13, 63.0f, 2.0, 512, 4.0, 0, 8.0 },                      // "x2"
        { 11, 0.0f, 1.0, 512, 1.0 + 945.0 / 1920.0, 0, 4.0 },      // shift 0 runs 945 ticks ahead
        { 11, 64.0f, 1.0, 512, 1.0, 0, 4.0 },                      // late shift is not applied here
        { 11, 63.0f, -0.01, 512, -0.01, 240, 4.0 },                // 0.01 beat before 0 at 120 BPM, 48 kHz
        { 11, 63.0f, -1.0, 512, -1.0, 512, 4.0 },                  // at most the whole block
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (testing::Message() << r.ratio << " " << r.shift << " " << r.ppq);
        ChannelClock clock;
        clock.setRatioIndex (r.ratio);
        clock.shift = r.shift;
        const auto t = stepTime (clock, { r.ppq, 120.0, true, 0 }, 48000.0, r.count);
        EXPECT_NEAR (t.position, r.wantPos, 1e-12);
        EXPECT_EQ (t.skipSamples, r.wantSkip);
        EXPECT_NEAR (t.barLengthScaled, r.wantBar, 1e-12);
        const double b = t.scaledBpm / (48000.0 * 60.0);
        EXPECT_NEAR (t.startPosition, t.position + t.skipSamples * b, 1e-12);
        if (r.wantSkip > 0 && r.wantSkip < r.count)
        {
            EXPECT_GE (t.startPosition, 0.0);
        }
    }
}

TEST (ProcessorTimingState, LateDelayAndHumaniseBounds)
{
    struct Row { float shift; double bpm; double rate; std::int64_t want; };
    const Row rows[] = {
        { 63.0f, 120.0, 48000.0, 0 }, { 63.04f, 120.0, 48000.0, 0 }, { 62.0f, 120.0, 48000.0, 0 },
        { 64.0f, 120.0, 48000.0, 187 },   // 15 ticks of 24000 samples per beat
        { 126.0f, 120.0, 48000.0, 11812 }, // 945 ticks
        { 126.0f, 60.0, 44100.0, 21705 },
        { 64.0f, 0.0, 48000.0, 0 },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.shift);
        ChannelTimingState state (r.rate, 1u);
        state.shift = r.shift;
        state.bpm = r.bpm;
        state.blockStart = 1000;
        EXPECT_EQ (state.lateDelaySamples(), r.want);
        state.queueDelayedEvent (0x90, 36, 100, 10, 1, nullptr);
        ASSERT_EQ (state.queued().size(), 1u);
        EXPECT_EQ (state.queued()[0].dueSample, 1010 + r.want);
    }

    // Full humanise spreads by one deviation of a 32nd note; negative draws never move a hit earlier.
    ChannelTimingState state (48000.0, 12345u);
    state.humanize = 127.0f;
    const double deviation = 24000.0 * 0.125;
    double sum = 0.0, sumSquares = 0.0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i)
    {
        const auto human = (double) state.queueDelayedEvent (0x90, 36, 100, 0, 1, nullptr);
        sum += human;
        sumSquares += human * human;
        const auto& last = state.queued().back();
        EXPECT_GE (last.dueSample, state.blockStart);
        EXPECT_EQ (last.dueSample - state.blockStart, human >= 1.0 ? (std::int64_t) human : 0);
    }
    const double mean = sum / draws;
    const double sd = std::sqrt (sumSquares / draws - mean * mean);
    EXPECT_NEAR (mean, 0.0, deviation * 0.05);
    EXPECT_NEAR (sd, deviation, deviation * 0.05);

    // Humanise below 0.05 draws nothing.
    ChannelTimingState quiet (48000.0, 1u);
    quiet.humanize = 0.04f;
    EXPECT_EQ (quiet.queueDelayedEvent (0x90, 36, 100, 0, 1, nullptr), 0);
}

struct CollectedNoteOffs final : DelayedNoteOffSink
{
    struct Entry { std::uint8_t status, note; int sample; };
    std::vector<Entry> entries;
    void addNoteOff (std::uint8_t status, std::uint8_t note, std::uint8_t, int sample) override
    {
        entries.push_back ({ status, note, sample });
    }
};

TEST (ProcessorTimingState, ReleasePruneAndFlush)
{
    ChannelTimingState state (48000.0, 1u);
    state.shift = 64.0f; // 187 samples late at 120 BPM
    state.queueDelayedEvent (0x90, 36, 100, 400, 1, nullptr); // due 587: next block
    state.queueDelayedEvent (0x90, 38, 90, 10, 1, nullptr);   // due 197: this block
    std::vector<std::pair<int, int>> due;
    state.releaseDue (512, [&] (std::uint8_t, std::uint8_t note, std::uint8_t, int sample) { due.push_back ({ note, sample }); });
    ASSERT_EQ (due.size(), 1u);
    EXPECT_EQ (due[0], std::make_pair (38, 197));
    EXPECT_EQ (state.blockStart, 512);
    due.clear();
    state.releaseDue (512, [&] (std::uint8_t, std::uint8_t note, std::uint8_t, int sample) { due.push_back ({ note, sample }); });
    ASSERT_EQ (due.size(), 1u);
    EXPECT_EQ (due[0], std::make_pair (36, 75));
    EXPECT_TRUE (state.queued().empty());

    // Flush on resync: note-offs at sample 0, note-ons dropped, blockStart kept.
    state.shift = 126.0f;
    state.queueDelayedEvent (0x90, 40, 100, 0, 1, nullptr);
    state.queueDelayedEvent (0x80, 41, 0, 0, 1, nullptr);
    state.queueDelayedEvent (0x90, 42, 0, 0, 1, nullptr); // velocity 0 counts as an off
    CollectedNoteOffs offs;
    state.flushNoteOffs (offs);
    ASSERT_EQ (offs.entries.size(), 2u);
    EXPECT_EQ (offs.entries[0].note, 41);
    EXPECT_EQ (offs.entries[1].note, 42);
    EXPECT_EQ (offs.entries[1].sample, 0);
    EXPECT_TRUE (state.queued().empty());
    EXPECT_EQ (state.blockStart, 1024);

    // Events older than 441000 samples are pruned, their note-offs let go.
    ChannelTimingState old (48000.0, 1u);
    old.queueDelayedEvent (0x80, 50, 0, 0, 1, nullptr);
    old.queueDelayedEvent (0x90, 51, 100, 0, 1, nullptr);
    old.blockStart = 441001;
    CollectedNoteOffs pruned;
    old.queueDelayedEvent (0x90, 52, 100, 0, 1, &pruned);
    ASSERT_EQ (old.queued().size(), 1u);
    EXPECT_EQ (old.queued()[0].data1, 52);
    ASSERT_EQ (pruned.entries.size(), 1u);
    EXPECT_EQ (pruned.entries[0].note, 50);

    // Never more than 10000 queued: the oldest go first.
    ChannelTimingState full (48000.0, 1u);
    full.shift = 126.0f;
    const auto* storage = full.queued().data();
    for (int i = 0; i < 10005; ++i)
        full.queueDelayedEvent (0x90, (std::uint8_t) (i % 128), 100, i % 512, 1, nullptr);
    EXPECT_EQ (full.queued().size(), 10000u);
    EXPECT_EQ (full.queued().front().data1, 5);
    EXPECT_EQ (full.queued().data(), storage); // stayed in its reserved storage
}

TEST (ProcessorInternalClock, StartsFromZeroAndReportsPositionAfterTheBlock)
{
    InternalClock clock;
    clock.setSampleRate (48000.0);
    clock.setBpm (120.0);
    clock.advance (512);
    EXPECT_FALSE (clock.read().running);
    EXPECT_EQ (clock.read().position, 0.0);

    clock.setRunning (true);
    clock.advance (24000); // half a second at 120 BPM: one beat
    auto r = clock.read();
    EXPECT_TRUE (r.running);
    EXPECT_DOUBLE_EQ (r.position, 1.0);
    clock.advance (12000);
    EXPECT_DOUBLE_EQ (clock.read().position, 1.5);

    clock.setRunning (false);
    clock.advance (12000);
    r = clock.read();
    EXPECT_FALSE (r.running);
    EXPECT_DOUBLE_EQ (r.position, 1.5); // a stopped clock keeps its place

    clock.setRunning (true);
    clock.advance (12000);
    EXPECT_DOUBLE_EQ (clock.read().position, 0.5); // each start begins at 0

    clock.setBpm (10.0);
    EXPECT_EQ (clock.getBpm(), 40.0);
    clock.setBpm (500.0);
    EXPECT_EQ (clock.getBpm(), 240.0);
}

HostTransportInfo hostAt (double ppq, bool playing = true, double bpm = 120.0)
{
    HostTransportInfo h;
    h.hasPlayHead = h.hasPosition = h.hasBpm = h.hasPpq = true;
    h.bpm = bpm;
    h.ppq = ppq;
    h.playing = playing;
    return h;
}

bool anyResync (const TransportState& t)
{
    for (bool f : t.channelResync)
        if (f)
            return true;
    return false;
}

void clearResync (TransportState& t)
{
    for (auto& f : t.channelResync)
        f = false;
}

TEST (ProcessorTransport, JumpTestAgainstThePreviousBlock)
{
    const double b = 120.0 / (48000.0 * 60.0);
    struct Row { const char* what; int firstBlock; int secondBlock; double startPpq; double offset; bool jump; };
    const Row rows[] = {
        { "on time", 512, 512, 2.0, 0.0, false },
        { "0.03 beat off", 512, 512, 2.0, 0.03, false },
        { "0.04 beat off", 512, 512, 2.0, 0.04, true },
        { "0.04 beat early", 512, 512, 2.0, -0.04, true },
        { "shorter block follows", 2048, 64, 2.0, 0.0, false },  // predicted from the previous block's 2048
        { "stored position exactly 0", 512, 512, 0.0, 0.5, false },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.what);
        TransportState t;
        t.sampleRate = 48000.0;
        t.update (r.firstBlock, hostAt (r.startPpq));
        clearResync (t);
        t.update (r.secondBlock, hostAt (r.startPpq + r.firstBlock * b + r.offset));
        EXPECT_EQ (anyResync (t), r.jump);
        EXPECT_DOUBLE_EQ (t.ppq, r.startPpq + r.firstBlock * b + r.offset);
    }

    // Stopped blocks never test for a jump; the stop itself resyncs and marks just stopped.
    TransportState t;
    t.sampleRate = 48000.0;
    t.update (512, hostAt (2.0));
    EXPECT_TRUE (anyResync (t)); // start
    clearResync (t);
    t.update (512, hostAt (9.0, false));
    EXPECT_TRUE (t.justStopped);
    EXPECT_TRUE (anyResync (t));
    clearResync (t);
    t.update (512, hostAt (20.0, false));
    EXPECT_FALSE (t.justStopped);
    EXPECT_FALSE (anyResync (t));
}

TEST (ProcessorTransport, LoopWrapSplitAndPrediction)
{
    TransportState t;
    t.sampleRate = 48000.0;
    t.loopSplitArmed = true;
    auto host = hostAt (7.99);
    host.looping = host.hasLoopPoints = true;
    host.loopStart = 4.0;
    host.loopEnd = 8.0;
    t.update (512, hostAt (7.99 - 512 * 120.0 / (48000.0 * 60.0)));
    clearResync (t);
    t.update (512, host);
    EXPECT_EQ (t.splitSample, 240);
    EXPECT_DOUBLE_EQ (t.loopStartPpq, 4.0);
    EXPECT_NEAR (t.expectedPpqAfterWrap, 4.0113333, 1e-6);
    EXPECT_FALSE (anyResync (t));

    // The host continues from the loop start: no jump, and the split is gone.
    auto next = hostAt (t.expectedPpqAfterWrap);
    next.looping = next.hasLoopPoints = true;
    next.loopStart = 4.0;
    next.loopEnd = 8.0;
    t.update (512, next);
    EXPECT_FALSE (anyResync (t));
    EXPECT_EQ (t.splitSample, -1);

    // Without the arm (before prepareToPlay) nothing splits.
    TransportState unarmed;
    unarmed.sampleRate = 48000.0;
    unarmed.update (512, host);
    EXPECT_EQ (unarmed.splitSample, -1);
}

TEST (ProcessorTransport, MissingPlayHeadPositionAndTempo)
{
    TransportState t;
    t.sampleRate = 44100.0;
    t.bpm = 97.0;
    t.ppq = 3.0;
    HostTransportInfo none;
    t.update (256, none);
    EXPECT_TRUE (t.playing);
    EXPECT_FALSE (t.lastPlaying);
    EXPECT_EQ (t.bpm, 97.0);
    EXPECT_EQ (t.ppq, 3.0);
    EXPECT_EQ (t.numSamples, 256);

    TransportState u;
    HostTransportInfo noPosition;
    noPosition.hasPlayHead = true;
    u.ppq = 5.0;
    u.update (128, noPosition);
    EXPECT_FALSE (u.playing);
    EXPECT_EQ (u.ppq, 5.0);

    TransportState v;
    auto h = hostAt (1.0, true, 133.0);
    v.update (128, h);
    EXPECT_EQ (v.bpm, 133.0);
    h.hasBpm = false;
    h.bpm = 10.0;
    v.update (128, h);
    EXPECT_EQ (v.bpm, 133.0);
}

TEST (ProcessorTransport, InternalClockDrivesTheStandaloneTransport)
{
    InternalClock clock;
    clock.setSampleRate (48000.0);
    TransportState t;
    t.sampleRate = 48000.0;
    t.useInternalClock = true;
    t.internalClock = &clock;
    t.update (512, hostAt (50.0));
    EXPECT_FALSE (t.playing);
    clock.setRunning (true);
    t.update (24000, hostAt (50.0)); // the host is ignored
    EXPECT_TRUE (t.playing);
    EXPECT_TRUE (anyResync (t));
    EXPECT_DOUBLE_EQ (t.ppq, 1.0); // the position after the block, not 0
    clock.setRunning (false);
    t.update (512, {});
    EXPECT_TRUE (t.justStopped);
}
} // namespace
