// With every link note off dropped by the generator, the receivers' own guard ends each note, and
// the receiver's transport stop silences everything at once.
#include "FamilyRig.h"

namespace family
{
namespace
{
using FamilyHungNotes = FamilyRig;

bool isOnNote (const Note& n) { return n.isOn(); }
bool isNotesOffNote (const Note& n) { return n.isNotesOff(); }

TEST_F (FamilyHungNotes, GuardEndsEveryNoteWithinItsDeadlineAndStopPanics)
{
    makeStates (0, 1);
    HeadlessHostProcess lumo, a, b, kovo;
    juce::StringPairArray env;
    env.set ("TESSARIN_KOVO_DROP_NOTEOFF_PCT", "100");
    ASSERT_TRUE (startCommandedCoordinator (lumo));
    ASSERT_TRUE (startCommandedReceiver (a, receiverAState));
    ASSERT_TRUE (startCommandedReceiver (b, receiverBState));
    // SN notes last a known time (a sixteenth at 120 BPM, 125 ms) on the generator's own bus too.
    ASSERT_TRUE (startCommandedGenerator (kovo, env));
    const std::vector<HeadlessHostProcess*> all { &lumo, &a, &b, &kovo };

    // A plays its transport; the generator plays once the four are up. Each phase lasts until the
    // receivers report what it needs: A has played routed notes, B's guard has ended some.
    ASSERT_TRUE (a.send ("play") && kovo.send ("play"));
    const auto endedAtB = [&b]
    {
        int ended = 0;
        std::map<int, bool> on;
        for (auto& n : notesOf (b))
        {
            if (n.isOn())
                on[n.key] = true;
            else if (n.isOff() && on[n.key])
            {
                on[n.key] = false;
                ++ended;
            }
        }
        return ended;
    };
    const auto count = [] (const HeadlessHostProcess& host, bool (*test) (const Note&))
    {
        const auto notes = notesOf (host);
        return std::count_if (notes.begin(), notes.end(), test);
    };
    ASSERT_TRUE (HeadlessHostProcess::playTogether (all, [&] { return count (a, isOnNote) > 3; })) << "A played no routed notes\n" << dump (a);
    // A stops while the generator still plays: the stop is a panic.
    ASSERT_TRUE (a.send ("stop"));
    ASSERT_TRUE (HeadlessHostProcess::playTogether (all, [&] { return endedAtB() > 3 && count (a, isNotesOffNote) > 0; }))
        << dump (a) << "\n" << dump (b);
    // The generator stops; the receivers' guard ends what still sounds at either of them.
    ASSERT_TRUE (kovo.send ("stop"));
    EXPECT_TRUE (HeadlessHostProcess::playTogether (all, [&] { return hungKeys (notesOf (a), 0).empty() && hungKeys (notesOf (b), 0).empty(); },
                                                    10000))
        << dump (a) << "\n" << dump (b);

    for (auto* h : all)
        h->send ("quit");
    for (auto* h : all)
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
