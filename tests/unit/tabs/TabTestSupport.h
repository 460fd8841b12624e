#pragma once

// What the tab tests share: a default look-and-feel that carries a colour scheme (the tabs read
// their colours through it), a processor without link endpoint, and pixel probes.
#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "foundation/themes/ColorScheme.h"
#include "unit/editors/EditorMouse.h"
#include "unit/processor/ProcessorTestHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tabs_test
{
struct ScopedSchemeLookAndFeel
{
    explicit ScopedSchemeLookAndFeel (const ColorScheme& s = ColorScheme::builtInDark()) : scheme (s)
    {
        applySchemeToLookAndFeel (lookAndFeel, scheme);
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    }
    ~ScopedSchemeLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    ColorScheme scheme;
    KovoLookAndFeel lookAndFeel;
};

inline juce::Colour schemeColour (const ColorScheme& scheme, ColorScheme::Slot slot)
{
    return scheme.colour (slot);
}

// Whether any pixel of the area is close to the colour (each channel within the tolerance).
inline bool areaHasColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 24)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (p.getAlpha() > 200 && std::abs (p.getRed() - colour.getRed()) <= tolerance
                && std::abs (p.getGreen() - colour.getGreen()) <= tolerance && std::abs (p.getBlue() - colour.getBlue()) <= tolerance)
                return true;
        }
    return false;
}

inline bool areaIsEmpty (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                return false;
    return true;
}

inline void pumpMessages (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}
} // namespace tabs_test
