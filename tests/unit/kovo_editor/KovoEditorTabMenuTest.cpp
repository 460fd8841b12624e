// The second-panel tab menu, the tab frame drawing and the cells' pick highlight.
#include "unit/editors/EditorMouse.h"

#include "generator/editor/SecondPanelTabMenu.h"
#include "generator/editor/TabFrameWithGap.h"
#include "generator/tabs/cells/PickHighlight.h"

#include <gtest/gtest.h>

using editors_test::mouseAt;
using editors_test::render;

namespace
{
struct RepaintCounter : juce::Component
{
    int paints = 0;
    void paint (juce::Graphics&) override { ++paints; }
};

SecondPanelTabMenu& makeMenu (juce::Component& parent, std::unique_ptr<SecondPanelTabMenu>& holder)
{
    holder = std::make_unique<SecondPanelTabMenu>();
    holder->items = { "OFF", "PATTERN", "LINEAR", "VELOCITY", "KIT", "HARMONIC" };
    holder->rowHeight = 20;
    holder->setBounds (10, 10, 120, 122);
    parent.addAndMakeVisible (*holder);
    return *holder;
}
} // namespace

TEST (KovoEditorPickHighlight, RepaintsOnlyWhenWhatIsDrawnChanges)
{
    const auto red = juce::Colour (0xffff0000), blue = juce::Colour (0xff0000ff);
    struct Step { bool on; juce::Colour colour; bool left; bool repaint; };
    const Step steps[] = {
        { false, red, false, false },  // off stays off
        { false, blue, true, false },  // stored silently while off
        { true, blue, true, true },    // comes on
        { true, blue, true, false },   // same again
        { true, red, true, true },     // new colour
        { true, red, false, true },    // new side
        { false, blue, true, true },   // goes off, whatever else changes
        { false, red, false, false },
    };
    PickHighlight h;
    int i = 0;
    for (const auto& s : steps)
    {
        EXPECT_EQ (h.set (s.on, s.colour, s.left), s.repaint) << "step " << i;
        EXPECT_EQ (h.on, s.on);
        EXPECT_EQ (h.colour, s.colour);
        EXPECT_EQ (h.openLeft, s.left);
        ++i;
    }
}

TEST (KovoEditorTabFrame, BaseLineIsOpenUnderTheTabAndJoinsItWithCurves)
{
    juce::Image image (juce::Image::ARGB, 200, 60, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        // Tab sides at 50 and 120, top 10, sides end at 40, base line at 46 from 0 to 200.
        drawTabFrameWithGap (g, 6.0f, 1.0f, juce::Colours::white, 50.0f, 120.0f, 10.0f, 40.0f, 0.0f, 200.0f);
    }
    auto lit = [&] (int x, int y) { return image.getPixelAt (x, y).getAlpha() > 100; };

    EXPECT_TRUE (lit (5, 46));
    EXPECT_TRUE (lit (40, 46));
    EXPECT_TRUE (lit (160, 46));
    EXPECT_TRUE (lit (195, 46));
    for (int x = 52; x < 118; ++x)
        EXPECT_FALSE (lit (x, 46)) << "gap at x = " << x;
    EXPECT_TRUE (lit (50, 25));   // left side
    EXPECT_TRUE (lit (120, 25));  // right side
    EXPECT_TRUE (lit (85, 10));   // top
    EXPECT_FALSE (lit (85, 30));  // inside stays empty
    EXPECT_FALSE (lit (50, 10));  // rounded corner, not square
}

TEST (KovoEditorTabFrame, LinesShorterThanTheCornerAreLeftOut)
{
    juce::Image image (juce::Image::ARGB, 200, 60, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        // lineStart within half a thickness of left - r, lineEnd before right + r.
        drawTabFrameWithGap (g, 6.0f, 2.0f, juce::Colours::white, 50.0f, 120.0f, 10.0f, 40.0f, 43.5f, 125.0f);
    }
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ (image.getPixelAt (x, 46).getAlpha(), 0) << x;
    for (int x = 130; x < 200; ++x)
        EXPECT_EQ (image.getPixelAt (x, 46).getAlpha(), 0) << x;
}

TEST (KovoEditorTabMenu, RowUnderTheMouse)
{
    SecondPanelTabMenu menu;
    menu.items = { "A", "B", "C" };
    struct Case { int rowHeight; int y; int row; };
    const Case cases[] = { { 20, 0, 0 }, { 20, 19, 0 }, { 20, 20, 1 }, { 20, 59, 2 }, { 20, 60, -1 },
                           { 20, -1, -1 }, { 0, 10, -1 }, { -5, 10, -1 } };
    for (const auto& c : cases)
    {
        menu.rowHeight = c.rowHeight;
        EXPECT_EQ (menu.rowAt (c.y), c.row) << c.rowHeight << " " << c.y;
    }
}

TEST (KovoEditorTabMenu, PickClosesFirstThenReportsTheRow)
{
    juce::Component top;
    top.setSize (400, 400);
    std::unique_ptr<SecondPanelTabMenu> holder;
    auto& menu = makeMenu (top, holder);
    menu.enterModalState (false);

    bool wasStillShown = true;
    int picked = -1;
    menu.onSelect = [&] (int row) {
        picked = row;
        wasStillShown = menu.getParentComponent() != nullptr || menu.isVisible() || menu.isCurrentlyModal();
    };
    menu.mouseUp (mouseAt (menu, 30.0f, 85.0f));
    EXPECT_EQ (picked, 4);
    EXPECT_FALSE (wasStillShown);
}

TEST (KovoEditorTabMenu, ReleaseBelowTheRowsOrAClickElsewhereClosesWithoutAPick)
{
    juce::Component top;
    top.setSize (400, 400);
    std::unique_ptr<SecondPanelTabMenu> holder;
    auto& menu = makeMenu (top, holder);
    menu.setSize (120, 200); // taller than its six rows
    int calls = 0;
    menu.onSelect = [&] (int) { ++calls; };

    menu.enterModalState (false);
    menu.mouseUp (mouseAt (menu, 30.0f, 150.0f));
    EXPECT_EQ (calls, 0);
    EXPECT_EQ (menu.getParentComponent(), nullptr);
    EXPECT_FALSE (menu.isCurrentlyModal());

    top.addAndMakeVisible (menu);
    menu.enterModalState (false);
    menu.inputAttemptWhenModal();
    EXPECT_EQ (calls, 0);
    EXPECT_FALSE (menu.isVisible());
    EXPECT_EQ (menu.getParentComponent(), nullptr);
}

TEST (KovoEditorTabMenu, HoverBrightensItsRow)
{
    juce::Component top;
    top.setSize (400, 400);
    std::unique_ptr<SecondPanelTabMenu> holder;
    auto& menu = makeMenu (top, holder);
    menu.backgroundColour = juce::Colour (0xff202020);

    menu.mouseMove (mouseAt (menu, 100.0f, 45.0f));
    EXPECT_EQ (menu.hoveredRow, 2);
    auto image = render (menu);
    const auto brighter = menu.backgroundColour.brighter (0.1f);
    EXPECT_EQ (image.getPixelAt (110, 45), brighter);   // right of the text area, hovered row
    EXPECT_EQ (image.getPixelAt (110, 25), menu.backgroundColour);
    EXPECT_EQ (image.getPixelAt (0, 45), menu.outlineColour);

    menu.mouseExit (mouseAt (menu, 200.0f, 45.0f));
    EXPECT_EQ (menu.hoveredRow, -1);
}
