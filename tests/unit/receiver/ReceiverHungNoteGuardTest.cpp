#include "receiver/HungNoteGuard.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<int> expireAt (HungNoteGuard& guard, double nowMs)
{
    std::vector<int> ended;
    guard.expire (nowMs, [&ended] (int note) { ended.push_back (note); });
    return ended;
}

struct DeadlineCase
{
    const char* name;
    std::uint32_t durationMs;
    double expectedDeadline;   // for a note-on at t = 1000; 0 = not armed
};

class ReceiverHungNoteGuardDeadline : public ::testing::TestWithParam<DeadlineCase> {};

TEST_P (ReceiverHungNoteGuardDeadline, ArmsDurationPlusMargin)
{
    const auto& c = GetParam();
    HungNoteGuard guard;
    guard.noteOn (60, 100, c.durationMs, 1000.0);

    EXPECT_EQ (guard.slot (60).deadline, c.expectedDeadline);
    EXPECT_EQ (guard.slot (60).holdCount, c.expectedDeadline > 0 ? 1 : 0);

    if (c.expectedDeadline > 0)
    {
        // Still held at the deadline itself, ended just after it.
        EXPECT_TRUE (expireAt (guard, c.expectedDeadline).empty());
        EXPECT_EQ (expireAt (guard, c.expectedDeadline + 0.5), std::vector<int> { 60 });
        EXPECT_EQ (guard.slot (60).holdCount, 0);
        EXPECT_EQ (guard.slot (60).deadline, 0.0);
        EXPECT_TRUE (expireAt (guard, c.expectedDeadline + 10000.0).empty());
    }
    else
    {
        EXPECT_TRUE (expireAt (guard, 1.0e9).empty());
    }
}

INSTANTIATE_TEST_SUITE_P (Durations, ReceiverHungNoteGuardDeadline,
    ::testing::Values (DeadlineCase { "NoDuration", 0, 0.0 },
                       DeadlineCase { "ShortGetsMinimumMargin", 200, 1000.0 + 200 + 100 },
                       DeadlineCase { "MarginBoundary", 400, 1000.0 + 400 + 100 },
                       DeadlineCase { "QuarterMargin", 1000, 1000.0 + 1000 + 250 },
                       DeadlineCase { "Long", 60000, 1000.0 + 60000 + 15000 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (ReceiverHungNoteGuard, RepeatedOnsKeepTheLatestDeadlineAndCountHolds)
{
    HungNoteGuard guard;
    guard.noteOn (60, 100, 1000, 0.0);
    guard.noteOn (60, 100, 1000, 100.0);
    guard.noteOn (60, 100, 1000, 200.0);
    guard.noteOff (60);

    EXPECT_EQ (guard.slot (60).holdCount, 2);
    EXPECT_EQ (guard.slot (60).deadline, 200.0 + 1250.0);
    EXPECT_TRUE (expireAt (guard, 1450.0).empty());
    EXPECT_EQ (expireAt (guard, 1451.0), std::vector<int> { 60 });
    EXPECT_EQ (guard.slot (60).holdCount, 0);
}

TEST (ReceiverHungNoteGuard, ALongerEarlierNoteIsNotCutShortByALaterShortOne)
{
    HungNoteGuard guard;
    guard.noteOn (64, 100, 4000, 0.0);    // deadline 5000
    guard.noteOn (64, 100, 200, 100.0);   // would be 400

    EXPECT_EQ (guard.slot (64).deadline, 5000.0);
}

TEST (ReceiverHungNoteGuard, OffsReleaseHoldsAndVelocityZeroCountsAsOff)
{
    HungNoteGuard guard;
    guard.noteOn (60, 100, 500, 0.0);
    guard.noteOn (60, 100, 500, 0.0);
    guard.noteOn (60, 0, 500, 0.0);      // a note-on at velocity 0 ends a hold
    EXPECT_EQ (guard.slot (60).holdCount, 1);
    guard.noteOff (60);
    EXPECT_EQ (guard.slot (60).holdCount, 0);
    EXPECT_EQ (guard.slot (60).deadline, 0.0);

    // An off for a note nobody holds changes nothing.
    guard.noteOff (61);
    EXPECT_EQ (guard.slot (61).holdCount, 0);
    EXPECT_TRUE (expireAt (guard, 1.0e9).empty());
}

TEST (ReceiverHungNoteGuard, HoldCountSaturatesAndExpiryEndsEveryExpiredNoteOnce)
{
    HungNoteGuard guard;
    for (int i = 0; i < 300; ++i)
        guard.noteOn (0, 1, 100, 0.0);
    EXPECT_EQ (guard.slot (0).holdCount, 255);

    guard.noteOn (127, 1, 100, 0.0);
    guard.noteOn (50, 1, 100000, 0.0);
    EXPECT_EQ (expireAt (guard, 201.0), (std::vector<int> { 0, 127 }));
    EXPECT_EQ (guard.slot (50).holdCount, 1);
}

TEST (ReceiverHungNoteGuard, NotesOutsideTheMidiRangeAreNeverGuarded)
{
    HungNoteGuard guard;
    guard.noteOn (128, 100, 200, 0.0);
    guard.noteOn (-1, 100, 200, 0.0);
    EXPECT_TRUE (expireAt (guard, 1.0e9).empty());
    EXPECT_EQ (guard.slot (0).holdCount, 0);   // 128 must not alias note 0
}

TEST (ReceiverHungNoteGuard, ClearForgetsEveryHold)
{
    HungNoteGuard guard;
    guard.noteOn (10, 100, 200, 0.0);
    guard.noteOn (20, 100, 200, 0.0);
    guard.clear();
    EXPECT_TRUE (expireAt (guard, 1.0e9).empty());
}
} // namespace
