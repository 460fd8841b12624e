// The shape icons: which shapes have one, the contour and walk tables, and where the ink lands.
#include "generator/engine/harmonic/HarmonicShape.h"
#include "generator/tabs/pickers/ShapeIconPainter.h"
#include <gtest/gtest.h>

using TessarinKovo::ShapeIconPainter;

namespace
{
const juce::Colour ink { 0xff00ff00 };

struct Drawn
{
    juce::Image image { juce::Image::ARGB, 120, 80, true, juce::SoftwareImageType() };
    bool result = false;
    juce::Rectangle<int> inkBounds;

    explicit Drawn (int shape, juce::Rectangle<float> area = { 10.0f, 5.0f, 100.0f, 70.0f })
    {
        {
            juce::Graphics g (image);
            result = ShapeIconPainter::drawHarmonicShapeIcon (g, area, shape, ink);
        }
        inkBounds = findInk (image);
    }

    static juce::Rectangle<int> findInk (const juce::Image& image)
    {
        juce::Rectangle<int> box;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });
        return box;
    }

    bool inked (float x, float y) const { return image.getPixelAt ((int) x, (int) y).getAlpha() > 200; }
};
} // namespace

TEST (ShapeIcons, OnlyStrumOffAndUnknownShapesHaveNoIcon)
{
    for (int shape = -1; shape <= 51; ++shape)
    {
        const bool expected = shape >= 0 && shape <= 49 && shape != HarmonicShape::strum;
        Drawn d (shape);
        EXPECT_EQ (d.result, expected) << shape;
        EXPECT_EQ (! d.inkBounds.isEmpty(), expected) << shape;
    }
    for (auto area : { juce::Rectangle<float> (0, 0, 0, 40), juce::Rectangle<float> (0, 0, 40, 0) })
    {
        EXPECT_FALSE (Drawn (2, area).result);
        EXPECT_TRUE (Drawn (2, area).inkBounds.isEmpty());
    }
}

