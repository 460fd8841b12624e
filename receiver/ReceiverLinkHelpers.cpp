#include "receiver/ReceiverLinkHelpers.h"

#include "link/LinkBytes.h"

#include "link/LinkInstanceId.h"

// The link's id rule (two outputs of the randomly seeded 48-bit generator XORed); it never yields
// 0, which stands for "no instance".
std::uint32_t makeRandomId()
{
    return LinkInstanceId::make();
}

std::uint32_t readBigEndian32 (const std::uint8_t* bytes, int pos) noexcept
{
    return LinkBytes::readU32 (bytes + pos);
}

int readPortField (const std::uint8_t* datagram) noexcept
{
    return (int) LinkBytes::readU16 (datagram + 9);
}
