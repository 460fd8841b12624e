// The coordinator bundle in the headless host, with fake peers on real UDP sockets: state saved
// with peers and routing, restored into a fresh instance in a new process.

#include "coordinator/LumoProcessor.h"
#include "link/Roster.h"
#include "support/Eventually.h"
#include "support/FakeLinkPeer.h"
#include "support/HeadlessHostProcess.h"
#include "support/HostStateFile.h"

#include <gtest/gtest.h>

namespace
{
using Bytes = FakeLinkPeer::Bytes;

constexpr std::uint32_t gen = 0x0A0B0C0D, recv1 = 0x101, recv2 = 0x102;
constexpr std::uint8_t receiverAssignmentType = 0x20, generatorAssignmentType = 0x21;

// Hellos until the coordinator in the host answers; the assignment it sends.
Bytes waitForAssignment (FakeLinkPeer& peer, bool generator, std::uint32_t id, int hint, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (generator)
            peer.generatorHello (id, -1, hint);
        else
            peer.receiverHello (id, -1, hint);
        auto reply = peer.receiveType (generator ? generatorAssignmentType : receiverAssignmentType, 100);
        if (! reply.empty())
            return reply;
    }
    return {};
}

bool waitForLineStarting (const HeadlessHostProcess& host, const juce::String& start, int timeoutMs)
{
    return eventually ([&]
    {
        for (const auto& line : host.lines())
            if (line.startsWith (start))
                return true;
        return false;
    }, timeoutMs, 20);
}

const RosterReceiverEntry* entryFor (const Roster& roster, std::uint32_t id)
{
    for (auto& e : roster.receivers)
        if (e.id == id)
            return &e;
    return nullptr;
}

TEST (LumoBundleState, SavedPeersAndBindingsComeBackInAFreshInstance)
{
    const juce::TemporaryFile stateFile (".state");
    const auto statePath = stateFile.getFile().getFullPathName();

    FakeLinkPeer g (19648), r1 (19612), r2 (19613);
    ASSERT_TRUE (g.isBound() && r1.isBound() && r2.isBound());

    std::uint32_t firstCoordinatorId = 0;
    {
        // The host saves when told: once the peers are set up, however long that takes here.
        HeadlessHostProcess host;
        ASSERT_TRUE (host.startWithCommands (TESSARIN_LUMO_VST3));

        const auto genReply = waitForAssignment (g, true, gen, 3, 30000);
        ASSERT_EQ (genReply.size(), 12u) << host.lines().joinIntoString ("\n");
        EXPECT_EQ (genReply[9], 3);   // C

        // Another coordinator in this process cannot start while the bundle holds the port.
        {
            LumoProcessor second;
            second.prepareToPlay (48000.0, 512);
            EXPECT_EQ (second.getStatus(), LumoProcessor::statusSecondInstance);
        }

        ASSERT_EQ (waitForAssignment (r1, false, recv1, 2, 2000)[11], 2);
        ASSERT_EQ (waitForAssignment (r2, false, recv2, 0, 2000)[11], 1);
        g.generatorHello (gen);
        r1.receiverHello (recv1);
        r2.receiverHello (recv2);

        FakeLinkPeer sender;
        sender.sendToCoordinator (GeneratorRouting::build (gen, { recv1, 0, recv2, 0, 0, 0 }, { 0, recv1, 0, 0, 0, 0 }));

        Roster roster;
        ASSERT_TRUE (r1.receiveRoster (roster, 2000, [] (const Roster& r)
        {
            const auto* e = entryFor (r, recv1);
            return e != nullptr && e->emptySlots == 4;
        }));
        firstCoordinatorId = roster.coordinatorId;
        EXPECT_EQ (entryFor (roster, recv1)->slots[0], (RosterSlot { gen, 0 }));
        EXPECT_EQ (entryFor (roster, recv1)->slots[1], (RosterSlot { gen, 1 }));
        EXPECT_EQ (entryFor (roster, recv2)->slots[0], (RosterSlot { gen, 2 }));

        // Peers that keep saying hello stay active, so the generator keeps its slots until the save.
        ASSERT_TRUE (host.send ("save \"" + statePath + "\""));
        ASSERT_TRUE (eventually ([&]
        {
            g.generatorHello (gen);
            r1.receiverHello (recv1);
            r2.receiverHello (recv2);
            return waitForLineStarting (host, "ok save", 200);
        }, 20000)) << host.lines().joinIntoString ("\n");
        ASSERT_TRUE (host.send ("quit"));
        ASSERT_TRUE (host.endsCleanly (20000));
    }

    // What the bundle wrote, inside the host's record of the plug-in's component state.
    HostStateFile saved;
    ASSERT_TRUE (saved.read (stateFile.getFile()));
    const auto xml = saved.inner();
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("KovoLumoState"));
    EXPECT_EQ (xml->getStringAttribute ("lumoUuid"), juce::String::toHexString (firstCoordinatorId));
    EXPECT_EQ (xml->getStringAttribute ("recv_count"), "2");
    EXPECT_EQ (xml->getStringAttribute ("recv_0_uuid"), "257");
    EXPECT_EQ (xml->getStringAttribute ("recv_0_seq"), "2");
    EXPECT_EQ (xml->getStringAttribute ("recv_0_slot_1_kovoUuid"), juce::String (gen));
    EXPECT_EQ (xml->getStringAttribute ("recv_0_slot_1_ch"), "1");
    EXPECT_EQ (xml->getStringAttribute ("recv_1_uuid"), "258");
    EXPECT_EQ (xml->getStringAttribute ("recv_1_seq"), "1");
    EXPECT_EQ (xml->getStringAttribute ("kovo_0_uuid"), juce::String (gen));
    EXPECT_EQ (xml->getStringAttribute ("kovo_0_seq"), "3");

    // A fresh instance restores it before any peer speaks.
    HeadlessHostProcess host;
    ASSERT_TRUE (host.startWithCommands (TESSARIN_LUMO_VST3));
    ASSERT_TRUE (host.send ("load \"" + statePath + "\""));
    ASSERT_TRUE (waitForLineStarting (host, "ok load", 30000)) << host.lines().joinIntoString ("\n");

    // Each id gets its saved number back, whatever it asks for.
    EXPECT_EQ (waitForAssignment (r2, false, recv2, 2, 2000).at (11), 1);
    EXPECT_EQ (waitForAssignment (r1, false, recv1, 0, 2000).at (11), 2);
    EXPECT_EQ (waitForAssignment (g, true, gen, 1, 2000).at (9), 3);

    // The saved bindings are back in the slots before the generator sends any routing.
    Roster roster;
    ASSERT_TRUE (r1.receiveRoster (roster, 2000, [] (const Roster& r) { return r.receivers.size() == 2 && r.generators.size() == 1; }));
    EXPECT_EQ (roster.coordinatorId, firstCoordinatorId);
    ASSERT_NE (entryFor (roster, recv1), nullptr);
    EXPECT_EQ (entryFor (roster, recv1)->seq, 2);
    EXPECT_EQ (entryFor (roster, recv1)->slots[0], (RosterSlot { gen, 0 }));
    EXPECT_EQ (entryFor (roster, recv1)->slots[1], (RosterSlot { gen, 1 }));
    EXPECT_EQ (entryFor (roster, recv2)->slots[0], (RosterSlot { gen, 2 }));
    EXPECT_EQ (roster.generators[0], (RosterGeneratorEntry { gen, 3, 19648 }));

    ASSERT_TRUE (host.send ("quit"));
    ASSERT_TRUE (host.endsCleanly (20000));
}
} // namespace
