// The value cells of the PATTERN and HARMONIC tabs: texts, presses, blink, pick brackets and the
// accessibility value, bound to a real processor's parameters where the Part binds them.
#include "TabTestSupport.h"
#include "support/RunMessagesUntil.h"
#include "support/TestClock.h"
#include "generator/tabs/cells/LengthCellDisplay.h"
#include "generator/tabs/cells/LockCellDisplay.h"
#include "generator/tabs/cells/OctaveCellDisplay.h"
#include "generator/tabs/cells/OutputCellDisplay.h"
#include "generator/tabs/cells/PatternChoiceCellDisplay.h"
#include "generator/tabs/cells/PatternNumberCellDisplay.h"
#include "generator/tabs/cells/ShapeCellDisplay.h"

#include <gtest/gtest.h>

using editors_test::mouseAt;
using editors_test::render;
using TessarinKovo::PatternChoiceCellDisplay;
using TessarinKovo::PatternNumberCellDisplay;
using TessarinKovo::ValueCellBase;

namespace
{
std::vector<juce::Point<float>> pathPoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::quadraticTo)
            points.push_back ({ it.x2, it.y2 });
        else if (it.elementType != juce::Path::Iterator::closePath)
            points.push_back ({ it.x1, it.y1 });
    }
    return points;
}

struct Bound
{
    explicit Bound (juce::AudioProcessorValueTreeState& tree, const juce::String& id, juce::Slider& slider)
        : attachment (*tree.getParameter (id), slider, nullptr)
    {
        slider.setTitle (tree.getParameter (id)->getName (1024));
    }
    juce::SliderParameterAttachment attachment;
};
} // namespace

TEST (TabCells, NumberCellShowsTheTruncatedValueAndItsSuffix)
{
    auto cell = PatternNumberCellDisplay::make();
    cell->valueSlider.setRange (0.0, 32.0, 0.0);
    const std::tuple<double, const char*, const char*> cases[] = { { 16.0, "", "16" }, { 16.0, "4", "16|4" }, { 7.9, "", "7" } };
    for (const auto& [value, suffix, text] : cases)
    {
        cell->valueSlider.setValue (value);
        cell->suffix = suffix;
        EXPECT_EQ (cell->getText(), text);
    }
}

TEST (TabCells, ChoiceCellShowsClockNamesWithDashForTheNeutralRatio)
{
    auto processor = processor_test::makeProcessor();
    auto& tree = processor->getParameterTree();
    auto* clock = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter ("bd_clock_ratio"));
    ASSERT_NE (clock, nullptr);

    auto cell = PatternChoiceCellDisplay::make();
    Bound bound (tree, "bd_clock_ratio", cell->valueSlider);
    cell->setChoiceParameter (clock);
    cell->overrideIndex = 11;
    cell->overrideText = "-";
    for (int i = 0; i < 23; ++i)
    {
        cell->valueSlider.setValue (i, juce::sendNotificationSync);
        EXPECT_EQ (cell->getText(), i == 11 ? juce::String ("-") : clock->choices[i]) << i;
    }
    EXPECT_EQ (clock->choices[0], "/10");
    EXPECT_EQ (clock->choices[22], "x10");

    cell->setChoiceParameter (nullptr);
    cell->valueSlider.setValue (4, juce::sendNotificationSync);
    EXPECT_EQ (cell->getText(), "4");
}

TEST (TabCells, APressOfAnyButtonCallsOnClickOnceAtMouseDown)
{
    auto cell = PatternNumberCellDisplay::make();
    cell->setSize (60, 40);
    int clicks = 0;
    cell->onClick = [&] { ++clicks; };

    const juce::ModifierKeys presses[] = { editors_test::leftButton(), editors_test::rightButton(),
                                           editors_test::leftButton (juce::ModifierKeys::altModifier) };
    for (const auto& mods : presses)
    {
        const int before = clicks;
        cell->mouseDown (mouseAt (*cell, 10, 10, mods));
        EXPECT_EQ (clicks, before + 1);
        cell->mouseDrag (mouseAt (*cell, 30, 30, mods));
        cell->mouseUp (mouseAt (*cell, 30, 30, mods));
        cell->mouseDoubleClick (mouseAt (*cell, 30, 30, mods, 2));
        EXPECT_EQ (clicks, before + 1) << "drag, release and double-click add nothing";
    }
    bool clicks1 = true, children = true;
    cell->valueSlider.getInterceptsMouseClicks (clicks1, children);
    EXPECT_FALSE (clicks1);
    EXPECT_EQ (cell->valueSlider.getParentComponent(), nullptr);

    cell->onClick = nullptr;
    cell->mouseDown (mouseAt (*cell, 10, 10));
}

