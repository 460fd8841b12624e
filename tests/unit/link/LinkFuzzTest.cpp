// Random and mutated datagrams into every reader. Each datagram sits in a heap buffer of exactly
// its length, so an address-sanitizer build turns any read past the end into a failure; every
// accepted message is checked against the length rules it was accepted under.
#include "link/CoordinatorLinkReader.h"
#include "link/GeneratorLinkReader.h"
#include "link/ReceiverLinkReader.h"
#include "link/Roster.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace
{
    using Bytes = std::vector<std::uint8_t>;

    template <typename Array>
    Bytes vec (const Array& a)  { return { a.begin(), a.end() }; }

    Bytes rosterSeed (int receivers, int connections, int generators)
    {
        Roster r;
        r.coordinatorId = 0x0C0FFEE0;

        for (int i = 0; i < receivers; ++i)
        {
            RosterReceiverEntry e;
            e.id = 0x100u + (std::uint32_t) i;
            e.seq = i + 1;
            e.port = 19612 + i;
            e.active = true;
            e.slots[0] = { 0x1A2B3C4D, i % 6 };
            e.emptySlots = 5;

            for (int c = 0; c < connections; ++c)
                e.connections.push_back ({ 'A', 'H', (std::uint8_t) (c % 6 + 1), 0xFF102030 });

            r.receivers.push_back (e);
        }

        for (int g = 0; g < generators; ++g)
            r.generators.push_back ({ g == 0 ? 0x1A2B3C4Du : 0x200u + (std::uint32_t) g, g + 1, 19648 + g });

        Bytes out;
        Roster::write (r, out);
        return out;
    }

    using G = GeneratorLinkMessage::Kind;
    using R = ReceiverLinkMessage::Kind;
    using C = CoordinatorLinkMessage::Kind;

    constexpr std::uint32_t seedId = 0x1A2B3C4D;
    constexpr int seedSourcePort = 19690;

    // One valid datagram of each kind, and what each reader takes it for when it comes from
    // seedSourcePort to an instance whose own id is seedId.
    struct Seed
    {
        const char* name;
        Bytes bytes;
        G generator;
        R receiver;
        C coordinator;
    };

    std::vector<Seed> seeds()
    {
        const auto id = seedId;
        return {
            { "generator hello", vec (GeneratorHello::build (id, 19690, 0)), G::ignored, R::ignored, C::generatorHello },
            { "receiver hello", vec (ReceiverHello::build (id, 19654, 3)), G::ignored, R::ignored, C::receiverHello },
            { "routing", vec (GeneratorRouting::build (id, { 1, 2, 3, 4, 5, 6 }, { 7, 8, 9, 10, 11, 12 })), G::ignored, R::ignored, C::routing },
            { "colours", vec (GeneratorColours::build (id, { 1, 2, 3, 4, 5, 6 })), G::ignored, R::ignored, C::colours },
            { "receiver assignment", vec (ReceiverAssignment::build (id, 19612, 1)), G::ignored, R::assignment, C::ignored },
            { "generator assignment", vec (GeneratorAssignment::build (id, 1, 19648)), G::assignment, R::ignored, C::ignored },
            { "id conflict", vec (IdConflict::build (id)), G::idConflict, R::idConflict, C::ignored },
            { "generators' pool exhausted", vec (PoolExhausted::build (id, 1)), G::poolExhausted, R::ignored, C::ignored },
            { "receivers' pool exhausted", vec (PoolExhausted::build (id, 0)), G::ignored, R::poolExhausted, C::ignored },
            { "note on", vec (NoteOn::build (60, 100, 2, 255, 0, 250)), G::ignored, R::note, C::ignored },
            { "note off", vec (NoteOff::build (60, 2, 255, 0)), G::ignored, R::note, C::ignored },
            { "empty roster", rosterSeed (0, 0, 0), G::roster, R::roster, C::ignored },
            { "small roster", rosterSeed (1, 2, 2), G::roster, R::roster, C::ignored },
            { "roster", rosterSeed (3, 12, 6), G::roster, R::roster, C::ignored },
            { "full roster", rosterSeed (36, 12, 6), G::roster, R::roster, C::ignored },
        };
    }

    class Mutator
    {
    public:
        explicit Mutator (std::uint32_t seed) : rng (seed) {}

        int below (int n)  { return (int) (rng() % (std::uint32_t) n); }

        Bytes random()
        {
            Bytes b ((size_t) below (300));
            for (auto& x : b) x = (std::uint8_t) rng();

            // Often give random bodies a valid header so they reach the type dispatch.
            if (b.size() >= 5 && below (4) != 0)
            {
                static const std::uint8_t types[] = { 3, 4, 0x10, 0x11, 0x12, 0x13, 0x20, 0x21, 0x22, 0x23, 0x30 };
                b[0] = 0x51; b[1] = 0x5A; b[2] = 5;
                b[3] = (std::uint8_t) (1 + below (3));
                b[4] = types[below ((int) std::size (types))];
            }

            return b;
        }

        Bytes mutate (Bytes b)
        {
            static const std::uint8_t interesting[] = { 0, 1, 5, 6, 7, 11, 12, 13, 36, 37, 127, 128, 254, 255 };
            const int steps = 1 + below (4);

            for (int s = 0; s < steps; ++s)
            {
                switch (below (6))
                {
                    case 0: if (! b.empty()) b[(size_t) below ((int) b.size())] ^= (std::uint8_t) (1u << below (8)); break;
                    case 1: if (! b.empty()) b[(size_t) below ((int) b.size())] = interesting[below ((int) std::size (interesting))]; break;
                    case 2: if (! b.empty()) b.resize ((size_t) below ((int) b.size())); break;
                    case 3: b.resize (b.size() + (size_t) (1 + below (16)), (std::uint8_t) rng()); break;
                    case 4: if (b.size() > 10) b[9 + (size_t) below (2)] = interesting[below ((int) std::size (interesting))]; break;
                    default: if (b.size() > 50) b[50] = (std::uint8_t) below (16); break;   // a roster's first k byte
                }
            }

            return b;
        }

    private:
        std::mt19937 rng;
    };

    void checkRoster (const Roster& r, int size)
    {
        ASSERT_NE (r.coordinatorId, 0u);
        ASSERT_LE (r.receivers.size(), 36u);
        ASSERT_LE (r.generators.size(), 6u);

        for (const auto& e : r.receivers)
            ASSERT_LE (e.connections.size(), 12u);

        ASSERT_EQ (Roster::size (r), size);
    }

    void feed (const Bytes& datagram, std::uint32_t ownId, int sourcePort)
    {
        // Exactly sized copy: nothing lies behind the last byte.
        const auto n = datagram.size();
        std::unique_ptr<std::uint8_t[]> data (new std::uint8_t[n == 0 ? 1 : n]);
        std::copy (datagram.begin(), datagram.end(), data.get());
        const int size = (int) n;

        GeneratorLinkMessage g;
        switch (GeneratorLinkReader::read (data.get(), size, "127.0.0.1", ownId, g))
        {
            case GeneratorLinkMessage::Kind::assignment: ASSERT_GE (size, 12); ASSERT_EQ (g.assignment.id, ownId); break;
            case GeneratorLinkMessage::Kind::roster: checkRoster (g.roster, size); break;
            case GeneratorLinkMessage::Kind::invalidRoster: ASSERT_GE (size, 7); break;
            case GeneratorLinkMessage::Kind::idConflict: ASSERT_GE (size, 9); break;
            case GeneratorLinkMessage::Kind::poolExhausted: ASSERT_GE (size, 10); break;
            case GeneratorLinkMessage::Kind::ignored: break;
        }

        ReceiverLinkMessage r;
        switch (ReceiverLinkReader::read (data.get(), size, "127.0.0.1", ownId, r))
        {
            case ReceiverLinkMessage::Kind::assignment:
                ASSERT_EQ (size, 12);
                ASSERT_TRUE (LinkPorts::isReceiverPort (r.assignment.port));
                break;
            case ReceiverLinkMessage::Kind::roster: checkRoster (r.roster, size); break;
            case ReceiverLinkMessage::Kind::invalidRoster: ASSERT_GE (size, 7); break;
            case ReceiverLinkMessage::Kind::idConflict: ASSERT_GE (size, 9); break;
            case ReceiverLinkMessage::Kind::poolExhausted: ASSERT_GE (size, 10); break;
            case ReceiverLinkMessage::Kind::note:
                ASSERT_GE (size, 9);
                ASSERT_EQ (r.note.hasDuration, size >= 14);
                break;
            case ReceiverLinkMessage::Kind::ignored: break;
        }

        CoordinatorLinkMessage c;
        switch (CoordinatorLinkReader::read (data.get(), size, "127.0.0.1", sourcePort, c))
        {
            case CoordinatorLinkMessage::Kind::receiverHello:
            case CoordinatorLinkMessage::Kind::generatorHello:
                ASSERT_GE (size, 12);
                ASSERT_TRUE (LinkPorts::isPeerPort (c.port));
                break;
            case CoordinatorLinkMessage::Kind::routing: ASSERT_EQ (size, 57); break;
            case CoordinatorLinkMessage::Kind::colours: ASSERT_EQ (size, 33); break;
            case CoordinatorLinkMessage::Kind::ignored: break;
        }
    }
}

