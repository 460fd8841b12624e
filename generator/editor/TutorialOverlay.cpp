#include "generator/editor/TutorialOverlay.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"

#include <cmath>

namespace
{
constexpr int extraLineGap = 4;

juce::TextLayout layoutAt (const juce::AttributedString& text, int width)
{
    juce::TextLayout layout;
    layout.createLayout (text, (float) width);
    return layout;
}
} // namespace

//==============================================================================
void TutorialOverlay::DescriptionContent::setText (const juce::String& newText, const juce::Font& newFont)
{
    text = newText;
    font = newFont;
    updateLayout();
    repaint();
}

juce::AttributedString TutorialOverlay::DescriptionContent::makeText() const
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::topLeft);
    s.setWordWrap (juce::AttributedString::byWord);
    s.append (text, font, findColour (KovoColourIds::textPrimaryColourId).withAlpha ((juce::uint8) 230));
    return s;
}

void TutorialOverlay::DescriptionContent::updateLayout()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    int wrap = parent->getWidth() - 10;
    if (wrap < 20)
        wrap = 200;

    const auto layout = layoutAt (makeText(), wrap);
    const auto lines = layout.getNumLines();
    const auto textHeight = (int) std::ceil (layout.getHeight() + (float) (extraLineGap * juce::jmax (lines - 1, 0)));
    setBounds (getX(), getY(), wrap, juce::jmax (textHeight + 4, parent->getHeight()));
}

void TutorialOverlay::DescriptionContent::paint (juce::Graphics& g)
{
    auto layout = layoutAt (makeText(), getWidth());
    for (int i = 1; i < layout.getNumLines(); ++i)
        layout.getLine (i).lineOrigin.y += (float) (extraLineGap * i);
    layout.draw (g, getLocalBounds().toFloat());
}

//==============================================================================
TutorialOverlay::TutorialOverlay()
{
    closeArea.onClick = [this] { setVisible (false); };
    previousArea.onClick = [this] {
        if (onPrevious)
            onPrevious();
    };
    nextArea.onClick = [this] {
        if (onNext)
            onNext();
    };
    addAndMakeVisible (closeArea);
    addAndMakeVisible (previousArea);
    addAndMakeVisible (nextArea);

    description = std::make_unique<DescriptionContent>();
    viewport = std::make_unique<juce::Viewport>();
    viewport->setScrollBarsShown (true, false);
    viewport->setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::all);
    viewport->setViewedComponent (description.get(), false);
    viewport->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, findColour (KovoColourIds::fillColourId));
    addAndMakeVisible (*viewport);
}

TutorialOverlay::~TutorialOverlay()
{
    viewport->setViewedComponent (nullptr, false);
}

float TutorialOverlay::getCardScale() const
{
    return juce::jmax ((float) getWidth() / 400.0f, 0.5f);
}

int TutorialOverlay::getMargin() const
{
    return (int) (12.0f * getCardScale());
}

int TutorialOverlay::getGlyphSize() const
{
    return (int) (28.0f * getCardScale());
}

juce::Font TutorialOverlay::bodyFont() const
{
    return makeSchemeFont (FontScheme::get().fontBody, *this);
}

void TutorialOverlay::resized()
{
    const int cw = getWidth(), ch = getHeight();
    const int m = getMargin(), a = getGlyphSize();

    closeArea.setBounds (cw - m - a, m, a, a);
    previousArea.setBounds (m, ch - a - m, a, a);
    nextArea.setBounds (cw - m - a, ch - a - m, a, a);

    const int top = m / 2 + a + m;
    viewport->setBounds (m, top, cw - 2 * m, juce::jmax (ch - a - m - m / 2 - top, 20));
    description->setText (text, bodyFont());
}

void TutorialOverlay::visibilityChanged()
{
    if (isVisible())
        viewport->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, findColour (KovoColourIds::fillColourId));
}

void TutorialOverlay::paint (juce::Graphics& g)
{
    const float s = getCardScale();
    const int m = getMargin();
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (findColour (KovoColourIds::backgroundColourId));
    g.fillRoundedRectangle (bounds, 10.0f * s);
    g.setColour (findColour (KovoColourIds::accentColourId));
    g.drawRoundedRectangle (bounds.reduced (1.5f), 10.0f * s, 3.0f);

    const auto textColour = findColour (KovoColourIds::textPrimaryColourId);
    g.setColour (textColour);
    g.setFont (bodyFont());
    g.drawText (title, juce::Rectangle<int> (m, m, closeArea.getX() - m / 2 - m, (int) (28.0f * s)),
                juce::Justification::centredLeft, true);

    const auto chevron = [&] (const HitArea& area, bool pointsLeft, bool lit)
    {
        const auto c = area.getBounds().toFloat().getCentre();
        const float a4 = 4.0f * s;
        const float tipX = pointsLeft ? c.x - a4 / 2.0f : c.x + a4 / 2.0f;
        const float tailX = pointsLeft ? c.x + a4 / 2.0f : c.x - a4 / 2.0f;
        juce::Path p;
        p.startNewSubPath (tailX, c.y - a4);
        p.lineTo (tipX, c.y);
        p.lineTo (tailX, c.y + a4);
        g.setColour (lit ? textColour : findColour (KovoColourIds::fillBrighterColourId));
        g.strokePath (p, juce::PathStrokeType (1.5f * s, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    };
    chevron (previousArea, true, hasPrevious);
    chevron (nextArea, false, hasNext);

    const auto close = closeArea.getBounds().toFloat();
    const float k = close.getHeight() * 0.55f / 24.0f;
    const float ox = close.getCentreX() - 12.0f * k, oy = close.getCentreY() - 12.0f * k;
    juce::Path cross;
    cross.startNewSubPath (ox + 18.0f * k, oy + 6.0f * k);
    cross.lineTo (ox + 6.0f * k, oy + 18.0f * k);
    cross.startNewSubPath (ox + 6.0f * k, oy + 6.0f * k);
    cross.lineTo (ox + 18.0f * k, oy + 18.0f * k);
    g.setColour (textColour);
    g.strokePath (cross, juce::PathStrokeType (2.0f * k, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
