#pragma once

#include "link/LinkConstants.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// Replies collected while the coordinator's table lock is held and sent by the destructor, so no
// datagram leaves while the lock is taken. No handler queues more than one reply; room for two.
class ReplyBatch
{
public:
    explicit ReplyBatch (juce::DatagramSocket& socket) noexcept;
    ~ReplyBatch();

    // Ignored when the batch is full or the destination lies outside the peers' ports.
    void queue (int destinationPort, const std::array<std::uint8_t, LinkLengths::reply>& bytes) noexcept;

    int size() const noexcept  { return count; }

private:
    struct Reply
    {
        int port = 0;
        std::array<std::uint8_t, LinkLengths::reply> bytes {};
    };

    juce::DatagramSocket& socket;
    std::array<Reply, 2> replies {};
    int count = 0;

    JUCE_DECLARE_NON_COPYABLE (ReplyBatch)
};
