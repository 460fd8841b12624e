// The drop-down on a message loop: label, list geometry, selection, hold, touch and callbacks that delete it.
#include "support/TestClock.h"
#include "foundation/themes/ColorScheme.h"
#include "foundation/fonts/GuiScale.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "foundation/widgets/SettingsDropdown.h"
#include <gtest/gtest.h>
#include <memory>

namespace
{
struct SchemedLookAndFeel : KovoLookAndFeel
{
    SchemedLookAndFeel() { applySchemeToLookAndFeel (*this, ColorScheme::builtInDark()); }
};

// Drives the touch seam: every event counts as touch while `touching` is set.
struct TouchableDropdown : SettingsDropdown
{
    bool touching = false;
    bool isTouchInput (const juce::MouseEvent&) const override { return touching; }
};

juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> pos, juce::Point<float> downPos)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, downPos, now, 1, pos != downPos);
}

juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> pos)
{
    return mouseAt (c, pos, pos);
}

juce::Image snapshot (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, false);
    return image;
}

juce::Array<SettingsDropdown::Item> itemsUpTo (int count)
{
    juce::Array<SettingsDropdown::Item> items;
    for (int i = 1; i <= count; ++i)
        items.add ({ i * 10, "Item " + juce::String (i) });
    return items;
}

int openModalCount()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents();
}

// A window-sized top level whose editor root ends at y = 300, and a control whose bottom is at y = 200.
struct WidgetsDropdown : ::testing::Test
{
    SchemedLookAndFeel lnf;
    juce::Component top;
    juce::Component guiRoot;
    std::unique_ptr<TouchableDropdown> dropdown = std::make_unique<TouchableDropdown>();

    void SetUp() override
    {
        top.setLookAndFeel (&lnf);
        top.setBounds (0, 0, 500, 480);
        guiRoot.setComponentID (kovoGuiRoot);
        guiRoot.setBounds (0, 0, 500, 300);
        top.addAndMakeVisible (guiRoot);
        dropdown->setBounds (10, 180, 120, 20);
        guiRoot.addAndMakeVisible (*dropdown);
        dropdown->setItems (itemsUpTo (3));
        dropdown->setSelectedId (20);
    }

    void TearDown() override
    {
        dropdown.reset();
        top.setLookAndFeel (nullptr);
        EXPECT_EQ (openModalCount(), 0);
    }

    SettingsDropdown::DropdownList& open()
    {
        dropdown->mouseDown (mouseAt (*dropdown, { 5.0f, 5.0f }));
        dropdown->mouseUp (mouseAt (*dropdown, { 5.0f, 5.0f }));
        auto* list = dropdown->getOpenList();
        EXPECT_NE (list, nullptr);
        return *list;
    }

    // A press and release on the rows, the release `dragBy` pixels below the press.
    void tapRow (SettingsDropdown::DropdownList& list, float y, float dragBy = 0.0f)
    {
        auto& rows = list.getContent();
        const juce::Point<float> down (30.0f, y), up (30.0f, y + dragBy);
        rows.mouseDown (mouseAt (rows, down));
        if (dragBy != 0.0f)
            rows.mouseDrag (mouseAt (rows, up, down));
        rows.mouseUp (mouseAt (rows, up, down));
    }
};
} // namespace

TEST_F (WidgetsDropdown, LabelShowsPrefixAndSelectedText)
{
    struct Case
    {
        const char* prefix;
        int selected;
        const char* label;
    };
    dropdown->setItems (juce::Array<SettingsDropdown::Item> { SettingsDropdown::Item { 1, "A" }, SettingsDropdown::Item { 2, "B" } });
    for (const auto& c : { Case { "CH", 2, "CH  B" }, Case { "", 1, "A" }, Case { "", 7, "" }, Case { "OUT", 7, "OUT  " } })
    {
        dropdown->prefix = c.prefix;
        dropdown->setSelectedId (c.selected);
        EXPECT_EQ (dropdown->getLabelText(), juce::String (c.label));
    }

    // The text is drawn in the accent colour, with no background.
    dropdown->prefix = "CH";
    dropdown->setSelectedId (2);
    dropdown->setTextColour (lnf.findColour (KovoColourIds::accentColourId));
    const auto image = snapshot (*dropdown);
    int accent = 0, other = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (p.getAlpha() > 100 && p.getBlue() > p.getRed() && p.getRed() > p.getGreen())
                ++accent;
            else if (p.getAlpha() > 0 && p.getSaturation() < 0.2f)
                ++other;
        }
    EXPECT_GT (accent, 10);
    EXPECT_EQ (other, 0);
}

