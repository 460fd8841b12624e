// The octave picker: two values at once, clamping, the left opening, and scrolling at tab size.
#include "PickerAdapters.h"

using namespace pickers_test;
using TessarinKovo::OctaveOverlay;
using Kind = OctaveOverlay::CellKind;

namespace
{
struct OctaveOverlayTest : OnePickerTest<OctaveOverlay, 700>
{
    std::vector<int> repeats, transposes;

    void open (int count, int transpose, int row = 2)
    {
        picker.show (&column[row], &column[0], accent, count, [this] (int v) { repeats.push_back (v); }, transpose,
                     [this] (int v) { transposes.push_back (v); }, column.all(), 3.2f, &column[5]);
    }

    OctaveOverlay::ValueCell& cell (Kind kind, int v) { return *picker.findCell (kind, v); }
};
} // namespace

TEST_F (OctaveOverlayTest, CellsAndTitles)
{
    EXPECT_EQ (picker.transposeCells.size(), 9u);
    EXPECT_EQ (picker.repeatRangeCells.size(), 8u);
    EXPECT_EQ (cell (Kind::Transpose, 0).label, "OFF");
    EXPECT_EQ (cell (Kind::Transpose, 3).label, "+3");
    EXPECT_EQ (cell (Kind::Transpose, -4).label, "-4");
    EXPECT_EQ (cell (Kind::RepeatRange, 1).label, "OFF");
    EXPECT_EQ (cell (Kind::RepeatRange, 8).label, "8");
    EXPECT_EQ (cell (Kind::Transpose, 1).getTitle(), "TRANSPOSE +1");
    EXPECT_EQ (cell (Kind::RepeatRange, 3).getTitle(), "CHORD REPEAT / ARP RANGE 3");
}

TEST_F (OctaveOverlayTest, ShowClampsAndSelects)
{
    struct Case
    {
        int count, transpose, selectedCount, selectedTranspose;
    };
    for (const auto& c : { Case { 1, 0, 1, 0 }, Case { 0, 7, 1, 4 }, Case { 12, -9, 8, -4 }, Case { 5, -2, 5, -2 } })
    {
        open (c.count, c.transpose);
        for (auto& t : picker.transposeCells)
            EXPECT_EQ (t->selected, t->value == c.selectedTranspose) << c.transpose;
        for (auto& r : picker.repeatRangeCells)
            EXPECT_EQ (r->selected, r->value == c.selectedCount) << c.count;
    }
}

TEST_F (OctaveOverlayTest, EachRowReportsThroughItsOwnCallable)
{
    open (1, 0);
    click (cell (Kind::Transpose, 2));
    EXPECT_EQ (transposes, std::vector<int> { 2 });
    EXPECT_TRUE (repeats.empty());
    click (cell (Kind::RepeatRange, 6));
    EXPECT_EQ (repeats, std::vector<int> { 6 });
    EXPECT_EQ (picker.transpose, 2);
    EXPECT_EQ (picker.repeatRange, 6);

    stage.afterGuard();
    press (stage.tab);
    pump();
    EXPECT_EQ (repeats, (std::vector<int> { 6, -1 }));
    EXPECT_EQ (transposes, std::vector<int> { 2 }) << "the close goes to the repeat/range callable only";
}

TEST_F (OctaveOverlayTest, PreferLeftMirrorsEvenWithRoom)
{
    struct Case
    {
        bool preferLeft;
        int anchorX;
        bool mirrored;
        int x;
    };
    for (const auto& c : { Case { true, 300, true, 300 - 320 }, Case { false, 300, false, 392 }, Case { false, 900, true, 580 } })
    {
        picker.preferLeft = c.preferLeft;
        column[2].setTopLeftPosition (c.anchorX, column[2].getY());
        open (1, 0);
        EXPECT_EQ (picker.mirrored, c.mirrored) << c.anchorX;
        EXPECT_EQ (picker.getX(), c.x) << c.anchorX;
        EXPECT_EQ (picker.viewport.getX(), c.mirrored ? 4 : juce::roundToInt (picker.padLeft) + 8);
        EXPECT_EQ (picker.contentInset, c.mirrored ? picker.viewport.getScrollBarThickness() + 10 : 0);
        picker.exitModalState (-1);
        pump();
    }
}

TEST_F (OctaveOverlayTest, RowsAreOnePitchApart)
{
    open (1, 0);
    picker.cellWidth = 40.0f;
    picker.cellGap = 4.0f;
    picker.rowHeight = 30.0f;
    picker.resized();
    const int offRow = cell (Kind::Transpose, 0).getY();
    const int plusRow = cell (Kind::Transpose, 1).getY();
    const int minusRow = cell (Kind::Transpose, -1).getY();
    EXPECT_EQ (plusRow - offRow, 44);
    EXPECT_EQ (minusRow - plusRow, 44);
    EXPECT_EQ (cell (Kind::Transpose, 2).getX() - cell (Kind::Transpose, 1).getX(), 44);
    EXPECT_EQ (cell (Kind::RepeatRange, 5).getY() - cell (Kind::RepeatRange, 1).getY(), 44);
    EXPECT_EQ (cell (Kind::Transpose, 1).getHeight(), 30);
}

TEST_F (OctaveOverlayTest, EveryValueIsReachableAtTabSize)
{
    picker.preferLeft = true;
    open (1, 0);
    ASSERT_GT (picker.content.getHeight(), picker.viewport.getHeight()) << "at 1210 x 448 the octave cells do not fit";
    EXPECT_TRUE (picker.viewport.getVerticalScrollBar().isVisible());
    auto& last = cell (Kind::RepeatRange, 8);
    EXPECT_GT (last.getBottom(), picker.viewport.getViewPositionY() + picker.viewport.getHeight());

    EXPECT_TRUE (picker.keyPressed (juce::KeyPress (juce::KeyPress::endKey)));
    EXPECT_LE (last.getBottom(), picker.viewport.getViewPositionY() + picker.viewport.getHeight());
    click (last);
    EXPECT_EQ (repeats, std::vector<int> { 8 });
    EXPECT_TRUE (picker.keyPressed (juce::KeyPress (juce::KeyPress::homeKey)));
    EXPECT_EQ (picker.viewport.getViewPositionY(), 0);

    const juce::MouseWheelDetails down { 0.0f, -1.0f, false, false, false };
    picker.viewport.mouseWheelMove (eventAt (picker.viewport, { 10.0f, 10.0f }), down);
    EXPECT_GT (picker.viewport.getViewPositionY(), 0) << "the wheel scrolls too";
}
