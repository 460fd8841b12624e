// The animators on the real message loop and clock: their timers start, run and stop by themselves.
#include "foundation/animation/HoldMirrorGesture.h"
#include "foundation/widgets/ActivityDot.h"
#include "foundation/widgets/PatternLED.h"
#include "foundation/widgets/PriorityLEDButton.h"
#include "support/RunMessagesUntil.h"

#include <gtest/gtest.h>

TEST (WidgetsRealTimers, HoldFiresOnceThenTheBlinkEnds)
{
    TessarinKovo::HoldMirrorGesture gesture;
    int holds = 0, flashes = 0;
    gesture.onHold = [&] { ++holds; };
    gesture.onFlash = [&] { ++flashes; };
    gesture.restart (true);

    runMessagesUntil ([] { return false; }, 1000);
    EXPECT_EQ (holds, 0) << "not before 1500 ms";
    ASSERT_TRUE (runMessagesUntil ([&] { return holds > 0; }, 10000));
    EXPECT_TRUE (gesture.fired);
    ASSERT_TRUE (runMessagesUntil ([&] { return ! gesture.pulse.active; }, 10000));
    EXPECT_FLOAT_EQ (gesture.pulse.level, 1.0f);
    EXPECT_FALSE (gesture.pulse.isTimerRunning());
    EXPECT_GT (flashes, 2);
    runMessagesUntil ([] { return false; }, 200);
    EXPECT_EQ (holds, 1);
}

TEST (WidgetsRealTimers, LedsGoDarkAndStopTheirTimers)
{
    PriorityLEDButton button;
    PatternLED led;
    ActivityDot dot, solidDot;
    button.flash (120.0);
    led.flash (0.0);
    dot.flash (240.0);
    solidDot.flashWithColour (juce::Colours::red, 120.0);
    ASSERT_TRUE (runMessagesUntil ([&] { return ! button.isTimerRunning() && ! led.isTimerRunning() && ! dot.isTimerRunning()
                                        && ! solidDot.isTimerRunning(); },
                           10000));
    EXPECT_EQ (button.level, 0.0f);
    EXPECT_EQ (led.getLevel(), 0.0f);
    EXPECT_EQ (dot.getLevel(), 0.0f);
    EXPECT_EQ (solidDot.getLevel(), 0.0f);
}