TEST_F (WidgetsDropdown, FontsAndRowHeights)
{
    struct Case
    {
        float font;
        int rowHeight;
    };
    dropdown->setLabelFont (juce::Font (juce::FontOptions (20.0f)));
    for (const auto& c : { Case { 14.0f, 25 }, Case { 10.0f, 22 }, Case { 20.0f, 36 } })
    {
        dropdown->setPopupFont (juce::Font (juce::FontOptions (c.font)));
        EXPECT_FLOAT_EQ (dropdown->getLabelFontInUse().getHeight(), 20.0f);
        auto& list = open();
        EXPECT_FLOAT_EQ (list.font.getHeight(), c.font) << "rows use the font, not the label font";
        EXPECT_EQ (list.getRowHeight(), c.rowHeight);
        list.dismiss();
        EXPECT_EQ (dropdown->getOpenList(), nullptr);
    }
}

TEST_F (WidgetsDropdown, ListOpensBelowWithinTheEditorRoot)
{
    struct Case
    {
        int items;
        bool insideRoot;
        int height;
    };
    // Rows of 25; the root's bottom lies 100 px below the control; the top level's 280 px.
    const Case cases[] = { { 10, true, 95 }, { 3, true, 79 }, { 0, true, 4 }, { 10, false, 254 }, { 20, false, 275 } };
    for (const auto& c : cases)
    {
        if (! c.insideRoot)
        {
            top.addAndMakeVisible (*dropdown);
            dropdown->setBounds (10, 180, 120, 20);
        }
        dropdown->setItems (itemsUpTo (c.items));
        auto& list = open();
        EXPECT_EQ (list.getParentComponent(), &top);
        EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (10, 200, 118, c.height)) << c.items << " items";
        EXPECT_TRUE (list.isCurrentlyModal());
        EXPECT_FALSE (list.hasKeyboardFocus (true));
        const bool scrolls = c.items * 25 > c.height - 4;
        EXPECT_EQ (list.getContent().getHeight(), c.items * 25);
        EXPECT_EQ (list.getContent().getWidth(), list.getViewport().getWidth() - (scrolls ? list.getViewport().getScrollBarThickness() : 0));
        list.dismiss();
    }
}

TEST_F (WidgetsDropdown, TapOnARowSelectsItAndCloses)
{
    std::vector<int> changes;
    dropdown->onChange = [&] (int id) { changes.push_back (id); };
    struct Case
    {
        float y, dragBy;
        bool selects;
        int id;
    };
    // Rows of 25 px (font 14).
    const Case cases[] = { { 30.0f, 0.0f, true, 20 }, { 60.0f, 6.0f, true, 30 }, { 5.0f, 7.0f, false, 0 }, { 90.0f, 0.0f, false, 0 } };
    for (const auto& c : cases)
    {
        changes.clear();
        const int before = dropdown->getSelectedId();
        auto& list = open();
        tapRow (list, c.y, c.dragBy);
        if (c.selects)
        {
            EXPECT_EQ (changes, std::vector<int> { c.id });
            EXPECT_EQ (dropdown->getSelectedId(), c.id);
            EXPECT_EQ (dropdown->getOpenList(), nullptr);
        }
        else
        {
            EXPECT_TRUE (changes.empty()) << c.y << "+" << c.dragBy;
            EXPECT_EQ (dropdown->getSelectedId(), before);
            if (c.dragBy > 6.0f)
            {
                EXPECT_NE (dropdown->getOpenList(), nullptr) << "a drag scrolls and keeps the list open";
                dropdown->getOpenList()->dismiss();
            }
            EXPECT_EQ (dropdown->getOpenList(), nullptr);
        }
    }
}

TEST_F (WidgetsDropdown, PressOnTheControlOrOutsideClosesWithoutSelecting)
{
    int changes = 0;
    dropdown->onChange = [&] (int) { ++changes; };
    open();
    dropdown->mouseDown (mouseAt (*dropdown, { 5.0f, 5.0f }));
    EXPECT_EQ (dropdown->getOpenList(), nullptr);
    auto& list = open();
    list.inputAttemptWhenModal();
    EXPECT_EQ (dropdown->getOpenList(), nullptr);
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (dropdown->getSelectedId(), 20);
}

