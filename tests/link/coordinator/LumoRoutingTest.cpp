#include "link/coordinator/LumoLinkFixture.h"

namespace
{
constexpr std::uint32_t genA = 0xA0000001, genB = 0xB0000002;
constexpr std::uint32_t recv1 = 0x11, recv2 = 0x22, recv3 = 0x33;
constexpr std::uint32_t colourBD = 0xFF112233, colourSN = 0xFF445566;

using Lanes = std::array<std::uint32_t, 6>;

class LumoRouting : public LumoLinkTest
{
protected:
    void SetUp() override
    {
        LumoLinkTest::SetUp();
        registerGenerator (a, genA);
        registerReceiver (r1, recv1);
        registerReceiver (r2, recv2);
        registerReceiver (r3, recv3);
    }

    void addGeneratorB()  { registerGenerator (b, genB); }

    // The next roster a peer gets after a routing change, with the clock standing still.
    Roster nextRoster (FakeLinkPeer& peer)
    {
        Roster roster;
        EXPECT_TRUE (receiveOwnRoster (peer, roster, replyWaitMs));
        return roster;
    }

    const RosterReceiverEntry* entryFor (const Roster& roster, std::uint32_t id)
    {
        for (auto& e : roster.receivers)
            if (e.id == id)
                return &e;
        return nullptr;
    }

    juce::StringArray rowsSince (int count) const
    {
        auto texts = eventTexts();
        texts.removeRange (0, count);
        return texts;
    }

