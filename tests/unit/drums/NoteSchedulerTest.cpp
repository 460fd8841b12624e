#include "RecordingNoteSink.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace drums_test;

namespace
{
constexpr auto on = 0u;
constexpr auto off = 1u;

NoteRequest request (std::uint8_t kind, std::uint8_t note, std::int32_t offset, std::int64_t delay, std::int64_t duration,
                     std::uint32_t source = 0, std::uint32_t target = 0)
{
    NoteRequest r;
    r.kind = kind;
    r.target = target;
    r.note = note;
    r.velocity = 100;
    r.offset = offset;
    r.delay = delay;
    r.duration = duration;
    r.sourceId = source;
    r.laneId = 0;
    r.extra = 77;
    return r;
}

// The generator's own configuration: harmonic notes (kind 0) merge at the same start.
NoteSchedulerConfig generatorConfig()
{
    NoteSchedulerConfig config;
    config.policies[0] = { 0, 1, 1 };
    return config;
}
} // namespace

TEST (DrumsNoteScheduler, RefusesInvalidRequestsAndChangesNothing)
{
    struct Case { const char* name; std::uint8_t kind; std::uint8_t note; std::uint8_t velocity; };
    const Case cases[] = {
        { "velocity 0", 1, 60, 0 },
        { "note 128", 1, 128, 100 },
        { "note 255", 1, 255, 100 },
        { "kind 8", 8, 60, 100 },
    };

    for (const auto& c : cases)
    {
        NoteScheduler scheduler (16);
        RecordingNoteSink sink;
        auto r = request (c.kind, c.note, 0, 0, 10);
        r.velocity = c.velocity;
        EXPECT_EQ (scheduler.scheduleNote (r, sink), NoteScheduler::invalid) << c.name;
        r.delay = 5;
        EXPECT_EQ (scheduler.scheduleNote (r, sink), NoteScheduler::invalid) << c.name;
        EXPECT_EQ (scheduler.getNumRecords(), 0) << c.name;
        EXPECT_TRUE (sink.calls.empty()) << c.name;
    }
}

TEST (DrumsNoteScheduler, ImmediateAndDelayedNotesPlayAtTheirOffsetsWithTheirReasons)
{
    NoteScheduler scheduler (16);
    RecordingNoteSink sink;

    // Immediate, zero length: on at once, off in the same block's advance at the same offset.
    EXPECT_EQ (scheduler.scheduleNote (request (1, 40, 7, 0, 0), sink), NoteScheduler::played);
    // Immediate, 100 samples: ends at 130 in this block.
    EXPECT_EQ (scheduler.scheduleNote (request (1, 41, 30, 0, 100), sink), NoteScheduler::played);
    // Delayed by 500 from offset 10: starts at 510, ends at 610 in the next block.
    EXPECT_EQ (scheduler.scheduleNote (request (1, 42, 10, 500, 100), sink), NoteScheduler::queued);
    // Negative duration counts as 0.
    EXPECT_EQ (scheduler.scheduleNote (request (1, 43, 0, 20, -5), sink), NoteScheduler::queued);

    scheduler.advance (512, sink);
    scheduler.advance (512, sink);

    const std::vector<Brief> expected = {
        { on, NoteReason::immediate, 40, 7 },
        { on, NoteReason::immediate, 41, 30 },
        { off, NoteReason::ended, 40, 7 },
        { on, NoteReason::due, 43, 20 },
        { off, NoteReason::ended, 43, 20 },
        { off, NoteReason::ended, 41, 130 },
        { on, NoteReason::due, 42, 510 },
        { off, NoteReason::ended, 42, 610 - 512 },
    };
    EXPECT_EQ (briefs (sink), expected);
    EXPECT_EQ (scheduler.getNumRecords(), 0);
    EXPECT_EQ (scheduler.getNow(), 1024);

    // The sink sees the request's routing fields unchanged.
    const auto& first = sink.calls.front().event;
    EXPECT_EQ (first.kind, 1);
    EXPECT_EQ (first.velocity, 100);
    EXPECT_EQ (first.extra, 77u);
    EXPECT_EQ (sink.calls[2].event.velocity, 0) << "note-offs carry velocity 0";
}

