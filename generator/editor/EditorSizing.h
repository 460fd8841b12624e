#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// The generator editor's window sizes: a fixed aspect ratio per panel mode (1210 x 448 alone,
// 1210 x 840 with the second panel), widths from 910 to 3840, and a maximum that fits the display.
struct EditorSizing
{
    static constexpr int designWidth = 1210;
    static constexpr int minWidth = 910;
    static constexpr int maxWidth = 3840;
    static constexpr double singleAspect = 1210.0 / 448.0;
    static constexpr double dualAspect = 1210.0 / 840.0;

    struct Limits
    {
        double aspect = singleAspect;
        int minWidth = EditorSizing::minWidth;
        int minHeight = 0;
        int maxWidth = EditorSizing::maxWidth;
        int maxHeight = 0;

        bool operator== (const Limits& o) const
        {
            return aspect == o.aspect && minWidth == o.minWidth && minHeight == o.minHeight && maxWidth == o.maxWidth
                && maxHeight == o.maxHeight;
        }
    };

    static double aspect (bool dual) { return dual ? dualAspect : singleAspect; }
    // Height of the first panel when the second one shows: the single-panel aspect of the width.
    static int firstPanelHeight (int width, int height);
    static int defaultHeight (bool dual) { return dual ? 840 : 448; }
    static int minHeight (bool dual);
    // The tallest editor of that mode on any display.
    static int maxHeight (bool dual);

    // The resize limits on a display with that user area; without a display the width may reach 3840.
    static Limits limits (bool dual, std::optional<juce::Rectangle<int>> userArea);

    // The size the editor opens at: the saved one when it lies within the mode's ranges, else the
    // default, scaled down keeping the aspect when it exceeds the limits.
    static juce::Point<int> initialSize (bool dual, int savedWidth, int savedHeight, const Limits& limits);

    // The size after the limits change: the current width clamped to the limits, the height from
    // the aspect.
    static juce::Point<int> sizeWithinLimits (int currentWidth, const Limits& limits);
};
