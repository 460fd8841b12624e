#pragma once
#include "foundation/animation/HoldMirrorGesture.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <utility>

namespace TessarinKovo
{
// Calls a callable through a copy, so the call may replace or destroy the original.
template <typename Callable, typename... Args>
void callIfSet (const Callable& callable, Args&&... args)
{
    if (callable)
    {
        auto copy = callable;
        copy (std::forward<Args> (args)...);
    }
}

// A value cell of a picker: press, drag, release and the 1500 ms hold, shared by every picker.
// Deferred-for-touch cells pick on a mouse press but on a touch release (so a touch can scroll);
// immediate cells pick on every press.
class PickerCell : public juce::Component
{
public:
    enum class Behaviour
    {
        deferredForTouch,
        immediate
    };

    explicit PickerCell (Behaviour cellBehaviour);
    ~PickerCell() override;

    int value = 0;
    bool selected = false;
    // Deferred cells: the pointer moved more than 6 px after the press.
    bool dragged = false;
    juce::Colour accentColour { 0xffffffff };
    std::function<void()> onClicked;
    HoldMirrorGesture holdGesture;

    // Takes the selection and the accent, repainting only on a change.
    void setState (bool isSelected, juce::Colour accent);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // Whether an event came from a touch source; tests install their own answer.
    static bool isTouch (const juce::MouseEvent& e);
    static void setTouchOverride (std::function<bool (const juce::MouseEvent&)> answer);

    static constexpr float dragThreshold = 6.0f;

protected:
    // False for disabled or dimmed cells: no pick, no hold, no click.
    virtual bool acceptsInput() const { return true; }
    // Toggles (the triplet and dotted modifiers) pick again while selected.
    virtual bool picksWhileSelected() const { return false; }
    // Reports this cell's value through its own pick callable.
    virtual void firePick() = 0;

    // Fill blended towards the accent while the hold's confirmation blink runs.
    juce::Colour flashOutline (juce::Colour fill) const;
    bool isFlashing() const { return holdGesture.pulse.active; }

    // Square cells: a rounded square in the upper part of the cell, outlined in Fill or the accent,
    // the label fitted inside it.
    void paintOutlinedSquare (juce::Graphics& g, const juce::String& text);
    // Square cells faded while inactive, outlined only while selected or blinking.
    void paintFadedSquare (juce::Graphics& g, const juce::String& text, bool active);

    // Cells with an upper and a lower text band: fills the cell (alpha fillAlpha), outlines it
    // always or only while selected or blinking, and returns the two bands.
    struct Bands
    {
        juce::Rectangle<float> upper;
        juce::Rectangle<float> lower;
    };
    Bands paintBandedBackground (juce::Graphics& g, float fillAlpha, bool outlineAlways);

    // One line of fitted text, centred in a whole-pixel band.
    static void drawBandText (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Colour colour,
                              juce::Rectangle<float> band);

private:
    bool pressPicksNow() const;

    Behaviour behaviour;

    JUCE_DECLARE_NON_COPYABLE (PickerCell)
};
} // namespace TessarinKovo
