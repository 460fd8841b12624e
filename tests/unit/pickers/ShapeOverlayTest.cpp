// The shape picker: sections and slots, the strum-time knob, labels, pick order and geometry.
#include "PickerAdapters.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/engine/harmonic/HarmonicShape.h"
#include "generator/tabs/pickers/ShapeOverlay.h"
#include <set>

using namespace pickers_test;
using TessarinKovo::ShapeOverlay;

namespace
{
struct ShapeOverlayTest : OnePickerTest<ShapeOverlay, 300>
{
    void open (int row = 2, int shape = 4)
    {
        picker.show (&column[row], &column[0], accent, shape, recordInto (log), column.all(), &column[5]);
    }

};

// The layout worked out for an anchor of 100 x 70 (h = 70) and the framework's 8-pixel scroll bar:
// rowHeight 70, cellGap = rnd(0.12 h) = 8, sectionGap 8, headerHeight = rnd(0.36 h) = 25,
// W = 6 x 100, cellWidth = rnd((600 - 17 - 10 - 8 - 4 - 3 x 8) / 4) = 134, pitch 142; each section
// after the first starts 8 + 8 + 70 below the last row, its first row 25 + 4 below its title, rows
// 70 + 8 apart.
constexpr int pitch = 142;
} // namespace

TEST_F (ShapeOverlayTest, EveryShapeHasOneCellInSectionOrder)
{
    ASSERT_EQ (picker.cells.size(), 51u);
    std::set<int> shapes;
    std::vector<int> order;
    for (auto& c : picker.cells)
    {
        shapes.insert (c->value);
        order.push_back (c->value);
        EXPECT_EQ (c->getTitle(), juce::String (HarmonicShape::get (c->value).name));
    }
    EXPECT_EQ (shapes.size(), 51u);
    // CHORD, ARPEGGIO - CLASSIC, AS PLAYED, OUTSIDE-INSIDE, PINKY-THUMB, GENERATIVE, CREATIVE, 3-NOTE WALK.
    const std::vector<int> expected { 0,  1,  50, 2,  8,  4,  5,  3,  9,  6,  7,  15, 10, 11, 12, 23, 24,
                                      25, 26, 27, 28, 16, 17, 18, 19, 20, 21, 22, 30, 13, 14, 29, 31, 32,
                                      38, 42, 46, 33, 39, 43, 47, 34, 40, 44, 48, 35, 41, 45, 49, 36, 37 };
    EXPECT_EQ (order, expected);
    EXPECT_EQ (ShapeOverlay::sections().size(), 8u);
    EXPECT_EQ (juce::String (ShapeOverlay::sections()[7].title), "3-NOTE WALK");
}

TEST_F (ShapeOverlayTest, SlotsRunFourToARow)
{
    open();
    struct Case
    {
        int shape;
        int x, y;
    };
    const Case cases[] = {
        { 0, 0, 29 },         { 1, pitch, 29 },      { 50, 3 * pitch, 29 }, // CHORD, the knob in column 2
        { 2, 0, 144 },        { 3, 0, 222 },                                // CLASSIC, two rows
        { 15, 0, 337 },                                                     // AS PLAYED
        { 25, 2 * pitch, 567 }, { 26, 0, 645 }, { 28, 2 * pitch, 645 },     // PINKY-THUMB, gaps in column 3
        { 30, 3 * pitch, 838 },                                             // GENERATIVE's last
        { 32, 0, 1068 },      { 49, 3 * pitch, 1302 }, { 36, 0, 1380 }, { 37, 0, 1458 }, // 3-NOTE WALK
    };
    for (const auto& c : cases)
        EXPECT_EQ (picker.findCell (c.shape)->getBounds(), juce::Rectangle<int> (c.x, c.y, 134, 70)) << c.shape;

    // Nothing else on the walk section's last two rows, nor in the pinky-thumb gaps.
    for (int shape : { 36, 37 })
    {
        const int y = picker.findCell (shape)->getY();
        for (auto& c : picker.cells)
        {
            if (c->value != shape)
            {
                EXPECT_NE (c->getY(), y) << shape << " shares its row with " << c->value;
            }
        }
    }
    const int pinkyRow = picker.findCell (23)->getY();
    for (auto& c : picker.cells)
        EXPECT_FALSE (c->getY() == pinkyRow && c->getX() == 3 * pitch) << c->value;

    const auto knob = picker.strumTimeKnob.getBounds();
    EXPECT_EQ (knob.getCentreX() / pitch, 2) << "the knob follows STRUM";
    EXPECT_EQ (picker.strumTimeLabel.getBounds().getBottom(), picker.findCell (1)->getBottom());
    EXPECT_EQ (picker.strumTimeLabel.getText(), "TIME");
    EXPECT_EQ (picker.content.getHeight(), 1458 + 70 + 17) << "the last row, and padBottom rnd(0.24 h)";
}

