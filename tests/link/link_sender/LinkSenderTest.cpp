// The generator's link endpoint over real UDP on 127.0.0.1, against fake coordinator and
// receiver sockets on the link's fixed ports.
#include "generator/processor/link/UdpMidiSender.h"
#include "link/LinkBytes.h"
#include "link/LinkSocket.h"
#include "support/Eventually.h"
#include "support/FakeLinkPeer.h"
#include "support/LinkTestClock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    using Datagrams = FakeLinkPeer::Datagrams;

    constexpr int helloType = 0x11, routingType = 0x12, coloursType = 0x13, noteOnType = 3, noteOffType = 4;
    constexpr std::uint32_t coordinatorId = 0xC00D;
    constexpr std::uint32_t receiverId = 0xAA01;

    std::vector<std::uint8_t> hex (const char* text)
    {
        std::vector<std::uint8_t> out;
        for (const auto& token : juce::StringArray::fromTokens (text, " ", ""))
            if (token.isNotEmpty())
                out.push_back ((std::uint8_t) token.getHexValue32());
        return out;
    }

    template <typename Array>
    std::vector<std::uint8_t> vecOf (const Array& a)  { return { a.begin(), a.end() }; }

    std::uint32_t idOf (const FakeLinkPeer::Datagram& d)  { return LinkBytes::readU32 (d.bytes.data() + 5); }
    int portOf (const FakeLinkPeer::Datagram& d)         { return LinkBytes::readU16 (d.bytes.data() + 9); }

    // A receiver entry at seq / port, with this generator's channels in the given slots.
    RosterReceiverEntry receiverEntry (std::uint32_t id, int seq, int port, bool active,
                                       std::uint32_t generatorId, std::vector<std::pair<int, int>> slotChannels)
    {
        RosterReceiverEntry e;
        e.id = id;
        e.seq = seq;
        e.port = port;
        e.active = active;

        for (auto [slot, channel] : slotChannels)
            e.slots[(size_t) slot] = { generatorId, channel };

        e.emptySlots = 6 - (int) slotChannels.size();
        return e;
    }

    std::vector<std::uint8_t> rosterBytes (const Roster& r)
    {
        std::vector<std::uint8_t> out;
        Roster::write (r, out);
        return out;
    }

    Roster rosterWith (std::vector<RosterReceiverEntry> receivers, std::uint32_t generatorId)
    {
        Roster r;
        r.coordinatorId = coordinatorId;
        r.receivers = std::move (receivers);
        r.generators = { { generatorId, 1, 19648 } };
        return r;
    }

    enum class Clock { monotonic, byHand };

    // A sender whose thread runs, with a fake coordinator listening on 19610; on a clock of the
    // test's own when asked (LinkTestClock), which moves only when the test moves it.
    struct Link
    {
        FakeLinkPeer coordinator { 19610 };
        std::unique_ptr<UdpMidiSender> sender;

        explicit Link (std::uint32_t restoredId = 0, Clock clock = Clock::monotonic)
        {
            EXPECT_TRUE (coordinator.isBound());
            sender = std::make_unique<UdpMidiSender>();

            if (restoredId != 0)
                sender->restoreInstanceId (restoredId);

            if (clock == Clock::byHand)
            {
                LinkTestClock::reset();
                sender->setClock (&LinkTestClock::read);
            }

            coordinator.onlyFrom = sender->instanceId.load();

            sender->startThread (juce::Thread::Priority::highest);
        }

        std::uint32_t id() const  { return sender->instanceId.load(); }

        // Sends to the generator at the port its hellos name, as the coordinator does.
        template <typename Bytes>
        void reply (const Bytes& bytes)
        {
            const auto hellos = coordinator.waitForCount (helloType, 1) ? coordinator.ofType (helloType)
                                                                         : decltype (coordinator.ofType (helloType)) {};
            if (hellos.empty())
            {
                ADD_FAILURE() << "no hello to answer";
                return;
            }
            coordinator.reply (portOf (hellos.back()), bytes);
        }

        // Waits until the thread has made `count` whole passes from now: it has then read every
        // datagram sent to it before, acted on its clock as it stands, and sent the notes queued before.
        void waitForPasses (int count = 1)
        {
            // The pass under way may have begun before: it does not count.
            const int start = sender->getLinkPassCount();
            EXPECT_TRUE (eventually ([&] { return sender->getLinkPassCount() >= start + count + 1; }, 10000));
        }

        // Sends a roster and waits until the sender has handled it.
        void roster (const Roster& r)
        {
            coordinator.reply (sender->assignedPort.load() != 0 ? sender->assignedPort.load() : sender->initialPort,
                              rosterBytes (r));
            waitForPasses();
            const auto s = sender->getLinkStatus();
            EXPECT_EQ (s.coordinatorId, r.coordinatorId);
            EXPECT_EQ (s.receivers, r.receivers);
        }
    };
}

