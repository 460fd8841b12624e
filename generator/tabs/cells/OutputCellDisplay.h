#pragma once

#include "generator/processor/routing/OutputRoutingCell.h"
#include "generator/tabs/cells/ValueCellBase.h"

#include <vector>

// An output cell (HARMONIC OUTPUT, KIT AUX OUT): the standalone program's port text, or the
// route's receiver label, "-" for route 0. Its slider is not bound to a parameter: the tab and
// the routing status write it.
class OutputCellDisplay : public TessarinKovo::ValueCellBase, public OutputRoutingCell
{
public:
    OutputCellDisplay();
    ~OutputCellDisplay() override;

    juce::Colour highlightColour { 0xffffffff };
    bool openLeft = false;
    std::vector<juce::String> valueLabels;
    juce::String displayText;
    juce::Slider valueSlider;

    // Always repaints.
    void setTextColour (juce::Colour colour);
    // Repaints only when the text changes.
    void setDisplayText (const juce::String& text);
    void setPickHighlight (bool on, juce::Colour colour, bool overlayOnLeft);
    juce::String getText() const;

    void paint (juce::Graphics& g) override;

    // OutputRoutingCell
    int getRouteMaximum() const override;
    void setRouteRange (int maximum) override;
    void setRouteValue (int value) override;
    void setChoiceNames (const juce::StringArray& names) override;
    void setCellColour (juce::uint32 argb) override;
    void repaintCell() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputCellDisplay)
};
