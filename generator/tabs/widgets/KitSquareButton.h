#pragma once

#include "foundation/widgets/IconSquare.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What the KIT tab's square buttons share: a press reports through onClick at mouse-down, and the
// body is a rounded square in Fill with an outline in the button's own colour.
class KitSquareButton : public juce::Component
{
public:
    ~KitSquareButton() override;

    std::function<void()> onClick;

    void mouseDown (const juce::MouseEvent& e) override;

protected:
    KitSquareButton();

    // Fills the square, outlines it, and returns its geometry for the content.
    IconSquare paintSquare (juce::Graphics& g, juce::Colour outline) const;
    // Text centred in the square, one line, ellipsis when too long.
    void drawSquareText (juce::Graphics& g, const IconSquare& square, const juce::String& text, juce::Colour colour,
                         bool wholePixels) const;

private:
    JUCE_DECLARE_NON_COPYABLE (KitSquareButton)
};
