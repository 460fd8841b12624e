#include "DrumRig.h"
#include "generator/engine/MinimalStandardRandom.h"
#include "generator/engine/drums/DrumMapEngine.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <set>

using namespace drums_test;

namespace
{
// At 48 kHz and 120 BPM a beat is 24000 samples and a step (a sixteenth) 6000.
constexpr std::int64_t kStep = 6000;

int effectiveDensity (int d, int master = 128) { return d + (255 - d) * master / 255; }

// Steps of one two-bar cycle that the map plays for a lane at a density (no chaos).
std::vector<std::int64_t> mapSteps (int lane, int density, int x = 45, int y = 220)
{
    std::vector<std::int64_t> out;

    for (int s = 0; s < 32; ++s)
        if (DrumMapEngine::readDrumMap ((std::uint8_t) s, (std::uint8_t) lane, (std::uint8_t) x, (std::uint8_t) y) > 255 - density)
            out.push_back (s * kStep);

    return out;
}

void silenceAllBut (DrumRig& rig, int channel)
{
    for (int c = 0; c < 6; ++c)
    {
        if (c != channel)
            rig.values.channels[c].density = 0;

        if (c != channel)
            rig.values.channels[c].pulses = 0;
    }

    rig.values.masterDensity = 0;
}
} // namespace

TEST (DrumsEngine, DefaultsPlayTheMapAtTheEffectiveDensities)
{
    DrumRig rig;
    rig.play (8.0);

    const int densities[6] = { 210, 60, 255, 0, 0, 0 };
    const int notes[6] = { 36, 38, 42, 44, 39, 48 };

    for (int c = 0; c < 6; ++c)
    {
        EXPECT_EQ (rig.samplesOf (c), mapSteps (c % 3, effectiveDensity (densities[c]))) << "channel " << c;

        for (const auto& p : rig.played)
            if (p.channel == c)
            {
                EXPECT_EQ (p.note, notes[c]);
                EXPECT_EQ (p.velocity, 120) << "level 120 through the master level 127";
                EXPECT_EQ (p.kit, 0u);
            }
    }

    // Every drum note is a kind 1 request for its channel and ends after a sixteenth ("16N").
    for (const auto& call : rig.sink.calls)
    {
        EXPECT_EQ (call.event.kind, 1);
        EXPECT_EQ (call.event.sourceId, call.event.target);
    }

    const auto& first = rig.sink.calls.front().event;
    EXPECT_EQ (first.type, 0u);
    EXPECT_EQ (first.offset, 0u);
}

TEST (DrumsEngine, BlendAndGateDrawsFollowTheirOrder)
{
    // BD alone: map hits, Euclidean 16/4 hits, blend 0.5, both probabilities 50. Per hit time the gate
    // source is drawn for the blend, then for the pre-gate of a kept hit, then for its post-gate.
    DrumEngineSeeds seeds;
    seeds.gate = 777;
    DrumRig rig (48000.0, seeds);
    silenceAllBut (rig, 0);
    rig.values.channels[0].blend = 0.5f;
    rig.values.channels[0].pre = 50;
    rig.values.channels[0].post = 50;
    rig.refreshPending = true;
    rig.play (8.0);

    const auto map = mapSteps (0, 210);
    std::set<std::int64_t> mapSet (map.begin(), map.end());
    std::set<std::int64_t> times (map.begin(), map.end());
    const std::set<std::int64_t> euclid = { 0, 4 * kStep, 8 * kStep, 12 * kStep, 16 * kStep, 20 * kStep, 24 * kStep, 28 * kStep };
    times.insert (euclid.begin(), euclid.end());

    MinimalStandardRandom reference (777);
    std::vector<std::int64_t> expected;
    int coinciding = 0;

    for (auto t : times)
    {
        const bool hasMap = mapSet.count (t) != 0;
        const bool hasEuclid = euclid.count (t) != 0;
        const float r = reference.nextFloat();
        const bool mapPlays = r >= 0.5f && hasMap;
        const bool euclidPlays = (hasMap && hasEuclid) ? ! mapPlays : (hasEuclid && 0.5f > r);
        coinciding += hasMap && hasEuclid;

        if (! mapPlays && ! euclidPlays)
            continue;

        if (! (50.0f > reference.nextFloat() * 100.0f))
            continue;

        if (! (50.0f > reference.nextFloat() * 100.0f))
            continue;

        expected.push_back (t);
    }

    ASSERT_GE (coinciding, 4) << "the fixture must have map and Euclidean hits at the same samples";
    ASSERT_GE (expected.size(), 3u);
    EXPECT_EQ (rig.samplesOf (0), expected);
    EXPECT_EQ (rig.engine.gateRandom().getState(), reference.getState()) << "no draw more, no draw less";
}

