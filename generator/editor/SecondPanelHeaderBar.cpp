#include "generator/editor/SecondPanelHeaderBar.h"

#include "foundation/fonts/GuiScale.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/editor/TabFrameWithGap.h"

#include <cmath>

int SecondPanelHeaderBar::getTabRight() const
{
    const int tw = (int) std::ceil (juce::GlyphArrangement::getStringWidth (font, title));
    return tw + (int) (2.0f * font.getHeight());
}

void SecondPanelHeaderBar::paint (juce::Graphics& g)
{
    if (title.isEmpty())
        return;

    const float radius = getScaledUnit (*this);
    const float fh = font.getHeight();
    const float tabRight = (float) getTabRight();
    const float base = (float) getHeight() - radius - 2.0f;
    const float top = base - fh - 11.0f;

    g.setColour (findColour (KovoColourIds::textPrimaryColourId));
    g.setFont (font);
    const auto textArea = juce::Rectangle<float> (0.5f, base - fh - 5.0f, tabRight - 0.5f, fh - 2.0f).toNearestInt();
    g.drawText (title, textArea, juce::Justification::centred, true);

    drawTabFrameWithGap (g, radius, 1.0f, findColour (KovoColourIds::borderColourId), 0.5f, tabRight, top, base, 0.0f,
                         (float) getWidth());
}

bool SecondPanelHeaderBar::hitTest (int x, int)
{
    return title.isNotEmpty() && x <= getTabRight();
}

void SecondPanelHeaderBar::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}