TEST (TabCells, BracketOpensTowardsThePicker)
{
    const auto right = pathPoints (ValueCellBase::makeBracketPath (60, 20, false));
    const std::vector<juce::Point<float>> expectedRight { { 52, 1 }, { 9, 1 }, { 1, 9 }, { 1, 11 }, { 9, 19 }, { 52, 19 } };
    EXPECT_EQ (right, expectedRight);

    const auto left = pathPoints (ValueCellBase::makeBracketPath (60, 20, true));
    const std::vector<juce::Point<float>> expectedLeft { { 8, 1 }, { 51, 1 }, { 59, 9 }, { 59, 11 }, { 51, 19 }, { 8, 19 } };
    EXPECT_EQ (left, expectedLeft);
}

TEST (TabCells, ChoiceHighlightRedrawsOnTheOverlaysSide)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    auto cell = PatternChoiceCellDisplay::make();
    cell->setBounds (0, 0, 80, 50);
    cell->textColour = juce::Colours::red;
    cell->overrideText = " ";
    cell->overrideIndex = 0;

    const auto leftEdge = juce::Rectangle<int> (0, 20, 3, 10);
    const auto rightEdge = juce::Rectangle<int> (77, 20, 3, 10);

    cell->setPickHighlight (true, false);
    auto image = render (*cell);
    EXPECT_TRUE (tabs_test::areaHasColour (image, leftEdge, juce::Colours::red));
    EXPECT_FALSE (tabs_test::areaHasColour (image, rightEdge, juce::Colours::red));

    cell->setPickHighlight (true, true);
    EXPECT_TRUE (cell->openLeft);
    image = render (*cell);
    EXPECT_FALSE (tabs_test::areaHasColour (image, leftEdge, juce::Colours::red));
    EXPECT_TRUE (tabs_test::areaHasColour (image, rightEdge, juce::Colours::red));

    cell->setPickHighlight (false, true);
    EXPECT_FALSE (cell->highlighted);
    EXPECT_FALSE (cell->openLeft) << "openLeft only while highlighted";
    EXPECT_TRUE (tabs_test::areaIsEmpty (render (*cell), cell->getLocalBounds()));
}

TEST (TabCells, FlashBlinksTheTextIntoFillButNeverTheBracket)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    TestClock clock;
    const auto fill = lnf.scheme.colour (ColorScheme::Fill);
    const auto red = juce::Colour (0xffff2020);

    auto cell = PatternNumberCellDisplay::make();
    cell->setBounds (0, 0, 80, 50);
    cell->valueSlider.setRange (0.0, 100.0, 1.0);
    cell->valueSlider.setValue (88);
    cell->textColour = red;
    cell->setPickHighlight (true);
    const auto textArea = juce::Rectangle<int> (20, 10, 40, 30);
    const auto bracketEdge = juce::Rectangle<int> (0, 20, 3, 10);

    cell->flash.start();
    auto image = render (*cell);
    EXPECT_TRUE (tabs_test::areaHasColour (image, textArea, fill, 6));
    EXPECT_FALSE (tabs_test::areaHasColour (image, textArea, red));
    EXPECT_TRUE (tabs_test::areaHasColour (image, bracketEdge, red, 6));

    clock.now += 100.0;
    cell->flash.timerCallback();
    EXPECT_GT (cell->flash.level, 0.5f);
    EXPECT_EQ (cell->getValueColour(), fill.interpolatedWith (red, cell->flash.level));

    clock.now += 200.0;
    cell->flash.timerCallback();
    EXPECT_FALSE (cell->flash.active);
    image = render (*cell);
    EXPECT_TRUE (tabs_test::areaHasColour (image, textArea, red, 6)) << "a finished blink rests on textColour";
}

