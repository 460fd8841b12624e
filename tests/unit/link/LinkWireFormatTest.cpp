// Golden bytes of every fixed-length message as its builder writes it.
#include "link/LinkConstants.h"
#include "link/LinkHeader.h"
#include "link/LinkMessages.h"
#include "tests/unit/link/LinkTestBytes.h"

#include <gtest/gtest.h>

using namespace LinkTestBytes;

namespace
{
    struct GoldenCase
    {
        const char* name;
        std::vector<std::uint8_t> built;
        const char* expected;
    };

    const std::array<std::uint32_t, 6> harmonicIds { 0x11111111, 0, 0x22222222, 0, 0, 0xA1B2C3D4 };
    const std::array<std::uint32_t, 6> kitIds { 0, 0x33333333, 0, 0, 0x44444444, 0 };
    const std::array<std::uint32_t, 6> colours { 0xFFE04040, 0xFF40E040, 0xFF4040E0, 0x80FFFFFF, 0x00000000, 0x01020304 };

    LinkHelloRecord helloRecord (std::uint8_t type, std::uint32_t id, int port, int seq)
    {
        LinkHelloRecord r;
        r.type = type;
        r.id = id;
        r.port = port;
        r.seq = seq;
        return r;
    }
}

TEST (LinkWireFormat, BuildersWriteEveryByte)
{
    const GoldenCase cases[] = {
        // The generator hello of the format's example: id 1A2B3C4D, bound to 19690, no assignment yet.
        { "generator hello", vec (GeneratorHello::build (0x1A2B3C4D, 19690, 0)),
          "51 5A 05 01 11 1A 2B 3C 4D 4C EA 00" },
        { "generator hello record", vec (helloRecord (0x11, 0x1A2B3C4D, 19690, 0).build()),
          "51 5A 05 01 11 1A 2B 3C 4D 4C EA 00" },
        { "receiver hello", vec (ReceiverHello::build (0xDEADBEEF, 19654, 7)),
          "51 5A 05 02 10 DE AD BE EF 4C C6 07" },
        { "receiver hello record", vec (helloRecord (0x10, 0xDEADBEEF, 19654, 7).build()),
          "51 5A 05 02 10 DE AD BE EF 4C C6 07" },
        { "hello seq low byte", vec (ReceiverHello::build (1, 19612, 0x123)),
          "51 5A 05 02 10 00 00 00 01 4C 9C 23" },
        { "routing", vec (GeneratorRouting::build (0xCAFEF00D, harmonicIds, kitIds)),
          "51 5A 05 01 12 CA FE F0 0D"
          " 11 11 11 11 00 00 00 00 22 22 22 22 00 00 00 00 00 00 00 00 A1 B2 C3 D4"
          " 00 00 00 00 33 33 33 33 00 00 00 00 00 00 00 00 44 44 44 44 00 00 00 00" },
        { "routing to nobody", vec (GeneratorRouting::build (1, {}, {})),
          "51 5A 05 01 12 00 00 00 01"
          " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
          " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" },
        { "colours", vec (GeneratorColours::build (0xCAFEF00D, colours)),
          "51 5A 05 01 13 CA FE F0 0D"
          " FF E0 40 40 FF 40 E0 40 FF 40 40 E0 80 FF FF FF 00 00 00 00 01 02 03 04" },
        // Receiver assignment: port at 9-10, sequence number at 11.
        { "receiver assignment", vec (ReceiverAssignment::build (0x01020304, 19612, 3)),
          "51 5A 05 03 20 01 02 03 04 4C 9C 03" },
        { "receiver assignment seq clamped high", vec (ReceiverAssignment::build (0x01020304, 19647, 300)),
          "51 5A 05 03 20 01 02 03 04 4C BF FF" },
        { "receiver assignment seq clamped low", vec (ReceiverAssignment::build (0x01020304, 19647, -4)),
          "51 5A 05 03 20 01 02 03 04 4C BF 00" },
        // Generator assignment: sequence number at 9, port at 10-11.
        { "generator assignment", vec (GeneratorAssignment::build (0x0A0B0C0D, 2, 19649)),
          "51 5A 05 03 21 0A 0B 0C 0D 02 4C C1" },
        { "generator assignment without number", vec (GeneratorAssignment::build (0x0A0B0C0D, 0, 19653)),
          "51 5A 05 03 21 0A 0B 0C 0D 00 4C C5" },
        { "generator assignment seq low byte", vec (GeneratorAssignment::build (0x0A0B0C0D, 0x105, 19648)),
          "51 5A 05 03 21 0A 0B 0C 0D 05 4C C0" },
        { "id conflict", vec (IdConflict::build (0x89ABCDEF)),
          "51 5A 05 03 22 89 AB CD EF 00 00 00" },
        { "pool exhausted, receivers", vec (PoolExhausted::build (0x89ABCDEF, 0)),
          "51 5A 05 03 23 89 AB CD EF 00 00 00" },
        { "pool exhausted, generators", vec (PoolExhausted::build (0x89ABCDEF, 1)),
          "51 5A 05 03 23 89 AB CD EF 01 00 00" },
        // The kit note of the format's example: note 60, velocity 100, slot 2, channel BD, 250 ms.
        { "kit note on", vec (NoteOn::build (60, 100, 2, 255, 0, 250)),
          "51 5A 05 01 03 3C 64 02 FF 00 00 00 00 FA" },
        { "kit note off", vec (NoteOff::build (60, 2, 255, 0)),
          "51 5A 05 01 04 3C 00 02 FF 00" },
        { "harmonic note on, long", vec (NoteOn::build (67, 1, 5, 3, 5, 0x01020304)),
          "51 5A 05 01 03 43 01 05 03 05 01 02 03 04" },
        { "note on, negative duration", vec (NoteOn::build (67, 90, 0, 0, 1, -20)),
          "51 5A 05 01 03 43 5A 00 00 01 00 00 00 00" },
        { "note off without slot", vec (NoteOff::build (36, 255, 4, 3)),
          "51 5A 05 01 04 24 00 FF 04 03" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (toHex (c.built), toHex (hex (c.expected))) << c.name;
}

TEST (LinkWireFormat, MessageLengthsAndPortPlan)
{
    EXPECT_EQ (GeneratorHello::build (1, 19690, 0).size(), 12u);
    EXPECT_EQ (GeneratorRouting::build (1, {}, {}).size(), 57u);
    EXPECT_EQ (GeneratorColours::build (1, {}).size(), 33u);
    EXPECT_EQ (NoteOn::build (0, 0, 0, 0, 0, 0).size(), 14u);
    EXPECT_EQ (NoteOff::build (0, 0, 0, 0).size(), 10u);
    EXPECT_EQ (LinkLengths::rosterMax, 4517);

    struct PortCase { int port; bool receiver, generator, receiverInitial, generatorInitial, peer; };
    const PortCase ports[] = {
        { 19610, false, false, false, false, false },
        { 19611, false, false, false, false, false },
        { 19612, true,  false, false, false, true },
        { 19647, true,  false, false, false, true },
        { 19648, false, true,  false, false, true },
        { 19653, false, true,  false, false, true },
        { 19654, false, false, true,  false, true },
        { 19689, false, false, true,  false, true },
        { 19690, false, false, false, true,  true },
        { 19696, false, false, false, true,  true },
        { 19697, false, false, false, false, false },
        { 80,    false, false, false, false, false },
    };

    for (const auto& p : ports)
    {
        EXPECT_EQ (LinkPorts::isReceiverPort (p.port), p.receiver) << p.port;
        EXPECT_EQ (LinkPorts::isGeneratorPort (p.port), p.generator) << p.port;
        EXPECT_EQ (LinkPorts::isReceiverInitialPort (p.port), p.receiverInitial) << p.port;
        EXPECT_EQ (LinkPorts::isGeneratorInitialPort (p.port), p.generatorInitial) << p.port;
        EXPECT_EQ (LinkPorts::isPeerPort (p.port), p.peer) << p.port;
    }

    const std::pair<int, char> letters[] = { { 0, '?' }, { 1, 'A' }, { 6, 'F' }, { 7, '?' }, { -1, '?' } };

    for (auto [seq, letter] : letters)
        EXPECT_EQ (LinkValues::generatorLetter (seq), letter) << seq;
}

TEST (LinkWireFormat, HeaderChecksAndRoleFit)
{
    struct HeaderCase { const char* name; const char* bytes; bool accepted; };
    const HeaderCase cases[] = {
        { "3 bytes", "51 5A 05", false },
        { "4 bytes, no type", "51 5A 05 01", false },
        { "bad magic", "51 5B 05 01 11", false },
        { "version 4", "51 5A 04 01 11", false },
        { "role 0", "51 5A 05 00 11", false },
        { "role 4", "51 5A 05 04 11", false },
        { "role 3", "51 5A 05 03 30", true },
    };

    for (const auto& c : cases)
    {
        const auto b = hex (c.bytes);
        LinkHeader h;
        EXPECT_EQ (LinkHeader::read (b.data(), (int) b.size(), h), c.accepted) << c.name;
    }

    struct RoleCase { LinkMessageType type; LinkRole fits; };
    const RoleCase roles[] = {
        { LinkMessageType::receiverHello, LinkRole::receiver },
        { LinkMessageType::generatorHello, LinkRole::generator },
        { LinkMessageType::generatorRouting, LinkRole::generator },
        { LinkMessageType::generatorColours, LinkRole::generator },
        { LinkMessageType::noteOn, LinkRole::generator },
        { LinkMessageType::noteOff, LinkRole::generator },
        { LinkMessageType::receiverAssignment, LinkRole::coordinator },
        { LinkMessageType::generatorAssignment, LinkRole::coordinator },
        { LinkMessageType::idConflict, LinkRole::coordinator },
        { LinkMessageType::poolExhausted, LinkRole::coordinator },
        { LinkMessageType::roster, LinkRole::coordinator },
    };

    for (const auto& r : roles)
        for (auto role : { LinkRole::generator, LinkRole::receiver, LinkRole::coordinator })
            EXPECT_EQ (LinkHeader::roleFitsType (role, (std::uint8_t) r.type), role == r.fits)
                << "type " << (int) r.type << " role " << (int) role;

    EXPECT_FALSE (LinkHeader::roleFitsType (LinkRole::coordinator, 0x40));
}
