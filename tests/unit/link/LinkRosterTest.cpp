// Roster writer and reader: exact bytes, the size rule, the 12-record cap and every rejection.
#include "link/GeneratorLinkReader.h"
#include "link/ReceiverLinkReader.h"
#include "link/Roster.h"
#include "tests/unit/link/LinkTestBytes.h"

#include <gtest/gtest.h>

using namespace LinkTestBytes;

namespace
{
    RosterReceiverEntry receiverEntry (std::uint32_t id, int seq, int port, bool active)
    {
        RosterReceiverEntry e;
        e.id = id;
        e.seq = seq;
        e.port = port;
        e.active = active;
        return e;
    }

    // One active receiver (seq 3) carrying generator A's BD in slot 0, two connections; one
    // generator and one free generator record.
    Roster sampleRoster()
    {
        Roster r;
        r.coordinatorId = 0x0C0C0C0C;

        auto e = receiverEntry (0xAAAA0001, 3, 19614, true);
        e.slots[0] = { 0x1A2B3C4D, 0 };
        e.emptySlots = 5;
        e.connections = { { 'A', 'H', 1, 0xFFE04040 }, { 'A', 'K', 1, 0xFFE04040 } };
        r.receivers.push_back (e);

        r.generators = { { 0x1A2B3C4D, 1, 19648 }, { 0, 0, 19649 } };
        return r;
    }

    const char* sampleRosterHex =
        "51 5A 05 03 30 0C 0C 0C 0C 01 02"
        // receiver entry: id, seq, port, active, empty slots
        " AA AA 00 01 03 4C 9E 01 05"
        // six slots
        " 1A 2B 3C 4D 00  00 00 00 00 FF  00 00 00 00 FF  00 00 00 00 FF  00 00 00 00 FF  00 00 00 00 FF"
        // two connections
        " 02  41 48 01 FF E0 40 40  41 4B 01 FF E0 40 40"
        // generator entries
        " 1A 2B 3C 4D 01 4C C0  00 00 00 00 00 4C C1";

    std::vector<std::uint8_t> written (const Roster& r)
    {
        std::vector<std::uint8_t> out;
        EXPECT_TRUE (Roster::write (r, out));
        return out;
    }

    // Reads through both peer readers; they must agree on every datagram.
    enum class Verdict { ignored, valid, invalid };

    Verdict readBoth (const std::vector<std::uint8_t>& bytes, Roster* decoded = nullptr)
    {
        GeneratorLinkMessage g;
        ReceiverLinkMessage r;
        const auto gk = GeneratorLinkReader::read (bytes.data(), (int) bytes.size(), "127.0.0.1", 1, g);
        const auto rk = ReceiverLinkReader::read (bytes.data(), (int) bytes.size(), "127.0.0.1", 1, r);

        const auto gv = gk == GeneratorLinkMessage::Kind::roster ? Verdict::valid
                      : gk == GeneratorLinkMessage::Kind::invalidRoster ? Verdict::invalid : Verdict::ignored;
        const auto rv = rk == ReceiverLinkMessage::Kind::roster ? Verdict::valid
                      : rk == ReceiverLinkMessage::Kind::invalidRoster ? Verdict::invalid : Verdict::ignored;
        EXPECT_EQ (gv, rv);

        if (decoded != nullptr && gv == Verdict::valid)
        {
            EXPECT_EQ (g.roster, r.roster);
            *decoded = g.roster;
        }

        return gv;
    }

    Roster fullRoster()
    {
        Roster r;
        r.coordinatorId = 0xFFFFFFFF;

        for (int i = 0; i < 36; ++i)
        {
            auto e = receiverEntry (0x100 + (std::uint32_t) i, i + 1, 19612 + i, i % 2 == 0);

            for (int c = 0; c < 12; ++c)
                e.connections.push_back ({ (std::uint8_t) ('A' + c / 2), (std::uint8_t) (c % 2 == 0 ? 'H' : 'K'),
                                           (std::uint8_t) (c / 2 + 1), 0xFF000000u + (std::uint32_t) c });

            r.receivers.push_back (e);
        }

        for (int g = 0; g < 6; ++g)
            r.generators.push_back ({ 0x200 + (std::uint32_t) g, g + 1, 19648 + g });

        return r;
    }
}

TEST (LinkRoster, WritesExactBytesAndReadsThemBack)
{
    const auto bytes = written (sampleRoster());
    EXPECT_EQ (toHex (bytes), toHex (hex (sampleRosterHex)));
    EXPECT_EQ ((int) bytes.size(), Roster::size (sampleRoster()));
    EXPECT_EQ ((int) bytes.size(), 11 + (40 + 7 * 2) + 7 * 2);

    Roster decoded;
    ASSERT_EQ (readBoth (bytes, &decoded), Verdict::valid);
    EXPECT_EQ (decoded, sampleRoster());

    // An empty slot's channel byte 255 reads as -1; a slot with id 0 is empty.
    EXPECT_EQ (decoded.receivers[0].slots[1].channel, -1);
    EXPECT_EQ (decoded.receivers[0].slots[1].generatorId, 0u);
}

