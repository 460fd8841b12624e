// The PATTERN number picker: its cell grid per range, the maximum that fades cells, the RESET
// column, its placement against the anchor, touch input and its drawing.
#include "PickerAdapters.h"
#include "foundation/themes/KovoColourIds.h"

using namespace pickers_test;
using TessarinKovo::PatternValuePickerOverlay;

namespace
{
struct PatternPickerTest : OnePickerTest<PatternValuePickerOverlay, 300>
{
    void open (int row, int current = 4, int maximum = std::numeric_limits<int>::max(), float factor = 3.2f)
    {
        picker.show (&column[row], &column[0], accent, current, maximum, recordInto (log), row == 5, column.all(), factor,
                     &column[5]);
    }

    // (column, row) of a number cell in the grid.
    std::pair<int, int> gridSlot (int value)
    {
        auto* cell = findCell (picker.valueCells, value);
        const int pitch = juce::roundToInt (picker.cellWidth + picker.cellGap);
        return { cell->getX() / pitch, (cell->getY() - juce::roundToInt (picker.headerHeight) - 4) / pitch };
    }
};
} // namespace

TEST_F (PatternPickerTest, RangesGiveTheirCells)
{
    struct Slot
    {
        int value, column, row;
    };
    struct Case
    {
        int first;
        bool zero;
        size_t cells;
        std::vector<Slot> slots;
    };
    const Case cases[] = {
        { 1, true, 33, { { 0, 0, 0 }, { 1, 0, 1 }, { 4, 3, 1 }, { 5, 0, 2 }, { 32, 3, 8 } } },
        { 2, false, 31, { { 2, 1, 0 }, { 3, 2, 0 }, { 5, 0, 1 }, { 32, 3, 7 } } },
        { 1, false, 32, { { 1, 0, 0 }, { 32, 3, 7 } } },
        { 33, true, 1, { { 0, 0, 0 } } },
        { 40, false, 0, {} },
    };
    for (const auto& c : cases)
    {
        picker.setRange (c.first, c.zero);
        open (2);
        EXPECT_EQ (picker.valueCells.size(), c.cells) << c.first;
        EXPECT_EQ (picker.content.getNumChildComponents(), (int) c.cells);
        for (const auto& s : c.slots)
        {
            ASSERT_NE (findCell (picker.valueCells, s.value), nullptr) << s.value;
            EXPECT_EQ (gridSlot (s.value), std::make_pair (s.column, s.row)) << "value " << s.value << " from " << c.first;
            EXPECT_EQ (findCell (picker.valueCells, s.value)->getTitle(), juce::String (s.value));
        }
        if (c.first == 2)
        {
            EXPECT_EQ (findCell (picker.valueCells, 1), nullptr) << "column 0 of the first row stays empty";
        }
        picker.exitModalState (-1);
        pump();
    }
}

TEST_F (PatternPickerTest, MaximumFadesCellsAboveItButNotZero)
{
    picker.setRange (1, true);
    open (2, 3, 5);
    for (auto& cell : picker.valueCells)
        EXPECT_EQ (cell->enabled, cell->value == 0 || cell->value <= 5) << cell->value;

    auto& faded = *findCell (picker.valueCells, 9);
    click (faded);
    EXPECT_FALSE (faded.holdGesture.armed) << "a faded cell does not hold";
    EXPECT_TRUE (log->values.empty());
    EXPECT_EQ (clicks, 0);

    click (*findCell (picker.valueCells, 0));
    EXPECT_EQ (log->values, std::vector<int> { 0 });

    picker.setMaxValue (12);
    EXPECT_TRUE (findCell (picker.valueCells, 9)->enabled) << "a raised maximum frees the cells at once";
    EXPECT_FALSE (findCell (picker.valueCells, 13)->enabled);
}

TEST_F (PatternPickerTest, CurrentValueAboveTheMaximumStaysMarked)
{
    picker.setRange (1, false);
    open (2, 20, 8);
    auto& cell = *findCell (picker.valueCells, 20);
    EXPECT_TRUE (cell.selected);
    EXPECT_FALSE (cell.enabled);
}

