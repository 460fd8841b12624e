// Chord, strum and stepping rules of the harmonic generator, its lock grid and the scheduling of
// one harmonic trigger.
#include "generator/engine/NoteDestination.h"
#include "generator/engine/harmonic/HarmonicGenerator.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using core::modules::midi::NoteScheduler;
using core::modules::midi::NoteSinkEvent;

struct Note
{
    int note;
    int slot;
    std::int64_t delay;
    bool operator== (const Note& o) const { return note == o.note && slot == o.slot && delay == o.delay; }
};

std::ostream& operator<< (std::ostream& os, const Note& n)
{
    return os << "{" << n.note << " slot " << n.slot << " @" << n.delay << "}";
}

HarmonicRequest chordRequest (std::initializer_list<int> sorted, std::uint32_t mask, int shape, int octaves)
{
    HarmonicRequest r;
    int k = 0;
    for (int n : sorted)
    {
        r.sortedChord[k] = n;
        r.playedChord[k] = n;
        ++k;
    }
    r.slotMask = mask;
    r.shape = (std::uint32_t) shape;
    r.octaves = octaves;
    r.bpm = 120.0;
    r.sampleRate = 48000.0;
    return r;
}

std::vector<Note> build (HarmonicStepState& state, const HarmonicRequest& r, int* mask = nullptr)
{
    HarmonicNoteList list;
    buildHarmonicNotes (state, r, list);
    if (mask != nullptr)
        *mask = list.slotMask;
    std::vector<Note> notes;
    for (int i = 0; i < list.count; ++i)
        notes.push_back ({ list.entries[i].note, list.entries[i].slot, list.entries[i].delay });
    return notes;
}

TEST (HarmonicChords, PlainAndStrummedChords)
{
    struct Case
    {
        const char* what;
        HarmonicRequest request;
        std::vector<Note> expected;
        int mask;
    };

    auto strum = [] (HarmonicRequest r, float s) { r.strum = s; return r; };
    auto transpose = [] (HarmonicRequest r, int t) { r.transpose = t; return r; };

    const Case cases[] = {
        { "chord over slots 0 and 2, two octaves", chordRequest ({ 60, 64, 67 }, 0b000101, 0, 2),
          { { 60, 0, 0 }, { 72, 0, 0 }, { 67, 2, 0 }, { 79, 2, 0 } }, 0b101 },
        { "chord keeps the clamped duplicates", chordRequest ({ 120 }, 1, 0, 3),
          { { 120, 0, 0 }, { 127, 0, 0 }, { 127, 0, 0 } }, 1 },
        { "strum collapses the clamped duplicates", strum (chordRequest ({ 120 }, 1, 1, 3), -1.0f),
          { { 120, 0, 0 }, { 127, 0, 12000 } }, 0 },
        { "strum down from the lowest, half a beat apart", strum (chordRequest ({ 60, 64, 67 }, 0b111, 1, 1), -1.0f),
          { { 60, 0, 0 }, { 64, 1, 12000 }, { 67, 2, 24000 } }, 0 },
        { "strum up from the highest", strum (chordRequest ({ 60, 64, 67 }, 0b111, 1, 1), 1.0f),
          { { 67, 2, 0 }, { 64, 1, 12000 }, { 60, 0, 24000 } }, 0 },
        { "equal pitches are played once but keep their place", strum (chordRequest ({ 60, 72 }, 0b11, 1, 2), -0.5f),
          { { 60, 0, 0 }, { 72, 0, 6000 }, { 84, 1, 18000 } }, 0 },
        { "strum out of range is clamped", strum (chordRequest ({ 60, 64 }, 0b11, 1, 1), 3.0f),
          { { 64, 1, 0 }, { 60, 0, 12000 } }, 0 },
        { "tiny strum plays a plain chord", strum (chordRequest ({ 60, 64 }, 0b11, 1, 1), 0.00005f),
          { { 60, 0, 0 }, { 64, 1, 0 } }, 0b11 },
        { "CHORD ignores the strum", strum (chordRequest ({ 60, 64 }, 0b11, 0, 1), -1.0f),
          { { 60, 0, 0 }, { 64, 1, 0 } }, 0b11 },
        { "transpose and clamping", transpose (chordRequest ({ 30, 100 }, 0b11, 0, 2), -4),
          { { 0, 0, 0 }, { 0, 0, 0 }, { 52, 1, 0 }, { 64, 1, 0 } }, 0b11 },
        { "mask selecting only empty slots", chordRequest ({ 60 }, 0b110, 0, 1), {}, 0 },
        { "OFF plays nothing", chordRequest ({ 60, 64 }, 0b11, 50, 1), {}, 0 },
        { "shape beyond the table plays nothing", chordRequest ({ 60, 64 }, 0b11, 77, 1), {}, 0 },
        { "a stepped shape over empty slots plays nothing", chordRequest ({ 60 }, 0b10, 2, 1), {}, 0 },
    };

    for (const auto& c : cases)
    {
        HarmonicStepState state;
        int mask = -1;
        EXPECT_EQ (build (state, c.request, &mask), c.expected) << c.what;
        EXPECT_EQ (mask, c.mask) << c.what;
    }
}

