#pragma once

#include "foundation/animation/FlashPulse.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace TessarinKovo
{
// What every value cell of the tabs shares: a press reports through onClick at mouse-down, the
// value blinks through `flash` after a copy from another row, and a bracket open towards the
// picker marks the cell whose picker is open. The value itself lives in hidden sliders that the
// owning tab binds to parameters; those sliders are never children, so they never paint or take input.
class ValueCellBase : public juce::Component
{
public:
    ~ValueCellBase() override;

    std::function<void()> onClick;
    bool highlighted = false;
    FlashPulse flash;
    juce::Colour textColour { 0xffffffff };
    juce::Font font { juce::FontOptions (28.0f) };

    void mouseDown (const juce::MouseEvent&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // The value's colour: Fill blended towards textColour by the flash level while blinking.
    juce::Colour getValueColour() const;

    // The open rounded rectangle 1 px inside a cell of that size, open on the picker's side.
    static juce::Path makeBracketPath (int width, int height, bool openLeft);

protected:
    ValueCellBase();

    // Gives a hidden slider its look (never shown, no input) and a repaint on change; the range
    // is the caller's until an attachment replaces it.
    void prepareHiddenSlider (juce::Slider& slider);
    // The slider an accessibility client reads and writes; none keeps the framework's handler.
    void setAccessibleSlider (juce::Slider* slider) { accessibleSlider = slider; }

    // Stores a pick highlight and repaints when that shows: it switched, or its colour or side
    // moved while on.
    void applyPickHighlight (bool on, juce::Colour colour, bool side, juce::Colour& colourField, bool& sideField);

    void drawValueText (juce::Graphics& g, const juce::String& text) const;
    void drawBracket (juce::Graphics& g, juce::Colour colour, bool openLeft) const;

private:
    juce::Slider* accessibleSlider = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueCellBase)
};
} // namespace TessarinKovo
