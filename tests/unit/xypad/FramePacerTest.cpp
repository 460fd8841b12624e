// Which display frames the XY pad's scene draws on: at most 60 a second whatever the display rate,
// at most one per display frame, every frame of a display at 60 Hz or slower.
#include "generator/tabs/xy/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct Ticks
{
    const char* name;
    double hz;
    double jitterMs; // each tick early or late by up to this much, alternating
    int expectedAtLeast, expectedAtMost; // frames drawn in 10 seconds of ticks
};

int framesOver (FramePacer& pacer, const Ticks& t, double seconds, int& ticks)
{
    int frames = 0;
    ticks = 0;
    for (double ms = 0.0; ms < seconds * 1000.0; ms += 1000.0 / t.hz, ++ticks)
    {
        const auto jitter = (ticks % 2 == 0 ? 1.0 : -1.0) * t.jitterMs;
        if (pacer.frameDue (ms + jitter))
            ++frames;
    }
    return frames;
}
} // namespace

TEST (FramePacer, DrawsAtMostSixtyFramesASecondAndEveryFrameOfASlowerDisplay)
{
    const Ticks cases[] = {
        { "60 Hz", 60.0, 0.0, 600, 601 },
        { "60 Hz, 1.5 ms jitter", 60.0, 1.5, 600, 601 },
        { "59.94 Hz", 59.94, 0.0, 599, 600 },
        { "30 Hz", 30.0, 0.0, 300, 300 },
        { "75 Hz", 75.0, 0.0, 560, 601 },
        { "100 Hz (the framework's fallback rate)", 100.0, 0.0, 580, 601 },
        { "144 Hz", 144.0, 0.0, 580, 601 },
        { "250 Hz (a driver's unpaced loop)", 250.0, 0.5, 590, 601 },
        { "1000 Hz", 1000.0, 0.0, 595, 601 },
    };

    for (const auto& c : cases)
    {
        FramePacer pacer;
        int ticks = 0;
        const auto frames = framesOver (pacer, c, 10.0, ticks);
        EXPECT_GE (frames, c.expectedAtLeast) << c.name;
        EXPECT_LE (frames, c.expectedAtMost) << c.name;
        EXPECT_LE (frames, ticks) << c.name;
    }
}

TEST (FramePacer, AStallDoesNotBurstAndARestartDrawsAtOnce)
{
    FramePacer pacer;
    EXPECT_TRUE (pacer.frameDue (0.0));
    EXPECT_FALSE (pacer.frameDue (5.0));
    EXPECT_TRUE (pacer.frameDue (16.7));

    // Half a second without ticks, then ticks every millisecond: frames stay a period apart.
    int frames = 0;
    for (double ms = 500.0; ms < 600.0; ms += 1.0)
        frames += pacer.frameDue (ms) ? 1 : 0;
    EXPECT_LE (frames, 7);
    EXPECT_GE (frames, 5);

    pacer.restart();
    EXPECT_TRUE (pacer.frameDue (600.5));
    EXPECT_FALSE (pacer.frameDue (601.0));
}

TEST (FramePacer, ARestingRateDrawsEveryOtherFrameOfASixtyHertzDisplayAndNoRateGoesPastSixty)
{
    FramePacer pacer;
    pacer.setFramesPerSecond (30.0);
    int ticks = 0;
    const Ticks display { "60 Hz", 60.0, 1.0, 0, 0 };
    const auto resting = framesOver (pacer, display, 10.0, ticks);
    EXPECT_GE (resting, 300);
    EXPECT_LE (resting, 301);
    EXPECT_LE (resting, (ticks + 1) / 2);

    // Back to full rate from the next frame.
    pacer.setFramesPerSecond (60.0);
    int frames = 0;
    for (int i = 0; i < 60; ++i)
        frames += pacer.frameDue (10000.0 + i * 1000.0 / 60.0) ? 1 : 0;
    EXPECT_GE (frames, 59);

    FramePacer fast;
    fast.setFramesPerSecond (500.0);
    EXPECT_DOUBLE_EQ (fast.framesPerSecond(), 60.0);
    const Ticks kilohertz { "1000 Hz", 1000.0, 0.0, 0, 0 };
    EXPECT_LE (framesOver (fast, kilohertz, 10.0, ticks), 601);
}
