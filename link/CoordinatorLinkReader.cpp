#include "link/CoordinatorLinkReader.h"

#include "link/LinkBytes.h"

CoordinatorLinkMessage::Kind CoordinatorLinkReader::read (const std::uint8_t* data, int size,
                                                          const juce::String& senderAddress, int senderPort,
                                                          CoordinatorLinkMessage& out)
{
    using Kind = CoordinatorLinkMessage::Kind;
    out.kind = Kind::ignored;

    LinkHeader header;

    if (! LinkHeader::readFromPeer (data, size, LinkLimits::coordinatorReadBytes, senderAddress, header)
        || size < LinkLengths::hello)
        return out.kind;

    out.id = LinkBytes::readU32 (data + 5);
    out.port = LinkBytes::readU16 (data + 9);
    out.hint = data[11];

    const bool isHello = header.isType (LinkMessageType::receiverHello) || header.isType (LinkMessageType::generatorHello);

    if (isHello)
    {
        if (LinkPorts::isPeerPort (out.port) && LinkPorts::isPeerPort (senderPort))
            out.kind = header.isType (LinkMessageType::receiverHello) ? Kind::receiverHello : Kind::generatorHello;
    }
    else if (header.isType (LinkMessageType::generatorRouting) && size == LinkLengths::routing)
    {
        out.routing = GeneratorRouting::decode (data);
        out.kind = Kind::routing;
    }
    else if (header.isType (LinkMessageType::generatorColours) && size == LinkLengths::colours)
    {
        out.colours = GeneratorColours::decode (data);
        out.kind = Kind::colours;
    }

    return out.kind;
}
