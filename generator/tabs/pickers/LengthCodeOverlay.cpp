#include "generator/tabs/pickers/LengthCodeOverlay.h"
#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include <algorithm>

namespace TessarinKovo
{
void LengthCodeOverlay::CodeCell::paintLabels (juce::Graphics& g, const Bands& bands, juce::Colour text, bool pulseDot,
                                               float dotDiameter)
{
    if (pulseDot)
    {
        const float d = std::max (dotDiameter, 8.0f) - 2.0f;
        g.setColour (text);
        g.fillEllipse (juce::Rectangle<float> (d, d).withCentre (bands.upper.getCentre()));
    }
    else
    {
        drawBandText (g, shortLabel, makeSchemeFont (FontScheme::get().fontParameterValue, *this), text, bands.upper);
    }
    drawBandText (g, longLabel, makeSchemeFont (FontScheme::get().fontParameterName, *this), text, bands.lower);
}

void LengthCodeOverlay::ContentComponent::paint (juce::Graphics& g)
{
    const int hh = juce::roundToInt (owner.headerHeight);
    const int x = owner.contentInset + 2;
    const int width = getWidth() - owner.contentInset - 4;
    drawSectionTitle (g, *this, owner.title, { x, 0, width, hh });
    drawSectionTitle (g, *this, "MODIFIERS", { x, owner.getModifierTitleY(), width, hh });
}

LengthCodeOverlay::LengthCodeOverlay (juce::String firstTitle) : title (std::move (firstTitle))
{
    viewport.setViewedComponent (&content, false);
}

LengthCodeOverlay::~LengthCodeOverlay()
{
    closeTimer.stopTimer();
    viewport.setViewedComponent (nullptr, false);
}

int LengthCodeOverlay::getModifierTitleY() const
{
    return juce::roundToInt (headerHeight + 4 + 3 * (rowHeight + cellGap) + sectionGap);
}

int LengthCodeOverlay::getContentHeight() const
{
    return juce::roundToInt (2 * headerHeight + 4 * rowHeight + 3 * cellGap + sectionGap + 8);
}

void LengthCodeOverlay::layoutViewport (int x, int width)
{
    viewport.setBounds (x, juce::roundToInt (padTop), std::max (0, width),
                        std::max (0, getHeight() - juce::roundToInt (padBottom + padTop)));
    content.setSize (std::max (0, viewport.getWidth() - viewport.getScrollBarThickness()), getContentHeight());
}

void LengthCodeOverlay::layoutCodeCells (const juce::Array<CodeCell*>& cellsInOrder)
{
    const int cw = juce::roundToInt (cellWidth);
    const int rh = juce::roundToInt (rowHeight);
    const int gap = juce::roundToInt (cellGap);
    const int firstRow = juce::roundToInt (headerHeight) + 4;
    const int modifierRow = getModifierTitleY() + juce::roundToInt (headerHeight) + 4;
    for (int i = 0; i < cellsInOrder.size(); ++i)
    {
        auto* cell = cellsInOrder[i];
        cell->accentColour = accentColour;
        if (i < 12)
            cell->setBounds (contentInset + (i % 4) * (cw + gap), firstRow + (i / 4) * (rh + gap), cw, rh);
        else
            cell->setBounds (contentInset + (i - 12) * (cw + gap), modifierRow, cw, rh);
    }
    content.repaint();
}
} // namespace TessarinKovo