TEST (TabCells, AccessibleValueIsTheSliderAndWritableOnlyWithATitle)
{
    auto processor = processor_test::makeProcessor();
    auto& tree = processor->getParameterTree();
    auto cell = PatternNumberCellDisplay::make();

    auto handler = cell->createAccessibilityHandler();
    ASSERT_NE (handler->getValueInterface(), nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::slider);
    EXPECT_TRUE (handler->getValueInterface()->isReadOnly());

    Bound bound (tree, "sn_euclidean_steps", cell->valueSlider);
    handler = cell->createAccessibilityHandler();
    EXPECT_FALSE (handler->getValueInterface()->isReadOnly());
    EXPECT_EQ (handler->getValueInterface()->getRange().getMinimumValue(), 2.0);
    EXPECT_EQ (handler->getValueInterface()->getRange().getMaximumValue(), 32.0);
    handler->getValueInterface()->setValue (12.0);
    EXPECT_EQ (tree.getRawParameterValue ("sn_euclidean_steps")->load(), 12.0f);
    EXPECT_EQ (cell->getText(), "12");

    OutputCellDisplay output;
    EXPECT_EQ (output.createAccessibilityHandler()->getValueInterface(), nullptr) << "the output cell keeps the default handler";
}

TEST (TabCells, ShapeCellFallsBackToItsLabelThenItsNumber)
{
    ShapeCellDisplay cell;
    cell.valueSlider.setRange (0.0, 50.0, 1.0);
    cell.valueLabels.assign (51, {});
    cell.valueLabels[50] = "-";
    cell.valueLabels[3] = "UP";

    const std::pair<int, const char*> cases[] = { { 50, "-" }, { 3, "UP" }, { 7, "7" } };
    for (const auto& [value, text] : cases)
    {
        cell.valueSlider.setValue (value);
        EXPECT_EQ (cell.getText(), text) << value;
    }
}

TEST (TabCells, LockCellTable)
{
    auto processor = processor_test::makeProcessor();
    LockCellDisplay cell;
    Bound bound (processor->getParameterTree(), "bd_harmonic_lock", cell.valueSlider);

    struct Case
    {
        int code;
        bool pulse, off;
        bool circle;
        const char* text;
    };
    const Case cases[] = {
        { 0, false, false, true, "" },    { 1, false, false, false, "64N" }, { 7, false, false, false, "1B" },
        { 12, false, false, false, "64NT" }, { 33, false, false, false, "16BD" }, { 5, true, false, true, "" },
        { 5, false, true, false, "-" },   { 0, true, true, false, "-" },
    };
    for (const auto& c : cases)
    {
        cell.valueSlider.setValue (c.code, juce::sendNotificationSync);
        cell.pulseMode = c.pulse;
        cell.offMode = c.off;
        EXPECT_EQ (cell.showsPulseCircle(), c.circle) << c.code;
        EXPECT_EQ (cell.getText(), c.text) << c.code;
    }
}

TEST (TabCells, LockCircleIsDrawnEvenInALowCell)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    LockCellDisplay cell;
    cell.textColour = juce::Colours::white;
    cell.setBounds (0, 0, 40, 8);
    cell.valueSlider.setValue (0);
    const auto image = render (cell);
    EXPECT_TRUE (tabs_test::areaHasColour (image, { 15, 0, 10, 8 }, juce::Colours::white, 80));
    EXPECT_TRUE (tabs_test::areaIsEmpty (image, { 19, 3, 2, 2 })) << "an outline, not a filled disc";
}

TEST (TabCells, OctaveCellCountsFromTheParameters)
{
    auto processor = processor_test::makeProcessor();
    auto& tree = processor->getParameterTree();
    OctaveCellDisplay cell;
    Bound octaves (tree, "hh_harmonic_octaves", cell.octavesSlider);
    Bound transpose (tree, "hh_harmonic_transpose", cell.transposeSlider);

    struct Case
    {
        int octaveChoice, transposeChoice;
        const char* text;
    };
    const Case cases[] = { { 0, 4, "-" }, { 0, 0, "-4|-" }, { 0, 6, "+2|-" }, { 2, 4, "-|3" }, { 7, 8, "+4|8" }, { 3, 1, "-3|4" } };
    for (const auto& c : cases)
    {
        processor_test::setParameter (*processor, "hh_harmonic_octaves", (float) c.octaveChoice);
        processor_test::setParameter (*processor, "hh_harmonic_transpose", (float) c.transposeChoice);
        EXPECT_TRUE (runMessagesUntil ([&] { return cell.getText() == c.text; })) << c.octaveChoice << "/" << c.transposeChoice << ": " << cell.getText();
    }
}