TEST (DrumsNoteScheduler, AtTheSameSampleANoteOffGoesBeforeANoteOn)
{
    NoteScheduler scheduler (16);
    RecordingNoteSink sink;

    // A ends at 150 where B starts, on the same key: A's note-off first, so B sounds again.
    ASSERT_EQ (scheduler.scheduleNote (request (1, 36, 0, 100, 50), sink), NoteScheduler::queued);
    ASSERT_EQ (scheduler.scheduleNote (request (1, 36, 0, 150, 50), sink), NoteScheduler::queued);
    // Two note-ons at 300 keep queue order; so do two note-offs at 350.
    ASSERT_EQ (scheduler.scheduleNote (request (1, 50, 0, 300, 50), sink), NoteScheduler::queued);
    ASSERT_EQ (scheduler.scheduleNote (request (1, 51, 0, 300, 50), sink), NoteScheduler::queued);
    scheduler.advance (512, sink);

    const std::vector<Brief> expected = {
        { on, NoteReason::due, 36, 100 },
        { off, NoteReason::ended, 36, 150 },
        { on, NoteReason::due, 36, 150 },
        { off, NoteReason::ended, 36, 200 },
        { on, NoteReason::due, 50, 300 },
        { on, NoteReason::due, 51, 300 },
        { off, NoteReason::ended, 50, 350 },
        { off, NoteReason::ended, 51, 350 },
    };
    EXPECT_EQ (briefs (sink), expected);
}

TEST (DrumsNoteScheduler, SameKeyRulesByKindAndSource)
{
    struct Case
    {
        const char* name;
        std::uint8_t kind;
        std::uint32_t secondSource;
        std::int32_t secondOffset;
        int expectedResult;
        std::vector<Brief> expected; // after the first note's note-on
    };

    const Case cases[] = {
        { "drum, same channel, later: retrigger", 1, 0, 40, NoteScheduler::played,
          { { off, NoteReason::retrigger, 60, 40 }, { on, NoteReason::immediate, 60, 40 } } },
        { "drum, other source: key taken", 1, 3, 40, NoteScheduler::played,
          { { off, NoteReason::keyTaken, 60, 40 }, { on, NoteReason::immediate, 60, 40 } } },
        { "drum, same sample: still retriggered (no merge for drums)", 1, 0, 10, NoteScheduler::played,
          { { off, NoteReason::retrigger, 60, 10 }, { on, NoteReason::immediate, 60, 10 } } },
        { "harmonic, same sample, same source: merged", 0, 0, 10, NoteScheduler::merged, {} },
        { "harmonic, same sample, other source: merged", 0, 4, 10, NoteScheduler::merged, {} },
        { "harmonic, later: retrigger", 0, 0, 11, NoteScheduler::played,
          { { off, NoteReason::retrigger, 60, 11 }, { on, NoteReason::immediate, 60, 11 } } },
    };

    for (const auto& c : cases)
    {
        NoteScheduler scheduler (16);
        scheduler.configure (generatorConfig());
        RecordingNoteSink sink;
        ASSERT_EQ (scheduler.scheduleNote (request (c.kind, 60, 10, 0, 100, 0), sink), NoteScheduler::played);
        sink.calls.clear();
        EXPECT_EQ (scheduler.scheduleNote (request (c.kind, 60, c.secondOffset, 0, 300, c.secondSource), sink), c.expectedResult) << c.name;
        EXPECT_EQ (briefs (sink), c.expected) << c.name;
        EXPECT_EQ (scheduler.getNumRecords(), 1) << c.name;
    }

    // A merge lengthens the sounding note to the longer end.
    NoteScheduler scheduler (16);
    scheduler.configure (generatorConfig());
    RecordingNoteSink sink;
    scheduler.scheduleNote (request (0, 60, 10, 0, 100), sink);
    scheduler.scheduleNote (request (0, 60, 10, 0, 300), sink);
    EXPECT_EQ (scheduler.getRecord (0).endSample, 310);
    scheduler.scheduleNote (request (0, 60, 10, 0, 50), sink);
    EXPECT_EQ (scheduler.getRecord (0).endSample, 310);
}

