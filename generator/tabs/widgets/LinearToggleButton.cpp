#include "generator/tabs/widgets/LinearToggleButton.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/widgets/IconSquare.h"
#include "foundation/widgets/ToggleWrapperAccessibilityHandler.h"

#include <algorithm>

namespace
{
// The artwork is 512 units wide: the bar is a 42.667-unit stroke whose centre line runs from the
// left cap into a half ring of radius 128 about (234.667, 288) and on to the arrow's tip.
constexpr float barThickness = 42.667f;
constexpr float archCentreX = 234.667f;
constexpr float barY = 288.0f;
constexpr float archRadius = 128.0f;
constexpr float dotRadius = 85.333f;
const juce::Point<float> dotCentre { 234.662f, 287.991f };

juce::Path makeArrowShape()
{
    const float cap = barThickness / 2.0f;
    const float tipX = 512.0f - cap;
    const float arm = 64.0f;

    juce::Path centreLine;
    centreLine.startNewSubPath (cap, barY);
    centreLine.lineTo (archCentreX - archRadius, barY);
    centreLine.addCentredArc (archCentreX, barY, archRadius, archRadius, 0.0f,
                              -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi);
    centreLine.lineTo (tipX, barY);
    centreLine.startNewSubPath (tipX - arm, barY - arm);
    centreLine.lineTo (tipX, barY);
    centreLine.lineTo (tipX - arm, barY + arm);

    juce::Path shape;
    juce::PathStrokeType (barThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (shape, centreLine);
    return shape;
}

const juce::Path& arrowShape()
{
    static const juce::Path shape = makeArrowShape();
    return shape;
}

const juce::Path& dotShape()
{
    static const juce::Path shape = []
    {
        juce::Path p;
        p.addEllipse (dotCentre.x - dotRadius, dotCentre.y - dotRadius, 2.0f * dotRadius, 2.0f * dotRadius);
        return p;
    }();
    return shape;
}
} // namespace

void drawCircleArrowIcon (juce::Graphics& g, juce::Rectangle<float> area, float size, juce::Colour colour)
{
    const auto& arrow = arrowShape();
    const auto& dot = dotShape();
    const auto b = arrow.getBounds().getUnion (dot.getBounds());
    if (b.isEmpty() || size <= 0.0f || g.getClipBounds().isEmpty())
        return;

    const float s = std::min (size / b.getWidth(), size / b.getHeight());
    const auto centre = area.getCentre();
    const auto transform = juce::AffineTransform::translation (-b.getCentreX(), -b.getCentreY())
                               .scaled (s)
                               .translated (centre.x, centre.y);

    g.setColour (colour);
    g.fillPath (arrow, transform);
    g.fillPath (dot, juce::AffineTransform::scale (0.5f, 0.5f, dotCentre.x, dotCentre.y).followedBy (transform));
}

//==============================================================================
LinearToggleButton::LinearToggleButton (int kindToShow) : kind (kindToShow)
{
    setInterceptsMouseClicks (true, false);
    toggle.addListener (this);
}

LinearToggleButton::~LinearToggleButton()
{
    toggle.removeListener (this);
}

void LinearToggleButton::setOn (bool on)
{
    if (isOn == on)
        return;
    isOn = on;
    repaint();
}

void LinearToggleButton::mouseDown (const juce::MouseEvent&)
{
    toggle.setToggleState (! toggle.getToggleState(), juce::sendNotificationSync);
}

void LinearToggleButton::buttonClicked (juce::Button*)
{
    setOn (toggle.getToggleState());
}

void LinearToggleButton::parentHierarchyChanged()
{
    setOn (toggle.getToggleState());
}

void LinearToggleButton::paint (juce::Graphics& g)
{
    const auto s = IconSquare::forSize (getWidth(), getHeight());
    const auto fill = findColour (KovoColourIds::fillColourId);
    s.paintBody (g, fill, isOn ? colour : fill);

    const auto content = isOn ? colour : findColour (KovoColourIds::textHeaderColourId);
    const juce::Rectangle<float> square (s.x0, s.y0, s.d, s.d);
    if (kind == muteKind || kind == soloKind)
    {
        g.setFont (makeSchemeFont (FontScheme::get().fontButton, *this));
        g.setColour (content);
        g.drawText (kind == muteKind ? "M" : "S", square, juce::Justification::centred, true);
    }
    else if (kind == bypassKind)
    {
        drawCircleArrowIcon (g, square, s.d - 2.0f * (s.d * 0.22f), content);
    }
}

std::unique_ptr<juce::AccessibilityHandler> LinearToggleButton::createAccessibilityHandler()
{
    return std::make_unique<TessarinKovo::ToggleWrapperAccessibilityHandler> (*this, toggle);
}