TEST (HarmonicChords, StrumSpacingFollowsTempoAndRate)
{
    auto r = chordRequest ({ 60, 64 }, 0b11, 1, 1);
    r.strum = -1.0f;
    r.bpm = 0.0; // counts as 120
    r.sampleRate = 44100.0;
    HarmonicStepState state;
    EXPECT_EQ (build (state, r)[1].delay, 11025);
    r.bpm = 90.0;
    r.strum = -0.25f;
    EXPECT_EQ (build (state, r)[1].delay, 3675);
}

TEST (HarmonicStepping, SelectionTransposeAndClamp)
{
    HarmonicStepState state;
    auto r = chordRequest ({ 48, 52, 55, 60 }, 0b1010, 2, 1); // UP over slots 1 and 3
    std::vector<int> notes;
    for (int i = 0; i < 4; ++i)
        notes.push_back (build (state, r)[0].note);
    EXPECT_EQ (notes, (std::vector<int> { 52, 60, 52, 60 }));

    r = chordRequest ({ 120 }, 1, 2, 2);
    r.transpose = 4;
    EXPECT_EQ (build (state, r)[0].note, 127); // clamped, never dropped

    // H of LLMH is capped to the upper of two notes.
    HarmonicStepState lmh;
    r = chordRequest ({ 60, 64 }, 0b11, 32, 1);
    notes.clear();
    for (int i = 0; i < 4; ++i)
        notes.push_back (build (lmh, r)[0].note);
    EXPECT_EQ (notes, (std::vector<int> { 60, 60, 64, 64 }));
}

TEST (HarmonicStepping, AsPlayedWalksThePlayedOrderOfSelectedSlots)
{
    HarmonicStepState state;
    auto r = chordRequest ({ 60, 64, 67 }, 0b101, 15, 1);
    r.playedChord[0] = 67;
    r.playedChord[1] = 60;
    r.playedChord[2] = 64; // slot 1, not selected
    std::vector<Note> notes;
    for (int i = 0; i < 3; ++i)
        notes.push_back (build (state, r)[0]);
    EXPECT_EQ (notes, (std::vector<Note> { { 67, 2, 0 }, { 60, 0, 0 }, { 67, 2, 0 } }));
}

