#include "foundation/animation/WidgetClock.h"
#include <juce_core/juce_core.h>

namespace TessarinKovo
{
namespace
{
std::function<double()>& installedSource()
{
    static std::function<double()> source;
    return source;
}
} // namespace

double WidgetClock::now()
{
    auto& source = installedSource();
    return source ? source() : juce::Time::getMillisecondCounterHiRes();
}

void WidgetClock::setSource (std::function<double()> source)
{
    installedSource() = std::move (source);
}
} // namespace TessarinKovo