TEST (LinkSender, HellosArePacedAndCarryTheBoundPort)
{
    Link link (0x1A2B3C4D, Clock::byHand);
    const int port = link.sender->initialPort;
    ASSERT_TRUE (LinkPorts::isGeneratorInitialPort (port));

    // A saved id of 0 names no instance and is not applied.
    link.sender->restoreInstanceId (0);
    EXPECT_EQ (link.id(), 0x1A2B3C4Du);

    // The first pass says hello; each next one 500 ms later on the link's clock, not before.
    ASSERT_TRUE (link.coordinator.waitForCount (helloType, 1));
    for (size_t i = 1; i < 4; ++i)
    {
        LinkTestClock::advance (499);
        link.waitForPasses();
        ASSERT_TRUE (link.coordinator.collectDelivered());
        EXPECT_EQ (link.coordinator.ofType (helloType).size(), i) << "a hello 499 ms after the last";
        LinkTestClock::advance (1);
        ASSERT_TRUE (link.coordinator.waitForCount (helloType, i + 1));
    }
    const auto hellos = link.coordinator.ofType (helloType);
    EXPECT_EQ (hellos.front().bytes, vecOf (GeneratorHello::build (0x1A2B3C4D, port, 0)));

    if (port == 19690)
    {
        EXPECT_EQ (hellos.front().bytes, hex ("51 5A 05 01 11 1A 2B 3C 4D 4C EA 00"));
    }

    for (size_t i = 0; i < hellos.size(); ++i)
        EXPECT_EQ (hellos[i].fromPort, port) << i;

    EXPECT_EQ (link.coordinator.ofType (routingType).size(), 0u);
}

TEST (LinkSender, AssignmentsPoolExhaustionAndTheSocketMove)
{
    Link link;
    const auto id = link.id();
    const int initial = link.sender->initialPort;

    struct Step
    {
        const char* name;
        std::vector<std::uint8_t> reply;
        bool poolExhausted;
        int seq;            // in the next hello
        int port;           // the port the hellos name and come from
    };

    const Step steps[] = {
        { "pool exhausted, receivers' pool: ignored", vecOf (PoolExhausted::build (id, 0)), false, 0, initial },
        { "pool exhausted, generators' pool", vecOf (PoolExhausted::build (id, 1)), true, 0, initial },
        { "assignment outside the pool: number only", vecOf (GeneratorAssignment::build (id, 4, 19654)), false, 4, initial },
        { "assignment for another id", vecOf (GeneratorAssignment::build (id + 1, 5, 19650)), false, 4, initial },
        { "assignment", vecOf (GeneratorAssignment::build (id, 2, 19649)), false, 2, 19649 },
        { "same port again: kept", vecOf (GeneratorAssignment::build (id, 3, 19649)), false, 3, 19649 },
    };

    for (const auto& s : steps)
    {
        link.reply (s.reply);
        link.waitForPasses();
        EXPECT_EQ (link.sender->poolExhausted.load(), s.poolExhausted) << s.name;

        link.coordinator.clear();
        ASSERT_TRUE (link.coordinator.waitForCount (helloType, 1)) << s.name;
        const auto hello = link.coordinator.ofType (helloType).front();
        EXPECT_EQ (hello.bytes[11], s.seq) << s.name;
        EXPECT_EQ (portOf (hello), s.port) << s.name;
        EXPECT_EQ (hello.fromPort, s.port) << s.name;
    }

    EXPECT_EQ (link.sender->assignedPort.load(), 19649);
    EXPECT_EQ (link.sender->initialPort, initial);

    // The pre-assignment port was released; the assigned one is held.
    juce::DatagramSocket probe;
    EXPECT_TRUE (bindLoopbackSocket (probe, initial));
    juce::DatagramSocket probe2;
    EXPECT_FALSE (bindLoopbackSocket (probe2, 19649));
}

