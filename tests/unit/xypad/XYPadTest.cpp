// The XY pad headless: the position mapping into the two map parameters, mouse gestures and their
// ripples, the animation modes, occlusion and what the pad paints without OpenGL.
#include "XYPadRig.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (XYPad, StartsFromTheParameterValuesAndPushesThemToTheSpheres)
{
    XYPadRig rig;
    EXPECT_FLOAT_EQ (rig.pad.xValue, 45.0f);
    EXPECT_FLOAT_EQ (rig.pad.yValue, 220.0f);
    EXPECT_FLOAT_EQ (rig.pad.cursorRadius, 8.0f);
    EXPECT_FLOAT_EQ (rig.spheres().posX.load(), 45.0f / 255.0f);
    EXPECT_FLOAT_EQ (rig.spheres().posY.load(), 220.0f / 255.0f);
    EXPECT_FALSE (rig.pad.isTimerRunning());
    EXPECT_FALSE (rig.pad.openGLAttached);
    EXPECT_EQ (rig.ripples().getBounds(), rig.pad.getLocalBounds());
    EXPECT_EQ (rig.pad.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::CrosshairCursor));
    bool self = true, children = true;
    rig.ripples().getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children || rig.ripples().isOpaque());

    rig.parameters.set ("topographic_x", 255.0f);
    rig.parameters.set ("topographic_y", 0.0f);
    EXPECT_FLOAT_EQ (rig.pad.xValue, 255.0f);
    EXPECT_FLOAT_EQ (rig.pad.yValue, 0.0f);
    EXPECT_FLOAT_EQ (rig.spheres().posX.load(), 1.0f);
    EXPECT_FLOAT_EQ (rig.spheres().posY.load(), 0.0f);
}

TEST (XYPad, PositionMapsToValuesWithClampedEdgesAndHalvesToEven)
{
    struct Case
    {
        int width, height;
        float radius, px, py;
        float x, y;
    };
    // 290 x 290 with the editor's radius for that side, 0.168 x 58; 526 wide makes the X span 510,
    // so whole pixels land on exact halves.
    const float r = 0.168f * 58.0f;
    const Case cases[] = {
        { 290, 290, r, 0.0f, 0.0f, 0.0f, 255.0f },              // top-left corner and beyond
        { 290, 290, r, -40.0f, 400.0f, 0.0f, 0.0f },            // outside bottom-left
        { 290, 290, r, r, 290.0f - r, 0.0f, 0.0f },             // exactly on the inner edges
        { 290, 290, r, 290.0f - r, r, 255.0f, 255.0f },
        { 290, 290, r, 290.0f, 0.0f, 255.0f, 255.0f },          // the pad's right edge
        { 290, 290, r, 145.0f, 145.0f, 128.0f, 128.0f },        // 127.5 both ways
        { 290, 290, r, 100.0f, 200.0f, 85.0f, 76.0f },
        { 526, 290, 8.0f, 13.0f, 145.0f, 2.0f, 128.0f },        // 2.5 -> 2
        { 526, 290, 8.0f, 15.0f, 145.0f, 4.0f, 128.0f },        // 3.5 -> 4
        { 526, 290, 8.0f, 9.0f, 145.0f, 0.0f, 128.0f },         // 0.5 -> 0
        { 16, 290, 8.0f, 3.0f, 100.0f, 128.0f, 169.0f },        // no X span: the middle
        { 10, 10, 8.0f, 0.0f, 10.0f, 128.0f, 128.0f },          // smaller than the cursor
        { 0, 0, 8.0f, 0.0f, 0.0f, 128.0f, 128.0f },
    };

    for (const auto& c : cases)
    {
        XYPadRig rig (c.width, c.height);
        rig.pad.cursorRadius = c.radius;
        rig.pad.setValuesFromPosition ({ c.px, c.py });
        const auto label = juce::String (c.width) + "x" + juce::String (c.height) + " at " + juce::String (c.px) + ", " + juce::String (c.py);
        EXPECT_TRUE (std::isfinite (rig.mapX()) && std::isfinite (rig.mapY())) << label;
        EXPECT_FLOAT_EQ (rig.mapX(), c.x) << label;
        EXPECT_FLOAT_EQ (rig.mapY(), c.y) << label;
    }
}

