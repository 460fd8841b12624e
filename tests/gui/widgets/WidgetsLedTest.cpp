// LED widgets on a message loop: envelopes under a test clock, clicks, and what they paint.
#include "support/TestClock.h"
#include "foundation/widgets/ActivityDot.h"
#include "foundation/themes/ColorScheme.h"
#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "foundation/widgets/PatternLED.h"
#include "foundation/widgets/PriorityLEDButton.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
struct SchemedLookAndFeel : KovoLookAndFeel
{
    SchemedLookAndFeel() { applySchemeToLookAndFeel (*this, ColorScheme::builtInDark()); }
};

juce::Image snapshot (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, false);
    return image;
}

juce::MouseEvent pressOn (juce::Component& c, int clicks)
{
    const juce::Point<float> centre = c.getLocalBounds().getCentre().toFloat();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, juce::Time::getCurrentTime(), centre, juce::Time::getCurrentTime(), clicks, false);
}

// Equal within anti-aliasing of fully covered pixels.
::testing::AssertionResult sameColour (juce::Colour actual, juce::Colour expected)
{
    const auto near = [] (int a, int b) { return std::abs (a - b) <= 4; };
    if (near (actual.getAlpha(), expected.getAlpha())
        && (expected.getAlpha() == 0
            || (near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen())
                && near (actual.getBlue(), expected.getBlue()))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " instead of " << expected.toDisplayString (true);
}

const juce::Colour fill (ColorScheme::builtInDark()[ColorScheme::Fill]);
const juce::Colour channel (0xffff4757);

// Ticks the widget's timer at each time of a table and checks the level it reaches.
template <typename Led, typename Level>
void expectEnvelope (TestClock& clock, Led& led, double bpm, Level level)
{
    struct Step
    {
        double after;
        float level;
    };
    const double period = std::max (bpm > 0 ? 15000.0 / bpm : 100.0, 100.0);
    const double hold = period * 0.6;
    const Step steps[] = { { 0.0, 1.0f },           { hold - 1.0, 1.0f },
                           { hold + 16.0, 0.78f },  { hold + 32.0, 0.78f * 0.78f },
                           { hold + 296.0, std::pow (0.78f, 296.0f / 16.0f) } };
    const double start = clock.now;
    led.flash (bpm);
    EXPECT_TRUE (led.isTimerRunning());
    EXPECT_EQ (led.getTimerInterval(), 16);
    for (const auto& s : steps)
    {
        clock.now = start + s.after;
        led.timerCallback();
        EXPECT_NEAR (level (led), s.level, 1e-4f) << "bpm " << bpm << " t " << s.after;
        EXPECT_TRUE (led.isTimerRunning());
    }
    clock.now = start + hold + 297.0;
    led.timerCallback();
    EXPECT_EQ (level (led), 0.0f) << "bpm " << bpm;
    EXPECT_FALSE (led.isTimerRunning()) << "bpm " << bpm;
}
} // namespace

TEST (WidgetsLeds, FlashEnvelopeFollowsTheTempo)
{
    TestClock clock;
    for (double bpm : { 120.0, 60.0, 150.0, 200.0, 0.0, -30.0 })
    {
        PriorityLEDButton button;
        expectEnvelope (clock, button, bpm, [] (PriorityLEDButton& b) { return b.level; });
        EXPECT_DOUBLE_EQ (button.periodMs, std::max (bpm > 0 ? 15000.0 / bpm : 100.0, 100.0));
        PatternLED led;
        expectEnvelope (clock, led, bpm, [] (PatternLED& l) { return l.getLevel(); });
        ActivityDot dot;
        expectEnvelope (clock, dot, bpm, [] (ActivityDot& d) { return d.getLevel(); });
    }
}

TEST (WidgetsLeds, SolidDotStaysFullForItsPeriodThenVanishes)
{
    TestClock clock;
    SchemedLookAndFeel lnf;
    ActivityDot dot;
    dot.setLookAndFeel (&lnf);
    dot.setSize (12, 12);
    dot.colour = juce::Colour (0xff00ff00);
    const double start = clock.now;
    dot.flashWithColour (juce::Colour (0xff0000ff), 120.0);
    for (double t : { 0.0, 80.0, 124.0 })
    {
        clock.now = start + t;
        dot.timerCallback();
        EXPECT_FLOAT_EQ (dot.getLevel(), 1.0f) << t;
    }
    EXPECT_TRUE (sameColour (snapshot (dot).getPixelAt (6, 6), juce::Colour (0xff0000ff)));
    clock.now = start + 125.0;
    dot.timerCallback();
    EXPECT_EQ (dot.getLevel(), 0.0f);
    EXPECT_FALSE (dot.isTimerRunning());
    EXPECT_EQ (snapshot (dot).getPixelAt (6, 6).getAlpha(), 0) << "invisible at rest";

    // A plain flash afterwards fades in the dot's own colour.
    dot.flash (120.0);
    EXPECT_FALSE (dot.solid);
    EXPECT_TRUE (sameColour (snapshot (dot).getPixelAt (6, 6), juce::Colour (0xff00ff00)));
    dot.setLookAndFeel (nullptr);
}