TEST (LinkSender, IdConflictDrawsANewId)
{
    Link link (0x1A2B3C4D);

    link.reply (IdConflict::build (0x0BADF00D));
    link.waitForPasses();
    EXPECT_EQ (link.id(), 0x1A2B3C4Du);
    EXPECT_FALSE (link.sender->idReRolled.load());

    link.reply (IdConflict::build (0x1A2B3C4D));
    link.waitForPasses();
    ASSERT_TRUE (link.sender->idReRolled.load());
    const auto fresh = link.id();
    EXPECT_NE (fresh, 0x1A2B3C4Du);
    EXPECT_NE (fresh, 0u);
    link.coordinator.onlyFrom = fresh;

    // A saved id restored after the conflict is not applied.
    link.sender->restoreInstanceId (0x1A2B3C4D);
    EXPECT_EQ (link.id(), fresh);

    link.coordinator.clear();
    ASSERT_TRUE (link.coordinator.waitForCount (helloType, 1));
    EXPECT_EQ (idOf (link.coordinator.ofType (helloType).front()), fresh);
}

TEST (LinkSender, RosterDecodedIntoStatusAndBadRostersCounted)
{
    Link link;
    const auto id = link.id();

    auto r = rosterWith ({ receiverEntry (receiverId, 1, 19612, true, id, { { 2, 0 } }),
                           receiverEntry (0xAA02, 2, 19613, false, 0, {}) }, id);
    r.receivers[0].connections = { { 'A', 'K', 1, 0xFF102030 } };
    r.generators.push_back ({ 0, 0, 19649 });

    EXPECT_FALSE (link.sender->coordinatorSeen.load());
    link.roster (r);
    EXPECT_TRUE (link.sender->coordinatorSeen.load());

    const auto status = link.sender->getLinkStatus();
    EXPECT_EQ (status.coordinatorId, coordinatorId);
    EXPECT_EQ (status.receivers, r.receivers);
    EXPECT_EQ (status.generators, r.generators);

    auto good = rosterBytes (r);
    auto trailing = good;
    trailing.push_back (0);
    auto byGenerator = good;
    byGenerator[3] = 1;

    struct Case { const char* name; std::vector<std::uint8_t> bytes; int counted; };
    const Case cases[] = {
        { "trailing byte", trailing, 1 },
        { "coordinator id 0", hex ("51 5A 05 03 30 00 00 00 00 00 00"), 1 },
        { "8 bytes", hex ("51 5A 05 03 30 00 00 01"), 1 },
        { "6 bytes", hex ("51 5A 05 03 30 00"), 0 },
        { "sent with a generator's role", byGenerator, 0 },
    };

    for (const auto& c : cases)
    {
        const int before = link.sender->getInvalidRosterCount();
        link.coordinator.reply (link.sender->initialPort, c.bytes);
        link.waitForPasses();
        EXPECT_EQ (link.sender->getInvalidRosterCount() - before, c.counted) << c.name;
        EXPECT_EQ (link.sender->getLinkStatus().receivers, r.receivers) << c.name;
    }
}

