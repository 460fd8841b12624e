// The frame every picker shares: references that limit it, and the tab drawn open towards the anchor.
#include "PickerAdapters.h"

using namespace pickers_test;
using TessarinKovo::PickerOverlay;

TEST (PickerFrame, AnchorBottomFallsBackToTheParent)
{
    juce::Component parent, child, flat, stranger;
    parent.setBounds (0, 0, 400, 300);
    child.setBounds (10, 40, 50, 30);
    flat.setBounds (10, 100, 50, 0);
    parent.addAndMakeVisible (child);
    parent.addAndMakeVisible (flat);
    auto gone = std::make_unique<juce::Component>();
    PickerOverlay::ComponentRef goneRef (gone.get());
    gone.reset();

    struct Case
    {
        const char* what;
        const juce::Component* parent;
        PickerOverlay::ComponentRef ref;
        int bottom;
    };
    const Case cases[] = {
        { "no parent", nullptr, &child, 0 },       { "no reference", &parent, nullptr, 300 },
        { "no height", &parent, &flat, 300 },      { "gone", &parent, goneRef, 300 },
        { "reference", &parent, &child, 70 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PickerOverlay::getAnchorBottomIn (c.parent, c.ref), c.bottom) << c.what;
}

TEST (PickerFrame, RoundingTakesHalvesAwayFromZero)
{
    for (auto [x, expected] : { std::pair { 2.5, 3 }, { 3.5, 4 }, { -2.5, -3 }, { 16.8, 17 }, { 8.4, 8 } })
        EXPECT_EQ (PickerOverlay::rnd (x), expected) << x;
}

namespace
{
struct FrameDrawing : ::testing::Test
{
    PickerStage stage;
    CellColumn column { stage.tab, 300 };
    CellColumn clockColumn { stage.tab, 1100 };
    TessarinKovo::PatternValuePickerOverlay pattern;
    TessarinKovo::ClockPickerOverlay clock;
    std::shared_ptr<PickLog> log = std::make_shared<PickLog>();
    const juce::Colour background { ColorScheme::builtInDark()[ColorScheme::Background] };

    void SetUp() override
    {
        stage.tab.addChildComponent (pattern);
        stage.tab.addChildComponent (clock);
        pattern.setRange (1, true);
    }
    void TearDown() override
    {
        pattern.exitModalState (-1);
        clock.exitModalState (-1);
        pump();
    }
};
} // namespace

TEST_F (FrameDrawing, TabJoinsTheAnchorWithFilletsOnlyWhereThereIsRoom)
{
    struct Case
    {
        int row;
        bool straightTop, straightBottom;
    };
    for (const auto& c : { Case { 0, true, false }, Case { 2, false, false }, Case { 5, false, true } })
    {
        PatternPicker::open (pattern, column, c.row, log);
        const auto image = render (pattern);
        const int h = pattern.getHeight();
        EXPECT_EQ (pattern.tabTop < 1, c.straightTop) << c.row;
        EXPECT_EQ (image.getPixelAt (4, (pattern.tabTop + pattern.tabBottom) / 2), background) << c.row;
        // Top left corner: the outline runs straight out to the tab, or the panel starts at x 9.
        EXPECT_EQ (image.getPixelAt (4, 1) == accent, c.straightTop) << c.row;
        EXPECT_EQ (image.getPixelAt (4, h - 1) == accent, c.straightBottom) << c.row;
        EXPECT_EQ (image.getPixelAt (pattern.getWidth() - 1, h - 1).getAlpha(), 0) << "rounded outer corner";
        pattern.exitModalState (-1);
        pump();
    }
}

TEST_F (FrameDrawing, MirroredFrameCarriesTheTabOnTheRight)
{
    ClockPicker::open (clock, clockColumn, 2, log);
    const auto image = render (clock);
    const int w = clock.getWidth();
    const int middle = (clock.tabTop + clock.tabBottom) / 2;
    EXPECT_EQ (image.getPixelAt (w - 4, middle), background);
    EXPECT_EQ (image.getPixelAt (w - 4, clock.tabTop - 20).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (w - 10, clock.tabTop - 20), accent);
    EXPECT_EQ (image.getPixelAt (1, middle), accent) << "the closed side is on the left";
}

TEST (PickerFrameGuard, AnOpeningTimeAheadOfTheClockDoesNotKeepThePickerOpen)
{
    PickerStage stage;
    CellColumn column { stage.tab, 300 };
    TessarinKovo::PatternValuePickerOverlay picker;
    stage.tab.addChildComponent (picker);
    picker.setRange (1, false);
    auto log = std::make_shared<PickLog>();
    PatternPicker::open (picker, column, 2, log);
    picker.openedAtMs = PickerOverlay::nowMs() + 1000000;
    press (stage.tab);
    pump();
    EXPECT_FALSE (picker.isVisible());
    EXPECT_EQ (log->values, std::vector<int> { -1 });
}
