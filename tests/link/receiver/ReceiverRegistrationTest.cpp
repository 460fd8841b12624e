// The receiver's registration over real UDP: port choice, hellos, assignment, conflicts, a full pool.
#include "ReceiverLinkFixture.h"

namespace receiver_link_test
{
namespace
{
using ReceiverRegistration = ReceiverLinkTest;

juce::MemoryBlock stateWithId (const char* uuid)
{
    juce::XmlElement xml ("KovoReceiverState");
    xml.setAttribute ("uuid", uuid);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

bool portIsFree (int port)
{
    juce::DatagramSocket probe (false);
    return bindLoopbackSocket (probe, port);
}

TEST_F (ReceiverRegistration, HelloLeavesTheBoundPortAtTheFirstBlockAndEvery500Ms)
{
    ReceiverProcessor p (&LinkTestClock::read);
    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.getBoundPort(), ReceiverProcessor::firstPort);
    EXPECT_EQ (p.getLinkState(), ReceiverLinkState::unlinked);
    EXPECT_FALSE (portIsFree (ReceiverProcessor::firstPort));

    // Neither a restored state nor a block yet: the link waits.
    EXPECT_FALSE (coordinator.next (150).has_value());
    EXPECT_FALSE (p.isLinkThreadStarted());

    runBlock (p);
    EXPECT_TRUE (p.isLinkThreadStarted());
    const auto hello = nextHello();
    ASSERT_TRUE (hello.has_value());
    const auto id = p.getLinkId();
    const Bytes expected { 0x51, 0x5A, 0x05, 0x02, 0x10,
                           (std::uint8_t) (id >> 24), (std::uint8_t) (id >> 16), (std::uint8_t) (id >> 8), (std::uint8_t) id,
                           0x4C, 0xC6, 0x00 };   // 19654, no sequence number yet
    EXPECT_EQ (hello->bytes, expected);
    EXPECT_EQ (hello->fromPort, ReceiverProcessor::firstPort);

    LinkTestClock::advance (ReceiverProcessor::helloPeriodMs - 1.0);
    EXPECT_FALSE (coordinator.next (150).has_value());
    LinkTestClock::advance (1.0);
    const auto second = nextHello();
    ASSERT_TRUE (second.has_value());
    EXPECT_EQ (second->bytes, expected);
}

TEST_F (ReceiverRegistration, ASecondPrepareKeepsThePort)
{
    ReceiverProcessor p (&LinkTestClock::read);
    p.prepareToPlay (48000.0, 512);
    const int port = p.getBoundPort();
    p.prepareToPlay (44100.0, 128);
    EXPECT_EQ (p.getBoundPort(), port);
    runBlock (p);
    const auto hello = nextHello();
    ASSERT_TRUE (hello.has_value());
    EXPECT_EQ (hello->fromPort, port);
}

TEST_F (ReceiverRegistration, ARestoredIdIsInPlaceBeforeTheFirstHello)
{
    // Restored after the bind: the restore itself starts the link.
    {
        ReceiverProcessor p (&LinkTestClock::read);
        p.prepareToPlay (48000.0, 512);
        const auto block = stateWithId ("1a2b");
        p.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_TRUE (p.isLinkThreadStarted());
        const auto hello = nextHello();
        ASSERT_TRUE (hello.has_value());
        EXPECT_EQ (helloId (*hello), 0x1a2bu);
    }
    coordinator.drain (0);

    // Restored before the bind: the bind starts it.
    ReceiverProcessor p (&LinkTestClock::read);
    const auto block = stateWithId ("c0ffee");
    p.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_FALSE (p.isLinkThreadStarted());
    p.prepareToPlay (48000.0, 512);
    EXPECT_TRUE (p.isLinkThreadStarted());
    const auto hello = nextHello();
    ASSERT_TRUE (hello.has_value());
    EXPECT_EQ (helloId (*hello), 0xc0ffeeu);
}

TEST_F (ReceiverRegistration, TwoReceiversTakeTheFirstTwoFreePorts)
{
    ReceiverProcessor a (&LinkTestClock::read), b (&LinkTestClock::read);
    a.prepareToPlay (48000.0, 512);
    b.prepareToPlay (48000.0, 512);
    EXPECT_EQ (a.getBoundPort(), ReceiverProcessor::firstPort);
    EXPECT_EQ (b.getBoundPort(), ReceiverProcessor::firstPort + 1);
}

TEST_F (ReceiverRegistration, WithEveryPortTakenItWaitsForTheNextPrepare)
{
    std::vector<std::unique_ptr<juce::DatagramSocket>> taken;
    for (int port = ReceiverProcessor::firstPort; port <= ReceiverProcessor::lastPort; ++port)
    {
        taken.push_back (std::make_unique<juce::DatagramSocket> (false));
        ASSERT_TRUE (bindLoopbackSocket (*taken.back(), port)) << port;
    }

    ReceiverProcessor p (&LinkTestClock::read);
    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.getLinkState(), ReceiverLinkState::noPort);
    EXPECT_EQ (p.getBoundPort(), 0);
    runBlock (p);
    runBlock (p);
    EXPECT_FALSE (p.isLinkThreadStarted());
    EXPECT_FALSE (p.isLinkThreadRunning());
    EXPECT_EQ (p.getStatus(), ReceiverStatus::looking);
    EXPECT_FALSE (coordinator.next (100).has_value());