TEST (XYPad, PressDragReleaseIsOneGesturePerAxisWithThrottledRipples)
{
    TestClock clock;
    XYPadRig rig;
    rig.pad.setAnimationMode (1);
    GestureLog log (rig.parameters.host);

    rig.pad.mouseDown (padMouse (rig.pad, 8.0f, 282.0f));
    EXPECT_EQ (log.events.joinIntoString (", "), "begin Map X, begin Map Y, set Map X, set Map Y");
    EXPECT_EQ (activeRings (rig.ripples()), 3);

    // 1000 ms of drag with an event every 10 ms: one ripple at 100, 200, ... 1000 ms.
    std::vector<int> spawnedAt;
    for (int t = 10; t <= 1000; t += 10)
    {
        clock.now += 10.0;
        const auto before = rig.ripples().nextRipple;
        rig.pad.mouseDrag (padMouse (rig.pad, 8.0f + (float) t * 0.3f, 282.0f - (float) t * 0.3f));
        if (rig.ripples().nextRipple != before)
            spawnedAt.push_back (t);
    }
    EXPECT_EQ (spawnedAt, (std::vector<int> { 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000 }));

    // The release spawns once more: three rings.
    log.events.clear();
    const auto before = rig.ripples().nextRipple;
    rig.pad.mouseUp (padMouse (rig.pad, 278.0f, 12.0f));
    EXPECT_EQ ((rig.ripples().nextRipple - before + 48) % 48, 3);
    EXPECT_EQ (log.events.joinIntoString (", "), "end Map X, end Map Y"); // no value on release

    EXPECT_FLOAT_EQ (rig.mapX(), 255.0f);
    EXPECT_FLOAT_EQ (rig.mapY(), 255.0f);
}

TEST (XYPad, AnimationModesSwitchLayerTimerAndRenderer)
{
    XYPadRig rig;
    struct Case
    {
        int mode;
        bool ripples, timer, spheres;
    };
    const Case cases[] = { { 1, true, false, false }, { 2, false, true, true }, { 0, false, false, false },
                           { 2, false, true, true },  { 1, true, false, false }, { 7, false, false, false },
                           { -1, false, false, false } };

    for (const auto& c : cases)
    {
        rig.spheres().playing = true;
        rig.pad.setAnimationMode (c.mode);
        const auto label = "mode " + juce::String (c.mode);
        EXPECT_EQ (rig.ripples().isVisible(), c.ripples) << label;
        EXPECT_EQ (rig.ripples().enabled, c.ripples) << label;
        EXPECT_EQ (rig.pad.isTimerRunning(), c.timer) << label;
        EXPECT_EQ (rig.pad.spheresWanted, c.spheres) << label;
        EXPECT_EQ (rig.spheres().enabled.load(), c.spheres) << label;
        EXPECT_EQ (rig.pad.openGLAttached, c.spheres) << label;
        if (c.timer)
            EXPECT_EQ (rig.pad.getTimerInterval(), 33) << label;
        else
            EXPECT_FALSE (rig.spheres().playing.load()) << label;
    }
}

TEST (XYPad, OcclusionKeepsTheContextDetachedInSphereMode)
{
    XYPadRig rig;
    rig.pad.occluded = true;
    rig.pad.setAnimationMode (2);
    EXPECT_TRUE (rig.pad.isTimerRunning());
    EXPECT_FALSE (rig.pad.openGLAttached);

    // What the editor does when the overlay goes.
    rig.pad.occluded = false;
    rig.pad.attachOpenGL();
    EXPECT_TRUE (rig.pad.openGLAttached);
    rig.pad.occluded = true;
    rig.pad.detachOpenGL();
    EXPECT_FALSE (rig.pad.openGLAttached);
    EXPECT_TRUE (rig.pad.spheresWanted);
}

TEST (XYPad, TimerCopiesTransportAndFollowsTheRendererReadyState)
{
    XYPadRig rig;
    bool playing = true;
    rig.pad.isTransportPlaying = [&] { return playing; };
    rig.pad.setAnimationMode (2);

    rig.pad.timerCallback();
    EXPECT_TRUE (rig.spheres().playing.load());
    EXPECT_FALSE (rig.pad.lastSpheresReady);
    EXPECT_FALSE (rig.pad.spheresShowing());

    rig.spheres().ready = true; // as the render thread does once its program is built
    playing = false;
    rig.pad.timerCallback();
    EXPECT_FALSE (rig.spheres().playing.load());
    EXPECT_TRUE (rig.pad.lastSpheresReady);
    EXPECT_TRUE (rig.pad.spheresShowing());

    rig.pad.setAnimationMode (1);
    EXPECT_FALSE (rig.pad.spheresShowing());
}

