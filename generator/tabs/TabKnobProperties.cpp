#include "generator/tabs/TabKnobProperties.h"

#include <cmath>

const juce::Identifier TabKnobProperties::modArcProportion ("modArcProportion");
const juce::Identifier TabKnobProperties::masterLimitProportion ("masterLimitProportion");
const juce::Identifier TabKnobProperties::masterLimitProportion2 ("masterLimitProportion2");

bool TabKnobProperties::setIfMoved (juce::Slider& knob, const juce::Identifier& name, double value)
{
    const auto* stored = knob.getProperties().getVarPointer (name);
    const double old = stored != nullptr ? (double) *stored : -1.0;
    if (std::abs (value - old) <= tolerance)
        return false;
    knob.getProperties().set (name, value);
    return true;
}

bool TabKnobProperties::update (juce::Slider& knob, float arc, bool tickOn, float limit)
{
    bool changed = setIfMoved (knob, modArcProportion, arc);
    if (tickOn)
    {
        changed = setIfMoved (knob, masterLimitProportion, 0.0) || changed;
        changed = setIfMoved (knob, masterLimitProportion2, limit) || changed;
    }
    else if (knob.getProperties().contains (masterLimitProportion))
    {
        knob.getProperties().remove (masterLimitProportion);
        knob.getProperties().remove (masterLimitProportion2);
        changed = true;
    }
    return changed;
}