TEST (DrumsNoteScheduler, SharedKeysSendTheNoteOffOnlyWhenTheLastHolderEnds)
{
    NoteSchedulerConfig config;
    config.policies[2] = { 1, 0, 0 };
    NoteScheduler scheduler (16);
    scheduler.configure (config);
    RecordingNoteSink sink;

    scheduler.scheduleNote (request (2, 64, 0, 0, 100, 1), sink);
    scheduler.scheduleNote (request (2, 64, 20, 0, 200, 2), sink);
    scheduler.advance (512, sink);

    const std::vector<Brief> expected = {
        { on, NoteReason::immediate, 64, 0 },
        { on, NoteReason::immediate, 64, 20 },
        { off, NoteReason::ended, 64, 220 },
    };
    EXPECT_EQ (briefs (sink), expected);
    EXPECT_EQ (scheduler.getNumRecords(), 0);

    // Cancelling both holders sends one note-off, for the last one.
    sink.calls.clear();
    scheduler.scheduleNote (request (2, 64, 0, 0, 1000, 1), sink);
    scheduler.scheduleNote (request (2, 64, 0, 0, 1000, 2), sink);
    sink.calls.clear();
    EXPECT_EQ (scheduler.cancelMatching ({}, 5, sink), 2);
    EXPECT_EQ (briefs (sink), (std::vector<Brief> { { off, NoteReason::cancelled, 64, 5 } }));
}

TEST (DrumsNoteScheduler, ANoteEndedBeforeItsStartInTheBlockEndsWhereItStarted)
{
    // A note starts at 97; something later in the same block ends it "at 0". Its note-off must
    // not come before its note-on, or the receiver keeps it sounding.
    struct Case
    {
        const char* name;
        std::function<void (NoteScheduler&, RecordingNoteSink&)> end;
        std::vector<Brief> expected; // after the note-on at 97
    };
    const Case cases[] = {
        { "cancelled", [] (NoteScheduler& s, RecordingNoteSink& k) { s.cancelMatching ({}, 0, k); },
          { { off, NoteReason::cancelled, 60, 97 } } },
        { "cancelled at 40", [] (NoteScheduler& s, RecordingNoteSink& k) { s.cancelMatching ({}, 40, k); },
          { { off, NoteReason::cancelled, 60, 97 } } },
        { "cancelled at 200", [] (NoteScheduler& s, RecordingNoteSink& k) { s.cancelMatching ({}, 200, k); },
          { { off, NoteReason::cancelled, 60, 200 } } },
        { "retriggered at 0", [] (NoteScheduler& s, RecordingNoteSink& k) { s.scheduleNote (request (0, 60, 0, 0, 50), k); },
          { { off, NoteReason::retrigger, 60, 97 }, { on, NoteReason::immediate, 60, 0 }, { off, NoteReason::ended, 60, 50 } } },
        { "key taken at 0", [] (NoteScheduler& s, RecordingNoteSink& k) { s.scheduleNote (request (0, 60, 0, 0, 50, 3), k); },
          { { off, NoteReason::keyTaken, 60, 97 }, { on, NoteReason::immediate, 60, 0 }, { off, NoteReason::ended, 60, 50 } } },
        { "released at 0", [] (NoteScheduler& s, RecordingNoteSink&) { NoteFilter f; s.releaseMatching (f, 0); },
          { { off, NoteReason::ended, 60, 97 } } },
        { "all notes off", [] (NoteScheduler& s, RecordingNoteSink& k) { s.allNotesOff (k); },
          { { off, NoteReason::allNotesOff, 60, 97 } } },
    };

    for (const auto& c : cases)
    {
        NoteScheduler scheduler (16);
        scheduler.configure (generatorConfig());
        RecordingNoteSink sink;
        scheduler.advance (512, sink);
        ASSERT_EQ (scheduler.scheduleNote (request (0, 60, 97, 0, 10000), sink), NoteScheduler::played);
        sink.calls.clear();
        c.end (scheduler, sink);
        scheduler.advance (512, sink);
        EXPECT_EQ (briefs (sink), c.expected) << c.name;
    }

    // A note from an earlier block still ends at the offset asked for.
    NoteScheduler scheduler (16);
    RecordingNoteSink sink;
    scheduler.scheduleNote (request (1, 36, 300, 0, 10000), sink);
    scheduler.advance (512, sink);
    sink.calls.clear();
    scheduler.cancelMatching ({}, 0, sink);
    EXPECT_EQ (briefs (sink), (std::vector<Brief> { { off, NoteReason::cancelled, 36, 0 } }));
}

