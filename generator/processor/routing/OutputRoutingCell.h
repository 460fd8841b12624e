#pragma once

#include <juce_core/juce_core.h>

// What the routing status writes into a tab's output cell: its hidden route slider (0..max,
// step 1), the choice names it shows for the slider value, and its colour.
class OutputRoutingCell
{
public:
    virtual ~OutputRoutingCell() = default;

    virtual int getRouteMaximum() const = 0;              // the slider's maximum, truncated
    virtual void setRouteRange (int maximum) = 0;         // 0..maximum, step 1
    virtual void setRouteValue (int value) = 0;           // without notification
    virtual void setChoiceNames (const juce::StringArray& names) = 0;
    virtual void setCellColour (juce::uint32 argb) = 0;
    virtual void repaintCell() = 0;
};
