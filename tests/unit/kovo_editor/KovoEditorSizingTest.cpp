// The generator editor's window sizes: which saved sizes are taken, the resize limits with and
// without a display, and the size after the limits change.
#include "generator/editor/EditorSizing.h"

#include <gtest/gtest.h>

namespace
{
using Limits = EditorSizing::Limits;
const juce::Rectangle<int> userArea1920 { 0, 0, 1920, 1040 };

Limits limitsOf (double aspect, int minH, int maxW, int maxH)
{
    Limits l;
    l.aspect = aspect;
    l.minHeight = minH;
    l.maxWidth = maxW;
    l.maxHeight = maxH;
    return l;
}
} // namespace

TEST (KovoEditorSizing, ResizeLimitsPerModeAndDisplay)
{
    struct Case
    {
        bool dual;
        std::optional<juce::Rectangle<int>> area;
        Limits expected;
    };
    const Case cases[] = {
        { false, std::nullopt, limitsOf (1210.0 / 448.0, 336, 3840, 1421) },
        { true, std::nullopt, limitsOf (1210.0 / 840.0, 631, 3840, 2665) },
        { false, userArea1920, limitsOf (1210.0 / 448.0, 336, 1920, 710) },
        // The width the display allows would make the editor taller than the display.
        { true, userArea1920, limitsOf (1210.0 / 840.0, 631, 1498, 1040) },
        { false, juce::Rectangle<int> (0, 0, 4000, 3000), limitsOf (1210.0 / 448.0, 336, 3840, 1421) },
    };
    for (const auto& c : cases)
    {
        const auto l = EditorSizing::limits (c.dual, c.area);
        EXPECT_EQ (l, c.expected) << "dual " << c.dual << " max " << l.maxWidth << "x" << l.maxHeight << " min h " << l.minHeight;
        EXPECT_EQ (l.minWidth, 910);
    }
}

TEST (KovoEditorSizing, SavedSizeIsTakenOnlyInsideTheRanges)
{
    const auto single = EditorSizing::limits (false, std::nullopt);
    const auto dual = EditorSizing::limits (true, std::nullopt);
    struct Case
    {
        bool dual;
        int w, h;
        juce::Point<int> expected;
    };
    const Case cases[] = {
        { false, 909, 448, { 1210, 448 } },   { false, 3841, 448, { 1210, 448 } }, { false, 910, 336, { 910, 336 } },
        { false, 910, 335, { 1210, 448 } },   { false, 3840, 1421, { 3840, 1421 } }, { false, 3840, 1422, { 1210, 448 } },
        { false, 0, 0, { 1210, 448 } },       { false, 1500, 555, { 1500, 555 } }, { true, 910, 631, { 910, 631 } },
        { true, 910, 630, { 1210, 840 } },    { true, 0, 0, { 1210, 840 } },        { true, 3840, 2665, { 3840, 2665 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (EditorSizing::initialSize (c.dual, c.w, c.h, c.dual ? dual : single), c.expected)
            << (c.dual ? "dual " : "single ") << c.w << "x" << c.h;
}

TEST (KovoEditorSizing, SizeLargerThanTheDisplayShrinksKeepingItsShape)
{
    const auto single = EditorSizing::limits (false, userArea1920);
    const auto dual = EditorSizing::limits (true, userArea1920);
    EXPECT_EQ (EditorSizing::initialSize (false, 3840, 1421, single), juce::Point<int> (1918, 710));
    EXPECT_EQ (EditorSizing::initialSize (true, 2000, 1388, dual), juce::Point<int> (1498, 1039));
    EXPECT_EQ (EditorSizing::initialSize (true, 1210, 840, dual), juce::Point<int> (1210, 840));
}

TEST (KovoEditorSizing, NewLimitsClampTheWidthAndDeriveTheHeight)
{
    const auto single = EditorSizing::limits (false, userArea1920);
    const auto dual = EditorSizing::limits (true, userArea1920);
    struct Case
    {
        const Limits& limits;
        int width;
        juce::Point<int> expected;
    };
    const Case cases[] = {
        { single, 800, { 910, 336 } },  { single, 1210, { 1210, 448 } }, { single, 2000, { 1920, 710 } },
        { dual, 1210, { 1210, 840 } },  { dual, 1920, { 1498, 1039 } },  { dual, 600, { 910, 631 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (EditorSizing::sizeWithinLimits (c.width, c.limits), c.expected) << c.width;
}