TEST (DrumsEngine, BlendZeroKeepsTheMapOneTheEuclideanStream)
{
    struct Case { const char* name; float blend; float masterBlend; bool expectMap; };
    const Case cases[] = {
        { "channel 0, master neutral: map", 0.0f, 0.5f, true },
        { "channel 1, master neutral: Euclidean", 1.0f, 0.5f, false },
        { "channel 0, master full: Euclidean", 0.0f, 1.0f, false },
        { "channel 1, master 0: map", 1.0f, 0.0f, true },
    };

    for (const auto& c : cases)
    {
        DrumRig rig;
        silenceAllBut (rig, 0);
        rig.values.channels[0].blend = c.blend;
        rig.values.masterBlend = c.masterBlend;
        rig.values.channels[0].steps = 8;
        rig.values.channels[0].pulses = 3;
        rig.refreshPending = true;
        rig.play (8.0);

        const std::vector<std::int64_t> euclid = { 0, 3 * kStep, 6 * kStep, 8 * kStep, 11 * kStep, 14 * kStep, 16 * kStep,
                                                   19 * kStep, 22 * kStep, 24 * kStep, 27 * kStep, 30 * kStep };
        EXPECT_EQ (rig.samplesOf (0), c.expectMap ? mapSteps (0, 210) : euclid) << c.name;
    }
}

TEST (DrumsEngine, ALoopWrapRestartsTheEnginesAtTheSplitSample)
{
    // A 512-sample block from 3.999 beats: step 16 begins at sample 24; the host loop wraps at sample
    // 100 to beat 1.5, where fresh engines evaluate step 6 at once.
    DrumRig rig;
    silenceAllBut (rig, 0);
    rig.values.channels[0].pulses = 0;
    rig.refreshPending = true;
    rig.block (512, 3.999 - 512.0 / 24000.0);
    rig.played.clear();

    rig.transport.splitSample = 100;
    rig.transport.loopStartPpq = 1.5;
    rig.block (512, 3.999);

    ASSERT_EQ (rig.samplesOf (0).size(), 2u);
    EXPECT_EQ (rig.samplesOf (0)[0] - 512, 24);
    EXPECT_EQ (rig.samplesOf (0)[1] - 512, 100);

    // Without the split the block only plays step 16.
    DrumRig plain;
    silenceAllBut (plain, 0);
    plain.values.channels[0].pulses = 0;
    plain.block (512, 3.999 - 512.0 / 24000.0);
    plain.played.clear();
    plain.block (512, 3.999);
    EXPECT_EQ (plain.samplesOf (0), (std::vector<std::int64_t> { 512 + 24 }));
}

TEST (DrumsEngine, ShiftMovesHitsEarlyOrThroughTheDelayQueue)
{
    // BD step 4 lies at 24000 samples.
    struct Case { const char* name; float shift; float humanize; bool latePath; std::int64_t expected; };
    const Case cases[] = {
        { "no shift", 63.0f, 0.0f, false, 24000 },
        { "humanise below 0.05 is none", 63.0f, 0.04f, false, 24000 },
        { "63.04 is no shift", 63.04f, 0.0f, false, 24000 },
        { "62.96 is neither early nor late", 62.96f, 0.0f, false, 24000 },
        { "64: 15 ticks late", 64.0f, 0.0f, true, 24000 + 187 },
        { "63.5: bridged, 7.5 ticks late", 63.5f, 0.0f, true, 24000 + 93 },
        { "126: 945 ticks late", 126.0f, 0.0f, true, 24000 + 11812 },
        { "62: 15 ticks early, through the queue without delay", 62.0f, 0.0f, true, 23813 },
        { "0: 945 ticks early", 0.0f, 0.0f, true, 12188 },
    };

    for (const auto& c : cases)
    {
        DrumRig rig;
        silenceAllBut (rig, 0);
        rig.values.channels[0].pulses = 0;
        rig.values.channels[0].shift = c.shift;
        rig.values.channels[0].humanize = c.humanize;
        rig.refreshPending = true;
        rig.play (2.0);

        bool found = false;

        for (auto s : rig.samplesOf (0))
            found = found || s == c.expected;

        EXPECT_TRUE (found) << c.name;
        EXPECT_EQ (rig.engine.usedLatePath (0), c.latePath) << c.name;
    }
}

