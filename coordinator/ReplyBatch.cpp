#include "coordinator/ReplyBatch.h"

#include "link/LinkSocket.h"

ReplyBatch::ReplyBatch (juce::DatagramSocket& s) noexcept
    : socket (s)
{
}

ReplyBatch::~ReplyBatch()
{
    // A failed send is repaired by the peer's next hello.
    for (int i = 0; i < count; ++i)
        socket.write (LinkSocket::loopbackAddress, replies[(size_t) i].port,
                      replies[(size_t) i].bytes.data(), (int) replies[(size_t) i].bytes.size());
}

void ReplyBatch::queue (int destinationPort, const std::array<std::uint8_t, LinkLengths::reply>& bytes) noexcept
{
    if (count >= (int) replies.size() || ! LinkPorts::isPeerPort (destinationPort))
        return;

    replies[(size_t) count] = { destinationPort, bytes };
    ++count;
}
