#include "generator/tabs/pickers/PickerOverlay.h"
#include "foundation/fonts/FontScheme.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/animation/WidgetClock.h"
#include <algorithm>
#include <cmath>

namespace TessarinKovo
{
PickerOverlay::PickerOverlay()
{
    setOpaque (false);
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (false);
    accentColour = schemeColour (KovoColourIds::fillColourId);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
    addAndMakeVisible (viewport);
}

PickerOverlay::~PickerOverlay()
{
    closeTimer.stopTimer();
    onPick = nullptr;
    onCellClicked = nullptr;
    onHoldMirror = nullptr;
    viewport.setViewedComponent (nullptr, false);
}

juce::int64 PickerOverlay::nowMs()
{
    return (juce::int64) std::floor (WidgetClock::now());
}

//==============================================================================
void PickerOverlay::beginShow (juce::Component* anchorComponent, juce::Component* top, juce::Component* bottom,
                               juce::Colour colour, std::function<void (int)> pick)
{
    closeTimer.stopTimer();
    anchor = anchorComponent;
    topReference = top;
    bottomReference = bottom;
    accentColour = colour;
    onPick = std::move (pick);
    openedAtMs = nowMs();
}

void PickerOverlay::setThumbColourToFill()
{
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, schemeColour (KovoColourIds::fillColourId));
}

void PickerOverlay::setPassThrough (const juce::Array<juce::Component*>& components)
{
    passThroughComponents.clearQuick();
    for (auto* c : components)
        passThroughComponents.add (c);
}

void PickerOverlay::wireCell (PickerCell& cell)
{
    cell.onClicked = [this] { callIfSet (onCellClicked); };
    cell.holdGesture.onHold = [this] { callIfSet (onHoldMirror); };
}

void PickerOverlay::presentModal()
{
    setVisible (true);
    toFront (true);
    if (! isCurrentlyModal (false))
    {
        juce::Component::SafePointer<PickerOverlay> self (this);
        enterModalState (false, juce::ModalCallbackFunction::create ([self] (int)
                                                                     {
                                                                         if (self != nullptr)
                                                                             self->modalDismissed();
                                                                     }),
                         false);
    }
}

bool PickerOverlay::openAtAnchor (const juce::Array<juce::Component*>& passThrough, const std::function<void()>& refreshCells)
{
    if (anchor == nullptr)
        return false;
    setPassThrough (passThrough);
    refreshCells();
    if (! updateBoundsFromParent())
        return false;
    presentModal();
    repaint();
    return true;
}

bool PickerOverlay::placeFullHeight (OpenSide side)
{
    const auto a = anchorInParent();
    if (a.isEmpty())
        return false;
    setCommonMetrics (a.getHeight(), 0.24);
    updateOwnMetrics (a.getHeight());
    const int w = rnd (widthFactor * a.getWidth());
    cellWidth = (float) fourColumnCellWidth (w);
    const int top = frameTop (a);
    applyFrameBounds (openX (side, a, w), top, w, frameBottom() - top, a);
    return true;
}

void PickerOverlay::modalDismissed()
{
    juce::Component::SafePointer<PickerOverlay> alive (this);
    callIfSet (onPick, -1);
    // The owner may have deleted the picker, or re-opened it before this late callback arrived.
    if (alive != nullptr && ! alive->isCurrentlyModal (false))
        alive->setVisible (false);
}

//==============================================================================
juce::Rectangle<int> PickerOverlay::anchorInParent() const
{
    auto* parent = getParentComponent();
    auto* a = anchor.getComponent();
    if (parent == nullptr || a == nullptr)
        return {};
    const auto bounds = parent->getLocalArea (a, a->getLocalBounds());
    if (bounds.getWidth() < 1 || bounds.getHeight() < 1)
        return {};
    return bounds;
}