TEST (LinkSender, NotesGoToTheRoutedReceiversPort)
{
    FakeLinkPeer receiver (19612);
    ASSERT_TRUE (receiver.isBound());
    Link link;
    const auto id = link.id();

    // Routing before any roster names no receiver; colours wait for the first roster.
    link.sender->setChannelColours ({ 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006 });
    link.sender->setReceiverRouting ({ -1, -1, -1, 0, -1, -1 }, { 0, -1, -1, -1, -1, -1 });
    ASSERT_TRUE (link.coordinator.waitForCount (routingType, 1));
    EXPECT_EQ (link.coordinator.ofType (routingType)[0].bytes,
               vecOf (GeneratorRouting::build (id, {}, {})));
    EXPECT_EQ (link.coordinator.ofType (coloursType).size(), 0u);

    // The first roster re-sends both, now with the receiver's id.
    link.roster (rosterWith ({ receiverEntry (receiverId, 1, 19612, true, id, { { 2, 0 }, { 4, 3 } }) }, id));
    ASSERT_TRUE (link.coordinator.waitForCount (routingType, 2));
    ASSERT_TRUE (link.coordinator.waitForCount (coloursType, 1));
    EXPECT_EQ (link.coordinator.ofType (routingType)[1].bytes,
               vecOf (GeneratorRouting::build (id, { 0, 0, 0, receiverId, 0, 0 }, { receiverId, 0, 0, 0, 0, 0 })));
    EXPECT_EQ (link.coordinator.ofType (coloursType)[0].bytes,
               vecOf (GeneratorColours::build (id, { 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006 })));

    link.sender->queueNoteOn (0, 60, 100, 0, 255, 250);    // kit note, BD, slot 2
    link.sender->queueNoteOn (0, 62, 90, 1, 255, 100);     // SN holds no slot there: dropped
    link.sender->queueNoteOn (5, 64, 90, 0, 255, 100);     // no receiver 6: dropped
    link.sender->queueNoteOn (0, 67, 80, 3, 2, -5);        // harmonic, BD', chord slot 2, slot 4
    link.sender->queueNoteOn (0, 69, 80, 3, 9, 40);        // chord slot above 5 goes as 255
    link.sender->queueNoteOff (0, 60, 0, 255);
    link.sender->queueNoteOff (0, 62, 1, 255);             // no slot: sent with slot 255

    link.waitForPasses();
    ASSERT_TRUE (receiver.collectDelivered());
    const auto got = receiver.received();
    ASSERT_EQ (got.size(), 5u);

    const char* expected[] = {
        "51 5A 05 01 03 3C 64 02 FF 00 00 00 00 FA",
        "51 5A 05 01 03 43 50 04 02 03 00 00 00 00",
        "51 5A 05 01 03 45 50 04 FF 03 00 00 00 28",
        "51 5A 05 01 04 3C 00 02 FF 00",
        "51 5A 05 01 04 3E 00 FF FF 01",
    };

    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ (got[i].bytes, hex (expected[i])) << i;
}

TEST (LinkSender, InactiveReceiverGetsNoteOffsOnly)
{
    FakeLinkPeer receiver (19612);
    Link link;
    const auto id = link.id();

    link.roster (rosterWith ({ receiverEntry (receiverId, 1, 19612, true, id, { { 0, 0 } }) }, id));
    link.roster (rosterWith ({ receiverEntry (receiverId, 1, 19612, false, 0, {}) }, id));

    link.sender->queueNoteOn (0, 60, 100, 0, 255, 250);
    link.sender->queueNoteOff (0, 60, 0, 255);
    link.waitForPasses();
    ASSERT_TRUE (receiver.collectDelivered());

    const auto got = receiver.received();
    ASSERT_EQ (got.size(), 1u);
    EXPECT_EQ (got[0].bytes, hex ("51 5A 05 01 04 3C 00 FF FF 00"));
}

TEST (LinkSender, RoutingResentOnMismatchAndOnActiveCountChange)
{
    Link link (0, Clock::byHand);
    const auto id = link.id();
    link.sender->setReceiverRouting ({ -1, -1, -1, -1, -1, -1 }, { 0, -1, -1, -1, -1, -1 });
    ASSERT_TRUE (link.coordinator.waitForCount (routingType, 1));

    const auto noSlot = rosterWith ({ receiverEntry (receiverId, 1, 19612, true, 0, {}) }, id);
    const auto withSlot = rosterWith ({ receiverEntry (receiverId, 1, 19612, true, id, { { 1, 0 } }) }, id);
    const auto strayHarmonicSlot = rosterWith ({ receiverEntry (receiverId, 1, 19612, true, id, { { 1, 0 }, { 2, 4 } }) }, id);
    auto twoReceivers = noSlot;
    twoReceivers.receivers.push_back (receiverEntry (0xAA02, 2, 19613, true, 0, {}));

    auto routingCount = [&]
    {
        link.waitForPasses();
        EXPECT_TRUE (link.coordinator.collectDelivered());
        return (int) link.coordinator.ofType (routingType).size();
    };

    struct Step { const char* name; const Roster* roster; int clockBeforeMs; int routings; };
    const Step steps[] = {
        { "first roster re-sends", &noSlot, 0, 2 },
        { "second mismatching roster re-sends", &noSlot, 0, 3 },
        { "mismatch count restarts", &noSlot, 0, 3 },
        { "two more, within 2000 ms: held back", &noSlot, 0, 3 },
        { "after 2000 ms: re-sent", &noSlot, 2100, 4 },
        { "matching roster", &withSlot, 0, 4 },
        { "a slot for a channel routed elsewhere mismatches", &strayHarmonicSlot, 0, 4 },
        { "second such roster, 2000 ms later", &strayHarmonicSlot, 2100, 5 },
        { "active receiver count changed", &twoReceivers, 0, 6 },
    };

    for (const auto& s : steps)
    {
        LinkTestClock::advance (s.clockBeforeMs);

        link.coordinator.reply (link.sender->initialPort, rosterBytes (*s.roster));
        EXPECT_EQ (routingCount(), s.routings) << s.name;
    }
}

