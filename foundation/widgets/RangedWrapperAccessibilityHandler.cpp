#include "foundation/widgets/RangedWrapperAccessibilityHandler.h"
#include <cmath>
#include <limits>

namespace TessarinKovo
{
RangedWrapperAccessibilityHandler::RangedWrapperAccessibilityHandler (juce::Component& owner, juce::Slider& slider)
    : juce::AccessibilityHandler (owner, juce::AccessibilityRole::slider, juce::AccessibilityActions(),
                                  juce::AccessibilityHandler::Interfaces { std::make_unique<ValueInterface> (slider) }),
      wrapped (slider)
{
}

juce::String RangedWrapperAccessibilityHandler::getTitle() const
{
    const auto title = wrapped.getTitle();
    return title.isNotEmpty() ? title : getComponent().getTitle();
}

bool RangedWrapperAccessibilityHandler::ValueInterface::isReadOnly() const
{
    return slider.getTitle().isEmpty();
}

double RangedWrapperAccessibilityHandler::ValueInterface::getCurrentValue() const
{
    return slider.getValue();
}

juce::String RangedWrapperAccessibilityHandler::ValueInterface::getCurrentValueAsString() const
{
    return slider.getTextFromValue (slider.getValue());
}

void RangedWrapperAccessibilityHandler::ValueInterface::setValue (double newValue)
{
    if (isReadOnly())
        return;
    // One drag around the change, so a parameter attachment records a single gesture.
    const juce::Slider::ScopedDragNotification drag (slider);
    slider.setValue (newValue, juce::sendNotificationSync);
}

void RangedWrapperAccessibilityHandler::ValueInterface::setValueAsString (const juce::String& newValue)
{
    if (isReadOnly())
        return;
    setValue (slider.getValueFromText (newValue));
}

juce::AccessibilityValueInterface::AccessibleValueRange RangedWrapperAccessibilityHandler::ValueInterface::getRange() const
{
    const double minimum = slider.getMinimum();
    const double maximum = slider.getMaximum();
    double step = slider.getInterval();
    if (! std::isfinite (step) || std::abs (step) < std::numeric_limits<double>::min())
        step = (maximum - minimum) / 100.0;
    return { { minimum, maximum }, step };
}
} // namespace TessarinKovo
