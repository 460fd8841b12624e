#include "generator/tabs/widgets/VelocityBenderButton.h"

#include "foundation/themes/KovoColourIds.h"
#include "foundation/widgets/IconSquare.h"
#include "foundation/widgets/ToggleWrapperAccessibilityHandler.h"
#include "generator/tabs/widgets/LinearToggleButton.h"


VelocityBenderButton::VelocityBenderButton()
{
    setInterceptsMouseClicks (true, false);
}

void VelocityBenderButton::setOn (bool on)
{
    if (isOn == on)
        return;
    isOn = on;
    repaint();
}

void VelocityBenderButton::mouseDown (const juce::MouseEvent&)
{
    toggle.setToggleState (! toggle.getToggleState(), juce::sendNotificationSync);
}

void VelocityBenderButton::parentHierarchyChanged()
{
    setOn (toggle.getToggleState());
}

void VelocityBenderButton::paint (juce::Graphics& g)
{
    const auto s = IconSquare::forSize (getWidth(), getHeight());
    const auto fill = findColour (KovoColourIds::fillColourId);
    s.paintBody (g, fill, isOn ? fill : colour);

    drawCircleArrowIcon (g, { s.x0, s.y0, s.d, s.d }, s.d * 0.56f,
                         isOn ? findColour (KovoColourIds::textHeaderColourId) : colour);
}

std::unique_ptr<juce::AccessibilityHandler> VelocityBenderButton::createAccessibilityHandler()
{
    return std::make_unique<TessarinKovo::ToggleWrapperAccessibilityHandler> (*this, toggle);
}