TEST (LinkSender, LostCoordinatorRule)
{
    FakeLinkPeer receiver (19612);
    Link link (0, Clock::byHand);
    const auto id = link.id();
    link.sender->setChannelColours ({ 1, 2, 3, 4, 5, 6 });
    link.sender->setReceiverRouting ({ -1, -1, -1, -1, -1, -1 }, { 0, -1, -1, -1, -1, -1 });

    const auto r = rosterWith ({ receiverEntry (receiverId, 1, 19612, true, id, { { 3, 0 } }) }, id);
    link.roster (r);
    ASSERT_TRUE (link.coordinator.waitForCount (coloursType, 1));

    // Still linked 10 s after the last roster, lost once more has passed.
    LinkTestClock::advance (10000);
    link.waitForPasses();
    EXPECT_TRUE (link.sender->coordinatorSeen.load());

    LinkTestClock::advance (1);
    link.waitForPasses();
    ASSERT_FALSE (link.sender->coordinatorSeen.load());
    const auto status = link.sender->getLinkStatus();
    EXPECT_EQ (status.coordinatorId, 0u);
    EXPECT_TRUE (status.receivers.empty());
    EXPECT_TRUE (status.generators.empty());

    // Note ons stop; note offs still reach the last known port, with no slot.
    link.sender->queueNoteOn (0, 60, 100, 0, 255, 250);
    link.sender->queueNoteOff (0, 60, 0, 255);
    link.waitForPasses();
    ASSERT_TRUE (receiver.collectDelivered());
    ASSERT_EQ (receiver.received().size(), 1u);
    EXPECT_EQ (receiver.received()[0].bytes, hex ("51 5A 05 01 04 3C 00 FF FF 00"));

    // A coordinator that comes back gets routing and colours again with its first roster.
    const auto routingsBefore = link.coordinator.ofType (routingType).size();
    const auto coloursBefore = link.coordinator.ofType (coloursType).size();
    link.roster (r);
    EXPECT_TRUE (link.sender->coordinatorSeen.load());
    EXPECT_TRUE (link.coordinator.waitForCount (routingType, routingsBefore + 1));
    EXPECT_TRUE (link.coordinator.waitForCount (coloursType, coloursBefore + 1));
}

