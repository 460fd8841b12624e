#pragma once
#include "foundation/WidgetClock.h"

// Installs a hand-driven millisecond clock for the animators while in scope.
struct TestClock
{
    double now = 10000.0;
    TestClock() { TessarinKovo::WidgetClock::setSource ([this] { return now; }); }
    ~TestClock() { TessarinKovo::WidgetClock::setSource (nullptr); }
};
