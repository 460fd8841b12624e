#include "generator/tabs/cells/ValueCellBase.h"

#include "foundation/themes/KovoColourIds.h"
#include "foundation/widgets/RangedWrapperAccessibilityHandler.h"
#include "generator/tabs/cells/PickHighlight.h"

#include <algorithm>

namespace TessarinKovo
{
ValueCellBase::ValueCellBase()
{
    setInterceptsMouseClicks (true, false);
    flash.onUpdate = [this] { repaint(); };
}

ValueCellBase::~ValueCellBase()
{
    flash.stop();
    flash.onUpdate = nullptr;
    onClick = nullptr;
}

void ValueCellBase::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

std::unique_ptr<juce::AccessibilityHandler> ValueCellBase::createAccessibilityHandler()
{
    if (accessibleSlider == nullptr)
        return juce::Component::createAccessibilityHandler();
    return std::make_unique<RangedWrapperAccessibilityHandler> (*this, *accessibleSlider);
}

juce::Colour ValueCellBase::getValueColour() const
{
    if (! flash.active)
        return textColour;
    return findColour (KovoColourIds::fillColourId).interpolatedWith (textColour, flash.level);
}

juce::Path ValueCellBase::makeBracketPath (int width, int height, bool openLeft)
{
    const float w = (float) width;
    const float b = (float) (std::max (height - 2, 0) + 1);
    const float r = (float) (std::max (width - 2, 0) + 1);

    juce::Path p;
    if (openLeft)
    {
        p.startNewSubPath (8.0f, 1.0f);
        p.lineTo (r - 8.0f, 1.0f);
        p.quadraticTo (r, 1.0f, r, 9.0f);
        p.lineTo (r, b - 8.0f);
        p.quadraticTo (r, b, r - 8.0f, b);
        p.lineTo (8.0f, b);
    }
    else
    {
        p.startNewSubPath (w - 8.0f, 1.0f);
        p.lineTo (9.0f, 1.0f);
        p.quadraticTo (1.0f, 1.0f, 1.0f, 9.0f);
        p.lineTo (1.0f, b - 8.0f);
        p.quadraticTo (1.0f, b, 9.0f, b);
        p.lineTo (w - 8.0f, b);
    }
    return p;
}

void ValueCellBase::prepareHiddenSlider (juce::Slider& slider)
{
    slider.setSliderStyle (juce::Slider::LinearBar);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setInterceptsMouseClicks (false, false);
    slider.onValueChange = [this] { repaint(); };
}

void ValueCellBase::applyPickHighlight (bool on, juce::Colour colour, bool side, juce::Colour& colourField, bool& sideField)
{
    PickHighlight state { highlighted, colourField, sideField };
    const bool shows = state.set (on, colour, side);
    highlighted = state.on;
    colourField = state.colour;
    sideField = state.openLeft;
    if (shows)
        repaint();
}

void ValueCellBase::drawValueText (juce::Graphics& g, const juce::String& text) const
{
    g.setColour (getValueColour());
    g.setFont (font);
    g.drawText (text, getLocalBounds().toFloat(), juce::Justification::centred, true);
}

void ValueCellBase::drawBracket (juce::Graphics& g, juce::Colour colour, bool openLeft) const
{
    g.setColour (colour);
    g.strokePath (makeBracketPath (getWidth(), getHeight(), openLeft),
                  juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace TessarinKovo
