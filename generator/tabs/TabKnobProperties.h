#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The knob properties a tab's timer keeps for its look-and-feel: the modulated position and, while
// the LIMIT TICK setting is on, the master-limit marks. A property is written only when it moved
// by more than 0.003 (a missing one reads as -1).
struct TabKnobProperties
{
    static const juce::Identifier modArcProportion;
    static const juce::Identifier masterLimitProportion;
    static const juce::Identifier masterLimitProportion2;

    static constexpr double tolerance = 0.003;

    // True when a property was set or removed, so the knob needs a repaint.
    static bool update (juce::Slider& knob, float arc, bool tickOn, float limit);
    // Sets the property when it moved by more than the tolerance; true when it did.
    static bool setIfMoved (juce::Slider& knob, const juce::Identifier& name, double value);
};