void PickerOverlay::setCommonMetrics (int h, double padFraction)
{
    rowHeight = (float) h;
    cellGap = (float) std::max (2, rnd (0.12 * h));
    padLeft = (float) rnd (0.24 * h);
    padTop = padBottom = (float) rnd (padFraction * h);
    headerHeight = (float) rnd (0.36 * h);
    sectionGap = (float) rnd (0.12 * h);
}

int PickerOverlay::fourColumnCellWidth (int w) const
{
    const double room = w - padLeft - 10.0 - viewport.getScrollBarThickness() - 4.0 - 3.0 * cellGap;
    return std::max (20, rnd (room / 4.0));
}

int PickerOverlay::frameTop (juce::Rectangle<int> a) const
{
    auto* parent = getParentComponent();
    if (auto* top = topReference.getComponent(); top != nullptr && parent != nullptr)
        return parent->getLocalArea (top, top->getLocalBounds()).getY();
    return a.getY();
}

int PickerOverlay::frameBottom() const
{
    return getAnchorBottomIn (getParentComponent(), bottomReference);
}

int PickerOverlay::getAnchorBottomIn (const juce::Component* parent, const ComponentRef& reference)
{
    if (parent == nullptr)
        return 0;
    auto* c = reference.getComponent();
    if (c == nullptr || c->getHeight() < 1)
        return parent->getHeight();
    return parent->getLocalArea (c, c->getLocalBounds()).getBottom();
}

int PickerOverlay::openX (OpenSide side, juce::Rectangle<int> a, int w)
{
    const int parentWidth = getParentComponent() != nullptr ? getParentComponent()->getWidth() : 0;
    const bool fits = a.getRight() + w <= parentWidth;
    mirrored = false;
    switch (side)
    {
        case OpenSide::rightElseShiftedLeft:
            return fits ? a.getRight() - 8 : a.getX() - w - 8;
        case OpenSide::rightElseMirroredLeft:
            if (fits)
                return a.getRight() - 8;
            mirrored = true;
            return a.getX() - w;
        case OpenSide::mirroredLeft:
            mirrored = true;
            return a.getX() - w;
        case OpenSide::right:
            break;
    }
    return a.getRight() - 8;
}

void PickerOverlay::applyFrameBounds (int x, int top, int w, int height, juce::Rectangle<int> a)
{
    anchorBounds = a;
    overlayWidth = (float) w;
    tabTop = a.getY() - top;
    tabBottom = tabTop + a.getHeight();
    // Metrics, side or cells may have changed under an unchanged size, which resizes nothing.
    const bool sameSize = getWidth() == w + 8 && getHeight() == height;
    setBounds (x, top, w + 8, height);
    if (sameSize)
        resized();
}

//==============================================================================
void PickerOverlay::scrollCellIntoView (const juce::Component* cell)
{
    if (cell == nullptr)
        return;
    const int viewY = viewport.getViewPositionY();
    const int viewH = viewport.getHeight();
    if (cell->getY() < viewY || cell->getBottom() > viewY + viewH)
        viewport.setViewPosition (0, std::max (0, cell->getY() - viewH / 3));
}

bool PickerOverlay::scrollByKey (const juce::KeyPress& key)
{
    auto* content = viewport.getViewedComponent();
    if (content == nullptr || content->getHeight() <= viewport.getHeight())
        return false;
    const int line = std::max (8, juce::roundToInt (rowHeight));
    const int page = std::max (line, viewport.getHeight() - line / 2);
    const int y = viewport.getViewPositionY();
    int target = y;
    if (key.isKeyCode (juce::KeyPress::upKey))
        target = y - line;
    else if (key.isKeyCode (juce::KeyPress::downKey))
        target = y + line;
    else if (key.isKeyCode (juce::KeyPress::pageUpKey))
        target = y - page;
    else if (key.isKeyCode (juce::KeyPress::pageDownKey))
        target = y + page;
    else if (key.isKeyCode (juce::KeyPress::homeKey))
        target = 0;
    else if (key.isKeyCode (juce::KeyPress::endKey))
        target = content->getHeight();
    else
        return false;
    viewport.setViewPosition (viewport.getViewPositionX(), std::clamp (target, 0, content->getHeight() - viewport.getHeight()));
    return true;
}

