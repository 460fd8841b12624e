// Acceptance of each side's reader: what it takes, in which order, and every rejection.
#include "link/CoordinatorLinkReader.h"
#include "link/GeneratorLinkReader.h"
#include "link/ReceiverLinkReader.h"
#include "tests/unit/link/LinkTestBytes.h"

#include <gtest/gtest.h>

using namespace LinkTestBytes;

namespace
{
    constexpr std::uint32_t ownId = 0x1A2B3C4D;
    constexpr std::uint32_t otherId = 0x0BADF00D;
    const juce::String loopback ("127.0.0.1");

    using GKind = GeneratorLinkMessage::Kind;
    using RKind = ReceiverLinkMessage::Kind;
    using CKind = CoordinatorLinkMessage::Kind;

    template <typename Array>
    std::vector<std::uint8_t> resized (const Array& a, size_t n)
    {
        auto v = vec (a);
        v.resize (n, 0);
        return v;
    }

    std::vector<std::uint8_t> withByte (std::vector<std::uint8_t> v, size_t i, std::uint8_t b)
    {
        v[i] = b;
        return v;
    }

    GKind generatorReads (const std::vector<std::uint8_t>& b, GeneratorLinkMessage& m, const juce::String& from = loopback)
    {
        return GeneratorLinkReader::read (b.data(), (int) b.size(), from, ownId, m);
    }

    RKind receiverReads (const std::vector<std::uint8_t>& b, ReceiverLinkMessage& m, const juce::String& from = loopback)
    {
        return ReceiverLinkReader::read (b.data(), (int) b.size(), from, ownId, m);
    }

    CKind coordinatorReads (const std::vector<std::uint8_t>& b, CoordinatorLinkMessage& m,
                            int sourcePort = 19690, const juce::String& from = loopback)
    {
        return CoordinatorLinkReader::read (b.data(), (int) b.size(), from, sourcePort, m);
    }
}

TEST (LinkReaders, EverySideIgnoresBadHeaders)
{
    const auto hello = vec (GeneratorHello::build (ownId, 19690, 0));
    const auto roster = hex ("51 5A 05 03 30 00 00 00 07 00 00");

    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        { "3 bytes", hex ("51 5A 05") },
        { "version 4, hello", withByte (hello, 2, 4) },
        { "version 4, roster", withByte (roster, 2, 4) },
        { "role 0, hello", withByte (hello, 3, 0) },
        { "role 4, roster", withByte (roster, 3, 4) },
        { "bad magic, roster", withByte (roster, 1, 'Y') },
        { "empty", {} },
    };

    for (const auto& [name, bytes] : cases)
    {
        GeneratorLinkMessage g;
        ReceiverLinkMessage r;
        CoordinatorLinkMessage c;
        EXPECT_EQ (generatorReads (bytes, g), GKind::ignored) << name;
        EXPECT_EQ (receiverReads (bytes, r), RKind::ignored) << name;
        EXPECT_EQ (coordinatorReads (bytes, c), CKind::ignored) << name;
    }
}

TEST (LinkReaders, OnlyLoopbackSendersAreHeard)
{
    const auto roster = hex ("51 5A 05 03 30 00 00 00 07 00 00");
    const auto hello = vec (ReceiverHello::build (5, 19654, 0));

    for (const char* from : { "127.0.0.1", "127.0.0.2", "192.168.1.4", "" })
    {
        const bool heard = juce::String (from) == loopback;
        GeneratorLinkMessage g;
        ReceiverLinkMessage r;
        CoordinatorLinkMessage c;
        EXPECT_EQ (generatorReads (roster, g, from) == GKind::roster, heard) << from;
        EXPECT_EQ (receiverReads (roster, r, from) == RKind::roster, heard) << from;
        EXPECT_EQ (coordinatorReads (hello, c, 19654, from) == CKind::receiverHello, heard) << from;
    }
}

