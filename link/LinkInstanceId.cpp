#include "link/LinkInstanceId.h"

#include <random>

namespace
{
    constexpr std::uint64_t multiplier = 0x5DEECE66Dull;
    constexpr std::uint64_t increment = 11;
    constexpr std::uint64_t mask48 = (1ull << 48) - 1;
}

LinkInstanceId::LinkInstanceId (std::uint64_t seed) noexcept : state (seed & mask48) {}

std::uint32_t LinkInstanceId::next() noexcept
{
    state = (multiplier * state + increment) & mask48;
    return (std::uint32_t) (state >> 16);
}

std::uint32_t LinkInstanceId::draw() noexcept
{
    for (;;)
    {
        const auto first = next();
        const auto id = first ^ next();

        if (id != 0)
            return id;
    }
}

std::uint32_t LinkInstanceId::make()
{
    std::random_device device;
    const auto seed = ((std::uint64_t) device() << 16) ^ (std::uint64_t) device();
    return LinkInstanceId (seed).draw();
}

std::uint32_t LinkInstanceId::fromSeed (std::uint64_t seed) noexcept
{
    return LinkInstanceId (seed).draw();
}
