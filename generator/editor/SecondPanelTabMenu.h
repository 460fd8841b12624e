#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The pop-up list that picks what the second panel shows. The opener fills the items, font,
// colours and row height, adds it to a top-level component and makes it modal; a click on a row
// or anywhere else closes it.
class SecondPanelTabMenu : public juce::Component
{
public:
    SecondPanelTabMenu() = default;

    std::function<void (int row)> onSelect;
    juce::StringArray items;
    juce::Font font { juce::FontOptions (16.0f) };
    juce::Colour textColour { 0xff808080 };
    juce::Colour backgroundColour { 0xff2d2d2d };
    juce::Colour outlineColour { 0xff555555 };
    int rowHeight = 20;
    int hoveredRow = -1;

    // The row at a local y, -1 above, below or without rows.
    int rowAt (int y) const;

    // Leaves the modal state, hides and takes the menu out of its parent.
    void dismiss();

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void inputAttemptWhenModal() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SecondPanelTabMenu)
};