TEST (DrumsNoteScheduler, OverdueEventsPlayLateAtOffsetZero)
{
    NoteScheduler scheduler (16);
    RecordingNoteSink sink;
    scheduler.advance (512, sink); // now = 512

    // Starts 100 samples before the block and ends before it too.
    scheduler.scheduleNote (request (1, 70, -100, 0, 10), sink);
    // A negative block length advances by nothing and plays only what was overdue.
    scheduler.scheduleNote (request (1, 71, 50, 0, 10), sink);
    scheduler.advance (-5, sink);

    EXPECT_EQ (scheduler.getNow(), 512);
    const std::vector<Brief> expected = {
        { on, NoteReason::immediate, 70, (std::uint32_t) -100 },
        { on, NoteReason::immediate, 71, 50 },
        { off, NoteReason::late, 70, 0 },
    };
    EXPECT_EQ (briefs (sink), expected);
    EXPECT_EQ (scheduler.getNumRecords(), 1);
}

TEST (DrumsNoteScheduler, RefusedNoteOffsAreHeldUntilTheyExpire)
{
    NoteSchedulerConfig config;
    config.heldExpirySamples = 1000;
    NoteScheduler scheduler (16);
    scheduler.configure (config);
    RecordingNoteSink sink;
    sink.refuseNoteOffs = true;

    scheduler.scheduleNote (request (1, 36, 0, 0, 100), sink);
    scheduler.advance (512, sink); // off refused at 100: held, end = now + 100 = 100
    ASSERT_EQ (scheduler.getNumRecords(), 1);
    EXPECT_EQ (scheduler.getRecord (0).state, NoteState::held);
    EXPECT_EQ (scheduler.getRecord (0).endSample, 100);

    scheduler.advance (512, sink); // blockEnd 1024: 924 is not above 1000
    EXPECT_EQ (sink.calls.size(), 2u) << "held records take no part in advance";

    scheduler.advance (512, sink); // blockEnd 1536: expired, one more note-off, removed anyway
    const std::vector<Brief> expected = {
        { on, NoteReason::immediate, 36, 0 },
        { off, NoteReason::ended, 36, 100 },
        { off, NoteReason::late, 36, 0 },
    };
    EXPECT_EQ (briefs (sink), expected);
    EXPECT_EQ (scheduler.getNumRecords(), 0);
}

TEST (DrumsNoteScheduler, CancelMatchingByFilter)
{
    struct Case { const char* name; NoteFilter filter; int expectedCount; std::vector<int> expectedOffNotes; };

    // Records: sounding {kind 1, target 0, note 36, source 0, lane 0}, {kind 1, target 1, note 38, source 1, lane 2},
    // {kind 4, target 5, note 36, source 0, lane 2}, pending {kind 1, target 0, note 40, source 0, lane 0}.
    auto filter = [] (int kind, std::int64_t target, int note, int source, int lane)
    {
        NoteFilter f;
        f.kind = kind;
        f.target = target;
        f.note = note;
        f.sourceId = source;
        f.laneId = lane;
        return f;
    };
    const int any = INT_MIN;

    const Case cases[] = {
        { "everything", filter (-1, -1, -1, any, any), 4, { 36, 38, 36 } },
        { "kind 1", filter (1, -1, -1, any, any), 3, { 36, 38 } },
        { "target 0", filter (-1, 0, -1, any, any), 2, { 36 } },
        { "note 36", filter (-1, -1, 36, any, any), 2, { 36, 36 } },
        { "source 1", filter (-1, -1, -1, 1, any), 1, { 38 } },
        { "lane 2", filter (-1, -1, -1, any, 2), 2, { 38, 36 } },
        { "kind 4 source 0", filter (4, -1, -1, 0, any), 1, { 36 } },
        { "nothing", filter (3, -1, -1, any, any), 0, {} },
    };

    for (const auto& c : cases)
    {
        NoteScheduler scheduler (16);
        RecordingNoteSink sink;
        auto a = request (1, 36, 0, 0, 1000, 0, 0);
        auto b = request (1, 38, 0, 0, 1000, 1, 1);
        b.laneId = 2;
        auto d = request (4, 36, 0, 0, 1000, 0, 5);
        d.laneId = 2;
        auto p = request (1, 40, 0, 200, 1000, 0, 0);
        scheduler.scheduleNote (a, sink);
        scheduler.scheduleNote (b, sink);
        scheduler.scheduleNote (d, sink);
        scheduler.scheduleNote (p, sink);
        sink.calls.clear();

        EXPECT_EQ (scheduler.cancelMatching (c.filter, 3, sink), c.expectedCount) << c.name;
        std::vector<int> offs;

        for (const auto& call : sink.calls)
        {
            EXPECT_EQ (call.event.type, off) << c.name;
            EXPECT_EQ (call.event.reason, NoteReason::cancelled) << c.name;
            EXPECT_EQ (call.event.offset, 3u) << c.name;
            offs.push_back (call.event.note);
        }

        EXPECT_EQ (offs, c.expectedOffNotes) << c.name;
        EXPECT_EQ (scheduler.getNumRecords(), 4 - c.expectedCount) << c.name;
    }
}