TEST (TabCells, LengthCellNamesTheCode)
{
    LengthCellDisplay cell;
    const std::pair<int, const char*> cases[] = { { 3, "16N" }, { 15, "16NT" }, { 35, "16BD" }, { 0, "128N" }, { 18, "2NT" } };
    for (const auto& [code, text] : cases)
    {
        cell.valueSlider.setValue (code);
        EXPECT_EQ (cell.getText(), text) << code;
    }
}

TEST (TabCells, OutputCellPrefersItsPortTextThenDashThenLabels)
{
    OutputCellDisplay cell;
    cell.valueLabels = { "OFF", "1", "F" };
    const std::tuple<int, const char*, const char*> cases[] = {
        { 0, "", "-" }, { 1, "", "1" }, { 2, "", "F" }, { 7, "", "7" }, { 2, "3|2", "3|2" }, { 0, "EX|5", "EX|5" },
    };
    for (const auto& [route, port, text] : cases)
    {
        cell.valueSlider.setValue (route);
        cell.setDisplayText (port);
        EXPECT_EQ (cell.getText(), text) << route << " " << port;
    }
}

TEST (TabCells, PickHighlightKeepsColourAndSideForTheBracket)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    LengthCellDisplay cell;
    cell.setBounds (0, 0, 80, 50);
    cell.textColour = juce::Colours::white;
    cell.valueSlider.setValue (3);

    const auto leftEdge = juce::Rectangle<int> (0, 20, 3, 10);
    const auto rightEdge = juce::Rectangle<int> (77, 20, 3, 10);
    const auto green = juce::Colour (0xff20ff20);

    cell.setPickHighlight (false, green, true);
    EXPECT_FALSE (cell.highlighted);
    EXPECT_TRUE (tabs_test::areaIsEmpty (render (cell), leftEdge));

    cell.setPickHighlight (true, green, false);
    auto image = render (cell);
    EXPECT_TRUE (tabs_test::areaHasColour (image, leftEdge, green, 6));
    EXPECT_FALSE (tabs_test::areaHasColour (image, rightEdge, green));

    cell.setPickHighlight (true, green, true);
    image = render (cell);
    EXPECT_TRUE (tabs_test::areaHasColour (image, rightEdge, green, 6));

    LockCellDisplay lock;
    lock.setBounds (0, 0, 80, 50);
    lock.valueSlider.setValue (3);
    lock.setPickHighlight (true, green);
    EXPECT_TRUE (tabs_test::areaHasColour (render (lock), leftEdge, green, 6)) << "the lock bracket always opens to the right";
}

TEST (TabCells, ShapeCellDrawsIconsAndReadsTextOnlyWithout)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    ShapeCellDisplay cell;
    cell.setBounds (0, 0, 100, 70);
    cell.textColour = juce::Colours::white;
    cell.valueSlider.setRange (0.0, 50.0, 1.0);

    // A shape with an icon paints the same whatever its label says; OFF paints its label.
    const auto paintWithLabels = [&cell] (int shape, const juce::String& label)
    {
        cell.valueLabels.assign (51, label);
        cell.valueSlider.setValue (shape);
        return render (cell);
    };
    const auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };
    for (int shape : { 0, 1, 2, 20, 33, 49 })
    {
        const auto image = paintWithLabels (shape, "WXYZ");
        EXPECT_TRUE (tabs_test::areaHasColour (image, cell.getLocalBounds(), juce::Colours::white, 60)) << shape;
        EXPECT_TRUE (same (image, paintWithLabels (shape, "-"))) << shape;
    }
    EXPECT_FALSE (same (paintWithLabels (50, "WXYZ"), paintWithLabels (50, "-")));
}
