#include "generator/presets/browser/BrowserFavoritesToggle.h"

#include "foundation/themes/KovoColourIds.h"
#include "generator/presets/browser/BrowserDrawing.h"
#include "generator/presets/browser/BrowserIcons.h"

using namespace KovoColourIds;

void BrowserFavoritesToggle::paint (juce::Graphics& g)
{
    const auto th = (float) getHeight();
    const auto k = th * 0.45f / 24.0f;
    const auto oy = th / 2.0f - 12.0f * k;
    const auto colour = findColour (state ? textPrimaryColourId : textInactiveColourId);
    g.setColour (colour);
    if (state)
        drawStarFilledIcon (g, 2.0f, oy, k, browserIconStroke (k));
    else
        drawStarOutlineIcon (g, 2.0f, oy, k, browserIconStroke (k));
    paintLabel (g, colour);
}
