#include "foundation/lookandfeel/TabLookAndFeel.h"
#include "foundation/themes/KovoColourIds.h"
#include <cmath>

int TabLookAndFeel::getTabButtonBestWidth (juce::TabBarButton& button, int)
{
    if (layoutWidth < 1)
        return 100;
    const float nameWidth = juce::GlyphArrangement::getStringWidth (font, button.getButtonText());
    return (int) std::ceil (nameWidth) + (int) (2.0f * font.getHeight());
}

juce::Rectangle<int> TabLookAndFeel::getTabButtonExtraComponentBounds (const juce::TabBarButton&,
                                                                       juce::Rectangle<int>&, juce::Component&)
{
    return {};
}

void TabLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool, bool)
{
    g.setColour (findColour (KovoColourIds::backgroundColourId));
    g.fillRect (button.getLocalBounds());
    const bool front = button.isFrontTab() && ! overlayOpen;
    g.setColour (findColour (front ? KovoColourIds::textPrimaryColourId : KovoColourIds::textHeaderColourId));
    g.setFont (font);
    const juce::Rectangle<int> area (0, 12, button.getWidth(), juce::jmax (0, button.getHeight() - 35));
    g.drawText (button.getButtonText(), area, juce::Justification::centred, true);
}

void TabLookAndFeel::drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool, bool) {}

void TabLookAndFeel::drawTabbedButtonBarBackground (juce::TabbedButtonBar&, juce::Graphics& g)
{
    g.fillAll (findColour (KovoColourIds::backgroundColourId));
}

void TabLookAndFeel::drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int, int) {}
