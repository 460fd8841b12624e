#pragma once

#include "link/LinkMessages.h"

#include <juce_core/juce_core.h>

struct CoordinatorLinkMessage
{
    enum class Kind
    {
        ignored,          // dropped: bad header, foreign sender, wrong role or length
        receiverHello,
        generatorHello,
        routing,          // exactly 57 bytes
        colours           // exactly 33 bytes
    };

    Kind kind = Kind::ignored;

    // Bytes 5-8, 9-10 and 11 as every accepted message carries them (a hello's id, port, hint).
    std::uint32_t id = 0;
    int port = 0;
    int hint = 0;

    GeneratorRouting routing;
    GeneratorColours colours;
};

// What the coordinator accepts. Reads at most 256 bytes of a datagram. A hello is taken only when
// both the port it names and the port it came from lie inside the port plan, since every reply
// to it goes to one of the two.
class CoordinatorLinkReader
{
public:
    static CoordinatorLinkMessage::Kind read (const std::uint8_t* data, int size,
                                              const juce::String& senderAddress, int senderPort,
                                              CoordinatorLinkMessage& out);
};