TEST (DrumsEngine, AKitNoteChangeCancelsTheChannelsNotesFirst)
{
    DrumRig rig;
    silenceAllBut (rig, 0);
    rig.values.channels[0].pulses = 0;
    rig.refreshPending = true;
    rig.block (512, 0.0); // BD note 36 starts at 0 and lasts 6000 samples
    ASSERT_EQ (rig.samplesOf (0), (std::vector<std::int64_t> { 0 }));
    rig.sink.calls.clear();

    rig.values.kitNote[0][0] = 40;
    rig.block (512, 512.0 / 24000.0, true);
    ASSERT_FALSE (rig.sink.calls.empty());
    const auto& cancel = rig.sink.calls.front().event;
    EXPECT_EQ (cancel.type, 1u);
    EXPECT_EQ (cancel.note, 36);
    EXPECT_EQ (cancel.reason, NoteReason::cancelled);
    EXPECT_EQ (cancel.offset, 0u);
    EXPECT_EQ (rig.engine.channel (0).note.load(), 40);
    EXPECT_EQ (rig.engine.channel (0).oldNote.load(), 36);
    EXPECT_EQ (rig.engine.channel (0).oldChannel.load(), 1);
    EXPECT_EQ (rig.engine.channel (0).noteChangePending.load(), 0);

    rig.play (4.0);

    for (const auto& p : rig.played)
    {
        if (p.sample > 512)
        {
            EXPECT_EQ (p.note, 40);
        }
    }

    // Kit 3 takes its own note; a kit outside 0..3 is clamped.
    rig.values.activeKit = 2;
    rig.values.kitNote[2][0] = 50;
    rig.engine.refreshEngineParameters (0);
    EXPECT_EQ (rig.engine.channel (0).note.load(), 50);
    rig.values.activeKit = 9;
    rig.values.kitNote[3][0] = 51;
    rig.engine.refreshEngineParameters (0);
    EXPECT_EQ (rig.engine.channel (0).note.load(), 51);
}

TEST (DrumsEngine, NoteLengthAndKitOfTheActiveKit)
{
    struct Case { int kit; float code; std::int64_t expectedLength; };
    // 16N = 6000 samples, 16NT (15) = 4000, 1B dotted (31) = 144000, 128N (0) = 750, negative = 1/32 beat.
    const Case cases[] = { { 0, 3, 6000 }, { 1, 15, 4000 }, { 2, 0, 750 }, { 3, -1, 750 }, { 1, 40, 2 * 64 * 24000 * 3 / 2 / 2 } };

    for (const auto& c : cases)
    {
        DrumRig rig;
        silenceAllBut (rig, 0);
        rig.values.channels[0].pulses = 0;
        rig.values.activeKit = (float) c.kit;
        rig.values.kitLength[c.kit][0] = c.code;
        EXPECT_EQ ((std::int64_t) rig.engine.noteLengthSamples (0, c.kit, 120.0, 48000.0), c.expectedLength) << c.kit << "/" << c.code;

        if (c.expectedLength > 20000)
            continue;

        rig.block (512, 0.0);
        ASSERT_EQ (rig.played.size(), 1u);
        EXPECT_EQ (rig.played[0].kit, (std::uint32_t) c.kit);
        rig.sink.calls.clear();
        rig.play (1.0);

        bool ended = false;

        for (const auto& call : rig.sink.calls)
            if (call.event.type == 1 && call.event.note == 36)
                ended = true;

        EXPECT_TRUE (ended) << "note-off after the kit length";
    }

    DrumRig rig;
    EXPECT_EQ ((std::int64_t) rig.engine.noteLengthSamples (0, 0, 0.0, 48000.0), 6000) << "no tempo counts as 120";
    EXPECT_EQ ((std::int64_t) rig.engine.noteLengthSamples (9, 7, 60.0, 48000.0), 12000) << "indices are clamped";
}

