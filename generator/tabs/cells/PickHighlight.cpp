#include "generator/tabs/cells/PickHighlight.h"

bool PickHighlight::set (bool newOn, juce::Colour newColour, bool newOpenLeft)
{
    const bool visibleChange = newOn != on || (newOn && (newColour != colour || newOpenLeft != openLeft));
    on = newOn;
    colour = newColour;
    openLeft = newOpenLeft;
    return visibleChange;
}
