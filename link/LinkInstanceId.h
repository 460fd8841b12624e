#pragma once

#include <cstdint>

// Instance ids: two successive outputs of a 48-bit linear congruential generator (the drand48
// constants; each output is state bits 16..47), combined by exclusive or. 0 means "no instance",
// so a draw of 0 is drawn again.
class LinkInstanceId
{
public:
    // A fresh generator seeded from the system's non-deterministic source.
    static std::uint32_t make();

    // The same rule from a given 48-bit seed, for reproducible ids.
    static std::uint32_t fromSeed (std::uint64_t seed) noexcept;

private:
    explicit LinkInstanceId (std::uint64_t seed) noexcept;
    std::uint32_t next() noexcept;
    std::uint32_t draw() noexcept;

    std::uint64_t state;
};
