// The ripple layer on its own: where hit marks land, what a hit and a pointer ripple write, how the
// marks age, the guards, and what a frame paints.
#include "XYPadRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
juce::uint32 darkened (juce::Colour c)
{
    const auto d = [] (juce::uint8 v) { return (juce::uint8) ((float) v * 0.71428573f); };
    return juce::Colour (d (c.getRed()), d (c.getGreen()), d (c.getBlue()), c.getAlpha()).getARGB();
}
} // namespace

TEST (XYRipples, HitMarksLandOnTheChannelLaneAtTheLoopStep)
{
    struct Case
    {
        int channel;
        float blend, steps;
        double beat;
        float x, y; // as fractions of the layer's width and height
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        { 0, 0.0f, 16, 0.0, 0.08f, 0.25f },
        { 0, 0.0f, 16, 3.75, 0.92f, 0.25f },             // step 15 of 16
        { 0, 0.0f, 16, 4.0, 0.08f, 0.25f },              // the next bar wraps
        { 0, 0.0f, 16, -0.25, 0.92f, 0.25f },            // negative beats wrap to step 15
        { 0, 0.0f, 16, 0.125, 0.08f + 0.84f / 15.0f, 0.25f },   // 0.5 rounds away from zero
        { 0, 0.0f, 16, -0.125, 0.92f, 0.25f },           // -0.5 -> -1 -> 15
        { 1, 0.0f, 16, 0.5, 0.08f + 0.84f * 2.0f / 15.0f, 0.5f },
        { 2, 0.0f, 16, 0.0, 0.08f, 0.75f },
        { 3, 0.0f, 16, 0.0, 0.25f, 0.08f },
        { 4, 0.5f, 12, 2.75, 0.5f, 0.92f },              // SN': step 11 of 12
        { 5, 0.0f, 16, 1.0, 0.75f, 0.08f + 0.84f * 4.0f / 15.0f },
        { 0, 1.0f, 7, 2.0, 0.08f + 0.84f / 6.0f, 0.25f },  // step 8 mod 7 = 1 of 7
        { 0, 1.0f, 7, -0.25, 0.92f, 0.25f },              // -1 mod 7 = 6
        { 0, 0.0f, 16, inf, 0.08f, 0.25f },               // not finite: beat 0
        { 0, 0.0f, 16, std::nan (""), 0.08f, 0.25f },
        { 0, 0.0f, 16, 1.0e300, 0.08f, 0.25f },           // huge but whole: step 0
    };

    for (const auto& c : cases)
    {
        XYPadRig rig;
        const auto prefix = TessarinKovoParameters::channelPrefix (c.channel);
        rig.parameters.set (prefix + "engine_probability", c.blend);
        rig.parameters.set (prefix + "euclidean_steps", c.steps);

        auto& layer = rig.ripples();
        layer.spawnHit (c.channel, 100, c.beat);
        const auto label = "channel " + juce::String (c.channel) + " beat " + juce::String (c.beat);
        const auto& point = layer.pointPool[0];
        ASSERT_TRUE (point.active) << label;
        EXPECT_NEAR (point.x, c.x * 290.0f, 1e-3f) << label;
        EXPECT_NEAR (point.y, c.y * 290.0f, 1e-3f) << label;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (juce::Point<float> (layer.ripplePool[(size_t) i].x, layer.ripplePool[(size_t) i].y),
                       juce::Point<float> (point.x, point.y)) << label;
    }
}

TEST (XYRipples, AStepCountBelowOneCountsAsSixteen)
{
    XYPadRig rig;
    rig.parameters.set ("bd_engine_probability", 1.0f);
    // The parameter itself stops at 2; the value the layer reads is forced below it.
    rig.parameters.tree.getRawParameterValue ("bd_euclidean_steps")->store (0.0f);
    rig.ripples().spawnHit (0, 100, 3.75);
    EXPECT_NEAR (rig.ripples().pointPool[0].x, 0.08f * 290.0f + 0.84f * 290.0f * 15.0f / 15.0f, 1e-3f);
}