// Lock, hand triggers and auditions, played one call at a time.
TEST (HarmonicStepping, LockHoldsTheStepUntilTheGridMoves)
{
    struct Call
    {
        const char* what;
        bool lock;
        bool fromUi;
        bool stopped;
        double syncPosition; // < -100: no sync before the call
        int expectedNote;
        std::uint64_t expectedCounter;
    };

    // UP over 60, 64, 67; lock code 5 = one beat.
    const Call calls[] = {
        { "free running", false, false, false, -1000, 60, 1 },
        { "free running", false, false, false, -1000, 64, 2 },
        { "lock step 0 sets the counter", true, false, false, 0.5, 60, 0 },
        { "same lock step holds the note", true, false, false, 0.9, 60, 0 },
        { "next lock step", true, false, false, 1.2, 64, 1 },
        { "held again", true, false, false, -1000, 64, 1 },
        { "jump to lock step 5", true, false, false, 5.0, 67, 5 },
        { "a hand trigger steps and clears the hold", true, true, false, -1000, 67, 6 },
        { "the next hit takes a fresh step", true, false, false, -1000, 60, 6 },
        { "audition while stopped uses its own counter", false, true, true, -1000, 60, 6 },
        { "and advances only that", false, true, true, -1000, 64, 6 },
        { "the song counter continues", false, false, false, -1000, 60, 7 },
    };

    HarmonicStepState state;
    initHarmonicStepState (state, 99);
    auto r = chordRequest ({ 60, 64, 67 }, 0b111, 2, 1);
    for (const auto& c : calls)
    {
        if (c.syncPosition > -100)
            syncHarmonicLock (state, c.syncPosition, true, c.lock, 5);
        r.lock = c.lock ? 1 : 0;
        r.fromUi = c.fromUi ? 1 : 0;
        r.stoppedThisBlock = c.stopped ? 1 : 0;
        const auto notes = build (state, r);
        ASSERT_EQ (notes.size(), 1u) << c.what;
        EXPECT_EQ (notes[0].note, c.expectedNote) << c.what;
        EXPECT_EQ (state.counter, c.expectedCounter) << c.what;
    }
    EXPECT_EQ (state.auditionCounter, 2u);
}

TEST (HarmonicStepping, LockGrid)
{
    struct Case
    {
        const char* what;
        bool playing;
        bool lockOn;
        int code;
        double position;
        double expectedTime;
        std::uint64_t expectedCounter;
        int expectedHeld;
    };
    // Start: counter 3, lock step 2 at time 4.0 (code 6 = two beats), a held step.
    const Case cases[] = {
        { "stopped: nothing moves", false, true, 6, 9.0, 4.0, 3, 1 },
        { "lock off forgets the time", true, false, 6, 9.0, -1.0, 3, 1 },
        { "lock code 0 does nothing", true, true, 0, 9.0, 4.0, 3, 1 },
        { "inside the same step", true, true, 6, 5.99, 4.0, 3, 1 },
        { "next step", true, true, 6, 6.0, 6.0, 3, 0 },
        { "negative position is step 0", true, true, 6, -3.0, 0.0, 0, 0 },
        { "triplet half note (code 17)", true, true, 17, 4.1, 4.0, 3, 0 },
        { "dotted eighth (code 26)", true, true, 26, 4.0, 3.75, 5, 0 },
    };
    for (const auto& c : cases)
    {
        HarmonicStepState state;
        state.counter = 3;
        state.lockStepIndex = 2;
        state.lockStepTime = 4.0;
        state.heldValid = 1;
        syncHarmonicLock (state, c.position, c.playing, c.lockOn, c.code);
        EXPECT_DOUBLE_EQ (state.lockStepTime, c.expectedTime) << c.what;
        EXPECT_EQ (state.heldValid, c.expectedHeld) << c.what;
        if (c.expectedHeld == 0)
        {
            EXPECT_EQ (state.counter, state.lockStepIndex) << c.what;
        }
        if (c.code == 17 || c.code == 26 || c.position < 0)
        {
            EXPECT_EQ (state.counter, c.expectedCounter) << c.what;
        }
    }
}