TEST (LinkFuzz, ReadersSurviveRandomAndMutatedDatagrams)
{
    const auto corpus = seeds();
    Mutator m (0x5EED1234);
    constexpr int rounds = 200000;

    for (int i = 0; i < rounds && ! ::testing::Test::HasFatalFailure(); ++i)
    {
        const auto datagram = (i % 5 == 0) ? m.random() : m.mutate (corpus[(size_t) m.below ((int) corpus.size())].bytes);
        const std::uint32_t ownId = m.below (2) == 0 ? seedId : (std::uint32_t) m.below (1 << 30);
        const int sourcePort = m.below (2) == 0 ? seedSourcePort : 1024 + m.below (60000);
        feed (datagram, ownId, sourcePort);
    }

    // Every unmutated seed still reads as what it is, and passes the length checks.
    for (const auto& s : corpus)
    {
        SCOPED_TRACE (s.name);
        const auto* data = s.bytes.data();
        const int size = (int) s.bytes.size();
        GeneratorLinkMessage g;
        EXPECT_EQ (GeneratorLinkReader::read (data, size, "127.0.0.1", seedId, g), s.generator);
        ReceiverLinkMessage r;
        EXPECT_EQ (ReceiverLinkReader::read (data, size, "127.0.0.1", seedId, r), s.receiver);
        CoordinatorLinkMessage c;
        EXPECT_EQ (CoordinatorLinkReader::read (data, size, "127.0.0.1", seedSourcePort, c), s.coordinator);
        feed (s.bytes, seedId, seedSourcePort);
    }
}
