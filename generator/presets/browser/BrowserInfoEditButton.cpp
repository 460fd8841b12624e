#include "generator/presets/browser/BrowserInfoEditButton.h"

#include "foundation/themes/KovoColourIds.h"
#include "generator/presets/browser/BrowserDrawing.h"
#include "generator/presets/browser/BrowserIcons.h"

using namespace KovoColourIds;

void BrowserInfoEditButton::mouseDown (const juce::MouseEvent&)
{
    if (active && onClick)
        onClick();
}

void BrowserInfoEditButton::paint (juce::Graphics& g)
{
    const auto k = (float) getHeight() * 0.45f / 24.0f;
    const auto x = (float) getWidth() - 24.0f * k - 7.0f;
    const auto y = (float) getHeight() / 2.0f - 12.0f * k;
    g.setColour (findColour (active ? textPrimaryColourId : textInactiveColourId));
    if (editing)
        drawCrossIcon (g, x, y, k, browserIconStroke (k));
    else
        drawRenameIcon (g, x, y, k, browserIconStroke (k));
}
