#pragma once

#include "generator/tabs/cells/ValueCellBase.h"

// A note length cell (HARMONIC LENGTH, KIT lengths): the length code's name, "16N", "16NT", "16BD".
class LengthCellDisplay : public TessarinKovo::ValueCellBase
{
public:
    LengthCellDisplay();
    ~LengthCellDisplay() override;

    juce::Colour highlightColour { 0xffffffff };
    bool openLeft = false;
    juce::Slider valueSlider;

    void setPickHighlight (bool on, juce::Colour colour, bool overlayOnLeft);
    juce::String getText() const;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LengthCellDisplay)
};
