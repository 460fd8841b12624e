#include "link/ReceiverLinkReader.h"

#include "link/LinkBytes.h"

ReceiverLinkMessage::Kind ReceiverLinkReader::read (const std::uint8_t* data, int size,
                                                    const juce::String& senderAddress, std::uint32_t ownId,
                                                    ReceiverLinkMessage& out)
{
    using Kind = ReceiverLinkMessage::Kind;
    out.kind = Kind::ignored;

    LinkHeader header;

    if (! LinkHeader::readFromPeer (data, size, LinkLimits::peerReadBytes, senderAddress, header))
        return out.kind;

    const bool isNote = header.isType (LinkMessageType::noteOn) || header.isType (LinkMessageType::noteOff);

    if (header.isType (LinkMessageType::receiverAssignment) && size == LinkLengths::reply)
    {
        const auto a = ReceiverAssignment::decode (data);

        if (a.id == ownId && LinkPorts::isReceiverPort (a.port))
        {
            out.assignment = a;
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
        if (LinkBytes::readU32 (data + 5) == ownId && data[9] == LinkValues::poolReceivers)
            out.kind = Kind::poolExhausted;
    }
    else if (isNote && size >= 9)
    {
        auto& n = out.note;
        n.type = header.type;
        n.note = data[5];
        n.velocity = data[6];
        n.slot = data[7];
        n.lane = data[8];
        n.channel = size >= 10 ? data[9] : (std::uint8_t) 255;
        n.hasDuration = size >= LinkLengths::noteOn;
        n.durationMs = n.hasDuration ? LinkBytes::readU32 (data + 10) : 0;
        out.kind = Kind::note;
    }

    return out.kind;
}