    FakeLinkPeer a { 19648 }, b { 19649 }, r1 { 19612 }, r2 { 19613 }, r3 { 19614 };
};

TEST_F (LumoRouting, FirstRoutingBindsSlotsLogsRowsAndBroadcastsAtOnce)
{
    colours (genA, { colourBD, colourSN, 0, 0, 0, 0 });
    skipArrived (r3);
    const int rowsBefore = eventTexts().size();

    route (genA, { recv3, 0, 0x99, 0, 0, 0 }, { recv3, recv3, 0, 0, 0, 0 });

    EXPECT_TRUE (diagnosticsContain ("KOVO routing: uuid=a0000001 h0->uuid=33 h1->none h2->lost(uuid=99) h3->none h4->none h5->none"
                                     " d0->shared d1->uuid=33 d2->none d3->none d4->none d5->none"))
        << lumo->getDiagnosticsText();

    const juce::StringArray expectedRows { "KOVO  A:HAR:BD   CONNECTED     PEXA  3",
                                           "KOVO  A:HAR:HH   CONNECTED     PEXA  ?",
                                           "KOVO  A:KIT:BD   CONNECTED     PEXA  3",
                                           "KOVO  A:KIT:SN   CONNECTED     PEXA  3" };
    EXPECT_EQ (rowsSince (rowsBefore), expectedRows);

    // The roster, byte for byte, as the third receiver gets it.
    auto expected = bytesOf ({ 0x51, 0x5A, 0x05, 0x03, 0x30 });
    appendU32 (expected, lumo->getCoordinatorId());
    expected.push_back (3);
    expected.push_back (1);
    const std::uint32_t ids[3] = { recv1, recv2, recv3 };
    for (int i = 0; i < 3; ++i)
    {
        appendU32 (expected, ids[i]);
        expected.push_back ((std::uint8_t) (i + 1));
        appendU16 (expected, 19612 + i);
        expected.push_back (1);
        expected.push_back (i == 2 ? 4 : 6);
        for (int s = 0; s < 6; ++s)
        {
            const bool bound = i == 2 && s < 2;
            appendU32 (expected, bound ? genA : 0);
            expected.push_back (bound ? (std::uint8_t) s : 0xFF);
        }
        if (i < 2)
        {
            expected.push_back (0);
            continue;
        }
        expected.push_back (3);
        for (auto [lane, channel, colour] : { std::tuple<int, int, std::uint32_t> { 'H', 1, colourBD }, { 'K', 1, colourBD }, { 'K', 2, colourSN } })
        {
            expected.push_back ('A');
            expected.push_back ((std::uint8_t) lane);
            expected.push_back ((std::uint8_t) channel);
            appendU32 (expected, colour);
        }
    }
    appendU32 (expected, genA);
    expected.push_back (1);
    appendU16 (expected, 19648);
    ASSERT_EQ (expected.size(), 11u + 3 * 40 + 3 * 7 + 7);

    EXPECT_EQ (rosterBytes (r3, replyWaitMs), expected);
    for (auto* peer : { &a, &r1, &r2 })
        EXPECT_EQ (rosterBytes (*peer, replyWaitMs), expected);

    // Nothing changed: no rows, the same line again, another roster.
    route (genA, { recv3, 0, 0x99, 0, 0, 0 }, { recv3, recv3, 0, 0, 0, 0 });
    EXPECT_EQ (rowsSince (rowsBefore), expectedRows);
    EXPECT_EQ (diagnosticsCount ("KOVO routing: uuid=a0000001 h0->uuid=33 "), 2);
    EXPECT_EQ (rosterBytes (r3, replyWaitMs), expected);
}

TEST_F (LumoRouting, RosterGoesOutEveryFiveHundredMilliseconds)
{
    skipArrived (r1);
    advance (499);
    EXPECT_TRUE (nothingArrives (r1, rosterType, 1));
    advance (1);
    EXPECT_FALSE (rosterBytes (r1, replyWaitMs).empty());
    EXPECT_TRUE (nothingArrives (r1, rosterType, 1));
}

TEST_F (LumoRouting, ChangedLaneIsDisconnectedThenConnectedElsewhere)
{
    route (genA, { recv1, 0, 0, 0, 0, 0 }, {});
    const int rowsBefore = eventTexts().size();
    skipArrived (r1);

    route (genA, { recv2, 0, 0, 0, 0, 0 }, {});
    EXPECT_EQ (rowsSince (rowsBefore), juce::StringArray ({ "KOVO  A:HAR:BD   DISCONNECTED  PEXA  1",
                                                            "KOVO  A:HAR:BD   CONNECTED     PEXA  2" }));
    const auto roster = nextRoster (r1);
    ASSERT_NE (entryFor (roster, recv1), nullptr);
    EXPECT_EQ (entryFor (roster, recv1)->emptySlots, 6);
    EXPECT_EQ (entryFor (roster, recv2)->slots[0], (RosterSlot { genA, 0 }));
    EXPECT_TRUE (entryFor (roster, recv1)->connections.empty());
    ASSERT_EQ (entryFor (roster, recv2)->connections.size(), 1u);
}

TEST_F (LumoRouting, ReceiverWithSixTakenSlotsRefusesTheNextChannel)
{
    addGeneratorB();
    route (genA, { recv1, recv1, recv1, recv1, recv1, recv1 }, {});
    skipArrived (r1);
    route (genB, { recv1, 0, 0, 0, 0, 0 }, {});
    EXPECT_TRUE (diagnosticsContain ("KOVO routing: uuid=b0000002 h0->full h1->none"));

    // The refused lane is still a connection: connections come from the routing, not the slots.
    const auto roster = nextRoster (r1);
    const auto* e = entryFor (roster, recv1);
    ASSERT_NE (e, nullptr);
    EXPECT_EQ (e->emptySlots, 0);
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ (e->slots[(size_t) s], (RosterSlot { genA, s }));
    ASSERT_EQ (e->connections.size(), 7u);
    EXPECT_EQ (e->connections.back(), (RosterConnection { 'B', 'H', 1, 0 }));
}

TEST_F (LumoRouting, ConnectionsAreSortedAndAtMostTwelveGoIntoAnEntry)
{
    addGeneratorB();
    route (genB, {}, { 0, recv2, 0, 0, 0, 0 });
    skipArrived (r2);
    route (genA, { 0, 0, recv2, 0, 0, 0 }, { recv2, 0, 0, 0, 0, 0 });

    auto roster = nextRoster (r2);
    ASSERT_NE (entryFor (roster, recv2), nullptr);
    EXPECT_EQ (entryFor (roster, recv2)->connections,
               (std::vector<RosterConnection> { { 'A', 'H', 3, 0 }, { 'A', 'K', 1, 0 }, { 'B', 'K', 2, 0 } }));

    const auto snapshot = lumo->makePatchbaySnapshot();
    EXPECT_EQ (snapshot.receiverSeqs, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ (snapshot.cables, (std::vector<PatchCable> { { 'A', 'H', 3, 2, 0, false }, { 'A', 'K', 1, 2, 0, false },
                                                          { 'B', 'K', 2, 2, 0, false } }));

    // 24 lanes name one receiver: the entry carries the first 12 in record order, the patchbay all.
    const Lanes all1 { recv1, recv1, recv1, recv1, recv1, recv1 };
    route (genB, all1, all1);
    route (genA, all1, all1);
    skipArrived (r1);
    advance (500);
    roster = nextRoster (r1);
    const auto* e = entryFor (roster, recv1);
    ASSERT_NE (e, nullptr);
    ASSERT_EQ (e->connections.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (e->connections[(size_t) i], (RosterConnection { 'A', (std::uint8_t) (i < 6 ? 'H' : 'K'), (std::uint8_t) (i % 6 + 1), 0 }));
    EXPECT_EQ (lumo->makePatchbaySnapshot().cables.size(), 24u);
}

TEST_F (LumoRouting, ReceiverEntriesAreOrderedByNumber)
{
    FakeLinkPeer late (19615), early (19616);
    registerReceiver (late, 0x01, 9);
    registerReceiver (early, 0xFF, 5);
    Roster roster;
    advance (500);
    ASSERT_TRUE (receiveOwnRoster (r1, roster, replyWaitMs));
    std::vector<int> seqs;
    for (auto& e : roster.receivers)
        seqs.push_back (e.seq);
    EXPECT_EQ (seqs, (std::vector<int> { 1, 2, 3, 5, 9 }));
    EXPECT_EQ (roster.receivers[3].id, 0xFFu);
}

TEST_F (LumoRouting, RoutingBeforeConfirmationIsLoggedWhenTheGeneratorConfirms)
{
    FakeLinkPeer c (19650);
    c.generatorHello (0xC3);
    ASSERT_FALSE (c.receiveType (generatorAssignmentType, replyWaitMs).empty());
    const int rowsBefore = eventTexts().size();

    route (0xC3, { recv1, 0, 0, 0, 0, 0 }, {});
    route (0xC3, { recv2, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, recv3 });
    EXPECT_EQ (eventTexts().size(), rowsBefore);

    confirm ([&] { c.generatorHello (0xC3); });
    EXPECT_EQ (rowsSince (rowsBefore), juce::StringArray ({ "KOVO  B          REGISTERED",
                                                            "KOVO  B:HAR:BD   CONNECTED     PEXA  1",
                                                            "KOVO  B:HAR:BD   DISCONNECTED  PEXA  1",
                                                            "KOVO  B:HAR:BD   CONNECTED     PEXA  2",
                                                            "KOVO  B:KIT:HH'  CONNECTED     PEXA  3" }));
}

TEST_F (LumoRouting, GeneratorWithoutANumberBindsSlotsButIsNeverAConnection)
{
    // Six numbers reserved for generators that never come back.
    juce::XmlElement state ("KovoLumoState");
    for (int i = 0; i < 6; ++i)
    {
        state.setAttribute ("kovo_" + juce::String (i) + "_uuid", juce::String (9000 + i));
        state.setAttribute ("kovo_" + juce::String (i) + "_seq", juce::String (i + 1));
    }
    state.setAttribute ("kovo_count", 6);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    lumo->setStateInformation (block.getData(), (int) block.getSize());
    // The restore renumbered live A into the pool-full case; it keeps its number.
    EXPECT_TRUE (diagnosticsContain ("KOVO pool full after state restore: uuid=a0000001 keeps seq=1"));

    FakeLinkPeer nameless (19691);
    nameless.generatorHello (0x0E);
    EXPECT_EQ (nameless.receiveType (generatorAssignmentType, replyWaitMs), bytesOf ({ 0x51, 0x5A, 0x05, 0x03, 0x21, 0, 0, 0, 0x0E, 0, 0x4C, 0xC1 }));   // number 0, port 19649
    EXPECT_TRUE (diagnosticsContain ("KOVO registered: uuid=e seq=0 port=19649"));

    // Its changes stay queued: not written when it confirms, nor later.
    const int rowsBefore = eventTexts().size();
    route (0x0E, { recv1, 0, 0, 0, 0, 0 }, { recv1, 0, 0, 0, 0, 0 });
    confirm ([&] { nameless.generatorHello (0x0E); });
    EXPECT_EQ (rowsSince (rowsBefore), juce::StringArray ({ "KOVO  ?          REGISTERED" }));
    route (0x0E, { recv2, 0, 0, 0, 0, 0 }, {});
    nameless.generatorHello (0x0E);
    waitForPasses();
    EXPECT_EQ (eventTexts().size(), rowsBefore + 1);

    skipArrived (r2);
    advance (500);
    const auto roster = nextRoster (r2);
    ASSERT_NE (entryFor (roster, recv2), nullptr);
    EXPECT_EQ (entryFor (roster, recv2)->slots[0], (RosterSlot { 0x0E, 0 }));
    EXPECT_TRUE (entryFor (roster, recv2)->connections.empty());
    ASSERT_EQ (roster.generators.size(), 2u);
    EXPECT_EQ (roster.generators[1], (RosterGeneratorEntry { 0x0E, 0, 19649 }));
    EXPECT_TRUE (lumo->makePatchbaySnapshot().cables.empty());
}

TEST_F (LumoRouting, TablesForUnregisteredIdsAreBounded)
{
    // Made-up generator ids can fill only a fixed number of routing and colour entries.
    for (std::uint32_t i = 1; i <= 20; ++i)
    {
        sender.sendToCoordinator (routingMessage (0x7000 + i, { recv1, 0, 0, 0, 0, 0 }, {}));
        colours (0x7000 + i, { 1, 1, 1, 1, 1, 1 });
    }
    waitForPasses (40);
    EXPECT_EQ (diagnosticsCount ("KOVO routing: uuid=70"), LumoProcessor::maxUnregisteredEntries);

    // So an unregistered id's colours are dropped now, but a registered generator's are kept.
    colours (genB, { colourBD, 0, 0, 0, 0, 0 });
    waitForPasses();
    addGeneratorB();
    skipArrived (r3);
    route (genB, { recv3, 0, 0, 0, 0, 0 }, {});
    auto roster = nextRoster (r3);
    ASSERT_EQ (entryFor (roster, recv3)->connections.size(), 1u);
    EXPECT_EQ (entryFor (roster, recv3)->connections[0].colour, 0u);

    colours (genB, { colourSN, 0, 0, 0, 0, 0 });
    waitForPasses();
    advance (500);
    roster = nextRoster (r3);
    EXPECT_EQ (entryFor (roster, recv3)->connections[0].colour, colourSN);

    // A registered generator is never refused, however full the table is.
    route (genA, { recv2, 0, 0, 0, 0, 0 }, {});
    EXPECT_TRUE (diagnosticsContain ("KOVO routing: uuid=a0000001 h0->uuid=22"));
}

TEST_F (LumoRouting, QueuedRowsOfAnUnconfirmedGeneratorAreBounded)
{
    FakeLinkPeer c (19650);
    c.generatorHello (0xC4);
    ASSERT_FALSE (c.receiveType (generatorAssignmentType, replyWaitMs).empty());

    const Lanes all1 { recv1, recv1, recv1, recv1, recv1, recv1 }, all2 { recv2, recv2, recv2, recv2, recv2, recv2 };
    route (0xC4, all1, all1);   // 12 changes from nothing
    for (int i = 0; i < 10; ++i)
        route (0xC4, i % 2 == 0 ? all2 : all1, i % 2 == 0 ? all2 : all1);   // 12 moves each

    const int rowsBefore = eventTexts().size();
    confirm ([&] { c.generatorHello (0xC4); });
    ASSERT_TRUE (eventually ([&] { return eventTexts().size() >= rowsBefore + 1 + 2 * LumoProcessor::maxPendingEventsPerGenerator; }));
    waitForPasses();
    const auto rows = rowsSince (rowsBefore);
    EXPECT_EQ (rows.size(), 1 + 2 * LumoProcessor::maxPendingEventsPerGenerator);
    // The newest changes are the ones kept: the last move went back to receiver 1.
    EXPECT_EQ (rows[rows.size() - 1], "KOVO  B:KIT:HH'  CONNECTED     PEXA  1");
}
} // namespace
