#include "generator/editor/HoldButton.h"

#include "foundation/themes/KovoColourIds.h"
#include "foundation/widgets/IconSquare.h"
#include "foundation/widgets/ToggleWrapperAccessibilityHandler.h"

HoldButton::HoldButton()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

const juce::Path& HoldButton::getHandIcon()
{
    static const juce::Path hand = [] {
        juce::Path p;
        p.startNewSubPath (18.0f, 11.0f);
        p.lineTo (18.0f, 6.0f);
        p.cubicTo (18.0f, 4.9f, 17.1f, 4.0f, 16.0f, 4.0f);
        p.cubicTo (14.9f, 4.0f, 14.0f, 4.9f, 14.0f, 6.0f);

        p.startNewSubPath (14.0f, 10.0f);
        p.lineTo (14.0f, 4.0f);
        p.cubicTo (14.0f, 2.9f, 13.1f, 2.0f, 12.0f, 2.0f);
        p.cubicTo (10.9f, 2.0f, 10.0f, 2.9f, 10.0f, 4.0f);
        p.lineTo (10.0f, 6.0f);

        p.startNewSubPath (10.0f, 10.5f);
        p.lineTo (10.0f, 6.0f);
        p.cubicTo (10.0f, 4.9f, 9.1f, 4.0f, 8.0f, 4.0f);
        p.cubicTo (6.9f, 4.0f, 6.0f, 4.9f, 6.0f, 6.0f);
        p.lineTo (6.0f, 14.0f);

        p.startNewSubPath (18.0f, 8.0f);
        p.cubicTo (18.0f, 6.9f, 18.9f, 6.0f, 20.0f, 6.0f);
        p.cubicTo (21.1f, 6.0f, 22.0f, 6.9f, 22.0f, 8.0f);
        p.lineTo (22.0f, 14.0f);
        p.cubicTo (22.0f, 18.42f, 18.42f, 22.0f, 14.0f, 22.0f);
        p.lineTo (12.0f, 22.0f);
        p.cubicTo (9.2f, 22.0f, 7.5f, 21.14f, 6.01f, 19.66f);
        p.lineTo (2.41f, 16.06f);
        p.cubicTo (1.87f, 15.52f, 1.87f, 14.35f, 2.41f, 13.24f);
        p.cubicTo (2.95f, 12.13f, 4.1f, 12.7f, 5.24f, 13.24f);
        p.lineTo (7.0f, 15.0f);
        return p;
    }();
    return hand;
}

void HoldButton::refreshState()
{
    const bool on = toggle.getToggleState();
    if (on == state)
        return;
    state = on;
    repaint();
}

void HoldButton::paint (juce::Graphics& g)
{
    const auto s = IconSquare::forSize (getWidth(), getHeight());
    g.setColour (findColour (state ? KovoColourIds::accentColourId : KovoColourIds::textHeaderColourId));
    // Each stroke is a sub-path of its own, so the strokes never join.
    g.strokePath (getHandIcon(), s.stroke(), juce::AffineTransform::scale (s.u).translated (s.ox, s.oy));
}

void HoldButton::mouseDown (const juce::MouseEvent&)
{
    toggle.setToggleState (! toggle.getToggleState(), juce::sendNotificationSync); // click and state messages
}

void HoldButton::parentHierarchyChanged()
{
    refreshState();
}

std::unique_ptr<juce::AccessibilityHandler> HoldButton::createAccessibilityHandler()
{
    return std::make_unique<TessarinKovo::ToggleWrapperAccessibilityHandler> (*this, toggle);
}
