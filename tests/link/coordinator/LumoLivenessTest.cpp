#include "link/coordinator/LumoLinkFixture.h"

namespace
{
using LumoLiveness = LumoLinkTest;

TEST_F (LumoLiveness, RemovedReceiverTimesOutAfter1500msAndIsReleased)
{
    FakeLinkPeer peer (19612);
    registerReceiver (peer, 0x5A);
    waitForPasses();
    EXPECT_EQ (lumo->getActiveReceiverCount(), 1);
    peer.close();

    advance (1500);   // exactly 1500 ms of silence: still active
    waitForPasses();
    EXPECT_EQ (lumo->getActiveReceiverCount(), 1);
    EXPECT_FALSE (diagnosticsContain ("timeout"));

    advance (1);
    ASSERT_TRUE (eventually ([&] { return diagnosticsContain ("PEXA timeout: uuid=5a seq=1 port=19612"); }));
    EXPECT_EQ (lumo->getActiveReceiverCount(), 0);
    EXPECT_EQ (eventCount ("PEXA  1          UNRESPONSIVE"), 0);   // its port was free already

    // Freed at the next reclaim tick (the last one was 1 ms ago).
    waitForPasses();
    EXPECT_FALSE (diagnosticsContain ("reclaimed"));
    advance (499);
    ASSERT_TRUE (eventually ([&] { return diagnosticsContain ("PEXA reclaimed: port 19612 seq=1 uuid=5a"); }));
    EXPECT_EQ (diagnosticsCount ("PEXA timeout"), 1);
    EXPECT_EQ (eventCount ("PEXA  1          RELEASED"), 1);

    // The freed record and its number go to the next new receiver, whatever port it names.
    FakeLinkPeer next (19630);
    next.receiverHello (0x6B);
    const auto reply = next.receiveType (receiverAssignmentType, replyWaitMs);
    ASSERT_EQ (reply.size(), 12u);
    EXPECT_EQ (LinkBytes::readU16 (reply.data() + 9), 19612);
    EXPECT_EQ (reply[11], 1);
}

TEST_F (LumoLiveness, ReceiverThatNeverConfirmedIsUnused)
{
    FakeLinkPeer peer (19612);
    peer.receiverHello (0x5B);
    ASSERT_FALSE (peer.receiveType (receiverAssignmentType, replyWaitMs).empty());

    // Silent with its port held, but never confirmed: no UNRESPONSIVE row.
    advance (1501);
    ASSERT_TRUE (eventually ([&] { return diagnosticsContain ("PEXA timeout: uuid=5b"); }));
    waitForPasses();
    EXPECT_EQ (eventTexts().size(), 1);

    peer.close();
    advance (500);
    ASSERT_TRUE (eventually ([&] { return diagnosticsContain ("PEXA reclaimed: port 19612 seq=1 uuid=5b"); }));
    EXPECT_EQ (eventCount ("PEXA  1          UNUSED"), 1);
    EXPECT_EQ (eventCount ("PEXA  1          RELEASED"), 0);
}

TEST_F (LumoLiveness, StalledReceiverKeepsItsRecordUntilItsPortIsFree)
{
    FakeLinkPeer peer (19612), other (19613);
    registerReceiver (peer, 0x5C);
    registerReceiver (other, 0x5D);

    advance (1000);
    other.receiverHello (0x5D);   // keeps the other one active
    waitForPasses();
    advance (501);
    // The row is written once the pass has published its counts.
    ASSERT_TRUE (eventually ([&] { return eventCount ("PEXA  1          UNRESPONSIVE") == 1; }));
    EXPECT_EQ (lumo->getActiveReceiverCount(), 1);
    EXPECT_FALSE (diagnosticsContain ("reclaimed"));

    // Inactive receivers stay in the roster, marked inactive, but get none.
    skipArrived (other);
    skipArrived (peer);
    advance (500);
    Roster roster;
    ASSERT_TRUE (receiveOwnRoster (other, roster, replyWaitMs));
    ASSERT_EQ (roster.receivers.size(), 2u);
    EXPECT_FALSE (roster.receivers[0].active);
    EXPECT_TRUE (roster.receivers[1].active);
    EXPECT_TRUE (nothingArrives (peer, rosterType, 1));

    // Its next hello makes it active again without any row.
    const int rows = eventTexts().size();
    peer.receiverHello (0x5C);
    ASSERT_TRUE (eventually ([&] { return lumo->getActiveReceiverCount() == 2; }));
    EXPECT_EQ (eventTexts().size(), rows);

    // Silent again and then gone: freed at the first tick that finds the port free.
    advance (1501);
    ASSERT_TRUE (eventually ([&] { return eventCount ("PEXA  1          UNRESPONSIVE") == 2; }));
    peer.close();
    advance (499);
    waitForPasses();
    EXPECT_FALSE (diagnosticsContain ("reclaimed"));
    advance (1);
    ASSERT_TRUE (eventually ([&] { return eventCount ("PEXA  1          RELEASED") == 1; }));
}

TEST_F (LumoLiveness, StalledGeneratorLosesItsSlotsAndResumesWithItsLetter)
{
    FakeLinkPeer gen (19648), recv (19612);
    registerGenerator (gen, 0xA1);
    registerReceiver (recv, 0x51);
    route (0xA1, { 0x51, 0, 0, 0, 0, 0 }, {});

    advance (1000);
    recv.receiverHello (0x51);
    waitForPasses();
    advance (501);
    // The line comes last: its row, its count and the freed slots are there when it is.
    ASSERT_TRUE (eventually ([&] { return diagnosticsContain ("KOVO timeout: uuid=a1 seq=1 port=19648"); }));
    EXPECT_EQ (eventCount ("KOVO  A          UNRESPONSIVE"), 1);
    EXPECT_EQ (lumo->getActiveGeneratorCount(), 0);
    EXPECT_TRUE (lumo->makePatchbaySnapshot().cables.empty());

    skipArrived (recv);
    advance (500);
    Roster roster;
    ASSERT_TRUE (receiveOwnRoster (recv, roster, replyWaitMs));
    ASSERT_EQ (roster.receivers.size(), 1u);
    EXPECT_EQ (roster.receivers[0].emptySlots, 6);
    EXPECT_TRUE (roster.receivers[0].connections.empty());   // inactive generators make no connections
    EXPECT_TRUE (lumo->makePatchbaySnapshot().cables.empty());

    const int rows = eventTexts().size();
    gen.generatorHello (0xA1);
    ASSERT_TRUE (eventually ([&] { return lumo->getActiveGeneratorCount() == 1; }));
    EXPECT_TRUE (nothingArrives (gen, generatorAssignmentType, 1));
    EXPECT_EQ (eventTexts().size(), rows);
    const auto snapshot = lumo->makePatchbaySnapshot();
    ASSERT_EQ (snapshot.cables.size(), 1u);
    EXPECT_EQ (snapshot.cables[0].letter, 'A');
}

TEST_F (LumoLiveness, AReaderWhoSeesATimeoutLineFindsItsRowAndCountAlreadyThere)
{
    // The reader polls without pause, so that it looks the moment the line is there: a line
    // written ahead of its row or count is caught in the short gap before they follow.
    FakeLinkPeer gen (19648);
    registerGenerator (gen, 0xA2);

    for (int timeouts = 1; timeouts <= 20; ++timeouts)
    {
        SCOPED_TRACE (timeouts);
        advance (1501);
        ASSERT_TRUE (eventually ([&] { return diagnosticsCount ("KOVO timeout: uuid=a2") == timeouts; }, 10000, 0));
        EXPECT_EQ (eventCount ("KOVO  A          UNRESPONSIVE"), timeouts);
        EXPECT_EQ (lumo->getActiveGeneratorCount(), 0);

        gen.generatorHello (0xA2);
        ASSERT_TRUE (eventually ([&] { return lumo->getActiveGeneratorCount() == 1; }));
    }
}

TEST_F (LumoLiveness, FreedGeneratorRecordKeepsItsPortForTheNextOne)
{
    std::vector<std::unique_ptr<FakeLinkPeer>> gens;
    for (int i = 0; i < 3; ++i)
    {
        gens.push_back (std::make_unique<FakeLinkPeer> (19648 + i));
        registerGenerator (*gens.back(), 0xB0 + (std::uint32_t) i);
    }
    gens[2]->close();
    advance (1000);
    gens[0]->generatorHello (0xB0);
    gens[1]->generatorHello (0xB1);
    waitForPasses (2);
    advance (501);
    ASSERT_TRUE (eventually ([&] { return diagnosticsContain ("KOVO reclaimed: port 19650 seq=3 uuid=b2"); }));
    EXPECT_EQ (eventCount ("KOVO  C          RELEASED"), 1);
    EXPECT_EQ (lumo->getActiveGeneratorCount(), 2);

    FakeLinkPeer fresh (19692);
    fresh.generatorHello (0xB9);
    EXPECT_EQ (LinkBytes::readU16 (fresh.receiveType (generatorAssignmentType, replyWaitMs).data() + 10), 19650);
    EXPECT_TRUE (diagnosticsContain ("KOVO registered: uuid=b9 seq=3 port=19650"));
}

TEST_F (LumoLiveness, FreeingAReceiverArmsThePoolWarningAgain)
{
    std::vector<std::unique_ptr<FakeLinkPeer>> peers;
    for (int i = 0; i < 36; ++i)
    {
        peers.push_back (std::make_unique<FakeLinkPeer> (19612 + i));
        peers.back()->receiverHello (0x3000 + (std::uint32_t) i);
        ASSERT_FALSE (peers.back()->receiveType (receiverAssignmentType, replyWaitMs).empty());
    }
    FakeLinkPeer extra (19654), another (19655);
    extra.receiverHello (0x4000);
    ASSERT_FALSE (extra.receiveType (poolExhaustedType, replyWaitMs).empty());
    EXPECT_EQ (eventCount ("TOO MANY PEXA LOADED - 36 MAX"), 1);

    // All but the first stay alive; the first goes away and is freed.
    peers[0]->close();
    advance (1000);
    for (int i = 1; i < 36; ++i)
        peers[(size_t) i]->receiverHello (0x3000 + (std::uint32_t) i);
    waitForPasses (35);
    advance (501);
    ASSERT_TRUE (eventually ([&] { return diagnosticsContain ("PEXA reclaimed: port 19612 seq=1 uuid=3000"); }));

    extra.receiverHello (0x4000);
    EXPECT_FALSE (extra.receiveType (receiverAssignmentType, replyWaitMs).empty());
    another.receiverHello (0x4001);
    EXPECT_FALSE (another.receiveType (poolExhaustedType, replyWaitMs).empty());
    EXPECT_EQ (eventCount ("TOO MANY PEXA LOADED - 36 MAX"), 2);
}
TEST_F (LumoLiveness, FreeingAGeneratorArmsThePoolWarningAgain)
{
    std::vector<std::unique_ptr<FakeLinkPeer>> gens;
    for (int i = 0; i < 6; ++i)
    {
        gens.push_back (std::make_unique<FakeLinkPeer> (19648 + i));
        gens.back()->generatorHello (0x600 + (std::uint32_t) i);
        ASSERT_FALSE (gens.back()->receiveType (generatorAssignmentType, replyWaitMs).empty());
    }
    FakeLinkPeer seventh (19690), eighth (19691);
    seventh.generatorHello (0x700);
    ASSERT_FALSE (seventh.receiveType (poolExhaustedType, replyWaitMs).empty());

    gens[5]->close();
    advance (1000);
    for (int i = 0; i < 5; ++i)
        gens[(size_t) i]->generatorHello (0x600 + (std::uint32_t) i);
    waitForPasses (5);
    advance (501);
    ASSERT_TRUE (eventually ([&] { return diagnosticsContain ("KOVO reclaimed: port 19653 seq=6 uuid=605"); }));

    seventh.generatorHello (0x700);
    EXPECT_FALSE (seventh.receiveType (generatorAssignmentType, replyWaitMs).empty());
    eighth.generatorHello (0x800);
    EXPECT_FALSE (eighth.receiveType (poolExhaustedType, replyWaitMs).empty());
    EXPECT_EQ (eventCount ("TOO MANY KOVO LOADED - 6 MAX"), 2);
    EXPECT_EQ (diagnosticsCount ("KOVO pool exhausted: uuid="), 2);
}
} // namespace
