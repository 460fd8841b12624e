#include "generator/tabs/widgets/VelocityBenderButton.h"

#include "foundation/themes/KovoColourIds.h"
#include "foundation/widgets/ToggleWrapperAccessibilityHandler.h"
#include "generator/tabs/widgets/LinearToggleButton.h"

#include <algorithm>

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
    const float aw = std::max ((float) getWidth() - 4.0f, 0.0f);
    const float ah = std::max ((float) getHeight() - 4.0f, 0.0f);
    const float side = std::min (aw, ah);
    const float x0 = (aw - side) / 2.0f + 2.0f;
    const float y0 = (ah - side) / 2.0f + 2.0f;
    const float corner = 0.2f * side;
    const float inner = std::max (side - 2.5f, 0.0f);

    const auto fill = findColour (KovoColourIds::fillColourId);
    g.setColour (fill);
    g.fillRoundedRectangle (x0 + 1.25f, y0 + 1.25f, inner, inner, corner);
    g.setColour (isOn ? fill : colour);
    g.drawRoundedRectangle (x0 + 1.25f, y0 + 1.25f, inner, inner, corner, 2.5f);

    drawCircleArrowIcon (g, { x0, y0, side, side }, side * 0.56f,
                         isOn ? findColour (KovoColourIds::textHeaderColourId) : colour);
}

std::unique_ptr<juce::AccessibilityHandler> VelocityBenderButton::createAccessibilityHandler()
{
    return std::make_unique<TessarinKovo::ToggleWrapperAccessibilityHandler> (*this, toggle);
}