TEST (DrumsEngine, HarmonicOnlyHitsTriggerWithoutADrumNote)
{
    // 1 kHz: a step is 125 samples, so one 16000-sample block holds 128 steps of each channel.
    DrumRig rig (1000.0);
    rig.values.masterDensity = 255;
    rig.values.mapX = 0;
    rig.values.mapY = 0;

    for (int c = 0; c < 6; ++c)
    {
        rig.values.kitNoteOff[0][c] = 1;
        rig.values.channels[c].pulses = 0;
    }

    rig.block (16000, 0.0);

    EXPECT_TRUE (rig.played.empty()) << "no drum note while the kit's note-off switch is on";
    EXPECT_EQ (rig.engine.numHarmonicTriggers(), DrumEngine::kMaxHarmonicTriggers);
    EXPECT_TRUE (rig.report.channels[0].played);
    EXPECT_TRUE (rig.report.channels[0].harmonicOnly);
    EXPECT_EQ (rig.report.hitCount, 0) << "harmonic-only hits are not logged as drum hits";

    // Switched off: drum notes again, one trigger per note that started, the hit log keeps 32.
    for (int c = 0; c < 6; ++c)
        rig.values.kitNoteOff[0][c] = 0;

    rig.block (16000, 16.0);
    EXPECT_GT (rig.played.size(), 96u);
    EXPECT_EQ (rig.engine.numHarmonicTriggers(), 96);
    EXPECT_EQ (rig.report.hitCount, BlockActivityReport::kMaxHits);
    EXPECT_FALSE (rig.report.channels[0].harmonicOnly);

    auto* t = rig.engine.harmonicTriggers();
    sortHarmonicTriggers (t, rig.engine.numHarmonicTriggers());

    for (int i = 1; i < rig.engine.numHarmonicTriggers(); ++i)
        EXPECT_TRUE (t[i - 1].sampleOffset < t[i].sampleOffset
                     || (t[i - 1].sampleOffset == t[i].sampleOffset && t[i - 1].velocity >= t[i].velocity));
}

TEST (DrumsEngine, SortHarmonicTriggersIsStable)
{
    HarmonicTriggerEvent events[] = { { 0, 90, 10 }, { 1, 100, 10 }, { 2, 90, 5 }, { 3, 90, 10 }, { 4, 127, 0 } };
    sortHarmonicTriggers (events, 5);
    const std::vector<std::uint32_t> order = { events[0].channel, events[1].channel, events[2].channel, events[3].channel, events[4].channel };
    EXPECT_EQ (order, (std::vector<std::uint32_t> { 4, 2, 1, 0, 3 }));
}

TEST (DrumsEngine, GatesMutesAndSolo)
{
    struct Case
    {
        const char* name;
        void (*setup) (DrumParameterValues&);
        bool bdPlays, snPlays;
    };

    const Case cases[] = {
        { "defaults", [] (DrumParameterValues&) {}, true, true },
        { "solo on SN only", [] (DrumParameterValues& v) { v.channels[1].solo = 1; }, false, true },
        { "mute pre on BD", [] (DrumParameterValues& v) { v.channels[0].mutePre = 1; }, false, true },
        { "mute post on SN", [] (DrumParameterValues& v) { v.channels[1].mutePost = 1; }, true, false },
        { "probability pre 0 on BD", [] (DrumParameterValues& v) { v.channels[0].pre = 0; }, false, true },
        { "master post probability 0", [] (DrumParameterValues& v) { v.masterPost = 0; }, false, false },
        { "master post probability 0, mode off", [] (DrumParameterValues& v) { v.masterPost = 0; v.masterMode[4] = 0; }, true, true },
        { "BD level 0", [] (DrumParameterValues& v) { v.channels[0].vel = 0; }, false, true },
    };

    for (const auto& c : cases)
    {
        DrumRig rig;
        c.setup (rig.values);
        rig.refreshPending = true;
        rig.play (8.0);
        EXPECT_EQ (! rig.samplesOf (0).empty(), c.bdPlays) << c.name;
        EXPECT_EQ (! rig.samplesOf (1).empty(), c.snPlays) << c.name;
    }

    // The activity report of one block with a BD hit under an SN solo: the solo test fails for BD.
    DrumRig rig;
    rig.values.channels[1].solo = 1;
    rig.block (512, 0.0);
    const auto& bd = rig.report.channels[0];
    EXPECT_TRUE (bd.preProbabilityTested && bd.preProbabilityPassed);
    EXPECT_TRUE (bd.muteTested && bd.mutePassed);
    EXPECT_TRUE (bd.postProbabilityTested && bd.postProbabilityPassed);
    EXPECT_TRUE (bd.postMuteTested && bd.postMutePassed);
    EXPECT_TRUE (bd.soloTested);
    EXPECT_FALSE (bd.soloPassed);
    EXPECT_FALSE (bd.velocityTested);
    EXPECT_FALSE (bd.played);
    EXPECT_TRUE (rig.report.pending);
    EXPECT_EQ (rig.report.bpm, 120.0);
}