TEST (ShapeIcons, ContourTables)
{
    for (int shape = 0; shape < HarmonicShape::count; ++shape)
    {
        const auto* levels = ShapeIconPainter::contourLevels (shape);
        ASSERT_EQ (levels != nullptr, shape >= 2 && shape <= 31) << shape;
        if (levels == nullptr)
            continue;
        for (auto level : *levels)
            EXPECT_LE (level, 5) << shape;
    }
    struct Case
    {
        int shape;
        ShapeIconPainter::Contour levels;
    };
    const Case cases[] = {
        { 2, { 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5 } },
        { 12, { 0, 5, 1, 4, 2, 3, 3, 2, 4, 1, 5, 0, 0, 5, 1, 4, 2, 3, 3, 2, 4, 1, 5, 0 } },
        { 15, { 2, 3, 1, 4, 0, 2, 3, 1, 4, 0, 2, 3, 1, 4, 0, 2, 3, 1, 4, 0, 2, 3, 1, 4 } },
        { 23, { 0, 5, 1, 5, 2, 5, 3, 5, 4, 5, 0, 5, 1, 5, 2, 5, 3, 5, 4, 5, 0, 5, 1, 5 } },
        { 27, { 0, 5, 0, 4, 0, 3, 0, 2, 0, 1, 0, 5, 0, 4, 0, 3, 0, 2, 0, 1, 0, 5, 0, 4 } },
        { 31, { 0, 0, 1, 1, 2, 2, 5, 5, 5, 4, 4, 4, 3, 3, 4, 4, 5, 5, 3, 3, 3, 2, 2, 2 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (*ShapeIconPainter::contourLevels (c.shape), c.levels) << c.shape;
}

TEST (ShapeIcons, WalkLevelsReadTheName)
{
    EXPECT_EQ (ShapeIconPainter::walkLevels (32), (std::array<int, 4> { 0, 0, 1, 2 })) << "LLMH";
    EXPECT_EQ (ShapeIconPainter::walkLevels (49), (std::array<int, 4> { 2, 1, 1, 0 })) << "HMML";
    EXPECT_EQ (ShapeIconPainter::walkLevels (2), (std::array<int, 4> {}));
}

TEST (ShapeIcons, ContourFollowsItsLevelsInsideItsBox)
{
    const juce::Rectangle<float> area (10.0f, 5.0f, 100.0f, 70.0f);
    const auto box = ShapeIconPainter::contourBox (area);
    EXPECT_FLOAT_EQ (box.getWidth(), 65.0f);
    EXPECT_FLOAT_EQ (box.getHeight(), 65.0f / 3.0f);
    EXPECT_EQ (box.getCentre(), area.getCentre());

    Drawn up (2);
    const float thickness = std::max (1.0f, 0.092f * box.getHeight());
    EXPECT_TRUE (box.expanded (thickness).toNearestIntEdges().contains (up.inkBounds)) << "no ink outside the box";
    const auto point = [&] (int i, int level)
    {
        return juce::Point<float> (box.getX() + ((float) i + 0.5f) * box.getWidth() / 24.0f,
                                   box.getY() + (5.0f - (float) level + 0.5f) * box.getHeight() / 6.0f);
    };
    for (int i : { 0, 3, 5, 6, 17 })
    {
        const auto p = point (i, i % 6);
        EXPECT_TRUE (up.inked (p.x, p.y)) << "step " << i;
    }
    const auto off = point (0, 5);
    EXPECT_FALSE (up.inked (off.x, off.y)) << "UP starts at the bottom";
}

TEST (ShapeIcons, WalkStepsSitOnTheirRows)
{
    const juce::Rectangle<float> area (10.0f, 5.0f, 100.0f, 70.0f);
    const auto box = ShapeIconPainter::contourBox (area);
    Drawn walk (32); // LLMH
    const float cw = box.getWidth() / 4.0f, rh = box.getHeight() / 3.0f;
    const int levels[] = { 0, 0, 1, 2 };
    for (int k = 0; k < 4; ++k)
        for (int level = 0; level < 3; ++level)
        {
            const float x = box.getX() + ((float) k + 0.5f) * cw;
            const float y = box.getY() + ((float) (2 - level) + 0.5f) * rh;
            EXPECT_EQ (walk.inked (x, y), level == levels[k]) << "step " << k << " row " << level;
        }
}

TEST (ShapeIcons, TallAreasKeepTheBoxAtThreeToOne)
{
    const auto box = ShapeIconPainter::contourBox ({ 0.0f, 0.0f, 100.0f, 20.0f });
    EXPECT_FLOAT_EQ (box.getHeight(), 10.0f);
    EXPECT_FLOAT_EQ (box.getWidth(), 30.0f);
}

TEST (ShapeIcons, ChordFitsItsBoxAndArrowsTheCentreHalf)
{
    const juce::Rectangle<float> area (10.0f, 5.0f, 100.0f, 70.0f);
    const auto chordBox = ShapeIconPainter::chordBox (area);
    EXPECT_NEAR (chordBox.getWidth() / chordBox.getHeight(), 1.7f, 1e-4f);
    Drawn chord (0);
    EXPECT_TRUE (chordBox.toNearestIntEdges().expanded (1).contains (chord.inkBounds));
    EXPECT_GT (chord.inkBounds.getWidth(), (int) (0.3f * chordBox.getWidth()));

    juce::Image image (juce::Image::ARGB, 120, 80, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        ShapeIconPainter::drawUpDownArrowsIcon (g, area, ink);
    }
    const auto arrows = Drawn::findInk (image);
    EXPECT_FALSE (arrows.isEmpty());
    EXPECT_TRUE (area.withSizeKeepingCentre (50.0f, 35.0f).toNearestIntEdges().expanded (2).contains (arrows));
}
