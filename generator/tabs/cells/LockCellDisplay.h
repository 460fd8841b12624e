#pragma once

#include "generator/tabs/cells/ValueCellBase.h"

// The LOCK cell of a HARMONIC row: a pulse circle for code 0 or a chord/strum shape, "-" for the
// OFF shape, else the lock's length ("64N", "16BD").
class LockCellDisplay : public TessarinKovo::ValueCellBase
{
public:
    LockCellDisplay();
    ~LockCellDisplay() override;

    bool pulseMode = false;
    bool offMode = false;
    juce::Colour highlightColour { 0xffffffff };
    juce::Slider valueSlider;

    // The bracket always opens to the right.
    void setPickHighlight (bool on, juce::Colour colour);
    bool showsPulseCircle() const;
    // "-" in off mode, the length text otherwise; empty while the circle shows.
    juce::String getText() const;

    void paint (juce::Graphics& g) override;

private:
    bool alwaysRight = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LockCellDisplay)
};