void PickerOverlay::drawSectionTitle (juce::Graphics& g, const juce::Component& content, const juce::String& text,
                                      juce::Rectangle<int> area, bool fitted)
{
    if (area.getWidth() <= 0 || area.getHeight() <= 0)
        return;
    g.setFont (makeSchemeFont (FontScheme::get().fontParameterName, content));
    g.setColour (schemeColour (content, KovoColourIds::textHeaderColourId));
    if (fitted)
        g.drawFittedText (text, area, juce::Justification::centredLeft, 1);
    else
        g.drawText (text, area, juce::Justification::centredLeft, true);
}

//==============================================================================
void PickerOverlay::paintFrame (juce::Graphics& g, const juce::Component& frame, int tabTopEdge, int tabBottomEdge,
                                bool mirror, juce::Colour outline)
{
    const float w = (float) frame.getWidth();
    const float r = (float) std::max (0, frame.getWidth() - 2) + 1.0f;
    const float b = (float) std::max (0, frame.getHeight() - 2) + 1.0f;
    const float t = (float) tabTopEdge + 1.0f;
    const float tb = (float) tabBottomEdge - 1.0f;

    juce::Path path;
    path.startNewSubPath (0.0f, t);
    if (tabTopEdge < 1)
    {
        path.lineTo (9.0f, t);
    }
    else
    {
        path.quadraticTo (9.0f, t, 9.0f, t - 8.0f);
        path.lineTo (9.0f, 9.0f);
        path.quadraticTo (9.0f, 1.0f, 17.0f, 1.0f);
    }
    path.lineTo (r - 8.0f, 1.0f);
    path.quadraticTo (r, 1.0f, r, 9.0f);
    path.lineTo (r, b - 8.0f);
    path.quadraticTo (r, b, r - 8.0f, b);
    if (tabBottomEdge >= std::max (0, frame.getHeight() - 2) - 8)
    {
        path.lineTo (9.0f, b);
        path.lineTo (0.0f, tb);
    }
    else
    {
        path.lineTo (17.0f, b);
        path.quadraticTo (9.0f, b, 9.0f, b - 8.0f);
        path.lineTo (9.0f, tb + 8.0f);
        path.quadraticTo (9.0f, tb, 0.0f, tb);
    }

    auto fillPath = path;
    fillPath.lineTo (0.0f, t);
    fillPath.closeSubPath();

    if (mirror)
    {
        const auto flip = juce::AffineTransform (-1.0f, 0.0f, w, 0.0f, 1.0f, 0.0f);
        path.applyTransform (flip);
        fillPath.applyTransform (flip);
    }

    g.setColour (schemeColour (frame, KovoColourIds::backgroundColourId));
    g.fillPath (fillPath);
    g.setColour (outline);
    g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void PickerOverlay::paint (juce::Graphics& g)
{
    paintFrame (g, *this, tabTop, tabBottom, mirrored, accentColour);
}

//==============================================================================
bool PickerOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        inputAttemptWhenModal();
        return true;
    }
    return scrollByKey (key);
}

void PickerOverlay::parentSizeChanged()
{
    if (isVisible() && updateBoundsFromParent())
        repaint();
}

bool PickerOverlay::canModalEventBeSentToComponent (const juce::Component* target)
{
    if (target == nullptr)
        return false;
    if (target == anchor.getComponent())
        return true;
    for (auto& c : passThroughComponents)
        if (c != nullptr && c.getComponent() == target)
            return true;
    return false;
}

void PickerOverlay::inputAttemptWhenModal()
{
    // An opening time ahead of the clock (written from another time base) does not hold the guard.
    const auto elapsed = nowMs() - openedAtMs;
    if (elapsed >= 0 && elapsed < openGuardMs)
        return;
    exitModalState (-1);
    setVisible (false);
}
} // namespace TessarinKovo
