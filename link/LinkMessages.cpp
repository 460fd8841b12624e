#include "link/LinkMessages.h"

#include "link/LinkBytes.h"

#include <algorithm>

using namespace LinkBytes;

namespace
{
    LinkDatagram<LinkLengths::hello> buildHelloBytes (LinkRole role, LinkMessageType type,
                                                      std::uint32_t id, int port, int seq) noexcept
    {
        LinkDatagram<LinkLengths::hello> d {};
        LinkHeader::write (d.data(), role, type);
        writeU32 (d.data() + 5, id);
        writeU16 (d.data() + 9, (std::uint32_t) port);
        d[11] = (std::uint8_t) seq;
        return d;
    }

    LinkDatagram<LinkLengths::reply> buildReplyBytes (LinkMessageType type, std::uint32_t id) noexcept
    {
        LinkDatagram<LinkLengths::reply> d {};
        LinkHeader::write (d.data(), LinkRole::coordinator, type);
        writeU32 (d.data() + 5, id);
        return d;
    }

    void readIds (const std::uint8_t* p, std::array<std::uint32_t, 6>& out) noexcept
    {
        for (int i = 0; i < 6; ++i)
            out[(size_t) i] = readU32 (p + 4 * i);
    }

    void writeIds (std::uint8_t* p, const std::array<std::uint32_t, 6>& ids) noexcept
    {
        for (int i = 0; i < 6; ++i)
            writeU32 (p + 4 * i, ids[(size_t) i]);
    }
}

LinkDatagram<LinkLengths::hello> LinkHelloRecord::build() const noexcept
{
    const bool isGenerator = type == (std::uint8_t) LinkMessageType::generatorHello;
    auto d = buildHelloBytes (isGenerator ? LinkRole::generator : LinkRole::receiver,
                              LinkMessageType::receiverHello, id, port, seq);
    d[4] = type;
    return d;
}

LinkDatagram<LinkLengths::hello> ReceiverHello::build (std::uint32_t id, int port, int seq) noexcept
{
    return buildHelloBytes (LinkRole::receiver, LinkMessageType::receiverHello, id, port, seq);
}

ReceiverHello ReceiverHello::decode (const std::uint8_t* data) noexcept
{
    return { readU32 (data + 5), readU16 (data + 9), data[11] };
}

LinkDatagram<LinkLengths::hello> GeneratorHello::build (std::uint32_t id, int port, int seq) noexcept
{
    return buildHelloBytes (LinkRole::generator, LinkMessageType::generatorHello, id, port, seq);
}

GeneratorHello GeneratorHello::decode (const std::uint8_t* data) noexcept
{
    return { readU32 (data + 5), readU16 (data + 9), data[11] };
}

LinkDatagram<LinkLengths::routing> GeneratorRouting::build (std::uint32_t generatorId,
                                                            const std::array<std::uint32_t, 6>& harmonic,
                                                            const std::array<std::uint32_t, 6>& kit) noexcept
{
    LinkDatagram<LinkLengths::routing> d {};
    LinkHeader::write (d.data(), LinkRole::generator, LinkMessageType::generatorRouting);
    writeU32 (d.data() + 5, generatorId);
    writeIds (d.data() + 9, harmonic);
    writeIds (d.data() + 33, kit);
    return d;
}

GeneratorRouting GeneratorRouting::decode (const std::uint8_t* data) noexcept
{
    GeneratorRouting r;
    r.generatorId = readU32 (data + 5);
    readIds (data + 9, r.harmonic);
    readIds (data + 33, r.kit);
    return r;
}

LinkDatagram<LinkLengths::colours> GeneratorColours::build (std::uint32_t generatorId,
                                                            const std::array<std::uint32_t, 6>& colours) noexcept
{
    LinkDatagram<LinkLengths::colours> d {};
    LinkHeader::write (d.data(), LinkRole::generator, LinkMessageType::generatorColours);
    writeU32 (d.data() + 5, generatorId);
    writeIds (d.data() + 9, colours);
    return d;
}

GeneratorColours GeneratorColours::decode (const std::uint8_t* data) noexcept
{
    GeneratorColours c;
    c.generatorId = readU32 (data + 5);
    readIds (data + 9, c.colours);
    return c;
}

LinkDatagram<LinkLengths::reply> ReceiverAssignment::build (std::uint32_t id, int port, int seq) noexcept
{
    auto d = buildReplyBytes (LinkMessageType::receiverAssignment, id);
    writeU16 (d.data() + 9, (std::uint32_t) port);
    d[11] = (std::uint8_t) std::clamp (seq, 0, 255);
    return d;
}

ReceiverAssignment ReceiverAssignment::decode (const std::uint8_t* data) noexcept
{
    return { readU32 (data + 5), readU16 (data + 9), data[11] };
}

LinkDatagram<LinkLengths::reply> GeneratorAssignment::build (std::uint32_t id, int seq, int port) noexcept
{
    auto d = buildReplyBytes (LinkMessageType::generatorAssignment, id);
    d[9] = (std::uint8_t) seq;
    writeU16 (d.data() + 10, (std::uint32_t) port);
    return d;
}

GeneratorAssignment GeneratorAssignment::decode (const std::uint8_t* data) noexcept
{
    return { readU32 (data + 5), data[9], readU16 (data + 10) };
}

LinkDatagram<LinkLengths::reply> IdConflict::build (std::uint32_t id) noexcept
{
    return buildReplyBytes (LinkMessageType::idConflict, id);
}

IdConflict IdConflict::decode (const std::uint8_t* data) noexcept
{
    return { readU32 (data + 5) };
}

LinkDatagram<LinkLengths::reply> PoolExhausted::build (std::uint32_t id, int pool) noexcept
{
    auto d = buildReplyBytes (LinkMessageType::poolExhausted, id);
    d[9] = (std::uint8_t) pool;
    return d;
}

PoolExhausted PoolExhausted::decode (const std::uint8_t* data) noexcept
{
    return { readU32 (data + 5), data[9] };
}

LinkDatagram<LinkLengths::noteOn> NoteOn::build (int note, int velocity, int slot, int lane,
                                                 int channel, int durationMs) noexcept
{
    LinkDatagram<LinkLengths::noteOn> d {};
    LinkHeader::write (d.data(), LinkRole::generator, LinkMessageType::noteOn);
    d[5] = (std::uint8_t) note;
    d[6] = (std::uint8_t) velocity;
    d[7] = (std::uint8_t) slot;
    d[8] = (std::uint8_t) lane;
    d[9] = (std::uint8_t) channel;
    writeU32 (d.data() + 10, (std::uint32_t) std::max (durationMs, 0));
    return d;
}

LinkDatagram<LinkLengths::noteOff> NoteOff::build (int note, int slot, int lane, int channel) noexcept
{
    LinkDatagram<LinkLengths::noteOff> d {};
    LinkHeader::write (d.data(), LinkRole::generator, LinkMessageType::noteOff);
    d[5] = (std::uint8_t) note;
    d[6] = 0;
    d[7] = (std::uint8_t) slot;
    d[8] = (std::uint8_t) lane;
    d[9] = (std::uint8_t) channel;
    return d;
}