    // One port frees up: the next prepare binds it and the next block starts the link.
    const int freed = ReceiverProcessor::firstPort + 16;
    taken[16].reset();
    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.getBoundPort(), freed);
    EXPECT_EQ (p.getLinkState(), ReceiverLinkState::unlinked);
    EXPECT_FALSE (p.isLinkThreadStarted());
    runBlock (p);
    const auto hello = nextHello();
    ASSERT_TRUE (hello.has_value());
    EXPECT_EQ (hello->fromPort, freed);
    EXPECT_EQ (helloPort (*hello), freed);
}

TEST_F (ReceiverRegistration, AnAssignmentMovesTheReceiverToItsPort)
{
    Datagram first;
    auto p = startReceiver (&first);
    const auto id = p->getLinkId();

    coordinator.reply (first.fromPort, ReceiverAssignment::build (id, 19612, 7));
    ASSERT_TRUE (eventually ([&] { return p->getAssignedPort() == 19612; }));
    EXPECT_EQ (p->getLinkState(), ReceiverLinkState::linked);
    EXPECT_EQ (p->getSlot(), 7);

    // Hellos now leave the assigned port and carry it and the sequence number.
    const auto hello = tickHello();
    ASSERT_TRUE (hello.has_value());
    EXPECT_EQ (hello->fromPort, 19612);
    EXPECT_EQ (helloPort (*hello), 19612);
    EXPECT_EQ (helloSeq (*hello), 7);
    EXPECT_EQ (helloId (*hello), id);

    // The pre-assignment port is released.
    EXPECT_TRUE (portIsFree (first.fromPort));

    // Notes now arrive on the assigned port.
    generator.send (19612, NoteOn::build (60, 100, 0, LinkValues::kitLane, 0, 0));
    EXPECT_EQ (collectMidi (*p, 1), (Midi { { 0, 0x90, 60, 100 } }));
}

TEST_F (ReceiverRegistration, AnAssignmentWithSequenceNumberZeroKeepsTheKnownOne)
{
    Datagram first;
    auto p = startReceiver (&first);
    coordinator.reply (first.fromPort, ReceiverAssignment::build (p->getLinkId(), 19612, 5));
    ASSERT_TRUE (eventually ([&] { return p->getSlot() == 5; }));
    coordinator.reply (19612, ReceiverAssignment::build (p->getLinkId(), 19613, 0));
    ASSERT_TRUE (eventually ([&] { return p->getAssignedPort() == 19613; }));
    EXPECT_EQ (p->getSlot(), 5);
}