TEST (HarmonicStepping, ShapeChangesRestartUnlessALockStepIsActive)
{
    auto r = chordRequest ({ 60, 64, 67 }, 0b111, 2, 1);

    HarmonicStepState free;
    build (free, r);
    build (free, r);
    setHarmonicShape (free, 3); // DOWN
    EXPECT_EQ (free.counter, 0u);
    EXPECT_EQ (free.lastIndex, -1);

    HarmonicStepState locked;
    syncHarmonicLock (locked, 7.5, true, true, 5);
    locked.heldValid = 1;
    locked.auditionCounter = 4;
    setHarmonicShape (locked, 3);
    EXPECT_EQ (locked.counter, 7u);
    EXPECT_EQ (locked.heldValid, 1); // untouched here
    EXPECT_EQ (locked.auditionCounter, 4u);

    // A request for another shape than the state's resets it, keeping the counter only with lock on.
    HarmonicStepState viaRequest;
    viaRequest.counter = 5;
    viaRequest.heldValid = 1;
    viaRequest.auditionCounter = 2;
    viaRequest.seed = 1234;
    r.shape = 3;
    r.lock = 1;
    build (viaRequest, r);
    EXPECT_EQ (viaRequest.shape, 3);
    EXPECT_EQ (viaRequest.counter, 5u);   // the locked call does not advance it
    EXPECT_EQ (viaRequest.auditionCounter, 0u);
    EXPECT_EQ (viaRequest.seed, 1234u);
    HarmonicStepState unlocked = viaRequest;
    r.shape = 2;
    r.lock = 0;
    build (unlocked, r);
    EXPECT_EQ (unlocked.counter, 1u);

    // Resets.
    HarmonicStepState s = viaRequest;
    s.lockStepTime = 2.0;
    resetHarmonicStepState (s);
    EXPECT_EQ (s.counter, 0u);
    EXPECT_EQ (s.lastIndex, -1);
    EXPECT_EQ (s.lockStepTime, -1.0);
    EXPECT_EQ (s.heldValid, 0);
    EXPECT_EQ (s.shape, 3);

    initHarmonicStepState (s, 42);
    EXPECT_EQ (s.seed, 42u);
    EXPECT_EQ (s.shape, 3);
    EXPECT_EQ (s.auditionCounter, 0u);
}

TEST (HarmonicLengths, LengthCodesAndLockCodes)
{
    struct Case
    {
        int code;
        double bpm;
        double sampleRate;
        double samples;
    };
    const Case lengths[] = {
        { 3, 120.0, 48000.0, 6000.0 },    // 16N
        { 15, 120.0, 48000.0, 4000.0 },   // 16N triplet
        { 27, 120.0, 48000.0, 9000.0 },   // 16N dotted
        { 0, 120.0, 48000.0, 750.0 },     // 128N
        { -5, 120.0, 48000.0, 750.0 },    // below 0 counts as 0
        { 99, 120.0, 48000.0, 2304000.0 }, // above 35 counts as 35 (16B dotted)
        { 5, 0.0, 44100.0, 22050.0 },     // no tempo: 120
        { 5, 60.0, 44100.0, 44100.0 },
    };
    for (const auto& c : lengths)
        EXPECT_DOUBLE_EQ (lengthCodeToSamples (c.code, c.bpm, c.sampleRate), c.samples) << c.code;

    const std::pair<int, double> locks[] = {
        { 0, 0.0 }, { 1, 1.0 / 16.0 }, { 6, 2.0 }, { 11, 64.0 }, { 12, 1.0 / 24.0 },
        { 22, 128.0 / 3.0 }, { 23, 3.0 / 32.0 }, { 33, 96.0 }, { 40, 96.0 },
    };
    for (const auto& [code, beats] : locks)
        EXPECT_DOUBLE_EQ (harmonicLockBeats (code), beats) << code;
}

struct RecordingSink final : NoteScheduler::NoteSink
{
    std::vector<NoteSinkEvent> events;
    void noteOn (const NoteSinkEvent& e) override { events.push_back (e); }
    int noteOff (const NoteSinkEvent& e) override
    {
        events.push_back (e);
        return 0;
    }
};

struct HarmonicSchedule : ::testing::Test
{
    NoteScheduler scheduler { 64 };
    RecordingSink sink;
    BlockActivityReport report;
    HarmonicStepState state;
    int sorted[6] = { 60, 64, 67, -1, -1, -1 };
    int played[6] = { 60, 64, 67, -1, -1, -1 };

    HarmonicCall call (int shape, std::int64_t target)
    {
        HarmonicCall c;
        c.channel = 2;
        c.velocity = 90;
        c.bpm = 120.0;
        c.sampleRate = 48000.0;
        c.offset = 100;
        c.slotMask = 0b111;
        c.target = target;
        c.lengthCode = 3;
        c.sortedChord = sorted;
        c.playedChord = played;
        c.shape = shape;
        c.octaves = 1;
        c.activityListening = true;
        return c;
    }
};

