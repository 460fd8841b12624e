#include "link/GeneratorLinkReader.h"

#include "link/LinkBytes.h"
#include "link/LinkSocket.h"

GeneratorLinkMessage::Kind GeneratorLinkReader::read (const std::uint8_t* data, int size,
                                                      const juce::String& senderAddress, std::uint32_t ownId,
                                                      GeneratorLinkMessage& out)
{
    using Kind = GeneratorLinkMessage::Kind;
    out.kind = Kind::ignored;

    if (! LinkSocket::isLoopbackSender (senderAddress))
        return out.kind;

    size = juce::jmin (size, LinkLimits::peerReadBytes);

    LinkHeader header;

    if (! LinkHeader::read (data, size, header) || ! LinkHeader::roleFitsType (header.role, header.type))
        return out.kind;

    if (header.isType (LinkMessageType::generatorAssignment) && size >= LinkLengths::reply)
    {
        if (LinkBytes::readU32 (data + 5) == ownId)
        {
            out.assignment = GeneratorAssignment::decode (data);
            out.kind = Kind::assignment;
        }
    }
    else if (header.isType (LinkMessageType::roster) && size >= 7)
    {
        out.kind = Roster::read (data, size, out.roster) ? Kind::roster : Kind::invalidRoster;
    }
    else if (header.isType (LinkMessageType::idConflict) && size >= 9)
    {
        if (LinkBytes::readU32 (data + 5) == ownId)
            out.kind = Kind::idConflict;
    }
    else if (header.isType (LinkMessageType::poolExhausted) && size >= 10)
    {
        if (LinkBytes::readU32 (data + 5) == ownId && data[9] == LinkValues::poolGenerators)
            out.kind = Kind::poolExhausted;
    }

    return out.kind;
}
