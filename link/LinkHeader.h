#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

enum class LinkRole : std::uint8_t
{
    generator = 1,
    receiver = 2,
    coordinator = 3
};

enum class LinkMessageType : std::uint8_t
{
    noteOn = 0x03,
    noteOff = 0x04,
    receiverHello = 0x10,
    generatorHello = 0x11,
    generatorRouting = 0x12,
    generatorColours = 0x13,
    receiverAssignment = 0x20,
    generatorAssignment = 0x21,
    idConflict = 0x22,
    poolExhausted = 0x23,
    roster = 0x30
};

// One datagram of a fixed-length message, every byte written by its builder.
template <int Size>
using LinkDatagram = std::array<std::uint8_t, (std::size_t) Size>;

// The first five bytes of every datagram: magic "QZ", version, sender role, message type.
struct LinkHeader
{
    LinkRole role = LinkRole::generator;
    std::uint8_t type = 0;   // raw, so types a reader does not know stay visible as such

    void write (std::uint8_t* out) const noexcept;
    static void write (std::uint8_t* out, LinkRole role, LinkMessageType type) noexcept;

    // The common checks, in order: length, magic, version, role byte 1..3. A datagram too short
    // to carry a type byte fails as well, since no reader can dispatch it.
    static bool read (const std::uint8_t* data, int size, LinkHeader& out) noexcept;

    // Whether the sender role may send this type; a mismatch is dropped like malformed input.
    static bool roleFitsType (LinkRole role, std::uint8_t type) noexcept;

    // What every reader checks first: a loopback sender, the size cut to the reader's buffer, the
    // common header checks and the role against the type. Leaves the cut size in `size`.
    static bool readFromPeer (const std::uint8_t* data, int& size, int maxBytes,
                              const juce::String& senderAddress, LinkHeader& out);

    bool isType (LinkMessageType t) const noexcept  { return type == (std::uint8_t) t; }
};
