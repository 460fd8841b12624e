// The draggable tempo number: drag, fling, wheel stepping, double-click reset and setBpm.
#include "unit/editors/EditorMouse.h"
#include "support/TestClock.h"

#include "generator/editor/ScrollableBPMDisplay.h"

#include <gtest/gtest.h>

#include <vector>

using editors_test::mouseAt;

namespace
{
struct BpmFixture
{
    BpmFixture()
    {
        display.setBounds (0, 0, 120, 40);
        display.onBpmChanged = [this] (int bpm) { reported.push_back (bpm); };
    }

    void drag (std::initializer_list<std::pair<int, double>> moves, int startY = 300)
    {
        display.mouseDown (mouseAt (display, 50.0f, (float) startY));
        for (auto [y, t] : moves)
        {
            clock.now = start + t;
            display.mouseDrag (mouseAt (display, 50.0f, (float) y));
        }
        display.mouseUp (mouseAt (display, 50.0f, (float) (moves.end() - 1)->first));
    }

    void wheel (float deltaY, bool inertial = false)
    {
        juce::MouseWheelDetails w {};
        w.deltaY = deltaY;
        w.isInertial = inertial;
        display.mouseWheelMove (mouseAt (display, 50.0f, 20.0f), w);
    }

    TestClock clock;
    double start = clock.now;
    ScrollableBPMDisplay display;
    std::vector<int> reported;
};
} // namespace

TEST (KovoEditorBpmDisplay, SlowDragMovesTwentyPixelsPerBeatAndStopsAtTheRange)
{
    struct Case { int fromBpm; int dy; int expected; };
    const Case cases[] = { { 120, -200, 130 }, { 120, 200, 110 }, { 120, -10000, 240 }, { 120, 10000, 40 },
                           { 239, -100, 240 } };
    for (const auto& c : cases)
    {
        BpmFixture f;
        f.display.setBpm (c.fromBpm);
        // Slow moves: the last sample more than 100 ms after the one before leaves no fling.
        f.drag ({ { 300 + c.dy / 2, 200.0 }, { 300 + c.dy, 400.0 } });
        EXPECT_EQ ((int) f.display.slider.getValue(), c.expected) << c.fromBpm << " " << c.dy;
        EXPECT_FALSE (f.display.kinetic.flinging);
        EXPECT_FALSE (f.display.dragging);
        ASSERT_FALSE (f.reported.empty());
        EXPECT_EQ (f.reported.back(), c.expected);
    }
}

TEST (KovoEditorBpmDisplay, DragShowsThePendingValueBeforeTheSliderTakesIt)
{
    BpmFixture f;
    f.display.mouseDown (mouseAt (f.display, 50.0f, 300.0f));
    f.clock.now += 300.0;
    f.display.mouseDrag (mouseAt (f.display, 50.0f, 100.0f));
    EXPECT_TRUE (f.display.dragging);
    EXPECT_EQ (f.display.getDisplayedBpm(), 130.0);
    EXPECT_EQ (f.display.slider.getValue(), 120.0);
    EXPECT_TRUE (f.reported.empty());
}

TEST (KovoEditorBpmDisplay, FlingCarriesOnWithDecayAndReportsEachNewWholeValue)
{
    BpmFixture f;
    // 50 pixels up in 30 ms: velocity 50 / 30 * 16 * 0.05 = 1.33 per tick.
    f.drag ({ { 290, 10.0 }, { 270, 20.0 }, { 250, 30.0 } });
    ASSERT_TRUE (f.display.kinetic.flinging);
    EXPECT_NEAR (f.display.kinetic.velocity, 50.0 / 30.0 * 16.0 * 0.05, 1e-9);
    EXPECT_EQ (f.display.kinetic.getTimerInterval(), 16);
    EXPECT_EQ (f.display.slider.getValue(), 123.0); // 122.5 rounded on release
    f.reported.clear();

    int ticks = 0;
    while (f.display.kinetic.flinging && ticks < 1000)
    {
        f.display.kinetic.timerCallback();
        ++ticks;
    }
    EXPECT_EQ (ticks, 36); // 1.33 * 0.93^n falls below 0.1 after 36 ticks
    EXPECT_FALSE (f.display.kinetic.isTimerRunning());
    EXPECT_EQ (f.display.kinetic.velocity, 0.0);
    // 122.5 + 1.33 * (1 - 0.93^36) / 0.07 = 140.1
    EXPECT_EQ (f.display.slider.getValue(), 140.0);
    ASSERT_FALSE (f.reported.empty());
    for (size_t i = 0; i < f.reported.size(); ++i)
        EXPECT_EQ (f.reported[i], 124 + (int) i);
    EXPECT_EQ (f.reported.back(), 140);
}

