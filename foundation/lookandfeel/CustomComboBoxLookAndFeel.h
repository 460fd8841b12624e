#pragma once
#include "foundation/lookandfeel/KovoLookAndFeel.h"

// Pop-up menus in one flat Fill colour; items look the same in every state.
class CustomComboBoxLookAndFeel : public KovoLookAndFeel
{
public:
    CustomComboBoxLookAndFeel() = default;
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    int getPopupMenuBorderSize() override;
};