TEST (XYRipples, HitWritesOnePointAndThreeRingsScaledByVelocity)
{
    // The editor's 290 x 290 pad: base size 0.168 x (290 / 5).
    const float base = 0.168f * 58.0f;
    struct Case
    {
        juce::uint8 velocity;
        float alphas[3], speed, maxRadius;
    };
    const Case cases[] = { { 127, { 0.5f, 0.38f, 0.26f }, 3.0f, 145.0f }, { 0, { 0.3f, 0.228f, 0.156f }, 2.0f, 43.5f } };

    for (const auto& c : cases)
    {
        XYPadRig rig;
        auto& layer = rig.ripples();
        layer.baseSize = base;
        layer.spawnHit (0, c.velocity, 0.0);

        const auto bd = rig.scheme.colour (ColorScheme::BD);
        const auto& point = layer.pointPool[0];
        EXPECT_FLOAT_EQ (point.x, 23.2f);
        EXPECT_FLOAT_EQ (point.y, 72.5f);
        EXPECT_FLOAT_EQ (point.opacity, 1.0f);
        EXPECT_FLOAT_EQ (point.age, 0.0f);
        EXPECT_FLOAT_EQ (point.holdTicks, 3.0f);
        EXPECT_FLOAT_EQ (point.fadeTicks, 3.0f);
        EXPECT_FLOAT_EQ (point.size, 0.5f * base);
        EXPECT_EQ (point.colour, darkened (bd));
        EXPECT_EQ (layer.nextPoint, 1);

        for (int i = 0; i < 3; ++i)
        {
            const auto& ring = layer.ripplePool[(size_t) i];
            const auto label = "velocity " + juce::String (c.velocity) + " ring " + juce::String (i);
            EXPECT_TRUE (ring.active) << label;
            EXPECT_FLOAT_EQ (ring.radius, 0.3f * base + 8.0f * (float) i) << label;
            EXPECT_FLOAT_EQ (ring.maxRadius, c.maxRadius) << label;
            EXPECT_FLOAT_EQ (ring.speed, c.speed) << label;
            EXPECT_NEAR (ring.alpha, c.alphas[i], 1e-6f) << label;
            EXPECT_NEAR (ring.alphaDecay, c.alphas[i] / 45.0f, 1e-7f) << label;
            EXPECT_EQ (ring.colour, bd.getARGB()) << label;
        }
        EXPECT_EQ (layer.nextRipple, 3);
    }
}

TEST (XYRipples, PointerRipplesAreThreeVioletRings)
{
    XYPadRig rig (200, 300);
    auto& layer = rig.ripples();
    layer.trigger (40.0f, 60.0f);

    const float alphas[3] = { 0.5f, 0.38f, 0.26f };
    for (int i = 0; i < 3; ++i)
    {
        const auto& ring = layer.ripplePool[(size_t) i];
        EXPECT_TRUE (ring.active);
        EXPECT_EQ (juce::Point<float> (ring.x, ring.y), juce::Point<float> (40.0f, 60.0f));
        EXPECT_FLOAT_EQ (ring.radius, 0.3f * 12.5f + 8.0f * (float) i);
        EXPECT_FLOAT_EQ (ring.maxRadius, 70.0f);
        EXPECT_FLOAT_EQ (ring.speed, 2.0f);
        EXPECT_FLOAT_EQ (ring.alpha, alphas[i]);
        EXPECT_FLOAT_EQ (ring.alphaDecay, alphas[i] / 45.0f);
        EXPECT_EQ (ring.colour, 0xff9b74f6u);
    }
}

TEST (XYRipples, NothingIsWrittenWhenDisabledEmptyCoveredOrOffChannel)
{
    struct Case
    {
        const char* name;
        int width, height, channel;
        bool enabled, occluded;
    };
    const Case cases[] = { { "disabled", 290, 290, 0, false, false }, { "zero width", 0, 290, 0, true, false },
                           { "zero height", 290, 0, 0, true, false }, { "channel -1", 290, 290, -1, true, false },
                           { "channel 6", 290, 290, 6, true, false }, { "covered", 290, 290, 0, true, true } };

    for (const auto& c : cases)
    {
        XYPadRig rig (c.width, c.height);
        auto& layer = rig.ripples();
        layer.enabled = c.enabled;
        rig.pad.occluded = c.occluded;
        layer.spawnHit (c.channel, 127, 1.0);
        if (c.channel == 0)
            layer.trigger (10.0f, 10.0f);
        EXPECT_EQ (layer.nextPoint, 0) << c.name;
        EXPECT_EQ (layer.nextRipple, 0) << c.name;
        EXPECT_EQ (activeRings (layer), 0) << c.name;
    }
}