TEST_F (PatternPickerTest, GeometryFollowsTheAnchor)
{
    picker.setRange (1, true);
    open (2);
    const int sb = picker.viewport.getScrollBarThickness();
    EXPECT_EQ (picker.rowHeight, 70.0f);
    EXPECT_EQ (picker.cellGap, 8.0f);
    EXPECT_EQ (picker.padLeft, 17.0f);
    EXPECT_EQ (picker.padTop, 14.0f);
    EXPECT_EQ (picker.padBottom, 14.0f);
    EXPECT_EQ (picker.headerHeight, 25.0f);
    EXPECT_EQ (picker.overlayWidth, 320.0f);
    EXPECT_EQ (picker.cellWidth, (float) TessarinKovo::PickerOverlay::rnd ((320.0 - 17 - 10 - sb - 4 - 24) / 4.0));
    EXPECT_EQ (picker.getBounds(), juce::Rectangle<int> (392, 27, 328, 420)) << "full space: its wanted height is taller";
    EXPECT_EQ (picker.tabTop, 140);
    EXPECT_EQ (picker.tabBottom, 210);
    EXPECT_GT (picker.content.getHeight(), picker.viewport.getHeight()) << "so the grid scrolls";
    EXPECT_EQ (picker.viewport.getBounds(), juce::Rectangle<int> (25, 14, 328 - 17 - 12, 420 - 28));
}

TEST_F (PatternPickerTest, FittedHeightAndEndAtAnchorBottom)
{
    picker.setRange (33, true);
    open (1);
    const int content = juce::roundToInt (picker.headerHeight + picker.rowHeight) + 4;
    EXPECT_EQ (picker.getHeight(), 2 * 14 + content) << "a single row fits its content";

    open (5);
    EXPECT_EQ (picker.getHeight(), column[5].getBottom() - column[0].getY()) << "the last row ends at its own bottom";
}

TEST_F (PatternPickerTest, OpensLeftOnlyWhenTheRightOverflows)
{
    picker.setRange (1, false);
    struct Case
    {
        int anchorX;
        int expectedX;
    };
    // W = 320 for a 100 px anchor: right edge exactly at 1210 still opens right.
    for (const auto& c : { Case { 790, 882 }, Case { 791, 791 - 320 - 8 }, Case { 1100, 772 } })
    {
        column[2].setTopLeftPosition (c.anchorX, column[2].getY());
        open (2);
        EXPECT_EQ (picker.getX(), c.expectedX) << c.anchorX;
        EXPECT_FALSE (picker.mirrored) << "never mirrored";
    }
}

TEST_F (PatternPickerTest, ResetColumnPicksAndMirrorsChoices)
{
    picker.setRange (2, false);
    picker.choiceColumn = true;
    picker.choiceLabels = { "OFF", "1", "2", "4", "8", "16", "32", "64" };
    picker.buildChoiceCells();
    int choice = -1, choiceMirrors = 0;
    picker.onChoicePick = [&] (int i) { choice = i; };
    picker.onChoiceHoldMirror = [&] { ++choiceMirrors; };
    picker.selectedChoice = 2;
    picker.refreshChoiceCells();
    open (2, 16, std::numeric_limits<int>::max(), 3.2f);

    ASSERT_EQ (picker.choiceCells.size(), 8u);
    EXPECT_EQ (picker.choiceCells[4]->getTitle(), "RESET 8");
    EXPECT_TRUE (picker.choiceCells[2]->selected);
    EXPECT_EQ (picker.overlayWidth, 420.0f) << "the choice column widens the panel to 4.2 anchors";
    const int cw = juce::roundToInt (picker.cellWidth), gap = juce::roundToInt (picker.cellGap);
    const int expectedX = std::max (gap + 4 * (gap + cw), 420 - 17 - picker.viewport.getScrollBarThickness() - cw - 14);
    EXPECT_EQ (picker.choiceCells[0]->getX(), expectedX);
    EXPECT_GE (picker.choiceCells[0]->getX(), gap + 4 * (gap + cw)) << "right of the fourth number column";

    auto& eight = *picker.choiceCells[4];
    press (eight);
    eight.holdGesture.timerCallback();
    EXPECT_EQ (choice, 4);
    EXPECT_EQ (picker.selectedChoice, 4);
    EXPECT_EQ (choiceMirrors, 1);
    EXPECT_TRUE (log->values.empty()) << "choices do not report through onPick";
}

TEST_F (PatternPickerTest, NarrowAnchorPutsTheChoicesRightOfTheGrid)
{
    picker.setRange (2, false);
    picker.choiceColumn = true;
    picker.choiceLabels = { "OFF", "1" };
    picker.buildChoiceCells();
    column[2].setSize (40, 70);
    open (2, 4, std::numeric_limits<int>::max(), 1.0f);
    const int cw = juce::roundToInt (picker.cellWidth), gap = juce::roundToInt (picker.cellGap);
    EXPECT_EQ (picker.choiceCells[0]->getX(), gap + 4 * (gap + cw));
}

