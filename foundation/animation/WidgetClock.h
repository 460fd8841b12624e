#pragma once
#include <functional>

namespace TessarinKovo
{
// The millisecond clock the animators read; tests install their own source.
struct WidgetClock
{
    // The high-resolution millisecond counter unless a source is installed.
    static double now();
    // An empty function restores the real counter. Message thread only.
    static void setSource (std::function<double()> source);
};
} // namespace TessarinKovo