TEST (LinkReaders, GeneratorAcceptance)
{
    const auto assignment = vec (GeneratorAssignment::build (ownId, 2, 19649));

    struct Case { const char* name; std::vector<std::uint8_t> bytes; GKind kind; };
    const Case cases[] = {
        { "assignment", assignment, GKind::assignment },
        { "assignment of 13 bytes", resized (assignment, 13), GKind::assignment },
        { "assignment of 11 bytes", resized (assignment, 11), GKind::ignored },
        { "assignment for another id", vec (GeneratorAssignment::build (otherId, 2, 19649)), GKind::ignored },
        { "assignment outside the pool is still read", vec (GeneratorAssignment::build (ownId, 3, 19654)), GKind::assignment },
        { "assignment sent by a receiver", withByte (assignment, 3, 2), GKind::ignored },
        { "receiver assignment", vec (ReceiverAssignment::build (ownId, 19612, 1)), GKind::ignored },
        { "id conflict", vec (IdConflict::build (ownId)), GKind::idConflict },
        { "id conflict of 9 bytes", resized (IdConflict::build (ownId), 9), GKind::idConflict },
        { "id conflict of 8 bytes", resized (IdConflict::build (ownId), 8), GKind::ignored },
        { "id conflict for another id", vec (IdConflict::build (otherId)), GKind::ignored },
        { "pool exhausted, generators", vec (PoolExhausted::build (ownId, 1)), GKind::poolExhausted },
        { "pool exhausted of 10 bytes", resized (PoolExhausted::build (ownId, 1), 10), GKind::poolExhausted },
        { "pool exhausted of 9 bytes", resized (PoolExhausted::build (ownId, 1), 9), GKind::ignored },
        { "pool exhausted, receivers", vec (PoolExhausted::build (ownId, 0)), GKind::ignored },
        { "pool exhausted for another id", vec (PoolExhausted::build (otherId, 1)), GKind::ignored },
        { "hello", vec (GeneratorHello::build (ownId, 19690, 0)), GKind::ignored },
        { "note on", vec (NoteOn::build (60, 100, 0, 255, 0, 10)), GKind::ignored },
    };

    for (const auto& c : cases)
    {
        GeneratorLinkMessage m;
        EXPECT_EQ (generatorReads (c.bytes, m), c.kind) << c.name;
    }

    // Sequence number at 9, port at 10-11.
    GeneratorLinkMessage m;
    ASSERT_EQ (generatorReads (assignment, m), GKind::assignment);
    EXPECT_EQ (m.assignment.id, ownId);
    EXPECT_EQ (m.assignment.seq, 2);
    EXPECT_EQ (m.assignment.port, 19649);
}

TEST (LinkReaders, ReceiverAcceptance)
{
    const auto assignment = vec (ReceiverAssignment::build (ownId, 19620, 9));
    const auto noteOn = vec (NoteOn::build (60, 100, 2, 255, 0, 250));

    struct Case { const char* name; std::vector<std::uint8_t> bytes; RKind kind; };
    const Case cases[] = {
        { "assignment", assignment, RKind::assignment },
        { "assignment of 13 bytes", resized (assignment, 13), RKind::ignored },
        { "assignment of 11 bytes", resized (assignment, 11), RKind::ignored },
        { "assignment for another id", vec (ReceiverAssignment::build (otherId, 19620, 9)), RKind::ignored },
        { "assignment to a generator port", vec (ReceiverAssignment::build (ownId, 19648, 9)), RKind::ignored },
        { "assignment to a pre-assignment port", vec (ReceiverAssignment::build (ownId, 19654, 9)), RKind::ignored },
        { "assignment to the lowest port", vec (ReceiverAssignment::build (ownId, 19612, 1)), RKind::assignment },
        { "assignment to the highest port", vec (ReceiverAssignment::build (ownId, 19647, 36)), RKind::assignment },
        { "generator assignment", vec (GeneratorAssignment::build (ownId, 1, 19612)), RKind::ignored },
        { "id conflict", vec (IdConflict::build (ownId)), RKind::idConflict },
        { "id conflict of 9 bytes", resized (IdConflict::build (ownId), 9), RKind::idConflict },
        { "id conflict for another id", vec (IdConflict::build (otherId)), RKind::ignored },
        { "pool exhausted, receivers", vec (PoolExhausted::build (ownId, 0)), RKind::poolExhausted },
        { "pool exhausted, generators", vec (PoolExhausted::build (ownId, 1)), RKind::ignored },
        { "pool exhausted of 9 bytes", resized (PoolExhausted::build (ownId, 0), 9), RKind::ignored },
        { "note on", noteOn, RKind::note },
        { "note off", vec (NoteOff::build (60, 2, 255, 0)), RKind::note },
        { "note of 9 bytes", resized (noteOn, 9), RKind::note },
        { "note of 8 bytes", resized (noteOn, 8), RKind::ignored },
        { "note on sent by the coordinator", withByte (noteOn, 3, 3), RKind::ignored },
        { "note on sent by a receiver", withByte (noteOn, 3, 2), RKind::ignored },
        { "hello", vec (ReceiverHello::build (ownId, 19654, 0)), RKind::ignored },
    };

    for (const auto& c : cases)
    {
        ReceiverLinkMessage m;
        EXPECT_EQ (receiverReads (c.bytes, m), c.kind) << c.name;
    }

    ReceiverLinkMessage m;
    ASSERT_EQ (receiverReads (assignment, m), RKind::assignment);
    EXPECT_EQ (m.assignment.port, 19620);
    EXPECT_EQ (m.assignment.seq, 9);
}

