// Blink pulse and press-and-hold gesture driven by a test clock.
#include "support/TestClock.h"
#include "foundation/animation/HoldMirrorGesture.h"
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

using TessarinKovo::FlashPulse;
using TessarinKovo::HoldMirrorGesture;

namespace
{
float expectedRecovery (double p)
{
    return (1.0f - std::pow (0.78f, (float) ((p - 75.0) / 16.0))) / (1.0f - std::pow (0.78f, 3.125f));
}
} // namespace

TEST (WidgetsFlashPulse, BlinksTwiceThenRestsAtFull)
{
    TestClock clock;
    FlashPulse pulse;
    int updates = 0;
    pulse.onUpdate = [&] { ++updates; };

    EXPECT_FALSE (pulse.active);
    EXPECT_FLOAT_EQ (pulse.level, 1.0f);

    pulse.start();
    EXPECT_TRUE (pulse.active);
    EXPECT_FLOAT_EQ (pulse.level, 0.0f);
    EXPECT_TRUE (pulse.isTimerRunning());
    EXPECT_EQ (pulse.getTimerInterval(), 16);
    EXPECT_EQ (updates, 1);

    struct Case
    {
        double t;
        float level;
        float tolerance;
    };
    const Case cases[] = {
        { 0.0, 0.0f, 0.0f },     { 74.0, 0.0f, 0.0f },    { 75.0, 0.0f, 1e-6f },  { 91.0, 0.4075f, 0.001f },
        { 124.0, 0.9868f, 0.001f }, { 125.0, 0.0f, 0.0f }, { 199.0, 0.0f, 0.0f }, { 216.0, 0.4075f, 0.001f },
        { 249.0, 0.9868f, 0.001f },
    };
    const double start = clock.now;
    for (const auto& c : cases)
    {
        clock.now = start + c.t;
        pulse.timerCallback();
        EXPECT_NEAR (pulse.level, c.level, c.tolerance) << "t = " << c.t;
        EXPECT_TRUE (pulse.active) << "t = " << c.t;
        if (c.t >= 75.0 && std::fmod (c.t, 125.0) >= 75.0)
            EXPECT_NEAR (pulse.level, expectedRecovery (std::fmod (c.t, 125.0)), 1e-5f);
    }
    EXPECT_LT (pulse.level, 1.0f);

    clock.now = start + 250.0;
    pulse.timerCallback();
    EXPECT_FALSE (pulse.active);
    EXPECT_FLOAT_EQ (pulse.level, 1.0f);
    EXPECT_FALSE (pulse.isTimerRunning());
    EXPECT_EQ (updates, 1 + (int) std::size (cases) + 1);
}

TEST (WidgetsFlashPulse, StartDuringABlinkStartsOver)
{
    TestClock clock;
    FlashPulse pulse;
    pulse.start();
    clock.now += 200.0;
    pulse.timerCallback();
    pulse.start();
    clock.now += 100.0;
    pulse.timerCallback();
    EXPECT_TRUE (pulse.active) << "the restarted pulse is 100 ms old, not 300";
    EXPECT_NEAR (pulse.level, expectedRecovery (100.0), 1e-5f);
}

TEST (WidgetsHoldGesture, HeldPressFiresOnceThenBlinks)
{
    TestClock clock;
    HoldMirrorGesture gesture;
    int holds = 0, flashes = 0;
    gesture.onHold = [&] { ++holds; };
    gesture.onFlash = [&] { ++flashes; };

    gesture.restart (true);
    EXPECT_TRUE (gesture.armed);
    EXPECT_FALSE (gesture.fired);
    EXPECT_TRUE (gesture.isTimerRunning());
    EXPECT_EQ (gesture.getTimerInterval(), 1500);

    gesture.timerCallback();
    EXPECT_EQ (holds, 1);
    EXPECT_TRUE (gesture.fired);
    EXPECT_TRUE (gesture.armed) << "armed stays until the owner's next restart";
    EXPECT_FALSE (gesture.isTimerRunning());
    EXPECT_TRUE (gesture.pulse.active);
    EXPECT_EQ (flashes, 1);

    clock.now += 91.0;
    gesture.pulse.timerCallback();
    EXPECT_EQ (flashes, 2);

    // A new press during the blink stops it at once.
    gesture.restart (false);
    EXPECT_FALSE (gesture.pulse.active);
    EXPECT_FLOAT_EQ (gesture.pulse.level, 1.0f);
    EXPECT_FALSE (gesture.pulse.isTimerRunning());
    EXPECT_FALSE (gesture.fired);
    EXPECT_FALSE (gesture.armed);
    EXPECT_FALSE (gesture.isTimerRunning()) << "a restart without a hold action never fires";
}

TEST (WidgetsHoldGesture, CancelledPressNeverFires)
{
    HoldMirrorGesture gesture;
    int holds = 0;
    gesture.onHold = [&] { ++holds; };
    gesture.restart (true);
    gesture.cancel();
    EXPECT_FALSE (gesture.armed);
    EXPECT_FALSE (gesture.isTimerRunning());
    EXPECT_EQ (holds, 0);
}

TEST (WidgetsHoldGesture, HoldActionMayDeleteTheGesture)
{
    auto gesture = std::make_unique<HoldMirrorGesture>();
    bool held = false;
    gesture->onHold = [&]
    {
        held = true;
        gesture.reset();
    };
    gesture->restart (true);
    gesture->timerCallback();
    EXPECT_TRUE (held);
    EXPECT_EQ (gesture, nullptr);
}
