#pragma once

#include <cstdint>

// Big-endian field access; every multi-byte integer on the link is unsigned big-endian.
namespace LinkBytes
{
    inline std::uint16_t readU16 (const std::uint8_t* p) noexcept
    {
        return (std::uint16_t) ((p[0] << 8) | p[1]);
    }

    inline std::uint32_t readU32 (const std::uint8_t* p) noexcept
    {
        return ((std::uint32_t) p[0] << 24) | ((std::uint32_t) p[1] << 16) | ((std::uint32_t) p[2] << 8) | (std::uint32_t) p[3];
    }

    inline void writeU16 (std::uint8_t* p, std::uint32_t v) noexcept
    {
        p[0] = (std::uint8_t) (v >> 8);
        p[1] = (std::uint8_t) v;
    }

    inline void writeU32 (std::uint8_t* p, std::uint32_t v) noexcept
    {
        p[0] = (std::uint8_t) (v >> 24);
        p[1] = (std::uint8_t) (v >> 16);
        p[2] = (std::uint8_t) (v >> 8);
        p[3] = (std::uint8_t) v;
    }
}
