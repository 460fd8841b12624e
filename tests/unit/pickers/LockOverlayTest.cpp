// The lock picker: its codes, which cells are enabled for which shapes, layout and the pulse dot.
#include "PickerAdapters.h"

using namespace pickers_test;
using TessarinKovo::LockOverlay;
using Kind = LockOverlay::CellKind;

namespace
{
struct LockOverlayTest : OnePickerTest<LockOverlay, 300>
{
    void open (int code, bool pulseOnly = false, bool allDisabled = false)
    {
        picker.show (&column[2], &column[0], accent, code, recordInto (log), column.all(), &column[5], pulseOnly, allDisabled);
    }

    LockOverlay::ValueCell& pulse() { return *picker.cells[0]; }
    LockOverlay::ValueCell& length (int base) { return *picker.cells[(size_t) base + 1]; }
    LockOverlay::ValueCell& triplet() { return *picker.cells[12]; }
    LockOverlay::ValueCell& dotted() { return *picker.cells[13]; }
};
} // namespace

TEST (LockCodes, PicksFromACode)
{
    struct Case
    {
        int from;
        Kind kind;
        int base;
        int to;
    };
    const Case cases[] = {
        { 0, Kind::Length, 3, 4 },   { 4, Kind::Triplet, -1, 15 }, { 15, Kind::Triplet, -1, 4 }, { 15, Kind::Dotted, -1, 26 },
        { 15, Kind::Length, 7, 19 }, { 26, Kind::Dotted, -1, 4 },  { 26, Kind::Pulse, -1, 0 },  { 0, Kind::Triplet, -1, 0 },
        { 33, Kind::Length, 0, 23 }, { 1, Kind::Dotted, -1, 23 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (LockOverlay::codeAfterPick (c.from, c.kind, c.base), c.to) << c.from << " kind " << (int) c.kind;
}

TEST_F (LockOverlayTest, CellsInOrderWithTheirTitles)
{
    ASSERT_EQ (picker.cells.size(), 14u);
    EXPECT_EQ (pulse().getTitle(), "PULSE");
    EXPECT_EQ (length (0).getTitle(), "64N 1/64 BAR");
    EXPECT_EQ (length (3).getTitle(), "8N 1/8 BAR");
    EXPECT_EQ (length (10).getTitle(), "16B 16 BARS");
    EXPECT_EQ (triplet().getTitle(), "T TRIPLET");
    EXPECT_EQ (dotted().getTitle(), "D DOTTED");
}

TEST_F (LockOverlayTest, PulseCodeDisablesTheModifiers)
{
    open (0);
    EXPECT_TRUE (pulse().selected);
    EXPECT_FALSE (triplet().enabled);
    EXPECT_FALSE (dotted().enabled);
    click (triplet());
    EXPECT_TRUE (log->values.empty());
    EXPECT_EQ (clicks, 0) << "a disabled cell does not click";
    EXPECT_FALSE (triplet().holdGesture.armed);

    click (length (3));
    EXPECT_EQ (log->values, std::vector<int> { 4 });
    EXPECT_TRUE (length (3).selected);
    EXPECT_TRUE (triplet().enabled);
    click (triplet());
    click (triplet());
    click (dotted());
    click (length (7));
    EXPECT_EQ (log->values, (std::vector<int> { 4, 15, 4, 26, 30 })) << "toggles pick again while selected";
    EXPECT_TRUE (dotted().selected);
    EXPECT_TRUE (length (7).selected);
}

TEST_F (LockOverlayTest, SelectedPulseOrLengthClicksWithoutPicking)
{
    open (4);
    click (length (3));
    open (0);
    click (pulse());
    EXPECT_TRUE (log->values.empty());
    EXPECT_EQ (clicks, 2);
}

TEST_F (LockOverlayTest, ShapesLimitTheChoice)
{
    open (19, true, false);
    for (auto& cell : picker.cells)
    {
        EXPECT_EQ (cell->enabled, cell->kind == Kind::Pulse);
        EXPECT_EQ (cell->selected, cell->kind == Kind::Pulse) << "CHORD and STRUM show the pulse whatever the code";
    }
    click (length (2));
    EXPECT_TRUE (log->values.empty());

    open (19, false, true);
    for (auto& cell : picker.cells)
    {
        EXPECT_FALSE (cell->enabled);
        EXPECT_FALSE (cell->selected);
        click (*cell);
    }
    EXPECT_TRUE (log->values.empty());
    EXPECT_EQ (clicks, 0);
}

TEST_F (LockOverlayTest, OwnerFollowsTheParameter)
{
    open (4);
    picker.value = 27;
    picker.refreshSelection();
    EXPECT_TRUE (length (4).selected);
    EXPECT_TRUE (dotted().selected);
    EXPECT_FALSE (length (3).selected);
}

TEST_F (LockOverlayTest, DotDiameterFollowsTheAnchor)
{
    for (auto [height, diameter] : { std::pair { 30, 8.0f }, { 70, 22.5f } })
    {
        column[2].setSize (100, height);
        open (0);
        EXPECT_FLOAT_EQ (picker.dotDiameter, diameter) << height;
        EXPECT_FLOAT_EQ (pulse().dotDiameter, diameter);
        picker.exitModalState (-1);
        pump();
    }
    // At 30 px the dot is 6 px wide: count the accent pixels across the upper band's centre.
    column[2].setSize (100, 30);
    open (0);
    const auto image = render (pulse());
    const int cy = juce::roundToInt (0.1f * 30 + 0.55f * 27 / 2.0f);
    int inked = 0;
    for (int x = 0; x < image.getWidth(); ++x)
        inked += image.getPixelAt (x, cy).getAlpha() == 255 && image.getPixelAt (x, cy) == accent ? 1 : 0;
    EXPECT_NEAR (inked, 6, 1);
}

TEST_F (LockOverlayTest, LayoutFillsThreeRowsThenTheModifiers)
{
    open (0);
    EXPECT_EQ (picker.getBounds(), juce::Rectangle<int> (392, 27, 608, 420));
    const int cw = juce::roundToInt (picker.cellWidth), rh = 70, gap = 8, hh = 25, sg = 8;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (picker.cells[(size_t) i]->getBounds(),
                   juce::Rectangle<int> ((i % 4) * (cw + gap), hh + 4 + (i / 4) * (rh + gap), cw, rh))
            << i;
    const int ym = hh + 4 + 3 * (rh + gap) + sg + hh + 4;
    EXPECT_EQ (triplet().getBounds(), juce::Rectangle<int> (0, ym, cw, rh));
    EXPECT_EQ (dotted().getBounds(), juce::Rectangle<int> (cw + gap, ym, cw, rh));
    EXPECT_EQ (picker.content.getHeight(), 2 * hh + 4 * rh + 3 * gap + sg + 8);
    EXPECT_LE (picker.content.getHeight(), picker.viewport.getHeight()) << "fits at the tab geometry";
}
