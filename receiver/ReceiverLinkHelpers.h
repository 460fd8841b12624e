#pragma once

#include <cstdint>

// Small field helpers of the receiver's side of the instance link.

// A fresh random instance id: two values of a randomly seeded generator XORed.
std::uint32_t makeRandomId();

// bytes[pos..pos+3], most significant first.
std::uint32_t readBigEndian32 (const std::uint8_t* bytes, int pos) noexcept;

// The 16-bit port of a hello or receiver assignment (datagram bytes 9 and 10).
int readPortField (const std::uint8_t* datagram) noexcept;
