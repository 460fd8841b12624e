// The length picker: its codes, clamping, the mirrored opening and the hold callable.
#include "PickerAdapters.h"

using namespace pickers_test;
using TessarinKovo::LengthOverlay;
using Kind = LengthOverlay::CellKind;

namespace
{
struct LengthOverlayTest : OnePickerTest<LengthOverlay, 300>
{
    void open (int code, int row = 2)
    {
        picker.show (&column[row], &column[0], accent, code, recordInto (log), column.all(), &column[5]);
    }

    LengthOverlay::ValueCell& length (int base) { return *picker.cells[(size_t) base]; }
    LengthOverlay::ValueCell& triplet() { return *picker.cells[12]; }
    LengthOverlay::ValueCell& dotted() { return *picker.cells[13]; }

    std::vector<int> selectedCells()
    {
        std::vector<int> s;
        for (size_t i = 0; i < picker.cells.size(); ++i)
            if (picker.cells[i]->selected)
                s.push_back ((int) i);
        return s;
    }
};
} // namespace

TEST (LengthCodes, PicksFromACode)
{
    struct Case
    {
        int from;
        Kind kind;
        int base;
        int to;
    };
    const Case cases[] = {
        { 3, Kind::Triplet, -1, 15 }, { 15, Kind::Triplet, -1, 3 }, { 15, Kind::Dotted, -1, 27 }, { 27, Kind::Length, 7, 31 },
        { 27, Kind::Dotted, -1, 3 },  { 0, Kind::Length, 11, 11 },  { 35, Kind::Triplet, -1, 23 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (LengthOverlay::codeAfterPick (c.from, c.kind, c.base), c.to) << c.from;
}

TEST_F (LengthOverlayTest, CodesThroughTheCells)
{
    open (3);
    EXPECT_EQ (selectedCells(), std::vector<int> { 3 }) << "16N, no modifier";
    click (triplet());
    click (triplet());
    click (triplet());
    click (dotted());
    click (length (7));
    EXPECT_EQ (log->values, (std::vector<int> { 15, 3, 15, 27, 31 }));
    EXPECT_EQ (selectedCells(), (std::vector<int> { 7, 13 }));
    EXPECT_EQ (length (0).getTitle(), "128N 128TH NOTE");
    EXPECT_EQ (length (5).getTitle(), "4N QUARTER NOTE");
}

TEST_F (LengthOverlayTest, ShowClampsTheCode)
{
    struct Case
    {
        int given, stored;
        std::vector<int> selected;
    };
    for (const auto& c : { Case { 40, 35, { 11, 13 } }, Case { -5, 0, { 0 } }, Case { 16, 16, { 4, 12 } } })
    {
        open (c.given);
        EXPECT_EQ (picker.value, c.stored);
        EXPECT_EQ (selectedCells(), c.selected) << c.given;
    }
}

TEST_F (LengthOverlayTest, OpensMirroredLeftNearTheRightEdge)
{
    open (3);
    EXPECT_FALSE (picker.mirrored);
    EXPECT_EQ (picker.getX(), 392);
    EXPECT_EQ (picker.contentInset, 0);
    picker.exitModalState (-1);
    pump();

    column[2].setTopLeftPosition (1000, column[2].getY());
    open (3);
    EXPECT_TRUE (picker.mirrored);
    EXPECT_EQ (picker.getX(), 1000 - 600);
    EXPECT_EQ (picker.viewport.getX(), juce::roundToInt (picker.padLeft));
    const int inset = std::max (0, picker.viewport.getScrollBarThickness() - juce::roundToInt (picker.padLeft) + 13);
    EXPECT_EQ (picker.contentInset, inset);
    EXPECT_EQ (length (0).getX(), inset);
    EXPECT_EQ (triplet().getX(), inset);
}

TEST_F (LengthOverlayTest, HoldCallableIsReplaced)
{
    int first = 0, second = 0;
    picker.setOnHoldMirror ([&] { ++first; });
    picker.setOnHoldMirror ([&] { ++second; });
    open (3);
    press (length (6));
    length (6).holdGesture.timerCallback();
    EXPECT_EQ (first, 0);
    EXPECT_EQ (second, 1);
    EXPECT_EQ (log->values, std::vector<int> { 6 }) << "the press picked; the hold only mirrors";
    picker.setOnHoldMirror (nullptr);
}
