#pragma once

#include "generator/tabs/cells/ValueCellBase.h"

#include <vector>

// The SHAPE cell of a HARMONIC row: the shape's icon, else its label from valueLabels, else its
// number. Its bracket takes textColour and always opens to the right; the editor sets
// `highlighted` itself.
class ShapeCellDisplay : public TessarinKovo::ValueCellBase
{
public:
    ShapeCellDisplay();
    ~ShapeCellDisplay() override;

    juce::Slider valueSlider;
    std::vector<juce::String> valueLabels;

    // The text shown when the shape has no icon (in practice only OFF).
    juce::String getText() const;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeCellDisplay)
};
