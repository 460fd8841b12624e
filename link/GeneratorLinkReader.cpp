#include "link/GeneratorLinkReader.h"

#include "link/LinkBytes.h"

GeneratorLinkMessage::Kind GeneratorLinkReader::read (const std::uint8_t* data, int size,
                                                      const juce::String& senderAddress, std::uint32_t ownId,
                                                      GeneratorLinkMessage& out)
{
    using Kind = GeneratorLinkMessage::Kind;
    out.kind = Kind::ignored;

    LinkHeader header;

    if (! LinkHeader::readFromPeer (data, size, LinkLimits::peerReadBytes, senderAddress, header))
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