TEST_F (HarmonicSchedule, ChordIsScheduledAsHarmonicNotesWithItsLength)
{
    EXPECT_EQ (scheduleHarmonicNotes (state, call (0, 0x0205), scheduler, sink, report), 3);
    ASSERT_EQ (sink.events.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        const auto& e = sink.events[(size_t) i];
        EXPECT_EQ (e.type, 0u);
        EXPECT_EQ (e.kind, harmonicNote);
        EXPECT_EQ (e.target, 0x0205u);
        EXPECT_EQ (e.note, sorted[i]);
        EXPECT_EQ (e.velocity, 90);
        EXPECT_EQ (e.offset, 100u);
        EXPECT_EQ (e.sourceId, 2u);
        EXPECT_EQ (e.laneId, (std::uint32_t) i);
        EXPECT_EQ (e.extra, 125u); // 16N at 120 BPM in ms
    }
    EXPECT_TRUE (report.channels[2].harmonicFired);
    EXPECT_TRUE (report.channels[2].harmonicRouted);
    EXPECT_TRUE (report.pending);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (report.laneGrid[2][k], k < 3 ? 1 : 0);

    // They end after 6000 samples.
    sink.events.clear();
    scheduler.advance (6100, sink);
    scheduler.advance (100, sink);
    ASSERT_EQ (sink.events.size(), 3u);
    EXPECT_EQ (sink.events[0].type, 1u);
    EXPECT_EQ (sink.events[0].offset, 0u);
}

TEST_F (HarmonicSchedule, ARetriggerEndsTheChannelsNotesAndDropsPendingStrumNotes)
{
    auto strum = call (1, 7);
    strum.strum = -1.0f;
    scheduleHarmonicNotes (state, strum, scheduler, sink, report);
    ASSERT_EQ (sink.events.size(), 1u); // the lowest plays now, two wait

    sink.events.clear();
    auto again = call (2, 7);
    again.offset = 300;
    scheduleHarmonicNotes (state, again, scheduler, sink, report);
    ASSERT_EQ (sink.events.size(), 2u);
    EXPECT_EQ (sink.events[0].type, 1u);
    EXPECT_EQ (sink.events[0].note, 60);
    EXPECT_EQ (sink.events[0].offset, 300u);
    EXPECT_EQ (sink.events[1].type, 0u);

    // Nothing of the strum comes later; another channel's notes are left alone.
    sink.events.clear();
    const int lowChord[6] = { 40, 43, 47, -1, -1, -1 };
    auto other = call (0, 7);
    other.channel = 3;
    other.sortedChord = lowChord;
    other.playedChord = lowChord;
    scheduleHarmonicNotes (state, other, scheduler, sink, report);
    sink.events.clear();
    scheduleHarmonicNotes (state, again, scheduler, sink, report);
    for (const auto& e : sink.events)
        EXPECT_EQ (e.sourceId, 2u);
    sink.events.clear();
    scheduler.advance (30000, sink);
    for (const auto& e : sink.events)
        EXPECT_EQ (e.type, 1u);
}

TEST_F (HarmonicSchedule, NoTargetNoMaskAndAFullScheduler)
{
    EXPECT_EQ (scheduleHarmonicNotes (state, call (0, -1), scheduler, sink, report), 0);
    EXPECT_TRUE (sink.events.empty());
    EXPECT_TRUE (report.channels[2].harmonicFired);
    EXPECT_FALSE (report.channels[2].harmonicRouted);
    EXPECT_TRUE (report.pending);

    report.reset();
    auto masked = call (0, 1);
    masked.slotMask = 0;
    EXPECT_EQ (scheduleHarmonicNotes (state, masked, scheduler, sink, report), 0);
    EXPECT_FALSE (report.pending);

    auto quiet = call (0, 1);
    quiet.activityListening = false;
    scheduleHarmonicNotes (state, quiet, scheduler, sink, report);
    EXPECT_FALSE (report.pending);

    NoteScheduler small { 2 };
    sink.events.clear();
    auto wide = call (0, 1);
    wide.octaves = 4;
    EXPECT_EQ (scheduleHarmonicNotes (state, wide, small, sink, report), 2);
    EXPECT_EQ (sink.events.size(), 2u);
}
} // namespace