TEST (LinkRoster, SizesFromEmptyToLargest)
{
    Roster empty;
    empty.coordinatorId = 7;
    const auto emptyBytes = written (empty);
    EXPECT_EQ (toHex (emptyBytes), "51 5A 05 03 30 00 00 00 07 00 00");
    EXPECT_EQ (readBoth (emptyBytes), Verdict::valid);

    Roster twoGenerators = empty;
    twoGenerators.generators = { { 5, 1, 19648 }, { 0, 0, 19649 } };
    EXPECT_EQ (written (twoGenerators).size(), 25u);

    const auto full = fullRoster();
    const auto fullBytes = written (full);
    EXPECT_EQ (fullBytes.size(), 4517u);
    Roster decoded;
    ASSERT_EQ (readBoth (fullBytes, &decoded), Verdict::valid);
    EXPECT_EQ (decoded, full);
}

TEST (LinkRoster, WriterKeepsFirstTwelveConnectionsInSortOrder)
{
    Roster r;
    r.coordinatorId = 1;
    auto e = receiverEntry (9, 1, 19612, true);

    // 14 records given out of order; the writer must keep the 12 lowest by letter, lane, channel.
    for (int c = 6; c >= 1; --c)
        e.connections.push_back ({ 'B', 'K', (std::uint8_t) c, 0 });
    for (int c = 1; c <= 6; ++c)
        e.connections.push_back ({ 'A', 'H', (std::uint8_t) c, 0 });
    e.connections.push_back ({ 'A', 'K', 3, 0 });
    e.connections.push_back ({ '?', 'H', 1, 0 });   // '?' sorts before 'A'
    r.receivers.push_back (e);

    const auto bytes = written (r);
    EXPECT_EQ ((int) bytes.size(), 11 + 40 + 7 * 12);
    EXPECT_EQ ((int) bytes.size(), Roster::size (r));

    Roster decoded;
    ASSERT_EQ (readBoth (bytes, &decoded), Verdict::valid);
    const auto& conns = decoded.receivers[0].connections;
    ASSERT_EQ (conns.size(), 12u);

    std::string keys;
    for (const auto& c : conns)
        keys += std::string (1, (char) c.letter) + (char) c.lane + std::to_string (c.channel) + " ";

    EXPECT_EQ (keys, "?H1 AH1 AH2 AH3 AH4 AH5 AH6 AK3 BK1 BK2 BK3 BK4 ");
}

TEST (LinkRoster, WriterRefusesMoreEntriesThanReadersAccept)
{
    auto tooManyReceivers = fullRoster();
    tooManyReceivers.receivers.push_back (receiverEntry (1, 1, 19612, true));
    auto tooManyGenerators = fullRoster();
    tooManyGenerators.generators.push_back ({ 1, 1, 19648 });

    for (const auto* r : { &tooManyReceivers, &tooManyGenerators })
    {
        std::vector<std::uint8_t> out { 1, 2, 3 };
        EXPECT_FALSE (Roster::write (*r, out));
        EXPECT_TRUE (out.empty());
    }
}

TEST (LinkRoster, ReadersRejectMalformedRostersWhole)
{
    const auto good = hex (sampleRosterHex);

    auto withByte = [&] (size_t index, std::uint8_t value)
    {
        auto b = good;
        b[index] = value;
        return b;
    };

    auto noGeneratorBytes = good;
    noGeneratorBytes.resize (good.size() - 14);   // G = 2 but no generator entries at all

    auto trailing = good;
    trailing.push_back (0);

    auto missing = good;
    missing.pop_back();

    auto kThirteen = withByte (11 + 39, 13);

    // R = 37 with enough bytes behind it to hold 37 empty entries.
    Roster many = fullRoster();
    auto r37 = written (many);
    r37[9] = 37;
    r37.insert (r37.end() - 42, (size_t) 40, (std::uint8_t) 0);

    struct Case { const char* name; std::vector<std::uint8_t> bytes; Verdict verdict; };
    const Case cases[] = {
        { "the sample", good, Verdict::valid },
        { "R = 37", r37, Verdict::invalid },
        { "G = 7", withByte (10, 7), Verdict::invalid },
        { "k = 13", kThirteen, Verdict::invalid },
        { "one trailing byte", trailing, Verdict::invalid },
        { "one byte missing", missing, Verdict::invalid },
        { "generator entries missing", noGeneratorBytes, Verdict::invalid },
        { "coordinator id 0", hex ("51 5A 05 03 30 00 00 00 00 00 00"), Verdict::invalid },
        { "R = 1 but no entry", hex ("51 5A 05 03 30 00 00 00 01 01 00"), Verdict::invalid },
        { "10 bytes", hex ("51 5A 05 03 30 00 00 00 01 00"), Verdict::invalid },
        { "7 bytes", hex ("51 5A 05 03 30 00 00"), Verdict::invalid },
        { "6 bytes", hex ("51 5A 05 03 30 00"), Verdict::ignored },
        { "5 bytes", hex ("51 5A 05 03 30"), Verdict::ignored },
        { "sent by a generator", withByte (3, 1), Verdict::ignored },
        { "sent by a receiver", withByte (3, 2), Verdict::ignored },
    };

    for (const auto& c : cases)
        EXPECT_EQ (readBoth (c.bytes), c.verdict) << c.name;
}
