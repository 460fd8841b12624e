// A product's host process killed mid-play: nothing is left sounding anywhere, the others keep
// running, and a restarted coordinator brings the routing back.
#include "FamilyRig.h"

#include <chrono>

namespace family
{
namespace
{
using FamilyRemoval = FamilyRig;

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
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE (startCoordinator (lumo, 14000));
    ASSERT_TRUE (startReceiver (a, receiverAState, "runms 13000\n"));
    ASSERT_TRUE (startReceiver (b, receiverBState, "runms 13000\n"));
    ASSERT_TRUE (startGenerator (kovo, "runms 3500\nplay\nrunms 6000\nstop\nrunms 500\n"));

    // Killed while the generator plays (it plays from about 3.7 s to 9.7 s).
    std::this_thread::sleep_until (t0 + std::chrono::milliseconds (6000));
    auto& killed = victim == Victim::receiverB ? b : victim == Victim::generator ? kovo : lumo;
    EXPECT_FALSE (killed.waitForExit (0)) << "the host had already ended: " << dump (killed);
    EXPECT_TRUE (HeadlessHostProcess::noErrorLines (killed.lines()));

    for (auto* h : { &kovo, &a, &b, &lumo })
        if (h != &killed)
            EXPECT_TRUE (h->endsCleanly (45000));

    const auto notesA = notesOf (a);
    EXPECT_GT (onsets (notesA, 0), 3) << dump (a);
    EXPECT_TRUE (hungKeys (notesA, 0).empty()) << dump (a);
    if (victim != Victim::receiverB)
    {
        EXPECT_TRUE (hungKeys (notesOf (b), 0).empty()) << dump (b);
    }
    if (victim != Victim::generator)
    {
        // The generator played on to its stop and ended its own notes.
        const auto generated = notesOf (kovo);
        EXPECT_GT (onsets (generated, 9, 8000 * 48), 0) << "no hits after the kill";
        EXPECT_TRUE (hungKeys (generated, 9).empty()) << dump (kovo);
        // A went on receiving to the end, from the link it already had.
        EXPECT_GT (onsets (notesA, 0, 8000 * 48), 0) << dump (a);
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
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE (startCoordinator (lumo, 20000));
    ASSERT_TRUE (startReceiver (a, receiverAState, "runms 21000\n"));
    ASSERT_TRUE (startReceiver (b, receiverBState, "runms 21000\n"));
    ASSERT_TRUE (startGenerator (kovo, "runms 3500\nplay\nrunms 15000\nstop\nrunms 500\n"));

    std::this_thread::sleep_until (t0 + std::chrono::milliseconds (5000));
    EXPECT_FALSE (lumo.waitForExit (0));
    EXPECT_TRUE (HeadlessHostProcess::noErrorLines (lumo.lines()));
    // Gone long enough for every product to count it lost, then back with its saved state.
    std::this_thread::sleep_until (t0 + std::chrono::milliseconds (16000));
    const auto restartMs = (juce::int64) std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - t0).count();
    ASSERT_TRUE (startCoordinator (restarted, 6000));

    for (auto* h : { &kovo, &a, &b, &restarted })
        EXPECT_TRUE (h->endsCleanly (45000));

    // Each receiver plays its lane again once the new coordinator is up.
    const juce::int64 settled = (restartMs + 1500) * 48;
    for (auto* r : { &a, &b })
    {
        const auto notes = notesOf (*r);
        EXPECT_GT (onsets (notes, 0, settled), 0) << "sample " << settled << "\n" << dump (*r);
        EXPECT_TRUE (hungKeys (notes, 0).empty()) << dump (*r);
    }
    for (auto& n : notesOf (a))
        EXPECT_TRUE (! n.isOn() || n.key == 60 || n.key == 67) << n.key;
    for (auto& n : notesOf (b))
        EXPECT_TRUE (! n.isOn() || n.key == 38) << n.key;
}
} // namespace
} // namespace family
