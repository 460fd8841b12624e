#include "generator/editor/EditorSizing.h"

int EditorSizing::minHeight (bool dual)
{
    return (int) ((double) minWidth / aspect (dual));
}

int EditorSizing::maxHeight (bool dual)
{
    return (int) ((double) maxWidth / aspect (dual));
}

EditorSizing::Limits EditorSizing::limits (bool dual, std::optional<juce::Rectangle<int>> userArea)
{
    Limits l;
    l.aspect = aspect (dual);
    l.minHeight = minHeight (dual);
    if (! userArea.has_value())
    {
        l.maxWidth = maxWidth;
        l.maxHeight = maxHeight (dual);
        return l;
    }

    l.maxWidth = juce::jmin (userArea->getWidth(), maxWidth);
    const int fittingHeight = (int) ((double) l.maxWidth / l.aspect);
    if (fittingHeight > userArea->getHeight())
    {
        l.maxWidth = (int) ((double) userArea->getHeight() * l.aspect);
        l.maxHeight = userArea->getHeight();
    }
    else
    {
        l.maxHeight = fittingHeight;
    }
    return l;
}

juce::Point<int> EditorSizing::initialSize (bool dual, int savedWidth, int savedHeight, const Limits& limits)
{
    int w = designWidth, h = defaultHeight (dual);
    if (savedWidth >= minWidth && savedWidth <= maxWidth && savedHeight >= minHeight (dual) && savedHeight <= maxHeight (dual))
    {
        w = savedWidth;
        h = savedHeight;
    }

    if (w > limits.maxWidth || h > limits.maxHeight)
    {
        const double s = juce::jmin ((double) limits.maxHeight / (double) h, (double) limits.maxWidth / (double) w);
        w = (int) (w * s);
        h = (int) (h * s);
    }
    return { w, h };
}

juce::Point<int> EditorSizing::sizeWithinLimits (int currentWidth, const Limits& limits)
{
    const int w = currentWidth < minWidth ? minWidth : juce::jmin (currentWidth, limits.maxWidth);
    const int h = juce::jlimit (limits.minHeight, juce::jmax (limits.minHeight, limits.maxHeight), (int) ((double) w / limits.aspect));
    return { w, h };
}

int EditorSizing::firstPanelHeight (int width, int height)
{
    int top = juce::roundToInt ((double) width / singleAspect);
    return top < 1 ? 1 : juce::jmin (top, height);
}
