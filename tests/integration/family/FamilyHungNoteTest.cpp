// With every link note off dropped by the generator, the receivers' own guard ends each note, and
// the receiver's transport stop silences everything at once.
#include "FamilyRig.h"

namespace family
{
namespace
{
using FamilyHungNotes = FamilyRig;

TEST_F (FamilyHungNotes, GuardEndsEveryNoteWithinItsDeadlineAndStopPanics)
{
    makeStates (0, 1);
    HeadlessHostProcess lumo, a, b, kovo;
    ASSERT_TRUE (startCoordinator (lumo, 14000));
    // A plays its transport and stops while the generator still plays: the stop is a panic.
    ASSERT_TRUE (startReceiver (a, receiverAState, "play\nrunms 6500\nstop\nrunms 6000\n"));
    ASSERT_TRUE (startReceiver (b, receiverBState, "runms 13000\n"));
    // SN notes last a known time (a sixteenth at 120 BPM, 125 ms) on the generator's own bus too.
    ASSERT_TRUE (startGenerator (kovo, "runms 3500\nplay\nrunms 5000\nstop\nrunms 500\n",
                                 [] { juce::StringPairArray env; env.set ("TESSARIN_KOVO_DROP_NOTEOFF_PCT", "100"); return env; }()));

    for (auto* h : { &kovo, &a, &b, &lumo })
    {
        ASSERT_TRUE (h->endsCleanly (45000));
    }

    // The durations the generator gave its SN notes, read off its own bus where offs are kept.
    const auto generated = notesOf (kovo);
    juce::int64 longest = 0, lastOn = -1;
    for (auto& n : generated)
    {
        if ((n.status & 0x0f) != 9 || n.key != 38)
            continue;
        if (n.isOn())
            lastOn = n.sample;
        else if (n.isOff() && lastOn >= 0)
            longest = std::max (longest, n.sample - lastOn);
    }
    ASSERT_GT (longest, 0) << dump (kovo);
    const double durationMs = (double) longest / samplesPerMs;
    const double blockMs = blockSize / samplesPerMs;
    // The guard ends a note its duration plus a margin after it arrived. A note whose off was sent
    // would end after its duration: well before that deadline (less two blocks' rounding and a
    // host running a little behind).
    const double guardMarginMs = std::max (durationMs / 4.0, 100.0);
    const double earliestMs = durationMs + guardMarginMs - 2.0 * blockMs - 25.0;
    const double allowedMs = durationMs + guardMarginMs + 2.0 * blockMs + 150.0;

    const auto notesB = notesOf (b);
    int ended = 0;
    std::map<int, juce::int64> since;
    for (auto& n : notesB)
    {
        if (n.isOn())
            since[n.key] = n.sample;
        else if (n.isOff() && since.count (n.key) > 0)
        {
            const double heldMs = (double) (n.sample - since[n.key]) / samplesPerMs;
            EXPECT_LE (heldMs, allowedMs) << "note at " << since[n.key];
            EXPECT_GE (heldMs, earliestMs) << "note at " << since[n.key] << " ended before the guard's deadline: its off was not dropped";
            since.erase (n.key);
            ++ended;
        }
    }
    EXPECT_GT (ended, 3) << dump (b);
    EXPECT_TRUE (since.empty()) << dump (b);

    // A: the stop sends all-sound-off and all-notes-off on channel 1 in one block; nothing it was
    // playing sounds after it.
    const auto notesA = notesOf (a);
    const auto panic = std::find_if (notesA.begin(), notesA.end(), [] (const Note& n) { return n.isNotesOff(); });
    ASSERT_NE (panic, notesA.end()) << dump (a);
    const auto panicSample = panic->sample;
    std::set<int> panicKinds;
    for (auto& n : notesA)
        if (n.isNotesOff() && n.sample == panicSample)
            panicKinds.insert ((n.status << 8) | n.key);
    EXPECT_EQ (panicKinds, (std::set<int> { (0xB0 << 8) | 120, (0xB0 << 8) | 123 }));
    EXPECT_GT (std::count_if (notesA.begin(), panic, [] (const Note& n) { return n.isOn(); }), 3) << dump (a);
    EXPECT_TRUE (hungKeys (notesA, 0).empty()) << dump (a);
}
} // namespace
} // namespace family