TEST (LinkReaders, ReceiverNoteFieldsByLength)
{
    const auto noteOn = vec (NoteOn::build (60, 100, 2, 255, 0, 250));

    struct Case { const char* name; std::vector<std::uint8_t> bytes; int type, note, velocity, slot, lane, channel;
                  std::uint32_t duration; bool hasDuration; };
    const Case cases[] = {
        { "full note on", noteOn, 3, 60, 100, 2, 255, 0, 250, true },
        { "13 bytes: no duration", resized (noteOn, 13), 3, 60, 100, 2, 255, 0, 0, false },
        { "9 bytes: no channel", resized (noteOn, 9), 3, 60, 100, 2, 255, 255, 0, false },
        { "note off without slot", vec (NoteOff::build (64, 255, 3, 5)), 4, 64, 0, 255, 3, 5, 0, false },
        { "velocity 0 note on", vec (NoteOn::build (61, 0, 1, 4, 2, 100)), 3, 61, 0, 1, 4, 2, 100, true },
    };

    for (const auto& c : cases)
    {
        ReceiverLinkMessage m;
        ASSERT_EQ (receiverReads (c.bytes, m), RKind::note) << c.name;
        EXPECT_EQ (m.note.type, c.type) << c.name;
        EXPECT_EQ (m.note.note, c.note) << c.name;
        EXPECT_EQ (m.note.velocity, c.velocity) << c.name;
        EXPECT_EQ (m.note.slot, c.slot) << c.name;
        EXPECT_EQ (m.note.lane, c.lane) << c.name;
        EXPECT_EQ (m.note.channel, c.channel) << c.name;
        EXPECT_EQ (m.note.durationMs, c.duration) << c.name;
        EXPECT_EQ (m.note.hasDuration, c.hasDuration) << c.name;
    }
}

TEST (LinkReaders, CoordinatorAcceptance)
{
    const std::array<std::uint32_t, 6> h { 1, 2, 3, 4, 5, 6 };
    const std::array<std::uint32_t, 6> k { 7, 8, 9, 10, 11, 12 };
    const auto routing = vec (GeneratorRouting::build (0x99, h, k));
    const auto colours = vec (GeneratorColours::build (0x99, h));
    const auto rHello = vec (ReceiverHello::build (0x55, 19654, 7));
    const auto gHello = vec (GeneratorHello::build (0x66, 19690, 0));

    struct Case { const char* name; std::vector<std::uint8_t> bytes; int sourcePort; CKind kind; };
    const Case cases[] = {
        { "receiver hello", rHello, 19654, CKind::receiverHello },
        { "generator hello", gHello, 19690, CKind::generatorHello },
        { "hello of 13 bytes", resized (rHello, 13), 19654, CKind::receiverHello },
        { "hello of 300 bytes", resized (rHello, 300), 19654, CKind::receiverHello },
        { "hello of 11 bytes", resized (rHello, 11), 19654, CKind::ignored },
        { "receiver hello sent as a generator", withByte (rHello, 3, 1), 19654, CKind::ignored },
        { "generator hello sent as a receiver", withByte (gHello, 3, 2), 19690, CKind::ignored },
        { "hello sent by the coordinator", withByte (gHello, 3, 3), 19690, CKind::ignored },
        { "hello naming a port outside the plan", vec (ReceiverHello::build (0x55, 8080, 0)), 19654, CKind::ignored },
        { "hello naming the coordinator's port", vec (GeneratorHello::build (0x66, 19610, 0)), 19690, CKind::ignored },
        { "hello from a port outside the plan", rHello, 40000, CKind::ignored },
        { "routing", routing, 40000, CKind::routing },
        { "routing of 56 bytes", resized (routing, 56), 40000, CKind::ignored },
        { "routing of 58 bytes", resized (routing, 58), 40000, CKind::ignored },
        { "routing sent by a receiver", withByte (routing, 3, 2), 40000, CKind::ignored },
        { "colours", colours, 40000, CKind::colours },
        { "colours of 32 bytes", resized (colours, 32), 40000, CKind::ignored },
        { "colours of 34 bytes", resized (colours, 34), 40000, CKind::ignored },
        { "assignment", vec (ReceiverAssignment::build (1, 19612, 1)), 40000, CKind::ignored },
        { "note on", vec (NoteOn::build (60, 100, 0, 255, 0, 10)), 40000, CKind::ignored },
    };

    for (const auto& c : cases)
    {
        CoordinatorLinkMessage m;
        EXPECT_EQ (coordinatorReads (c.bytes, m, c.sourcePort), c.kind) << c.name;
    }

    CoordinatorLinkMessage m;
    ASSERT_EQ (coordinatorReads (rHello, m, 19654), CKind::receiverHello);
    EXPECT_EQ (m.id, 0x55u);
    EXPECT_EQ (m.port, 19654);
    EXPECT_EQ (m.hint, 7);

    ASSERT_EQ (coordinatorReads (routing, m, 40000), CKind::routing);
    EXPECT_EQ (m.routing.generatorId, 0x99u);
    EXPECT_EQ (m.routing.harmonic, h);
    EXPECT_EQ (m.routing.kit, k);

    ASSERT_EQ (coordinatorReads (colours, m, 40000), CKind::colours);
    EXPECT_EQ (m.colours.colours, h);
}