TEST (DrumsNoteScheduler, AllNotesOffAndRelease)
{
    NoteScheduler scheduler (16);
    RecordingNoteSink sink;
    EXPECT_EQ (scheduler.allNotesOff (sink), 0);
    EXPECT_TRUE (sink.calls.empty());

    scheduler.scheduleNote (request (1, 36, 0, 0, 1000), sink);
    scheduler.scheduleNote (request (1, 38, 0, 0, 1000, 1), sink);
    scheduler.scheduleNote (request (1, 42, 0, 900, 10), sink); // pending: leaves silently
    sink.calls.clear();

    // Release ends the matching sounding note at now + offset in the next advance.
    NoteFilter f;
    f.note = 38;
    scheduler.releaseMatching (f, 25);
    EXPECT_TRUE (sink.calls.empty());
    scheduler.advance (64, sink);
    EXPECT_EQ (briefs (sink), (std::vector<Brief> { { off, NoteReason::ended, 38, 25 } }));

    sink.calls.clear();
    EXPECT_EQ (scheduler.allNotesOff (sink), 2);
    EXPECT_EQ (briefs (sink), (std::vector<Brief> { { off, NoteReason::allNotesOff, 36, 0 } }));
    EXPECT_EQ (scheduler.getNumRecords(), 0);
}

TEST (DrumsNoteScheduler, AFullQueueRefusesAndKeepsWhatItHolds)
{
    NoteScheduler scheduler (2);
    RecordingNoteSink sink;
    EXPECT_EQ (scheduler.scheduleNote (request (1, 36, 0, 10, 5), sink), NoteScheduler::queued);
    EXPECT_EQ (scheduler.scheduleNote (request (1, 38, 0, 10, 5), sink), NoteScheduler::queued);
    EXPECT_EQ (scheduler.scheduleNote (request (1, 40, 0, 10, 5), sink), NoteScheduler::queueFull);
    EXPECT_EQ (scheduler.scheduleNote (request (1, 42, 0, 0, 5), sink), NoteScheduler::queueFull);
    EXPECT_TRUE (sink.calls.empty());
    EXPECT_EQ (scheduler.getNumRecords(), 2);

    EXPECT_EQ (NoteScheduler (0).getCapacity(), 1);
    EXPECT_EQ (NoteScheduler (-3).getCapacity(), 1);
}

TEST (DrumsNoteScheduler, NothingAllocatesOnceBuilt)
{
    NoteScheduler scheduler (3616);
    scheduler.configure (generatorConfig());
    RecordingNoteSink sink;
    AllocationCounter counter;

    for (int block = 0; block < 50; ++block)
    {
        for (int i = 0; i < 60; ++i)
            scheduler.scheduleNote (request ((std::uint8_t) (i % 6), (std::uint8_t) (30 + i), i * 8, (i % 3) * 100, 300, (std::uint32_t) (i % 6)), sink);

        NoteFilter f;
        f.note = 31;
        scheduler.cancelMatching (f, 0, sink);
        scheduler.releaseMatching (f, 0);
        scheduler.advance (512, sink);
        sink.calls.clear();
    }

    scheduler.allNotesOff (sink);
    EXPECT_EQ (counter.count(), 0u);
}
