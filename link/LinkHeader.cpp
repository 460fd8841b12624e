#include "link/LinkHeader.h"

#include "link/LinkConstants.h"
#include "link/LinkSocket.h"

void LinkHeader::write (std::uint8_t* out) const noexcept
{
    out[0] = LinkValues::magic0;
    out[1] = LinkValues::magic1;
    out[2] = LinkValues::version;
    out[3] = (std::uint8_t) role;
    out[4] = type;
}

void LinkHeader::write (std::uint8_t* out, LinkRole role, LinkMessageType type) noexcept
{
    LinkHeader { role, (std::uint8_t) type }.write (out);
}

bool LinkHeader::read (const std::uint8_t* data, int size, LinkHeader& out) noexcept
{
    if (data == nullptr || size < 4)
        return false;

    if (data[0] != LinkValues::magic0 || data[1] != LinkValues::magic1)
        return false;

    if (data[2] != LinkValues::version)
        return false;

    if (data[3] < 1 || data[3] > 3)
        return false;

    if (size < LinkLengths::header)
        return false;

    out.role = (LinkRole) data[3];
    out.type = data[4];
    return true;
}

bool LinkHeader::roleFitsType (LinkRole role, std::uint8_t type) noexcept
{
    switch ((LinkMessageType) type)
    {
        case LinkMessageType::receiverHello:
            return role == LinkRole::receiver;

        case LinkMessageType::generatorHello:
        case LinkMessageType::generatorRouting:
        case LinkMessageType::generatorColours:
        case LinkMessageType::noteOn:
        case LinkMessageType::noteOff:
            return role == LinkRole::generator;

        case LinkMessageType::receiverAssignment:
        case LinkMessageType::generatorAssignment:
        case LinkMessageType::idConflict:
        case LinkMessageType::poolExhausted:
        case LinkMessageType::roster:
            return role == LinkRole::coordinator;
    }

    return false;
}

bool LinkHeader::readFromPeer (const std::uint8_t* data, int& size, int maxBytes,
                               const juce::String& senderAddress, LinkHeader& out)
{
    if (! LinkSocket::isLoopbackSender (senderAddress))
        return false;

    size = juce::jmin (size, maxBytes);
    return read (data, size, out) && roleFitsType (out.role, out.type);
}