TEST (DrumsEngine, ActivityIsRecordedOnlyForInstalledListeners)
{
    DrumRig rig;
    rig.listeners = ActivityListeners();
    rig.values.channels[0].reset = 1;
    rig.block (512, 0.0);
    EXPECT_FALSE (rig.report.channels[0].active);
    EXPECT_FALSE (rig.report.channels[0].preProbabilityTested);
    EXPECT_FALSE (rig.report.channels[0].linearTested);
    EXPECT_EQ (rig.report.hitCount, 0);
    // Restarts are reported whatever is installed: with a reset period the first block after a start
    // restarts the pattern.
    EXPECT_TRUE (rig.report.channels[0].restarted);
    EXPECT_TRUE (rig.report.pending);

    DrumRig full;
    full.values.channels[0].reset = 1;
    full.block (512, 0.0);
    const auto& e = full.report.channels[0];
    EXPECT_TRUE (e.active);
    EXPECT_TRUE (e.mapLevelHit);
    EXPECT_FALSE (e.mapChaosHit);
    EXPECT_TRUE (e.mapPlayed) << "blend 0 keeps the map";
    EXPECT_TRUE (e.euclidPresent);
    EXPECT_FALSE (e.euclidPlayed);
    EXPECT_TRUE (e.euclidAtStart);
    EXPECT_TRUE (e.restarted);
    EXPECT_FALSE (e.restartPlayed) << "the restart hit was dropped by the blend";
    EXPECT_TRUE (e.linearTested && e.linearKept);
    EXPECT_EQ (e.linearWinner, -1);
    EXPECT_TRUE (e.played);
    EXPECT_EQ (full.report.hitCount, 4) << "BD, HH, BD' and HH' hit at sample 0";
    EXPECT_TRUE (full.report.channels[1].euclidPresent);
    EXPECT_FALSE (full.report.channels[1].mapPlayed);
    EXPECT_FALSE (full.report.channels[1].played) << "SN's only hit is Euclidean, dropped by blend 0";
}

TEST (DrumsEngine, LinearDrummingDropsLowerPrioritiesAndReportsTheWinner)
{
    DrumRig rig;

    for (int c = 0; c < 6; ++c)
        rig.values.channels[c].priority = (float) c;

    rig.engine.requestLinearSettingsUpdate();
    rig.block (512, 0.0);

    EXPECT_EQ (rig.samplesOf (0).size(), 1u);
    EXPECT_TRUE (rig.samplesOf (2).empty()) << "HH at the same sample as BD";
    EXPECT_FALSE (rig.report.channels[2].linearKept);
    EXPECT_EQ (rig.report.channels[2].linearWinner, 0);

    EXPECT_TRUE (rig.samplesOf (3).empty());
    EXPECT_TRUE (rig.samplesOf (5).empty());

    // A bypassed channel is never dropped and opens no window: with BD bypassed, HH wins at sample 0.
    DrumRig bypass;

    for (int c = 0; c < 6; ++c)
        bypass.values.channels[c].priority = (float) c;

    bypass.values.channels[0].bypass = 1;
    bypass.engine.requestLinearSettingsUpdate();
    bypass.block (512, 0.0);
    EXPECT_EQ (bypass.samplesOf (0).size(), 1u);
    EXPECT_EQ (bypass.samplesOf (2).size(), 1u) << "HH is not blocked by the bypassed BD";
    EXPECT_TRUE (bypass.samplesOf (3).empty()) << "BD' loses to HH";
    EXPECT_TRUE (bypass.report.channels[0].linearKept);
    EXPECT_EQ (bypass.report.channels[3].linearWinner, 2);
}