TEST (XYPad, AFailedProgramDetachesForGoodAndKeepsTheMode)
{
    XYPadRig rig;
    rig.pad.setAnimationMode (2);
    ASSERT_TRUE (rig.pad.openGLAttached);

    rig.spheres().buildFailed = true;
    rig.pad.timerCallback();
    EXPECT_FALSE (rig.pad.openGLAttached);
    EXPECT_TRUE (rig.pad.openGLUnavailable);
    EXPECT_TRUE (rig.pad.spheresWanted);
    EXPECT_TRUE (rig.spheres().enabled.load());

    // Neither the editor's occlusion rule nor a new mode tries again.
    rig.pad.attachOpenGL();
    rig.pad.setAnimationMode (0);
    rig.pad.setAnimationMode (2);
    EXPECT_FALSE (rig.pad.openGLAttached);
}

TEST (XYPad, ADisplayWithoutOpenGLNeverGetsAContext)
{
    XYPadRig rig;
    rig.displayHasOpenGL = false;
    rig.pad.setAnimationMode (2);
    EXPECT_FALSE (rig.pad.openGLAttached);
    EXPECT_TRUE (rig.pad.openGLUnavailable);
    EXPECT_TRUE (rig.pad.isTimerRunning());

    rig.displayHasOpenGL = true;
    rig.pad.attachOpenGL();
    EXPECT_FALSE (rig.pad.openGLAttached);
    EXPECT_EQ (rig.render().getPixelAt (200, 200), rig.scheme.colour (ColorScheme::Background));
}

TEST (XYPad, PaintsBackgroundBorderAndCursorWithoutTheScene)
{
    XYPadRig rig;
    rig.pad.cursorRadius = 10.0f;
    rig.parameters.set ("topographic_x", 0.0f);
    rig.parameters.set ("topographic_y", 255.0f);

    for (int mode : { 0, 1, 2 })
    {
        rig.pad.occluded = mode == 2; // sphere mode under an overlay paints the 2D look
        rig.pad.setAnimationMode (mode);
        const auto image = rig.render();
        const auto label = "mode " + juce::String (mode);

        EXPECT_EQ (image.getPixelAt (200, 200), rig.scheme.colour (ColorScheme::Background)) << label;
        EXPECT_TRUE (closeTo (image.getPixelAt (0, 145), rig.scheme.colour (ColorScheme::Border))) << label;
        EXPECT_TRUE (closeTo (image.getPixelAt (289, 145), rig.scheme.colour (ColorScheme::Border))) << label;
        EXPECT_EQ (rig.pad.cursorCentre(), juce::Point<float> (10.0f, 10.0f)) << label;
        EXPECT_EQ (image.getPixelAt (10, 10), rig.scheme.colour (ColorScheme::Accent)) << label;
    }
}

TEST (XYPad, ThemeColoursReachTheSpheres)
{
    XYPadRig rig;
    rig.scheme = ColorScheme::builtInLight();
    applySchemeToLookAndFeel (rig.lookAndFeel, rig.scheme);
    rig.pad.pushSphereColours();

    EXPECT_EQ (rig.spheres().backgroundColour.load(), rig.scheme[ColorScheme::Background]);
    EXPECT_EQ (rig.spheres().accentColour.load(), rig.scheme[ColorScheme::Accent]);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ (rig.spheres().channelColours[(size_t) c].load(), rig.scheme[ColorScheme::BD + c]) << c;
}

TEST (XYPad, SceneRunsAtFullRateWhilePlayingAndRestsAtThirtyASecondAfterwards)
{
    TestClock clock;
    auto& now = clock.now;
    {
        XYPadRig rig;
        bool playing = true;
        rig.pad.isTransportPlaying = [&] { return playing; };
        rig.pad.setAnimationMode (2);

        rig.pad.timerCallback();
        EXPECT_DOUBLE_EQ (rig.pad.framePacer().framesPerSecond(), 60.0);

        playing = false;
        now += 500.0;
        rig.pad.timerCallback();
        EXPECT_DOUBLE_EQ (rig.pad.framePacer().framesPerSecond(), 60.0); // motion still settling
        now += 600.0;
        rig.pad.timerCallback();
        EXPECT_DOUBLE_EQ (rig.pad.framePacer().framesPerSecond(), 30.0);

        // Without a window the scene asks for no frame at all.
        EXPECT_FALSE (rig.pad.sceneMayDraw());
        rig.pad.requestFrame (now);
        EXPECT_EQ (rig.pad.framesRequested, 0u);
    }
}
