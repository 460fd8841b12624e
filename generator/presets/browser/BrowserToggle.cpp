#include "generator/presets/browser/BrowserToggle.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/presets/browser/BrowserDrawing.h"

using namespace KovoColourIds;

BrowserToggle::BrowserToggle (const juce::String& label)
{
    setTitle (label);
}

void BrowserToggle::mouseDown (const juce::MouseEvent&)
{
    state = ! state;
    repaint();
    if (onToggle)
        onToggle (state);
}

void BrowserToggle::paintCheck (juce::Graphics& g, juce::Colour offColour)
{
    const auto th = (float) getHeight();
    const auto k = th * 0.45f / 24.0f;
    const auto oy = th / 2.0f - 12.0f * k;
    const auto colour = state ? findColour (textPrimaryColourId) : offColour;
    g.setColour (colour);
    juce::Path box;
    box.addRoundedRectangle (2.0f + 3.0f * k, oy + 3.0f * k, 18.0f * k, 18.0f * k, 5.0f * k);
    g.strokePath (box, browserIconStroke (k));
    if (state)
    {
        juce::Path tick;
        tick.startNewSubPath (2.0f + 9.0f * k, oy + 12.0f * k);
        tick.lineTo (2.0f + 11.0f * k, oy + 14.0f * k);
        tick.lineTo (2.0f + 15.0f * k, oy + 10.0f * k);
        g.strokePath (tick, browserIconStroke (k));
    }
    paintLabel (g, colour);
}

void BrowserToggle::paintLabel (juce::Graphics& g, juce::Colour colour)
{
    const auto th = (float) getHeight();
    const auto tw = (float) getWidth();
    g.setColour (colour);
    g.setFont (makeSchemeFont (FontScheme::get().fontBody, *this));
    g.drawText (getTitle(), juce::Rectangle<int> ((int) (th * 0.45f + 8.0f), 0, (int) (tw - th * 0.45f - 10.0f), (int) th),
                juce::Justification::centredLeft, true);
}