TEST_F (PatternPickerTest, SelectedValueScrollsIntoView)
{
    picker.setRange (1, true);
    open (2, 32);
    auto& cell = *findCell (picker.valueCells, 32);
    const int viewH = picker.viewport.getHeight();
    const int maxY = picker.content.getHeight() - viewH;
    EXPECT_EQ (picker.viewport.getViewPositionY(), std::min (maxY, std::max (0, cell.getY() - viewH / 3)));
    EXPECT_GE (picker.viewport.getViewPositionY() + viewH, cell.getBottom());

    picker.exitModalState (-1);
    pump();
    open (2, 1);
    EXPECT_EQ (picker.viewport.getViewPositionY(), std::max (0, findCell (picker.valueCells, 1)->getY() - viewH / 3))
        << "a cell above the view scrolls back up";
    const int before = picker.viewport.getViewPositionY();
    picker.selectedValue = 2;
    picker.scrollToSelected();
    EXPECT_EQ (picker.viewport.getViewPositionY(), before) << "a visible cell does not move the view";
}

TEST_F (PatternPickerTest, KeysScrollAGridTallerThanItsSpace)
{
    picker.setRange (1, true);
    open (2, 1);
    const int maxY = picker.content.getHeight() - picker.viewport.getHeight();
    EXPECT_TRUE (picker.keyPressed (juce::KeyPress (juce::KeyPress::endKey)));
    EXPECT_EQ (picker.viewport.getViewPositionY(), maxY);
    EXPECT_TRUE (picker.keyPressed (juce::KeyPress (juce::KeyPress::pageUpKey)));
    EXPECT_LT (picker.viewport.getViewPositionY(), maxY);
    EXPECT_TRUE (picker.keyPressed (juce::KeyPress (juce::KeyPress::homeKey)));
    EXPECT_EQ (picker.viewport.getViewPositionY(), 0);
    EXPECT_FALSE (picker.keyPressed (juce::KeyPress ('a'))) << "other keys are not taken";
}

TEST_F (PatternPickerTest, TouchPicksOnReleaseUnlessMoved)
{
    TouchInput touch;
    picker.setRange (1, false);
    struct Case
    {
        float moveBy;
        bool picks;
    };
    // Distances are rounded to whole pixels before the 6 px test.
    for (const auto& c : { Case { 0.0f, true }, Case { 6.0f, true }, Case { 6.4f, true }, Case { 6.5f, false }, Case { 12.0f, false } })
    {
        log->values.clear();
        clicks = 0;
        open (2, 4);
        auto& cell = *findCell (picker.valueCells, 9);
        const juce::Point<float> down (10.0f, 10.0f), up (10.0f, 10.0f + c.moveBy);
        press (cell, down);
        EXPECT_TRUE (log->values.empty()) << "a touch press does not pick";
        if (c.moveBy > 0.0f)
            drag (cell, down, up);
        release (cell, up, down);
        EXPECT_EQ (log->values, c.picks ? std::vector<int> { 9 } : std::vector<int> {}) << c.moveBy;
        EXPECT_EQ (clicks, c.picks ? 1 : 0) << c.moveBy;
        picker.exitModalState (-1);
        pump();
    }
}

TEST_F (PatternPickerTest, DrawsTheTabOpenTowardsTheAnchor)
{
    picker.setRange (1, true);
    open (2);
    const auto image = render (picker);
    const auto background = juce::Colour (ColorScheme::builtInDark()[ColorScheme::Background]);
    const int tabMiddle = (picker.tabTop + picker.tabBottom) / 2;
    EXPECT_EQ (image.getPixelAt (3, tabMiddle), background) << "the tab joins the anchor";
    EXPECT_EQ (image.getPixelAt (3, picker.tabTop - 20).getAlpha(), 0) << "left of the panel outside the tab";
    EXPECT_EQ (image.getPixelAt (9, picker.tabTop - 20), accent) << "the panel's left side";
    EXPECT_EQ (image.getPixelAt (picker.getWidth() - 2, tabMiddle), accent) << "the panel's right side";
}

TEST_F (PatternPickerTest, CellsDrawSelectionAndFading)
{
    picker.setRange (1, false);
    open (2, 4, 5);
    auto draw = [] (juce::Component& c) { return render (c); };
    const auto selected = draw (*findCell (picker.valueCells, 4));
    const auto normal = draw (*findCell (picker.valueCells, 3));
    const auto faded = draw (*findCell (picker.valueCells, 20));
    const int w = findCell (picker.valueCells, 4)->getWidth();
    const int s = std::max (16, std::min (w, 53)); // 0.75 x 70 rounded
    const int x0 = (w - s) / 2 + 2;
    EXPECT_EQ (selected.getPixelAt (x0 + 2, 20), accent) << "outline in the accent";
    const auto fill = juce::Colour (ColorScheme::builtInDark()[ColorScheme::Fill]);
    EXPECT_EQ (normal.getPixelAt (x0 + 2, 20), fill) << "no outline when not selected";
    EXPECT_LT (faded.getPixelAt (x0 + 2, 20).getAlpha(), 120) << "a faded square";
}