TEST (KovoEditorBpmDisplay, QuickFlickIsCappedAtTwentyPerTickAndStopsAtTheRange)
{
    BpmFixture f;
    f.drag ({ { 0, 10.0 } }); // 300 pixels in 10 ms: 24 per tick before the cap
    EXPECT_EQ (f.display.kinetic.velocity, 20.0);
    for (int i = 0; i < 200 && f.display.kinetic.flinging; ++i)
        f.display.kinetic.timerCallback();
    EXPECT_EQ (f.display.slider.getValue(), 240.0);
}

TEST (KovoEditorBpmDisplay, WheelStepsShowAtOnceAndCommitAfterTheLastStep)
{
    BpmFixture f;
    for (int i = 0; i < 3; ++i)
        f.wheel (0.2f);
    EXPECT_EQ (f.display.getDisplayedBpm(), 123.0);
    EXPECT_EQ (f.display.slider.getValue(), 120.0);
    EXPECT_TRUE (f.display.isWheelCommitPending());
    EXPECT_TRUE (f.reported.empty());

    f.wheel (0.3f, true); // inertial events are ignored
    EXPECT_EQ (f.display.getDisplayedBpm(), 123.0);

    f.display.timerCallback();
    EXPECT_EQ (f.display.slider.getValue(), 123.0);
    EXPECT_EQ (f.reported, std::vector<int> { 123 });
    EXPECT_FALSE (f.display.wheelActive);
    EXPECT_FALSE (f.display.isWheelCommitPending());

    f.display.setBpm (240);
    f.wheel (0.5f);
    EXPECT_EQ (f.display.getDisplayedBpm(), 240.0);
    f.wheel (-0.5f);
    EXPECT_EQ (f.display.getDisplayedBpm(), 239.0);
}

TEST (KovoEditorBpmDisplay, PressCommitsAPendingWheelStepFirst)
{
    BpmFixture f;
    f.wheel (-1.0f);
    f.display.mouseDown (mouseAt (f.display, 50.0f, 20.0f));
    EXPECT_EQ (f.reported, std::vector<int> { 119 });
    EXPECT_FALSE (f.display.isWheelCommitPending());
    EXPECT_EQ (f.display.kinetic.dragStartValue, 119.0);
}

TEST (KovoEditorBpmDisplay, DoubleClickResetsThroughTheSliderAndSetBpmStaysSilent)
{
    BpmFixture f;
    f.display.setBpm (97);
    EXPECT_TRUE (f.reported.empty());
    EXPECT_EQ (f.display.getDisplayedBpm(), 97.0);

    f.wheel (1.0f);
    f.display.mouseDoubleClick (mouseAt (f.display, 50.0f, 20.0f));
    EXPECT_EQ (f.display.slider.getValue(), 120.0);
    EXPECT_EQ (f.reported, std::vector<int> { 120 });
    EXPECT_FALSE (f.display.wheelActive);
    EXPECT_FALSE (f.display.isWheelCommitPending());
}

TEST (KovoEditorBpmDisplay, NumberTakesTheBrighterFillWhileMoving)
{
    BpmFixture f;
    juce::LookAndFeel_V4 laf;
    laf.setColour (0x2000003, juce::Colour (0xff00ff00));
    f.display.setLookAndFeel (&laf);
    f.display.textColour = juce::Colour (0xffff0000);
    f.display.font = juce::Font (juce::FontOptions (36.0f));

    auto countColour = [&] (juce::Colour c) {
        auto image = editors_test::render (f.display);
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y) == c ? 1 : 0;
        return n;
    };
    EXPECT_GT (countColour (juce::Colour (0xffff0000)), 20);
    f.wheel (1.0f);
    EXPECT_EQ (countColour (juce::Colour (0xffff0000)), 0);
    EXPECT_GT (countColour (juce::Colour (0xff00ff00)), 20);
    f.display.setLookAndFeel (nullptr);
}