TEST_F (WidgetsDropdown, RowsPaintSelectionHoverAndText)
{
    const auto colour = [&] (int id) { return lnf.findColour (id); };
    dropdown->setListTextColour (juce::Colour (0xff00ff00));
    auto& list = open();
    auto& rows = list.getContent();
    rows.mouseMove (mouseAt (rows, { 50.0f, 60.0f }));
    EXPECT_EQ (list.hoverRow, 2);
    auto image = snapshot (rows);
    EXPECT_EQ (image.getPixelAt (2, 5), colour (KovoColourIds::backgroundColourId));
    EXPECT_EQ (image.getPixelAt (2, 30), colour (KovoColourIds::fillBrightestColourId)) << "selected id 20 is row 1";
    EXPECT_EQ (image.getPixelAt (2, 60), colour (KovoColourIds::fillColourId));
    int green = 0;
    for (int x = 12; x < 80; ++x)
        for (int y = 0; y < 25; ++y)
            green += image.getPixelAt (x, y).getGreen() > 200 && image.getPixelAt (x, y).getRed() < 60 ? 1 : 0;
    EXPECT_GT (green, 5) << "row text in the list text colour";

    rows.mouseExit (mouseAt (rows, { 50.0f, 200.0f }));
    EXPECT_EQ (list.hoverRow, -1);
    list.dismiss();

    // An id not among the items highlights no row.
    dropdown->setSelectedId (99);
    auto& again = open();
    image = snapshot (again.getContent());
    for (int y : { 5, 30, 60 })
        EXPECT_EQ (image.getPixelAt (2, y), colour (KovoColourIds::backgroundColourId));
    again.dismiss();
}

TEST_F (WidgetsDropdown, HoldClosesTheListRunsTheActionAndBlinks)
{
    TestClock clock;
    int holds = 0, changes = 0;
    dropdown->onHold = [&] { ++holds; };
    dropdown->onChange = [&] (int) { ++changes; };
    dropdown->mouseDown (mouseAt (*dropdown, { 5.0f, 5.0f }));
    auto& gesture = dropdown->getHoldGesture();
    EXPECT_TRUE (gesture.armed);
    EXPECT_EQ (gesture.getTimerInterval(), 1500);
    ASSERT_NE (dropdown->getOpenList(), nullptr);

    gesture.timerCallback();
    EXPECT_EQ (holds, 1);
    EXPECT_EQ (dropdown->getOpenList(), nullptr);
    EXPECT_TRUE (gesture.pulse.active);

    // The outline blends Fill (dark) toward the text colour as the blink recovers.
    dropdown->setTextColour (juce::Colour (0xffffffff));
    const auto outlineAt = [&] (double t)
    {
        clock.now = gesture.pulse.startTime + t;
        gesture.pulse.timerCallback();
        return snapshot (*dropdown).getPixelAt (60, 1);
    };
    const auto dark = outlineAt (10.0);
    const auto bright = outlineAt (124.0);
    EXPECT_LT (dark.getBrightness(), 0.3f);
    EXPECT_GT (bright.getBrightness(), 0.9f);
    outlineAt (250.0);
    EXPECT_FALSE (gesture.pulse.active);
    EXPECT_EQ (snapshot (*dropdown).getPixelAt (60, 1).getAlpha(), 0) << "no outline at rest";

    dropdown->mouseUp (mouseAt (*dropdown, { 5.0f, 5.0f }));
    EXPECT_EQ (dropdown->getOpenList(), nullptr) << "the release after a hold does nothing";
    EXPECT_EQ (changes, 0);
}

