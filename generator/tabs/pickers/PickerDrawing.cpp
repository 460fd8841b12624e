#include "generator/tabs/pickers/PickerDrawing.h"
#include "foundation/themes/ColorScheme.h"
#include <cmath>

namespace TessarinKovo
{
int PickerDrawing::rnd (double x)
{
    return (int) std::lround (x);
}

juce::Rectangle<int> PickerDrawing::rnd (juce::Rectangle<float> r)
{
    return { rnd (r.getX()), rnd (r.getY()), rnd (r.getWidth()), rnd (r.getHeight()) };
}

juce::Colour PickerDrawing::schemeColour (const juce::Component& c, int colourId)
{
    if (c.isColourSpecified (colourId) || c.getLookAndFeel().isColourSpecified (colourId))
        return c.findColour (colourId);
    const int slot = colourId - ColorScheme::firstColourId;
    if (slot >= 0 && slot < ColorScheme::numSlots)
        return juce::Colour (ColorScheme::darkValues[(size_t) slot]);
    return c.findColour (colourId);
}
} // namespace TessarinKovo