TEST_F (ReceiverRegistration, AssignmentsThatDoNotFitAreIgnored)
{
    Datagram first;
    auto p = startReceiver (&first);
    const auto id = p->getLinkId();

    auto withRole = [] (LinkDatagram<12> d, std::uint8_t role) { d[3] = role; return d; };
    auto longer = [] (const LinkDatagram<12>& d) { Bytes b (d.begin(), d.end()); b.push_back (0); return b; };

    struct Case { const char* name; Bytes bytes; };
    const auto good = ReceiverAssignment::build (id, 19612, 3);
    const Case cases[] = {
        { "another id", [&] { auto d = ReceiverAssignment::build (id ^ 1u, 19612, 3); return Bytes (d.begin(), d.end()); }() },
        { "generator pool port", [&] { auto d = ReceiverAssignment::build (id, 19648, 3); return Bytes (d.begin(), d.end()); }() },
        { "below the pool", [&] { auto d = ReceiverAssignment::build (id, 19611, 3); return Bytes (d.begin(), d.end()); }() },
        { "13 bytes", longer (good) },
        { "11 bytes", Bytes (good.begin(), good.end() - 1) },
        { "from a generator", [&] { auto d = withRole (good, 1); return Bytes (d.begin(), d.end()); }() },
        { "from a receiver", [&] { auto d = withRole (good, 2); return Bytes (d.begin(), d.end()); }() },
    };

    for (const auto& c : cases)
        coordinator.reply (first.fromPort, c.bytes);
    ASSERT_TRUE (sync (*p));

    EXPECT_EQ (p->getAssignedPort(), 0);
    EXPECT_EQ (p->getLinkState(), ReceiverLinkState::unlinked);
    EXPECT_EQ (p->getSlot(), 0);
    const auto hello = tickHello();
    ASSERT_TRUE (hello.has_value());
    EXPECT_EQ (hello->fromPort, first.fromPort);
}

TEST_F (ReceiverRegistration, TheSameAssignmentTwiceChangesNothing)
{
    Datagram first;
    auto p = startReceiver (&first);
    const auto assignment = ReceiverAssignment::build (p->getLinkId(), 19620, 4);
    coordinator.reply (first.fromPort, assignment);
    ASSERT_TRUE (eventually ([&] { return p->getAssignedPort() == 19620; }));

    // This receiver already holds 19620, so the second bind fails and the socket stays.
    coordinator.reply (19620, assignment);
    ASSERT_TRUE (sync (*p));
    EXPECT_EQ (p->getAssignedPort(), 19620);
    const auto hello = tickHello();
    ASSERT_TRUE (hello.has_value());
    EXPECT_EQ (hello->fromPort, 19620);
    generator.send (19620, NoteOn::build (61, 90, 0, LinkValues::kitLane, 0, 0));
    EXPECT_EQ (collectMidi (*p, 1), (Midi { { 0, 0x90, 61, 90 } }));
}

TEST_F (ReceiverRegistration, AnAssignedPortHeldByAnotherSocketLeavesTheReceiverWhereItIs)
{
    juce::DatagramSocket squatter (false);
    ASSERT_TRUE (bindLoopbackSocket (squatter, 19630));

    Datagram first;
    auto p = startReceiver (&first);
    coordinator.reply (first.fromPort, ReceiverAssignment::build (p->getLinkId(), 19630, 2));
    ASSERT_TRUE (sync (*p));
    EXPECT_EQ (p->getAssignedPort(), 0);
    EXPECT_EQ (p->getLinkState(), ReceiverLinkState::unlinked);
    const auto hello = tickHello();
    ASSERT_TRUE (hello.has_value());
    EXPECT_EQ (helloPort (*hello), first.fromPort);
}

