#include "coordinator/LumoProcessor.h"

#include <gtest/gtest.h>

namespace
{
using SeqMap = std::map<std::uint32_t, int>;

struct AllocCase
{
    const char* name;
    SeqMap before;
    int max;
    std::uint32_t id;
    int hint;
    int expected;
    SeqMap after;

    friend void PrintTo (const AllocCase& c, std::ostream* os) { *os << c.name; }
};

class LumoSequenceAllocation : public ::testing::TestWithParam<AllocCase> {};

TEST_P (LumoSequenceAllocation, GivesHeldNumberElseHintElseLowestFree)
{
    const auto& c = GetParam();
    auto map = c.before;
    EXPECT_EQ (LumoProcessor::allocateSequence (map, c.max, c.id, c.hint), c.expected);
    EXPECT_EQ (map, c.after);
}

SeqMap fullPool (int max)
{
    SeqMap m;
    for (int n = 1; n <= max; ++n)
        m[(std::uint32_t) (0x100 + n)] = n;
    return m;
}

SeqMap withEntry (SeqMap m, std::uint32_t id, int n)
{
    m[id] = n;
    return m;
}

INSTANTIATE_TEST_SUITE_P (Cases, LumoSequenceAllocation, ::testing::Values (
    AllocCase { "IdZero", {}, 36, 0, 5, 0, {} },
    AllocCase { "FirstEver", {}, 36, 0xAA, 0, 1, { { 0xAA, 1 } } },
    AllocCase { "FreeHint", {}, 36, 0xAA, 7, 7, { { 0xAA, 7 } } },
    AllocCase { "TakenHint", { { 0xBB, 7 }, { 0xCC, 1 } }, 36, 0xAA, 7, 2, { { 0xBB, 7 }, { 0xCC, 1 }, { 0xAA, 2 } } },
    AllocCase { "HeldNumberBeatsHint", { { 0xAA, 12 } }, 36, 0xAA, 3, 12, { { 0xAA, 12 } } },
    AllocCase { "HintAboveMax", {}, 6, 0xAA, 7, 1, { { 0xAA, 1 } } },
    AllocCase { "HintNegative", {}, 6, 0xAA, -1, 1, { { 0xAA, 1 } } },
    AllocCase { "LastNumber", withEntry (fullPool (5), 0x999, 6), 6, 0xAA, 0, 0, withEntry (fullPool (5), 0x999, 6) },
    AllocCase { "SixthOfSix", fullPool (5), 6, 0xAA, 0, 6, withEntry (fullPool (5), 0xAA, 6) },
    AllocCase { "FullPool", fullPool (36), 36, 0xAA, 3, 0, fullPool (36) }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
