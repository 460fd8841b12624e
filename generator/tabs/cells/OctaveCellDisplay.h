#pragma once

#include "generator/tabs/cells/ValueCellBase.h"

// The OCTAVE cell of a HARMONIC row: transpose and octave count as "+2|3", a single "-" for no
// transpose over one octave. The bound parameters count from 0, so the cell adds 1 and takes 4.
class OctaveCellDisplay : public TessarinKovo::ValueCellBase
{
public:
    OctaveCellDisplay();
    ~OctaveCellDisplay() override;

    juce::Colour highlightColour { 0xffffffff };
    bool openLeft = false;
    juce::Slider octavesSlider;
    juce::Slider transposeSlider;

    void setPickHighlight (bool on, juce::Colour colour, bool overlayOnLeft);
    juce::String getText() const;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OctaveCellDisplay)
};
