#include "foundation/fonts/SchemeFonts.h"
#include "foundation/lookandfeel/CustomComboBoxLookAndFeel.h"
#include "foundation/themes/KovoColourIds.h"

void CustomComboBoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (KovoColourIds::fillColourId));
}

void CustomComboBoxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool,
                                                   bool, bool, bool, const juce::String& text, const juce::String&,
                                                   const juce::Drawable*, const juce::Colour*)
{
    g.setColour (findColour (KovoColourIds::fillColourId));
    g.fillRect (area);
    g.setColour (findColour (KovoColourIds::textPrimaryColourId));
    g.setFont (juce::Font (juce::FontOptions (getRegularTypeface()).withHeight (getPopupMenuFont().getHeight())));
    const auto textArea = area.withTrimmedLeft (8).withTrimmedRight (8);
    g.drawText (text, textArea.withWidth (juce::jmax (0, textArea.getWidth())), juce::Justification::centredLeft, true);
}

void CustomComboBoxLookAndFeel::getIdealPopupMenuItemSize (const juce::String&, bool, int standardMenuItemHeight,
                                                           int& idealWidth, int& idealHeight)
{
    idealWidth = 60;
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : 20;
}

int CustomComboBoxLookAndFeel::getPopupMenuBorderSize()
{
    return 1;
}
