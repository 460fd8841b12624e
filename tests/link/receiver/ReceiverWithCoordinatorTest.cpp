// Receivers against the real coordinator processor, in process, on real loopback UDP.
#include "ReceiverLinkFixture.h"

#include "coordinator/LumoProcessor.h"

namespace receiver_link_test
{
namespace
{
void runCoordinatorBlock (LumoProcessor& coordinator)
{
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    coordinator.processBlock (audio, midi);
}

TEST (ReceiverWithCoordinator, TwoReceiversGetPortsAndNumbersAndPlayNotesThere)
{
    LumoProcessor coordinator;
    coordinator.prepareToPlay (48000.0, 512);
    runCoordinatorBlock (coordinator);

    ReceiverProcessor first, second;
    first.prepareToPlay (48000.0, 512);
    second.prepareToPlay (48000.0, 512);
    runBlock (first);
    runBlock (second);

    const auto linkedAndNormal = [] (const ReceiverProcessor& r)
    {
        return LinkPorts::isReceiverPort (r.getAssignedPort()) && r.getLinkState() == ReceiverLinkState::linked
            && r.getStatus() == ReceiverStatus::normal && r.getSlot() > 0;
    };
    ASSERT_TRUE (eventually ([&] { runCoordinatorBlock (coordinator); return linkedAndNormal (first) && linkedAndNormal (second); }, 10000))
        << first.getAssignedPort() << " " << second.getAssignedPort() << " " << (int) first.getStatus() << " " << (int) second.getStatus();

    EXPECT_NE (first.getAssignedPort(), second.getAssignedPort());
    EXPECT_EQ (std::set<int> ({ first.getSlot(), second.getSlot() }), std::set<int> ({ 1, 2 }));
    EXPECT_EQ (first.makePatchbaySnapshot().receiverSeqs, std::vector<int> { first.getSlot() });

    FakeLinkPeer generator;
    generator.send (second.getAssignedPort(), NoteOn::build (60, 100, 0, LinkValues::kitLane, 0, 0));
    EXPECT_EQ (collectMidi (second, 1), (Midi { { 0, 0x90, 60, 100 } }));
    EXPECT_TRUE (runBlock (first).empty());
}
} // namespace
} // namespace receiver_link_test