TEST_F (ShapeOverlayTest, StrumBrightensTheTimeKnob)
{
    const auto dim = juce::Colour (ColorScheme::builtInDark()[ColorScheme::TextHeader]).withAlpha (0.35f);
    struct Case
    {
        int shape;
        bool bright;
    };
    for (const auto& c : { Case { 1, true }, Case { 0, false }, Case { 50, false }, Case { -1, false } })
    {
        open (2, c.shape);
        const auto fill = picker.strumTimeKnob.findColour (juce::Slider::rotarySliderFillColourId);
        EXPECT_EQ (fill, c.bright ? accent : dim) << c.shape;
        EXPECT_EQ (picker.strumTimeKnob.findColour (juce::Slider::thumbColourId), fill);
        EXPECT_EQ ((bool) picker.strumTimeKnob.getProperties()["dimBody"], ! c.bright) << c.shape;
        picker.exitModalState (-1);
        pump();
    }
    open (2, 4);
    click (*picker.findCell (1));
    EXPECT_EQ (picker.strumTimeKnob.findColour (juce::Slider::rotarySliderFillColourId), accent) << "a pick updates it";
}

TEST_F (ShapeOverlayTest, KnobRangeAndReturnValue)
{
    auto& knob = picker.strumTimeKnob;
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob.getMinimum(), -1.0);
    EXPECT_EQ (knob.getMaximum(), 1.0);
    EXPECT_EQ (knob.getInterval(), 0.001);
    EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
    EXPECT_EQ (knob.getDoubleClickReturnValue(), 0.0);
    EXPECT_TRUE (knob.getViewportIgnoreDragFlag());
}

TEST_F (ShapeOverlayTest, OffShowsItsLabelOverHarmonic)
{
    auto& off = *picker.findCell (50);
    EXPECT_EQ (off.label, "OFF");
    EXPECT_EQ (off.name, "HARMONIC");
    EXPECT_EQ (off.getTitle(), "OFF");
    EXPECT_EQ (picker.findCell (0)->name, "CHORD");
    EXPECT_EQ (picker.findCell (1)->name, "STRUM");
}

TEST_F (ShapeOverlayTest, CellsGetTheAnchorSizeForTheirIcons)
{
    EXPECT_EQ (picker.findCell (2)->iconWidth, 0.0f) << "before the first layout";
    open();
    auto& cell = *picker.findCell (2);
    EXPECT_EQ (cell.iconWidth, 100.0f);
    EXPECT_EQ (cell.iconHeight, 70.0f);
    EXPECT_EQ (cell.accentColour, accent);

    // Without an icon size a cell falls back to its label; OFF has no icon either way.
    auto sameWithoutIconSize = [] (ShapeOverlay::ShapeCell& c)
    {
        const auto withIcon = render (c);
        const float w = c.iconWidth;
        c.iconWidth = 0.0f;
        const auto withLabel = render (c);
        c.iconWidth = w;
        for (int y = 0; y < withIcon.getHeight(); ++y)
            for (int x = 0; x < withIcon.getWidth(); ++x)
                if (withIcon.getPixelAt (x, y) != withLabel.getPixelAt (x, y))
                    return false;
        return true;
    };
    EXPECT_FALSE (sameWithoutIconSize (cell));
    EXPECT_TRUE (sameWithoutIconSize (*picker.findCell (50)));
}

TEST_F (ShapeOverlayTest, PickReportsBeforeTheSelectionMoves)
{
    open (2, 4);
    int selectedDuringPick = -99;
    picker.onPick = [&] (int v)
    {
        log->values.push_back (v);
        selectedDuringPick = picker.selectedValue;
    };
    click (*picker.findCell (12));
    EXPECT_EQ (log->values, std::vector<int> { 12 });
    EXPECT_EQ (selectedDuringPick, 4);
    EXPECT_EQ (picker.selectedValue, 12);
    EXPECT_TRUE (picker.findCell (12)->selected);
    EXPECT_FALSE (picker.findCell (4)->selected);
    picker.onPick = recordInto (log);
}

TEST_F (ShapeOverlayTest, OwnerFollowsTheParameterWhileOpen)
{
    open (2, 4);
    picker.setSelectedShape (49);
    EXPECT_TRUE (picker.findCell (49)->selected);
    auto& cell = *picker.findCell (49);
    EXPECT_GE (picker.viewport.getViewPositionY() + picker.viewport.getHeight(), cell.getBottom()) << "scrolled into view";
    picker.setSelectedShape (-1);
    for (auto& c : picker.cells)
        EXPECT_FALSE (c->selected);
    EXPECT_TRUE ((bool) picker.strumTimeKnob.getProperties()["dimBody"]);
}

TEST_F (ShapeOverlayTest, GeometrySpansTheColumn)
{
    open (3);
    EXPECT_EQ (picker.overlayWidth, 600.0f);
    EXPECT_EQ (picker.getBounds(), juce::Rectangle<int> (392, 27, 608, 420));
    EXPECT_EQ (picker.knobLabelSize, 12.6f);
    EXPECT_FALSE (picker.mirrored);
    EXPECT_GT (picker.content.getHeight(), picker.viewport.getHeight()) << "the sections scroll";
    picker.exitModalState (-1);
    pump();

    column[3].setTopLeftPosition (700, column[3].getY());
    open (3);
    EXPECT_EQ (picker.getX(), 700 - 600 - 8) << "no room on the right";
    EXPECT_FALSE (picker.mirrored);
}