TEST (DrumsEngine, ResyncCancelsDrumNotesAndClearsTheLinearState)
{
    DrumRig rig;
    rig.block (512, 0.0);
    ASSERT_GT (rig.scheduler.getNumRecords(), 0);
    ASSERT_GT (rig.engine.getRunningSampleCount(), 0);
    rig.sink.calls.clear();

    rig.engine.resyncChannels (rig.scheduler, rig.sink, rig.offs);
    EXPECT_EQ (rig.scheduler.getNumRecords(), 0);
    EXPECT_EQ (rig.engine.getRunningSampleCount(), 0);

    // The first block's hits still sound: each is ended, as a cancellation.
    ASSERT_FALSE (rig.sink.calls.empty());
    for (const auto& call : rig.sink.calls)
    {
        EXPECT_EQ (call.event.type, 1u);
        EXPECT_EQ (call.event.reason, NoteReason::cancelled);
    }

    for (int c = 0; c < 6; ++c)
        EXPECT_FALSE (rig.engine.linearDrummer().window[c].active);
}

TEST (DrumsEngine, SameSeedsSameNotesAndNoAllocation)
{
    auto configure = [] (DrumRig& rig)
    {
        for (int c = 0; c < 6; ++c)
        {
            auto& v = rig.values.channels[c];
            v.chaos = 90;
            v.blend = 0.4f;
            v.humanize = 60;
            v.velRandom = 50;
            v.pre = 80;
            v.post = 90;
            v.swing = 30;
            v.priority = (float) (c % 3);
            v.reset = 2;
            v.ratio = (float) (9 + c);
        }

        rig.values.benderSlider[1] = 0.7f;
        rig.engine.requestLinearSettingsUpdate();
        rig.refreshPending = true;
    };

    DrumEngineSeeds seeds;
    DrumRig a (44100.0, seeds);
    DrumRig b (44100.0, seeds);
    configure (a);
    configure (b);
    a.play (16.0);
    b.play (16.0);

    ASSERT_GT (a.played.size(), 40u);
    ASSERT_EQ (a.played.size(), b.played.size());

    for (size_t i = 0; i < a.played.size(); ++i)
    {
        ASSERT_EQ (a.played[i].sample, b.played[i].sample) << i;
        ASSERT_EQ (a.played[i].velocity, b.played[i].velocity) << i;
    }

    // Steady state: nothing on the audio path allocates (the rig's own records are reserved).
    a.sink.calls.clear();
    a.played.clear();
    a.chaosType = 1;
    AllocationCounter counter;

    for (int i = 0; i < 200; ++i)
        a.block (512, (double) a.blockStart / 22050.0, i % 50 == 0);

    a.engine.resyncChannels (a.scheduler, a.sink, a.offs);
    EXPECT_EQ (counter.count(), 0u);
}

TEST (DrumsEngine, HumanisedHitsComeDueInTimeOrder)
{
    // Euclidean HH on every step with full humanise: the delays spread by half a step, so now and then
    // a later hit comes due before an earlier one in the same block; the pre-gate and the scheduler
    // still see them in time order.
    auto setUp = [] (DrumRig& rig, float humanize)
    {
        silenceAllBut (rig, 2);
        rig.values.channels[2].density = 0;
        rig.values.channels[2].blend = 1;
        rig.values.channels[2].pulses = 16;
        rig.values.channels[2].humanize = humanize;
        rig.values.channels[2].bypass = 1;
        rig.play (64.0, 16384);
    };

    DrumRig rig;
    setUp (rig, 127.0f);
    ASSERT_GT (rig.played.size(), 200u);

    for (size_t i = 1; i < rig.played.size(); ++i)
        ASSERT_LE (rig.played[i - 1].sample, rig.played[i].sample) << i;

    // Without humanise, for the count: nothing is lost on the way through the queue.
    DrumRig straight;
    setUp (straight, 0.0f);
    EXPECT_NEAR ((double) rig.played.size(), (double) straight.played.size(), 3.0);
    EXPECT_NE (rig.samplesOf (2), straight.samplesOf (2));
}