TEST_F (WidgetsDropdown, EarlyReleaseOrDragAwayCancelsTheHold)
{
    dropdown->onHold = [] {};
    auto& gesture = dropdown->getHoldGesture();
    dropdown->mouseDown (mouseAt (*dropdown, { 5.0f, 5.0f }));
    dropdown->mouseDrag (mouseAt (*dropdown, { 8.0f, 6.0f }, { 5.0f, 5.0f }));
    EXPECT_TRUE (gesture.armed) << "still inside the control";
    dropdown->mouseDrag (mouseAt (*dropdown, { 5.0f, 40.0f }, { 5.0f, 5.0f }));
    EXPECT_FALSE (gesture.armed);
    EXPECT_FALSE (gesture.isTimerRunning());
    dropdown->getOpenList()->dismiss();

    dropdown->mouseDown (mouseAt (*dropdown, { 5.0f, 5.0f }));
    dropdown->mouseUp (mouseAt (*dropdown, { 5.0f, 5.0f }));
    EXPECT_FALSE (gesture.armed);
    EXPECT_NE (dropdown->getOpenList(), nullptr) << "a click leaves the list open";
    dropdown->getOpenList()->dismiss();

    dropdown->onHold = nullptr;
    dropdown->mouseDown (mouseAt (*dropdown, { 5.0f, 5.0f }));
    EXPECT_FALSE (gesture.armed) << "no hold action, no hold";
    dropdown->getOpenList()->dismiss();
}

TEST_F (WidgetsDropdown, TouchOpensAndClosesOnRelease)
{
    dropdown->touchReleaseMode = true;
    dropdown->touching = true;
    const juce::Point<float> p (5.0f, 5.0f);

    dropdown->mouseDown (mouseAt (*dropdown, p));
    EXPECT_EQ (dropdown->getOpenList(), nullptr) << "a touch press does not open";
    dropdown->mouseUp (mouseAt (*dropdown, p));
    auto* list = dropdown->getOpenList();
    ASSERT_NE (list, nullptr);
    EXPECT_TRUE (list->isAlwaysOnTop());
    EXPECT_TRUE (list->canModalEventBeSentToComponent (dropdown.get())) << "the control still hears touches";

    dropdown->mouseDown (mouseAt (*dropdown, p));
    EXPECT_NE (dropdown->getOpenList(), nullptr);
    dropdown->mouseUp (mouseAt (*dropdown, p));
    EXPECT_EQ (dropdown->getOpenList(), nullptr) << "a second touch closes";

    // A touch that drags more than 6 px neither opens nor closes.
    dropdown->mouseDown (mouseAt (*dropdown, p));
    dropdown->mouseDrag (mouseAt (*dropdown, { 5.0f, 12.0f }, p));
    dropdown->mouseUp (mouseAt (*dropdown, { 5.0f, 12.0f }, p));
    EXPECT_EQ (dropdown->getOpenList(), nullptr);

    // A mouse in touch-release mode still opens on press.
    dropdown->touching = false;
    dropdown->mouseDown (mouseAt (*dropdown, p));
    ASSERT_NE (dropdown->getOpenList(), nullptr);
    EXPECT_FALSE (dropdown->getOpenList()->canModalEventBeSentToComponent (&guiRoot));
    dropdown->getOpenList()->dismiss();
}

TEST_F (WidgetsDropdown, CallbacksMayDeleteTheDropdown)
{
    struct Case
    {
        const char* name;
        bool viaHold;
    };
    for (const auto& c : { Case { "selection", false }, Case { "hold", true } })
    {
        dropdown = std::make_unique<TouchableDropdown>();
        dropdown->setBounds (10, 180, 120, 20);
        guiRoot.addAndMakeVisible (*dropdown);
        dropdown->setItems (itemsUpTo (3));
        bool called = false;
        dropdown->onChange = [&] (int) { called = true; dropdown.reset(); };
        if (c.viaHold)
            dropdown->onHold = [&] { called = true; dropdown.reset(); };

        dropdown->mouseDown (mouseAt (*dropdown, { 5.0f, 5.0f }));
        if (c.viaHold)
            dropdown->getHoldGesture().timerCallback();
        else
            tapRow (*dropdown->getOpenList(), 30.0f);
        EXPECT_TRUE (called) << c.name;
        EXPECT_EQ (dropdown, nullptr) << c.name;
        EXPECT_EQ (top.getNumChildComponents(), 1) << c.name << ": no list left behind";
        EXPECT_EQ (openModalCount(), 0) << c.name;
    }
}

TEST_F (WidgetsDropdown, DestroyingTheControlDestroysItsList)
{
    open();
    EXPECT_EQ (top.getNumChildComponents(), 2);
    dropdown.reset();
    EXPECT_EQ (top.getNumChildComponents(), 1);
}