TEST (WidgetsLeds, NewFlashRestartsTheEnvelope)
{
    TestClock clock;
    PatternLED led;
    led.flash (120.0);
    clock.now += 200.0;
    led.timerCallback();
    EXPECT_LT (led.getLevel(), 0.5f);
    led.flash (120.0);
    EXPECT_FLOAT_EQ (led.getLevel(), 1.0f);
    clock.now += 50.0;
    led.timerCallback();
    EXPECT_FLOAT_EQ (led.getLevel(), 1.0f) << "held again from the new start";
}

TEST (WidgetsLeds, PriorityButtonClicksAndSelection)
{
    PriorityLEDButton button;
    button.setSize (20, 20);
    int clicks = 0, doubles = 0;
    button.onClick = [&] { ++clicks; };
    button.onDoubleClick = [&] { ++doubles; };
    button.mouseDown (pressOn (button, 1));
    button.mouseDown (pressOn (button, 2));
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (doubles, 1);
    button.mouseDown (pressOn (button, 3));
    EXPECT_EQ (clicks, 2) << "a triple press is a plain click";

    EXPECT_FALSE (button.isSelected());
    button.setSelected (true);
    EXPECT_TRUE (button.isSelected());
}

TEST (WidgetsLeds, PriorityButtonPaintsRingSquareAndFlash)
{
    TestClock clock;
    SchemedLookAndFeel lnf;
    struct Case
    {
        bool square, selected, flashing;
        juce::Point<int> edge; // on the outline
        juce::Colour edgeColour;
        juce::Colour centreColour; // transparent: nothing
    };
    // 24 x 24: s = 20; ring of radius 9 about (12, 12); square (2, 2, 20, 20).
    const Case cases[] = {
        { false, false, false, { 12, 3 }, fill, juce::Colours::transparentBlack },
        { false, true, false, { 12, 3 }, channel, juce::Colours::transparentBlack },
        { false, false, true, { 12, 3 }, fill, channel },
        { true, false, false, { 12, 2 }, fill, juce::Colours::transparentBlack },
        { true, true, true, { 12, 2 }, channel, channel },
    };
    for (const auto& c : cases)
    {
        PriorityLEDButton button;
        button.setLookAndFeel (&lnf);
        button.setSize (24, 24);
        button.square = c.square;
        button.colour = channel;
        button.setSelected (c.selected);
        if (c.flashing)
            button.flash (120.0);
        const auto image = snapshot (button);
        EXPECT_TRUE (sameColour (image.getPixelAt (c.edge.x, c.edge.y), c.edgeColour)) << c.square << c.selected << c.flashing;
        EXPECT_TRUE (sameColour (image.getPixelAt (12, 12), c.centreColour)) << c.square << c.selected << c.flashing;
        button.setLookAndFeel (nullptr);
    }
}

TEST (WidgetsLeds, EditorDimFlashPaintsItsCustomColour)
{
    TestClock clock;
    SchemedLookAndFeel lnf;
    PriorityLEDButton button;
    button.setLookAndFeel (&lnf);
    button.setSize (24, 24);
    button.colour = channel;
    const juce::Colour dim (ColorScheme::builtInDark()[ColorScheme::FillBright]);

    // What the editor writes for a blocked hit.
    button.periodMs = 125.0;
    button.holdMs = 75.0;
    button.fadeMs = 50.0;
    button.customColour = dim;
    button.useCustomColour = true;
    button.level = 1.0f;
    button.startTime = clock.now;
    button.startTimer (16);
    EXPECT_TRUE (sameColour (snapshot (button).getPixelAt (12, 12), dim));

    clock.now += 91.0;
    button.timerCallback();
    EXPECT_NEAR (button.level, 0.78f, 1e-4f);
    EXPECT_NEAR (snapshot (button).getPixelAt (12, 12).getAlpha(), juce::roundToInt (255.0f * button.level), 2);

    button.flash (120.0);
    EXPECT_FALSE (button.useCustomColour) << "an own flash drops the custom colour";
    EXPECT_TRUE (sameColour (snapshot (button).getPixelAt (12, 12), channel));
    button.setLookAndFeel (nullptr);
}

TEST (WidgetsLeds, PatternLedClickFlashesThenCalls)
{
    TestClock clock;
    SchemedLookAndFeel lnf;
    PatternLED led;
    led.setLookAndFeel (&lnf);
    led.colour = channel;
    float levelSeenByClick = -1.0f;
    led.onClick = [&] { levelSeenByClick = led.getLevel(); };
    led.setSize (30, 10);
    led.mouseDown (pressOn (led, 1));
    EXPECT_FLOAT_EQ (levelSeenByClick, 1.0f) << "the flash starts before the click callback";
    EXPECT_DOUBLE_EQ (led.envelope.periodMs, 100.0);

    // 10 px high: d = 12, r = 4 about (15, 5).
    auto image = snapshot (led);
    EXPECT_TRUE (sameColour (image.getPixelAt (15, 5), channel));
    EXPECT_TRUE (sameColour (image.getPixelAt (17, 5), channel));
    EXPECT_EQ (image.getPixelAt (20, 5).getAlpha(), 0);

    clock.now += 60.0 + 400.0;
    led.timerCallback();
    image = snapshot (led);
    EXPECT_EQ (image.getPixelAt (15, 5).getAlpha(), 0) << "at rest only the outline of radius 3";
    EXPECT_TRUE (sameColour (image.getPixelAt (15, 2), fill));
    led.setLookAndFeel (nullptr);
}
