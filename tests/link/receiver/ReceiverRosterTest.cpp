// Rosters over real UDP: what the receiver learns from them, what it rejects, and the lost coordinator.
#include "ReceiverLinkFixture.h"

namespace receiver_link_test
{
namespace
{
class ReceiverRoster : public ReceiverLinkTest
{
protected:
    void SetUp() override
    {
        ReceiverLinkTest::SetUp();
        p = startReceiver (&first);
        ASSERT_NE (p, nullptr);
        id = p->getLinkId();
    }

    // Two handled markers: the pass after the second has computed its status with the current clock.
    void settle()
    {
        ASSERT_TRUE (sync (*p));
        ASSERT_TRUE (sync (*p));
        runBlock (*p);
    }

    // Moves the clock and runs a block at once, so the gap never counts as a host stall.
    void advance (double ms)
    {
        LinkTestClock::advance (ms);
        runBlock (*p);
    }

    Roster ownRoster (int seq = 4)
    {
        Roster r;
        r.coordinatorId = 0xC001D00D;
        r.receivers.push_back (receiverEntry (id ^ 0x10000u, 1, 19612));

        auto own = receiverEntry (id, seq, 19613);
        own.slots[0] = { generatorX, 0 };
        own.slots[2] = { generatorY, 5 };
        own.slots[4] = { 0xDEAD, 1 };      // a generator the roster does not list
        own.emptySlots = 3;
        own.connections = { { 'A', 'H', 1, 0xFFFF4757 }, { 'C', 'K', 6, 0 } };
        r.receivers.push_back (own);

        r.generators = { { generatorX, 1, 19648 }, { generatorY, 3, 19650 }, { 0, 0, 19651 } };
        return r;
    }

    void sendRoster (const Bytes& bytes)
    {
        coordinator.reply (first.fromPort, bytes);
    }

    static constexpr std::uint32_t generatorX = 0x0A0A0A0A;
    static constexpr std::uint32_t generatorY = 0x0B0B0B0B;

