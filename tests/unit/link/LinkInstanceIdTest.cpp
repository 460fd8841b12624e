// Instance ids against the C library's own 48-bit generator (jrand48 yields state bits 16..47).
#include "link/LinkInstanceId.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace
{
    std::uint32_t referenceId (std::uint64_t seed)
    {
        unsigned short x[3] = { (unsigned short) seed, (unsigned short) (seed >> 16), (unsigned short) (seed >> 32) };

        for (;;)
        {
            const auto a = (std::uint32_t) jrand48 (x);
            const auto b = (std::uint32_t) jrand48 (x);

            if ((a ^ b) != 0)
                return a ^ b;
        }
    }
}

TEST (LinkInstanceId, SeededIdsFollowTheFortyEightBitGenerator)
{
    const std::uint64_t seeds[] = { 0, 1, 0x330E, 0x1234ABCD330Eull, 0xFFFFFFFFFFFFull, 0xDEADBEEFCAFEull };

    for (auto seed : seeds)
        EXPECT_EQ (LinkInstanceId::fromSeed (seed), referenceId (seed)) << seed;
}

TEST (LinkInstanceId, FreshIdsAreNonZeroAndDiffer)
{
    std::set<std::uint32_t> ids;

    for (int i = 0; i < 64; ++i)
    {
        const auto id = LinkInstanceId::make();
        EXPECT_NE (id, 0u);
        ids.insert (id);
    }

    EXPECT_GT (ids.size(), 60u);
}