TEST_F (ReceiverRegistration, AnIdConflictDrawsANewIdThatASavedStateNoLongerReplaces)
{
    Datagram first;
    auto p = startReceiver (&first);
    coordinator.reply (first.fromPort, ReceiverAssignment::build (p->getLinkId(), 19615, 9));
    ASSERT_TRUE (eventually ([&] { return p->getAssignedPort() == 19615; }));
    const auto oldId = p->getLinkId();

    // A conflict about someone else's id is not ours.
    coordinator.reply (19615, IdConflict::build (oldId + 1));
    ASSERT_TRUE (sync (*p));
    EXPECT_EQ (p->getLinkId(), oldId);
    EXPECT_FALSE (p->wasIdRerolled());

    coordinator.reply (19615, IdConflict::build (oldId));
    ASSERT_TRUE (eventually ([&] { return p->getLinkId() != oldId; }));
    const auto newId = p->getLinkId();
    EXPECT_NE (newId, 0u);
    EXPECT_TRUE (p->wasIdRerolled());
    EXPECT_EQ (p->getAssignedPort(), 19615);
    EXPECT_EQ (p->getSlot(), 9);
    EXPECT_EQ (p->getLinkState(), ReceiverLinkState::linked);

    coordinator.drain (0);
    const auto hello = tickHello();
    ASSERT_TRUE (hello.has_value());
    EXPECT_EQ (helloId (*hello), newId);
    EXPECT_EQ (helloPort (*hello), 19615);

    const auto block = stateWithId ("5");
    p->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (p->getLinkId(), newId);
}

TEST_F (ReceiverRegistration, AFullReceiverPoolStopsTheHellosForGood)
{
    Datagram first;
    auto p = startReceiver (&first);
    const auto id = p->getLinkId();

    // The generators' pool being full is not this receiver's business.
    coordinator.reply (first.fromPort, PoolExhausted::build (id, LinkValues::poolGenerators));
    coordinator.reply (first.fromPort, PoolExhausted::build (id + 1, LinkValues::poolReceivers));
    ASSERT_TRUE (sync (*p));
    EXPECT_EQ (p->getLinkState(), ReceiverLinkState::unlinked);
    ASSERT_TRUE (tickHello().has_value());

    coordinator.reply (first.fromPort, PoolExhausted::build (id, LinkValues::poolReceivers));
    ASSERT_TRUE (eventually ([&] { return p->getLinkState() == ReceiverLinkState::poolExhausted; }));
    coordinator.drain (0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (tickHello (150).has_value());

    // Final: a later roster naming the receiver does not revive it.
    Roster roster;
    roster.coordinatorId = 0x1234;
    roster.receivers.push_back (receiverEntry (id, 3, first.fromPort));
    coordinator.reply (first.fromPort, rosterBytes (roster));
    ASSERT_TRUE (sync (*p));
    EXPECT_EQ (p->getLinkState(), ReceiverLinkState::poolExhausted);
    EXPECT_FALSE (tickHello (150).has_value());

    // Notes still play.
    generator.send (first.fromPort, NoteOn::build (62, 80, 0, LinkValues::kitLane, 0, 0));
    EXPECT_EQ (withoutMarker (collectMidi (*p, 2)), (Midi { { 0, 0x90, 62, 80 } }));
}

TEST_F (ReceiverRegistration, DestructionOfARunningReceiverTakesUnderOneSecond)
{
    Datagram first;
    auto p = startReceiver (&first);
    coordinator.reply (first.fromPort, ReceiverAssignment::build (p->getLinkId(), 19640, 1));
    ASSERT_TRUE (eventually ([&] { return p->getAssignedPort() == 19640; }));
    ASSERT_TRUE (p->isLinkThreadRunning());

    const auto start = std::chrono::steady_clock::now();
    p.reset();
    started = nullptr;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - start);
    EXPECT_LT (elapsed.count(), ReceiverProcessor::shutdownTimeoutMs);

    // Its ports are free again.
    EXPECT_TRUE (portIsFree (19640));
    EXPECT_TRUE (portIsFree (first.fromPort));
}

TEST_F (ReceiverRegistration, DestructionBeforeTheLinkStartedIsClean)
{
    auto p = std::make_unique<ReceiverProcessor> (&LinkTestClock::read);
    p->prepareToPlay (48000.0, 512);
    ASSERT_TRUE (p->isLinkThreadRunning());
    ASSERT_FALSE (p->isLinkThreadStarted());
    const int port = p->getBoundPort();
    p.reset();
    EXPECT_TRUE (portIsFree (port));
    EXPECT_FALSE (coordinator.next (50).has_value());
}
} // namespace
} // namespace receiver_link_test