TEST (XYRipples, PoolsOverwriteTheOldestSlot)
{
    XYPadRig rig;
    auto& layer = rig.ripples();
    for (int i = 0; i < 16; ++i)
        layer.trigger ((float) i, 0.0f);
    EXPECT_EQ (layer.nextRipple, 0);
    layer.trigger (99.0f, 5.0f); // rings 49..51
    EXPECT_FLOAT_EQ (layer.ripplePool[0].x, 99.0f);
    EXPECT_FLOAT_EQ (layer.ripplePool[3].x, 1.0f);
    EXPECT_EQ (layer.nextRipple, 3);

    for (int i = 0; i < 25; ++i)
        layer.spawnHit (i % 6, 100, 0.0);
    EXPECT_EQ (layer.nextPoint, 1);
    EXPECT_EQ (layer.pointPool[0].colour, darkened (rig.scheme.colour (ColorScheme::BD))); // the 25th hit, on BD
}

TEST (XYRipples, PointsHoldThenFadeAndRingsGrowUntilSpentOrFull)
{
    XYPadRig rig;
    auto& layer = rig.ripples();
    layer.spawnHit (0, 127, 0.0);

    const float opacities[] = { 1.0f, 1.0f, 1.0f, 2.0f / 3.0f, 1.0f / 3.0f };
    for (float expected : opacities)
    {
        layer.timerCallback();
        EXPECT_TRUE (layer.pointPool[0].active);
        EXPECT_NEAR (layer.pointPool[0].opacity, expected, 1e-6f);
    }
    layer.timerCallback();
    EXPECT_FALSE (layer.pointPool[0].active);

    const auto& first = layer.ripplePool[0];
    EXPECT_NEAR (first.radius, 0.3f * 12.5f + 6.0f * 3.0f, 1e-4f);
    EXPECT_NEAR (first.alpha, 0.5f - 6.0f * 0.5f / 45.0f, 1e-6f);

    // Velocity 127 rings fade over 45 ticks; the outer ring reaches its 145 px first.
    for (int t = 6; t < 44; ++t)
        layer.timerCallback();
    EXPECT_TRUE (layer.ripplePool[0].active);
    for (int t = 44; t < 47; ++t)
        layer.timerCallback();
    EXPECT_EQ (activeRings (layer), 0);

    const auto slot = (size_t) layer.nextRipple;
    layer.trigger (100.0f, 100.0f);
    auto& small = layer.ripplePool[slot];
    small.maxRadius = small.radius + 3.0f;
    layer.timerCallback();
    EXPECT_TRUE (small.active);
    layer.timerCallback();
    EXPECT_FALSE (small.active); // full size before it fades
}

TEST (XYRipples, MarksFreezeWhileThePadIsCovered)
{
    XYPadRig rig;
    auto& layer = rig.ripples();
    layer.spawnHit (2, 127, 0.0);
    rig.pad.occluded = true;
    for (int i = 0; i < 10; ++i)
        layer.timerCallback();
    EXPECT_FLOAT_EQ (layer.pointPool[0].age, 0.0f);
    EXPECT_FLOAT_EQ (layer.ripplePool[0].alpha, 0.5f);

    rig.pad.occluded = false;
    layer.timerCallback();
    EXPECT_FLOAT_EQ (layer.pointPool[0].age, 1.0f);
}

TEST (XYRipples, AFramePaintsRingsAndPointsInsideTheRoundedOutline)
{
    XYPadRig rig;
    rig.pad.setAnimationMode (1);
    rig.pad.cursorRadius = 6.0f;
    rig.parameters.set ("topographic_x", 255.0f);
    rig.parameters.set ("topographic_y", 0.0f); // cursor in the bottom-right corner
    auto& layer = rig.ripples();
    layer.baseSize = 20.0f;
    layer.spawnHit (1, 127, 0.0); // SN: (23.2, 145), core radius 10

    auto image = rig.render();
    EXPECT_EQ (image.getPixelAt (23, 145), juce::Colour (darkened (rig.scheme.colour (ColorScheme::SN))));
    // The first ring's middle line: radius 6, drawn at full alpha 0.5 over the halo.
    EXPECT_NE (image.getPixelAt (23, 145 - 6), rig.scheme.colour (ColorScheme::Background));

    for (int i = 0; i < 7; ++i)
        layer.timerCallback();
    image = rig.render();
    EXPECT_FALSE (layer.pointPool[0].active);
    EXPECT_NE (image.getPixelAt (23, 145), juce::Colour (darkened (rig.scheme.colour (ColorScheme::SN))));
}
