#pragma once

// What a screenshot of any tab must show in the theme it was taken in: the theme's background over
// most of it, the column headings drawn, and the six row names in their channel colours from the
// top down. A blank or unthemed window fails each part.
#include "foundation/themes/ColorScheme.h"
#include "support/ScreenCapture.h"

#include <gtest/gtest.h>

inline ::testing::AssertionResult tabShows (const juce::Image& shot, const ColorScheme& scheme, juce::Rectangle<int> rowNames)
{
    if (! shot.isValid())
        return ::testing::AssertionFailure() << "no screenshot";
    const auto background = scheme.colour (ColorScheme::Background);
    const auto area = shot.getBounds();
    const int backgroundPixels = countNear (shot, area, background, 6);
    if (backgroundPixels * 10 < area.getWidth() * area.getHeight() * 4)
        return ::testing::AssertionFailure() << "only " << backgroundPixels << " pixels of the theme's background";

    const auto headings = area.withHeight (16);
    const int inked = headings.getWidth() * headings.getHeight() - countNear (shot, headings, background, 30);
    if (inked < 100)
        return ::testing::AssertionFailure() << "the headings row is blank (" << inked << " pixels drawn)";

    double previousY = -1.0;
    for (int row = 0; row < 6; ++row)
    {
        const auto colour = ColorScheme::getChannelColour (scheme, row);
        int n = 0;
        double sumY = 0.0;
        for (int y = rowNames.getY(); y < rowNames.getBottom(); ++y)
            for (int x = rowNames.getX(); x < rowNames.getRight(); ++x)
                if (isNear (shot.getPixelAt (x, y), colour, 20))
                {
                    ++n;
                    sumY += y;
                }
        if (n < 15)
            return ::testing::AssertionFailure() << "row " << row << "'s name is not in its channel colour (" << n << " pixels)";
        const double meanY = sumY / n;
        if (meanY <= previousY)
            return ::testing::AssertionFailure() << "row " << row << "'s name is not below row " << row - 1 << "'s";
        previousY = meanY;
    }
    return ::testing::AssertionSuccess();
}
