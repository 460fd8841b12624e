// A product's host process killed mid-play: nothing is left sounding anywhere, the others keep
// running, and a restarted coordinator brings the routing back.
#include "FamilyRig.h"

#include <algorithm>

namespace family
{
namespace
{
using FamilyRemoval = FamilyRig;

bool isOn (const Note& n)        { return n.isOn(); }
bool isNotesOff (const Note& n)  { return n.isNotesOff(); }

int onsets (const std::vector<Note>& notes, int channelNibble, juce::int64 fromSample = 0)
{
    int count = 0;
    for (auto& n : notes)
        if (n.isOn() && (n.status & 0x0f) == channelNibble && n.sample >= fromSample)
            ++count;
    return count;
}


enum class Victim { receiverB, generator, coordinator };

struct RemovalCase
{
    const char* name;
    Victim victim;
};

class FamilyRemovalCases : public FamilyRig, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P (FamilyRemovalCases, KilledMidPlayLeavesNoHungNote)
{
    makeStates (0, 1);
    const auto victim = GetParam().victim;
    HeadlessHostProcess lumo, a, b, kovo;
    ASSERT_TRUE (startCommandedCoordinator (lumo));
    ASSERT_TRUE (startCommandedReceiver (a, receiverAState));
    ASSERT_TRUE (startCommandedReceiver (b, receiverBState));
    ASSERT_TRUE (startCommandedGenerator (kovo));
    const auto silent = [] (const HeadlessHostProcess& host, int channel) { return hungKeys (notesOf (host), channel).empty(); };

    // Killed while the generator plays, once both receivers play what it routes to them.
    ASSERT_TRUE (kovo.send ("play"));
    ASSERT_TRUE (HeadlessHostProcess::playTogether ({ &lumo, &a, &b, &kovo }, [&]
    {
        const auto notes = notesOf (a);
        return std::count_if (notes.begin(), notes.end(), isOn) >= 4 && ! notesOf (b).empty();
    })) << dump (a) << "\n" << dump (b);
    const auto generatedBefore = kovo.midiEvents().size(), receivedBefore = a.midiEvents().size();
    auto& killed = victim == Victim::receiverB ? b : victim == Victim::generator ? kovo : lumo;
    EXPECT_FALSE (killed.waitForExit (0)) << "the host had already ended: " << dump (killed);
    EXPECT_TRUE (HeadlessHostProcess::noErrorLines (killed.lines()));
    std::vector<HeadlessHostProcess*> left;
    for (auto* h : { &lumo, &a, &b, &kovo })
        if (h != &killed)
            left.push_back (h);

    if (victim != Victim::generator)
    {
        // The generator plays on and A goes on receiving from the link it already had; then the
        // generator stops and ends its notes.
        EXPECT_TRUE (HeadlessHostProcess::playTogether (left, [&]
        { return onsets (notesOf (kovo, generatedBefore), 9) > 0 && onsets (notesOf (a, receivedBefore), 0) > 0; }))
            << "no hits after the kill\n" << dump (kovo) << "\n" << dump (a);
        ASSERT_TRUE (kovo.send ("stop"));
    }
    // Everything still running falls silent.
    EXPECT_TRUE (HeadlessHostProcess::playTogether (left, [&]
    {
        return (victim == Victim::generator || silent (kovo, 9)) && silent (a, 0) && (victim == Victim::receiverB || silent (b, 0));
    })) << dump (a) << "\n" << dump (b);

    for (auto* h : left)
        h->send ("quit");
    for (auto* h : left)
    {
        EXPECT_TRUE (h->endsCleanly (45000));
    }

    const auto notesA = notesOf (a);
    EXPECT_GT (onsets (notesA, 0), 3) << dump (a);
    EXPECT_TRUE (hungKeys (notesA, 0).empty()) << dump (a);
    if (victim != Victim::receiverB)
    {
        EXPECT_TRUE (hungKeys (notesOf (b), 0).empty()) << dump (b);
    }
    if (victim != Victim::generator)
    {
        EXPECT_TRUE (hungKeys (notesOf (kovo), 9).empty()) << dump (kovo);
    }
}

INSTANTIATE_TEST_SUITE_P (Victims, FamilyRemovalCases,
                          ::testing::Values (RemovalCase { "Receiver", Victim::receiverB },
                                             RemovalCase { "Generator", Victim::generator },
                                             RemovalCase { "Coordinator", Victim::coordinator }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (FamilyRemoval, RestartedCoordinatorRestoresRouting)
{
    makeStates (0, 1);
    HeadlessHostProcess lumo, restarted, a, b, kovo;
    // Long runs: the coordinator is gone for over 10 s in the middle.
    ASSERT_TRUE (startCoordinator (lumo, 30000));
    ASSERT_TRUE (startReceiver (a, receiverAState, "runms 28000\n"));
    ASSERT_TRUE (startReceiver (b, receiverBState, "runms 28000\n"));
    ASSERT_TRUE (startGenerator (kovo, "runms 3500\nplay\nrunms 22000\nstop\nrunms 500\n"));

    // Gone once both receivers play their lanes ...
    ASSERT_TRUE (waitForNotes (a, isOn) && waitForNotes (b, isOn)) << dump (a) << "\n" << dump (b);
    const auto beforeA = a.midiEvents().size(), beforeB = b.midiEvents().size();
    EXPECT_FALSE (lumo.waitForExit (0));
    EXPECT_TRUE (HeadlessHostProcess::noErrorLines (lumo.lines()));
    // ... long enough for each receiver to count it lost (and silence what it plays), then back
    // with its saved state.
    ASSERT_TRUE (waitForNotes (a, isNotesOff, 1, beforeA) && waitForNotes (b, isNotesOff, 1, beforeB)) << dump (a) << "\n" << dump (b);
    ASSERT_TRUE (startCoordinator (restarted, 8000));

    for (auto* h : { &kovo, &a, &b, &restarted })
        EXPECT_TRUE (h->endsCleanly (60000));

    // Each receiver plays its lane again once the new coordinator is up: 1.5 s after it had
    // counted the old one lost (by then the generator has, too).
    for (auto* r : { &a, &b })
    {
        const auto notes = notesOf (*r, r == &a ? beforeA : beforeB);
        const auto lost = std::find_if (notes.begin(), notes.end(), isNotesOff);
        ASSERT_NE (lost, notes.end());
        const juce::int64 settled = lost->sample + 1500 * 48;
        EXPECT_GT (onsets (notes, 0, settled), 0) << "sample " << settled << "\n" << dump (*r);
        EXPECT_TRUE (hungKeys (notesOf (*r), 0).empty()) << dump (*r);
    }
    for (auto& n : notesOf (a))
        EXPECT_TRUE (! n.isOn() || n.key == 60 || n.key == 67) << n.key;
    for (auto& n : notesOf (b))
        EXPECT_TRUE (! n.isOn() || n.key == 38) << n.key;
}
} // namespace
} // namespace family