TEST (LinkSender, DropTestVariableDropsOnlyNoteOffs)
{
    ::setenv ("TESSARIN_KOVO_DROP_NOTEOFF_PCT", "30", 1);
    FakeLinkPeer receiver (19612);
    Link link;
    ::unsetenv ("TESSARIN_KOVO_DROP_NOTEOFF_PCT");
    ASSERT_EQ (link.sender->getDropPercentage(), 30);

    const auto id = link.id();
    link.roster (rosterWith ({ receiverEntry (receiverId, 1, 19612, true, id, { { 0, 0 } }) }, id));

    constexpr int rounds = 20, perRound = 50;

    for (int r = 0; r < rounds; ++r)
    {
        for (int i = 0; i < perRound; ++i)
        {
            link.sender->queueNoteOn (0, 60, 100, 0, 255, 10);
            link.sender->queueNoteOff (0, 60, 0, 255);
        }

        // Drain each round before the next, so the queue never fills.
        ASSERT_TRUE (receiver.waitForCount (noteOnType, (size_t) ((r + 1) * perRound)));
    }

    link.waitForPasses();
    ASSERT_TRUE (receiver.collectDelivered());
    const auto ons = (int) receiver.ofType (noteOnType).size();
    const auto offs = (int) receiver.ofType (noteOffType).size();
    EXPECT_EQ (ons, rounds * perRound);

    const double dropped = 1.0 - offs / (double) (rounds * perRound);
    EXPECT_GT (dropped, 0.2);
    EXPECT_LT (dropped, 0.4);
    EXPECT_EQ (link.sender->getDroppedNoteOffCount(), rounds * perRound - offs) << "the sender counts what it drops";

    UdpMidiSender unset;   // variable gone: nothing dropped
    EXPECT_EQ (unset.getDropPercentage(), 0);

    // Read by the switches' own parser.
    for (const auto& [text, percent] : { std::pair<const char*, int> { "+30", 30 }, { "150", 100 }, { " 12abc", 12 }, { "abc", 0 } })
    {
        ::setenv ("TESSARIN_KOVO_DROP_NOTEOFF_PCT", text, 1);
        UdpMidiSender sender;
        EXPECT_EQ (sender.getDropPercentage(), percent) << text;
    }
    ::unsetenv ("TESSARIN_KOVO_DROP_NOTEOFF_PCT");
}

TEST (LinkSender, QueueHoldsAtMost511Events)
{
    FakeLinkPeer receiver (19612);
    Link link;
    auto& sender = *link.sender;
    const auto id = link.id();
    link.roster (rosterWith ({ receiverEntry (receiverId, 1, 19612, true, id, { { 0, 0 } }) }, id));

    // Queued while the thread stands still, then sent by its next pass.
    sender.stopThread (2000);
    for (int i = 0; i < 512; ++i)
        sender.queueNoteOn (0, (std::uint8_t) (i % 128), (std::uint8_t) (1 + i / 128), 0, 255, 10);
    sender.startThread();
    link.waitForPasses();
    ASSERT_TRUE (receiver.collectDelivered());

    const auto got = receiver.received();
    ASSERT_EQ (got.size(), 511u);
    EXPECT_EQ (got.back().bytes[5], 510 % 128);
    EXPECT_EQ (got.back().bytes[6], 1 + 510 / 128);
}

TEST (LinkSender, WithoutAFreePortNoHellosButRoutingStillGoesOut)
{
    std::vector<std::unique_ptr<juce::DatagramSocket>> held;

    for (int port = 19690; port <= 19696; ++port)
    {
        // A port another process holds is just as unavailable to the sender.
        held.push_back (std::make_unique<juce::DatagramSocket>());
        bindLoopbackSocket (*held.back(), port);
    }

    Link link (0, Clock::byHand);
    EXPECT_EQ (link.sender->initialPort, 0);

    link.sender->setReceiverRouting ({ -1, -1, -1, -1, -1, -1 }, { -1, -1, -1, -1, -1, -1 });
    EXPECT_TRUE (link.coordinator.waitForCount (routingType, 1));
    // Hellos would be due at the first pass and again 500 ms later.
    link.waitForPasses();
    LinkTestClock::advance (500);
    link.waitForPasses();
    ASSERT_TRUE (link.coordinator.collectDelivered());
    EXPECT_EQ (link.coordinator.ofType (helloType).size(), 0u);
}

TEST (LinkSender, DestroyingARunningSenderFreesItsPorts)
{
    FakeLinkPeer coordinator (19610);
    auto sender = std::make_unique<UdpMidiSender>();
    const auto id = sender->instanceId.load();
    const int initial = sender->initialPort;
    coordinator.onlyFrom = id;
    sender->startThread();
    ASSERT_TRUE (coordinator.waitForCount (helloType, 1));
    coordinator.reply (initial, GeneratorAssignment::build (id, 1, 19648));
    ASSERT_TRUE (coordinator.waitFor ([id] (const Datagrams& d)
    {
        for (auto& x : d)
            if (x.type() == helloType && x.fromPort == 19648 && idOf (x) == id)
                return true;
        return false;
    }));

    sender.reset();

    for (int port : { 19648, initial })
    {
        juce::DatagramSocket probe;
        EXPECT_TRUE (bindLoopbackSocket (probe, port)) << port;
    }
}
