#include "EditorMouse.h"

#include "coordinator/PexaLogView.h"

#include <gtest/gtest.h>

namespace editors_test
{
namespace
{
std::vector<juce::String> numberedRows (int n)
{
    std::vector<juce::String> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back ("row " + juce::String (i));
    return rows;
}

// Room for exactly ten 16-pixel rows.
struct LogViewFixture
{
    explicit LogViewFixture (int rows)
    {
        view.getBody().rowHeight = 16;
        view.getBody().backgroundColour = juce::Colours::black;
        view.getBody().textColour = juce::Colours::white;
        view.getBody().selectionColour = juce::Colour (0xff2040c0);
        view.setBounds (0, 0, 300, 160);
        view.setRows (numberedRows (rows));
    }

    PexaLogView::ListBody& body() { return view.getBody(); }
    PexaLogView view;
};

struct Step
{
    enum Kind { click, shiftClick, drag, rightClick } kind;
    int y;
};

struct SelectionCase
{
    const char* name;
    int rows;
    std::vector<Step> steps;
    int start, end, anchor;
};

float rowY (int row) { return (float) (row * 16 + 8); }

TEST (EditorsLogView, ClickShiftClickDragAndRightClickSelectRows)
{
    const int r2 = (int) rowY (2), r5 = (int) rowY (5), r0 = (int) rowY (0);
    const SelectionCase cases[] = {
        { "one row", 10, { { Step::click, r2 } }, 2, 2, 2 },
        { "shift-click extends", 10, { { Step::click, r2 }, { Step::shiftClick, r5 } }, 2, 5, 2 },
        { "anchor stays", 10, { { Step::click, r2 }, { Step::shiftClick, r5 }, { Step::shiftClick, r0 } }, 0, 2, 2 },
        { "shift without anchor is a click", 10, { { Step::shiftClick, r5 } }, 5, 5, 5 },
        { "drag below the rows", 10, { { Step::click, r2 }, { Step::drag, 400 } }, 2, 9, 2 },
        { "drag above the rows", 3, { { Step::click, 150 }, { Step::drag, 50 } }, 2, 2, 2 },
        { "click above three rows", 3, { { Step::click, 150 }, { Step::click, 50 } }, -1, -1, -1 },
        { "right click keeps", 10, { { Step::click, r2 }, { Step::shiftClick, r5 }, { Step::rightClick, r0 } }, 2, 5, 2 },
        { "right click selects nothing", 10, { { Step::rightClick, r5 } }, -1, -1, -1 },
    };

    for (const auto& c : cases)
    {
        LogViewFixture f (c.rows);
        auto& body = f.body();

        for (const auto& s : c.steps)
        {
            const auto mods = s.kind == Step::shiftClick ? leftButton (juce::ModifierKeys::shiftModifier)
                            : s.kind == Step::rightClick ? rightButton() : leftButton();
            const auto e = mouseAt (body, 20.0f, (float) s.y, mods);

            if (s.kind == Step::drag)
                body.mouseDrag (e);
            else
                body.mouseDown (e);
        }

        EXPECT_EQ (body.selectionStart, c.start) << c.name;
        EXPECT_EQ (body.selectionEnd, c.end) << c.name;
        EXPECT_EQ (body.anchorRow, c.anchor) << c.name;
    }
}

TEST (EditorsLogView, FewRowsSitAtTheBottomAndTheSelectionIsPaintedThere)
{
    LogViewFixture f (3);
    auto& body = f.body();

    EXPECT_EQ (body.getHeight(), 160);
    EXPECT_EQ (body.getWidth(), 300 - f.view.getViewport().getScrollBarThickness());
    EXPECT_EQ (body.rowsTop(), 112);
    EXPECT_EQ (body.rowAt (111), -1);
    EXPECT_EQ (body.rowAt (112), 0);
    EXPECT_EQ (body.rowAt (159), 2);

    body.mouseDown (mouseAt (body, 20.0f, 130.0f));
    ASSERT_EQ (body.selectionStart, 1);

    const auto image = render (body);
    const int x = body.getWidth() - 4;
    EXPECT_EQ (image.getPixelAt (x, 136).getARGB(), body.selectionColour.getARGB());
    EXPECT_EQ (image.getPixelAt (x, 120).getARGB(), body.backgroundColour.getARGB());
    EXPECT_EQ (image.getPixelAt (x, 150).getARGB(), body.backgroundColour.getARGB());
    EXPECT_EQ (image.getPixelAt (x, 40).getARGB(), body.backgroundColour.getARGB());
}

TEST (EditorsLogView, ReplacingRowsDropsOnlyASelectionThatNoLongerFitsAndFollowsTheEnd)
{
    struct Case { int newCount; int start, end; };
    for (const auto c : { Case { 4, -1, -1 }, Case { 12, 6, 8 }, Case { 9, 6, 8 }, Case { 8, -1, -1 } })
    {
        LogViewFixture f (10);
        auto& body = f.body();
        body.mouseDown (mouseAt (body, 20.0f, rowY (6)));
        body.mouseDrag (mouseAt (body, 20.0f, rowY (8)));
        f.view.setRows (numberedRows (c.newCount));
        EXPECT_EQ (body.selectionStart, c.start) << c.newCount;
        EXPECT_EQ (body.selectionEnd, c.end) << c.newCount;
    }

    LogViewFixture f (10);
    f.view.setRows (numberedRows (50));
    EXPECT_EQ (f.body().getHeight(), 800);
    EXPECT_EQ (f.view.getViewport().getViewPositionY(), 640);

    f.view.getViewport().setViewPosition (0, 0);
    f.view.followEnd = false;
    f.view.setRows (numberedRows (60));
    EXPECT_EQ (f.view.getViewport().getViewPositionY(), 0);
}

TEST (EditorsLogView, CtrlASelectsAllAndOnlyPlainCtrlLettersAreHandled)
{
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;

    LogViewFixture f (5);
    auto& body = f.body();

    EXPECT_TRUE (body.keyPressed (juce::KeyPress ('c', ctrl, 0)));   // nothing selected: still consumed
    EXPECT_FALSE (body.keyPressed (juce::KeyPress ('A', ctrl | shift, 0)));
    EXPECT_EQ (body.selectionStart, -1);
    EXPECT_FALSE (body.keyPressed (juce::KeyPress ('C', ctrl | shift, 0)));
    EXPECT_FALSE (body.keyPressed (juce::KeyPress ('x', ctrl, 0)));
    EXPECT_FALSE (body.keyPressed (juce::KeyPress ('a', 0, 'a')));

    EXPECT_TRUE (body.keyPressed (juce::KeyPress ('a', ctrl, 0)));
    EXPECT_EQ (body.selectionStart, 0);
    EXPECT_EQ (body.selectionEnd, 4);
    EXPECT_EQ (body.anchorRow, 0);

    LogViewFixture empty (0);
    EXPECT_TRUE (empty.body().keyPressed (juce::KeyPress ('A', ctrl, 0)));
    EXPECT_EQ (empty.body().selectionStart, -1);
}
} // namespace
} // namespace editors_test
