#include "receiver/ReceiverLinkHelpers.h"

#include "link/LinkInstanceId.h"

// The link's id rule: two outputs of the randomly seeded 48-bit generator XORed.
std::uint32_t makeRandomId()
{
    return LinkInstanceId::make();
}
