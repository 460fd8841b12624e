// The clock ratio picker: its record table, where each section's cells sit, and its left opening.
#include "PickerAdapters.h"
#include "generator/engine/ClockRatioTable.h"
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

TEST_F (ClockPickerTest, CellsSitInTheirSections)
{
    open (2);
    const int pitch = juce::roundToInt (picker.cellWidth + picker.cellGap);
    for (const auto& r : picker.ratioCells)
    {
        auto& c = cell (r.index);
        EXPECT_EQ (c.getX(), pitch * r.column + picker.sideInset) << r.label;
        EXPECT_EQ (c.getY(), pitch * r.row + picker.sectionRowTop[r.section]) << r.label;
        EXPECT_EQ (c.getTitle(), r.label);
    }
    const int square = std::max (16, std::min (juce::roundToInt (picker.cellWidth), 53));
    EXPECT_GT (picker.sectionHeadingTop[1], cell (11).getY() + square - 1) << "DIVIDER below the OFF square";
    EXPECT_GT (picker.sectionHeadingTop[2], cell (0).getY() + square - 1) << "MULTIPLIER below the last division square";
    EXPECT_GE (picker.content.getHeight(), cell (22).getBottom());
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