    Datagram first;
    std::unique_ptr<ReceiverProcessor> p;
    std::uint32_t id = 0;
};

TEST_F (ReceiverRoster, AValidRosterLinksTheReceiverAndFillsItsPatchbay)
{
    EXPECT_EQ (p->getStatus(), ReceiverStatus::looking);
    EXPECT_EQ (p->makePatchbaySnapshot(), PatchbaySnapshot {});
    sendRoster (rosterBytes (ownRoster()));
    ASSERT_TRUE (eventually ([&] { return p->getSlot() == 4; }));
    settle();

    EXPECT_EQ (p->getLinkState(), ReceiverLinkState::linked);
    EXPECT_EQ (p->getStatus(), ReceiverStatus::normal);
    EXPECT_EQ (p->copySlotGeneratorSeq(), (std::array<int, 6> { 1, 0, 3, 0, 0, 0 }));
    EXPECT_EQ (p->copyConnections(), (std::vector<RosterConnection> { { 'A', 'H', 1, 0xFFFF4757 }, { 'C', 'K', 6, 0 } }));
    EXPECT_EQ (p->getBadRosterCount(), 0);

    PatchbaySnapshot expected;
    expected.receiverSeqs = { 4 };
    expected.cables = { { 'A', 'H', 1, 4, 0xFFFF4757, false }, { 'C', 'K', 6, 4, 0, false } };
    EXPECT_EQ (p->makePatchbaySnapshot(), expected);

    // The next hello carries the sequence number learned from the roster.
    coordinator.drain (0);
    const auto hello = tickHello();
    ASSERT_TRUE (hello.has_value());
    EXPECT_EQ (helloSeq (*hello), 4);
    EXPECT_EQ (helloPort (*hello), first.fromPort);
}

TEST_F (ReceiverRoster, ARosterWithoutTheReceiverOnlyRefreshesTheCoordinatorWatch)
{
    sendRoster (rosterBytes (ownRoster()));
    ASSERT_TRUE (eventually ([&] { return p->getSlot() == 4; }));

    advance (1400.0);
    auto others = ownRoster (9);
    others.receivers.erase (others.receivers.begin() + 1);
    sendRoster (rosterBytes (others));

    // 1600 ms after the first roster but 200 ms after the second: still normal.
    advance (200.0);
    settle();
    EXPECT_EQ (p->getStatus(), ReceiverStatus::normal);
    EXPECT_EQ (p->getSlot(), 4);
    EXPECT_EQ (p->copySlotGeneratorSeq(), (std::array<int, 6> { 1, 0, 3, 0, 0, 0 }));
    EXPECT_EQ (p->copyConnections().size(), 2u);
}

TEST_F (ReceiverRoster, ALaterRosterReplacesSlotsAndConnections)
{
    sendRoster (rosterBytes (ownRoster()));
    ASSERT_TRUE (eventually ([&] { return p->getSlot() == 4; }));

    auto next = ownRoster (6);
    next.receivers[1].slots = {};
    next.receivers[1].slots[5] = { generatorY, 0 };
    next.receivers[1].connections = { { 'C', 'H', 2, 0x11223344 } };
    sendRoster (rosterBytes (next));
    ASSERT_TRUE (eventually ([&] { return p->getSlot() == 6; }));
    EXPECT_EQ (p->copySlotGeneratorSeq(), (std::array<int, 6> { 0, 0, 0, 0, 0, 3 }));
    EXPECT_EQ (p->copyConnections(), (std::vector<RosterConnection> { { 'C', 'H', 2, 0x11223344 } }));

    // Sequence number 0 in the entry keeps the known one.
    sendRoster (rosterBytes (ownRoster (0)));
    ASSERT_TRUE (sync (*p));
    EXPECT_EQ (p->getSlot(), 6);
    EXPECT_EQ (p->copySlotGeneratorSeq(), (std::array<int, 6> { 1, 0, 3, 0, 0, 0 }));
}

TEST_F (ReceiverRoster, BadRostersAreCountedAndChangeNothing)
{
    sendRoster (rosterBytes (ownRoster()));
    ASSERT_TRUE (eventually ([&] { return p->getSlot() == 4; }));

    const auto good = rosterBytes (ownRoster (7));
    // Offset of the own entry's connection count: after the header, the first entry (40 bytes,
    // no connections) and 39 bytes into the own entry.
    const size_t ownCount = 11 + 40 + 39;
    ASSERT_EQ (good[ownCount], 2);

    auto edited = [&good] (auto&& change) { Bytes b = good; change (b); return b; };
    struct Case { const char* name; Bytes bytes; };
    const Case bad[] = {
        { "R = 37", edited ([] (Bytes& b) { b[9] = 37; }) },
        { "G = 7", edited ([] (Bytes& b) { b[10] = 7; }) },
        { "k = 13", edited ([&] (Bytes& b) { b[ownCount] = 13; }) },
        { "trailing byte", edited ([] (Bytes& b) { b.push_back (0); }) },
        { "missing byte", edited ([] (Bytes& b) { b.pop_back(); }) },
        { "coordinator id 0", edited ([] (Bytes& b) { b[5] = b[6] = b[7] = b[8] = 0; }) },
        { "7 bytes", Bytes (good.begin(), good.begin() + 7) },
        { "10 bytes", Bytes (good.begin(), good.begin() + 10) },
    };

    for (const auto& c : bad)
        sendRoster (c.bytes);

    // Not rosters at all: too short to count, or from a role that sends no rosters.
    sendRoster (Bytes (good.begin(), good.begin() + 5));
    sendRoster (Bytes (good.begin(), good.begin() + 6));
    sendRoster (edited ([] (Bytes& b) { b[3] = 1; }));
    sendRoster (edited ([] (Bytes& b) { b[3] = 2; }));
    ASSERT_TRUE (sync (*p));

    EXPECT_EQ (p->getBadRosterCount(), (int) std::size (bad));
    EXPECT_EQ (p->getSlot(), 4);
    EXPECT_EQ (p->copySlotGeneratorSeq(), (std::array<int, 6> { 1, 0, 3, 0, 0, 0 }));
    EXPECT_EQ (p->copyConnections().size(), 2u);
}

TEST_F (ReceiverRoster, BadRostersDoNotKeepTheCoordinatorAlive)
{
    sendRoster (rosterBytes (ownRoster()));
    ASSERT_TRUE (eventually ([&] { return p->getSlot() == 4; }));

    auto broken = rosterBytes (ownRoster());
    broken.push_back (0);
    advance (1000.0);
    sendRoster (broken);
    advance (600.0);
    settle();
    EXPECT_EQ (p->getBadRosterCount(), 1);
    EXPECT_EQ (p->getStatus(), ReceiverStatus::looking);
}

TEST_F (ReceiverRoster, StatusFollowsTheAgeOfTheLastRoster)
{
    sendRoster (rosterBytes (ownRoster()));
    ASSERT_TRUE (eventually ([&] { return p->getSlot() == 4; }));

    struct Step { double advanceMs; ReceiverStatus status; ReceiverLinkState state; };
    const Step steps[] = {
        { 0.0, ReceiverStatus::normal, ReceiverLinkState::linked },
        { 1499.0, ReceiverStatus::normal, ReceiverLinkState::linked },
        { 1.0, ReceiverStatus::looking, ReceiverLinkState::linked },          // 1500
        { 8500.0, ReceiverStatus::coordinatorMissing, ReceiverLinkState::linked },   // 10000: missing, not yet lost
        { 1.0, ReceiverStatus::coordinatorMissing, ReceiverLinkState::unlinked },   // 10001
    };

    for (const auto& s : steps)
    {
        advance (s.advanceMs);
        settle();
        EXPECT_EQ (p->getStatus(), s.status) << "after +" << s.advanceMs;
        EXPECT_EQ (p->getLinkState(), s.state) << "after +" << s.advanceMs;
    }
}

TEST_F (ReceiverRoster, ALostCoordinatorPanicsOnceAndARosterLinksAgain)
{
    TransportHead head;
    p->setPlayHead (&head);
    sendRoster (rosterBytes (ownRoster()));
    ASSERT_TRUE (eventually ([&] { return p->getSlot() == 4; }));
    EXPECT_TRUE (runBlock (*p).empty());

    head.seconds = 42.0;
    LinkTestClock::advance (10001.0);
    ASSERT_TRUE (eventually ([&] { return p->getLinkState() == ReceiverLinkState::unlinked; }));
    EXPECT_EQ (runBlock (*p), panicMidi);
    EXPECT_EQ (p->getPanicCount(), 1);
    EXPECT_EQ (p->getPanicReason(), PanicReason::coordinatorLost);
    EXPECT_EQ (p->getPanicTimeSeconds(), 42.0);

    // Once only, also while the coordinator stays away.
    advance (20000.0);
    settle();
    EXPECT_TRUE (runBlock (*p).empty());
    EXPECT_EQ (p->getPanicCount(), 1);
    EXPECT_EQ (p->getStatus(), ReceiverStatus::coordinatorMissing);

    sendRoster (rosterBytes (ownRoster()));
    settle();
    EXPECT_EQ (p->getLinkState(), ReceiverLinkState::linked);
    EXPECT_EQ (p->getStatus(), ReceiverStatus::normal);
}

TEST_F (ReceiverRoster, WithoutAnyRosterTheCoordinatorCountsAsMissingAfterTenSeconds)
{
    advance (9999.0);
    settle();
    EXPECT_EQ (p->getStatus(), ReceiverStatus::looking);
    advance (2.0);
    settle();
    EXPECT_EQ (p->getStatus(), ReceiverStatus::coordinatorMissing);
    // Never linked, so nothing to panic about.
    EXPECT_TRUE (runBlock (*p).empty());
    EXPECT_EQ (p->getPanicCount(), 0);
}
} // namespace
} // namespace receiver_link_test
