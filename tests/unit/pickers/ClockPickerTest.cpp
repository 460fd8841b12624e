// The clock ratio picker: its record table, where each section's cells sit, and its left opening.
#include "PickerAdapters.h"
#include "generator/engine/timing/ClockRatioTable.h"
#include <set>

using namespace pickers_test;
using TessarinKovo::ClockPickerOverlay;

namespace
{
struct ClockPickerTest : OnePickerTest<ClockPickerOverlay, 1100>
{
    void open (int row, int current = 11)
    {
        picker.show (&column[row], &column[0], accent, current, recordInto (log), row == 5, column.all(), &column[5]);
    }

    ClockPickerOverlay::ValueCell& cell (int index) { return *findCell (picker.cells, index); }
};
} // namespace

TEST_F (ClockPickerTest, RecordTablePlacesEveryRatio)
{
    struct Case
    {
        int index;
        const char* label;
        int section, row, column;
    };
    const Case cases[] = {
        { 11, "OFF", 0, 0, 0 }, { 10, "/1.5", 1, 0, 0 }, { 7, "/3", 1, 0, 3 }, { 6, "/4", 1, 1, 0 }, { 0, "/10", 1, 2, 2 },
        { 12, "x1.5", 2, 0, 0 }, { 15, "x3", 2, 0, 3 }, { 19, "x7", 2, 1, 3 }, { 22, "x10", 2, 2, 2 },
    };
    const auto table = ClockPickerOverlay::makeRatioTable();
    ASSERT_EQ (table.size(), 23u);
    std::set<int> indices;
    for (const auto& r : table)
    {
        indices.insert (r.index);
        EXPECT_EQ (r.label, r.index == 11 ? juce::String ("OFF") : juce::String (clockRatioName (r.index)));
        EXPECT_FALSE (r.row == 2 && r.column == 3) << "the third rows leave column 3 empty";
    }
    EXPECT_EQ (indices.size(), 23u);
    EXPECT_EQ (*indices.begin(), 0);
    EXPECT_EQ (*indices.rbegin(), 22);
    for (const auto& c : cases)
    {
        auto it = std::find_if (table.begin(), table.end(), [&] (auto& r) { return r.index == c.index; });
        ASSERT_NE (it, table.end());
        EXPECT_EQ (it->label, c.label);
        EXPECT_EQ (std::make_tuple (it->section, it->row, it->column), std::make_tuple (c.section, c.row, c.column)) << c.label;
    }
    EXPECT_EQ (table.front().index, 11) << "creation order starts with OFF";
}

// The layout worked out for an anchor of 100 x 70 (h = 70) and the framework's 8-pixel scroll bar:
// cellGap = rnd(0.12 h) = 8, headerHeight = rnd(0.36 h) = 25, sectionGap = rnd(0.12 h) = 8,
// W = rnd(3.2 x 100) = 320, cellWidth = rnd((320 - 17 - 8 - 4 - 14 - 3 x 8) / 4) = 63, pitch 71, side
// inset rnd(0.2 h) = 14, square s = min(63, rnd(0.75 h)) = 53; first rows: OFF at 25 + 4 = 29,
// DIVIDER at 8 + 8 + 53 + 2 x 29 = 127, MULTIPLIER at 25 + 12 + 2 x (25 + 71 + 53 + 8 + 8) = 367.
TEST_F (ClockPickerTest, CellsSitInTheirSections)
{
    open (2);
    struct Case
    {
        int index;
        int x, y;
    };
    const Case cases[] = {
        { 11, 14, 29 },                                                        // OFF
        { 10, 14, 127 }, { 7, 227, 127 }, { 6, 14, 198 }, { 0, 156, 269 },     // /1.5, /3, /4, /10
        { 12, 14, 367 }, { 15, 227, 367 }, { 19, 227, 438 }, { 22, 156, 509 }, // x1.5, x3, x7, x10
    };
    for (const auto& c : cases)
    {
        auto& cell = this->cell (c.index);
        EXPECT_EQ (cell.getBounds(), juce::Rectangle<int> (c.x, c.y, 63, 70)) << cell.label;
    }
    EXPECT_EQ (cell (7).getTitle(), "/3");
    EXPECT_EQ (cell (19).getTitle(), "x7");
    EXPECT_GT (picker.sectionHeadingTop[1], 29 + 53 - 1) << "DIVIDER below the OFF square";
    EXPECT_GT (picker.sectionHeadingTop[2], 269 + 53 - 1) << "MULTIPLIER below the last division square";
    EXPECT_GE (picker.content.getHeight(), 509 + 70);
}

TEST_F (ClockPickerTest, AlwaysOpensLeftAndMirrored)
{
    for (int x : { 1100, 300 })
    {
        column[2].setTopLeftPosition (x, column[2].getY());
        open (2);
        EXPECT_TRUE (picker.mirrored);
        EXPECT_EQ (picker.getX(), x - 320) << "the right edge lies 8 px inside the anchor";
        EXPECT_EQ (picker.getWidth(), 328);
        EXPECT_EQ (picker.viewport.getX(), 4);
        EXPECT_FALSE (picker.viewport.isVerticalScrollbarOnTheRight());
        picker.exitModalState (-1);
        pump();
    }
}

TEST_F (ClockPickerTest, FittedHeightMatchesItsContent)
{
    open (0);
    EXPECT_EQ (picker.getHeight(),
               std::min (column[5].getBottom() - column[0].getY(),
                         picker.content.getHeight() + juce::roundToInt (picker.padTop + picker.padBottom)));
    picker.exitModalState (-1);
    pump();
    open (5);
    EXPECT_EQ (picker.getHeight(), column[5].getBottom() - column[0].getY());
}

TEST_F (ClockPickerTest, OffIsIndexElevenAndUnknownIndicesSelectNothing)
{
    open (2, 11);
    EXPECT_TRUE (cell (11).selected);
    picker.exitModalState (-1);
    pump();
    log->values.clear();

    open (2, 40);
    for (auto& c : picker.cells)
        EXPECT_FALSE (c->selected) << c->label;
    click (cell (11));
    EXPECT_EQ (log->values, std::vector<int> { 11 });
}

TEST_F (ClockPickerTest, ImmediateCellsPickOnTouchPressToo)
{
    TouchInput touch;
    open (2);
    press (cell (20));
    EXPECT_EQ (log->values, std::vector<int> { 20 });
}
