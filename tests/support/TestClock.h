#pragma once
#include "foundation/animation/WidgetClock.h"

// A hand-driven millisecond clock for the widgets' animators (FlashPulse, HoldMirrorGesture, LEDs),
// installed as WidgetClock's source while in scope. Message thread only; one at a time.
//
//     TestClock clock;          // WidgetClock::now() reads clock.now from here on
//     clock.now += 250.0;       // then let the widget under test read the time
struct TestClock
{
    double now = 10000.0;
    TestClock() { TessarinKovo::WidgetClock::setSource ([this] { return now; }); }
    ~TestClock() { TessarinKovo::WidgetClock::setSource (nullptr); }

    TestClock (const TestClock&) = delete;
    TestClock& operator= (const TestClock&) = delete;
};
