#include "generator/tabs/pickers/PickerCell.h"
#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/GuiScale.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/fonts/SchemeFonts.h"
#include "generator/tabs/pickers/PickerDrawing.h"
#include <algorithm>
#include <cmath>

namespace TessarinKovo
{
namespace
{
std::function<bool (const juce::MouseEvent&)>& touchOverride()
{
    static std::function<bool (const juce::MouseEvent&)> answer;
    return answer;
}
} // namespace

PickerCell::PickerCell (Behaviour cellBehaviour) : behaviour (cellBehaviour)
{
    holdGesture.onFlash = [this] { repaint(); };
}

PickerCell::~PickerCell()
{
    holdGesture.onHold = nullptr;
    holdGesture.onFlash = nullptr;
}

bool PickerCell::isTouch (const juce::MouseEvent& e)
{
    auto& answer = touchOverride();
    return answer ? answer (e) : e.source.isTouch();
}

void PickerCell::setTouchOverride (std::function<bool (const juce::MouseEvent&)> answer)
{
    touchOverride() = std::move (answer);
}

void PickerCell::setState (bool isSelected, juce::Colour accent)
{
    if (isSelected == selected && accent == accentColour)
        return;
    selected = isSelected;
    accentColour = accent;
    repaint();
}

bool PickerCell::pressPicksNow() const
{
    return acceptsInput() && (! selected || picksWhileSelected());
}

void PickerCell::mouseDown (const juce::MouseEvent& e)
{
    if (behaviour == Behaviour::deferredForTouch)
        dragged = false;
    holdGesture.restart (acceptsInput());

    const bool deferred = behaviour == Behaviour::deferredForTouch && isTouch (e);
    if (! deferred && pressPicksNow())
        firePick();
}

void PickerCell::mouseDrag (const juce::MouseEvent& e)
{
    const bool inside = getLocalBounds().toFloat().contains (e.position);
    if (behaviour == Behaviour::deferredForTouch)
    {
        if (! dragged && std::lround (e.position.getDistanceFrom (e.mouseDownPosition)) > (long) dragThreshold)
            dragged = true;
        if (! dragged && inside)
            return;
    }
    else if (inside)
    {
        return;
    }
    if (holdGesture.armed)
        holdGesture.cancel();
}

void PickerCell::mouseUp (const juce::MouseEvent& e)
{
    if (holdGesture.fired)
        return;
    holdGesture.cancel();
    if (! acceptsInput())
        return;

    juce::Component::SafePointer<PickerCell> alive (this);
    if (behaviour == Behaviour::deferredForTouch)
    {
        if (dragged)
            return;
        if (isTouch (e) && pressPicksNow())
            firePick();
    }
    // The pick may have closed the picker and its owner may have deleted it.
    if (alive != nullptr && alive->onClicked)
    {
        auto clicked = alive->onClicked;
        clicked();
    }
}

juce::Colour PickerCell::flashOutline (juce::Colour fill) const
{
    return fill.interpolatedWith (accentColour, holdGesture.pulse.level);
}

namespace
{
// The square of a square cell: side s = max(16, min(w, rnd(0.75 h))) less 4, from x0 and y 2.
struct CellSquare
{
    float x0;
    float side;
};

CellSquare squareOf (const juce::Component& c)
{
    const int s = std::max (16, std::min (c.getWidth(), PickerDrawing::rnd (0.75 * c.getHeight())));
    return { (float) (c.getWidth() - s) / 2.0f + 2.0f, (float) std::max (0, s - 4) };
}
} // namespace

void PickerCell::paintOutlinedSquare (juce::Graphics& g, const juce::String& text)
{
    const auto sq = squareOf (*this);
    const float unit = getScaledUnit (*this);
    const auto fill = PickerDrawing::schemeColour (*this, KovoColourIds::fillColourId);
    const float inner = std::max (0.0f, sq.side - 2.5f);
    g.setColour (fill);
    g.fillRoundedRectangle (sq.x0 + 1.25f, 3.25f, inner, inner, unit);
    g.setColour (isFlashing() ? flashOutline (fill) : selected ? accentColour : fill);
    g.drawRoundedRectangle (sq.x0 + 1.25f, 3.25f, inner, inner, unit, 2.5f);

    g.setColour (selected ? accentColour : PickerDrawing::schemeColour (*this, KovoColourIds::textHeaderColourId));
    g.setFont (makeSchemeFont (FontScheme::get().fontButton, *this));
    g.drawFittedText (text, PickerDrawing::rnd (juce::Rectangle<float> (sq.x0, 2.0f, sq.side, sq.side)), juce::Justification::centred, 1);
}

void PickerCell::paintFadedSquare (juce::Graphics& g, const juce::String& text, bool active)
{
    const auto sq = squareOf (*this);
    const float unit = getScaledUnit (*this);
    const auto fill = PickerDrawing::schemeColour (*this, KovoColourIds::fillColourId);
    g.setColour (fill.withAlpha (active ? 1.0f : 0.4f));
    g.fillRoundedRectangle (sq.x0, 2.0f, sq.side, sq.side, unit + 1.25f);

    if (selected || isFlashing())
    {
        const float inner = std::max (0.0f, sq.side - 2.5f);
        g.setColour (isFlashing() ? flashOutline (fill) : accentColour);
        g.drawRoundedRectangle (sq.x0 + 1.25f, 3.25f, inner, inner, unit, 2.5f);
    }

    const auto header = PickerDrawing::schemeColour (*this, KovoColourIds::textHeaderColourId);
    g.setColour (selected ? accentColour : header.withAlpha (active ? 1.0f : 0.35f));
    g.setFont (makeSchemeFont (FontScheme::get().fontButton, *this));
    g.drawText (text, PickerDrawing::rnd (juce::Rectangle<float> (sq.x0, 2.0f, sq.side, sq.side)), juce::Justification::centred, true);
}

PickerCell::Bands PickerCell::paintBandedBackground (juce::Graphics& g, float fillAlpha, bool outlineAlways)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const float unit = getScaledUnit (*this);
    const auto fill = PickerDrawing::schemeColour (*this, KovoColourIds::fillColourId);

    g.setColour (fill.withAlpha (fillAlpha));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, unit);
    if (outlineAlways || selected || isFlashing())
    {
        g.setColour (isFlashing() ? flashOutline (fill) : selected ? accentColour : fill);
        g.drawRoundedRectangle (1.25f, 1.25f, std::max (0.0f, w - 2.5f), std::max (0.0f, h - 2.5f), unit, 2.5f);
    }

    const float top = std::min (h, 0.1f * h);
    const float upper = std::min (h - top, 0.55f * (h - top));
    return { { 0.0f, top, w, upper }, { 0.0f, top + upper, w, h - top - upper } };
}

void PickerCell::drawBandText (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Colour colour,
                               juce::Rectangle<float> band)
{
    g.setFont (font);
    g.setColour (colour);
    g.drawFittedText (text, PickerDrawing::rnd (band), juce::Justification::centred, 1);
}
} // namespace TessarinKovo
