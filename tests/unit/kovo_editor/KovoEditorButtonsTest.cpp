// The header's icon buttons, the second-panel title bar and the tab strip.
#include "KovoEditorPaint.h"
#include "support/RunMessagesUntil.h"
#include "unit/processor/ProcessorTestHost.h"

#include "foundation/fonts/GuiScale.h"
#include "foundation/lookandfeel/TabLookAndFeel.h"
#include "foundation/widgets/IconSquare.h"
#include "generator/editor/DrumTabbedComponent.h"
#include "generator/editor/HoldButton.h"
#include "generator/editor/InstantTabBarButton.h"
#include "generator/editor/SecondPanelHeaderBar.h"
#include "generator/editor/SettingsButton.h"
#include "generator/editor/TitleFromParameter.h"
#include "generator/editor/TransportButton.h"

#include <gtest/gtest.h>

using editors_test::mouseAt;
using namespace kovo_editor_test;

TEST (KovoEditorButtons, IconSquareIsTheLargestCentredSquareInsideATwoPixelInset)
{
    struct Case { int w, h; float d, x0, y0; };
    const Case cases[] = { { 30, 30, 26.0f, 2.0f, 2.0f }, { 40, 30, 26.0f, 7.0f, 2.0f }, { 30, 50, 26.0f, 2.0f, 12.0f },
                           { 3, 3, 0.0f, 2.0f, 2.0f } };
    for (const auto& c : cases)
    {
        const auto s = IconSquare::forSize (c.w, c.h);
        EXPECT_FLOAT_EQ (s.d, c.d) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ (s.x0, c.x0);
        EXPECT_FLOAT_EQ (s.y0, c.y0);
        EXPECT_FLOAT_EQ (s.u, (c.d - 0.44f * c.d) / 24.0f);
        EXPECT_FLOAT_EQ (s.ox, c.x0 + 0.22f * c.d);
    }
}

TEST (KovoEditorButtons, GearReachesItsOuterRadiusAndFollowsTheActiveColour)
{
    PaintLookAndFeel laf;
    SettingsButton button;
    button.setSize (30, 30);
    std::vector<bool> clicks;
    button.onClick = [&] (bool on) { clicks.push_back (on); };

    auto idle = renderWith (button, laf);
    EXPECT_EQ (countNear (idle, Ink::accent), 0);
    // Outer points 10 u = 6.07 pixels from the centre (15, 15); the top point is at y = 8.9.
    const auto box = extentOf (idle, Ink::textHeader, 90);
    EXPECT_NEAR (box.getY(), 8, 1);
    EXPECT_NEAR (box.getBottom(), 22, 1);

    button.mouseDown (mouseAt (button, 15.0f, 15.0f));
    EXPECT_TRUE (button.active);
    auto active = renderWith (button, laf);
    EXPECT_GT (countNear (active, Ink::accent, 90), 20);
    EXPECT_EQ (countNear (active, Ink::textHeader, 90), 0);

    button.mouseDown (mouseAt (button, 15.0f, 15.0f));
    EXPECT_EQ (clicks, (std::vector<bool> { true, false }));
}

TEST (KovoEditorButtons, UpdateBadgeReplacesTheGearWhateverTheActiveState)
{
    PaintLookAndFeel laf;
    SettingsButton button;
    button.setSize (60, 60);
    const auto gear = renderWith (button, laf);

    button.setActive (true);
    button.setUpdateAvailable (true);
    const auto arrow = renderWith (button, laf);
    EXPECT_GT (countNear (arrow, Ink::accent, 90), 20); // colour still follows active
    // The arrow's tray spans the icon's full width near its bottom, where the gear has nothing.
    const auto s = IconSquare::forSize (60, 60);
    const int trayY = (int) (s.centre().y + 9.0f * s.u);
    int trayPixels = 0, gearPixels = 0;
    for (int x = 0; x < 60; ++x)
    {
        trayPixels += arrow.getPixelAt (x, trayY).getRed() > 200 ? 1 : 0;
        gearPixels += gear.getPixelAt (x, trayY).getBlue() > 200 ? 1 : 0;
    }
    EXPECT_GT (trayPixels, 20);
    EXPECT_LT (gearPixels, trayPixels / 2);

    button.setUpdateAvailable (false);
    EXPECT_FALSE (button.updateAvailable);
    EXPECT_TRUE (button.active);
}

TEST (KovoEditorButtons, HoldPressFlipsTheBoundParameterAndTheLitStateFollowsIt)
{
    auto processor = processor_test::makeProcessor();
    auto& tree = processor->getParameterTree();
    ASSERT_NE (tree.getParameter ("harmonic_hold"), nullptr);

    HoldButton hold;
    hold.setSize (30, 30);
    juce::AudioProcessorValueTreeState::ButtonAttachment attachment (tree, "harmonic_hold", hold.toggle);
    hold.toggle.onStateChange = [&] { hold.refreshState(); };
    setTitleFromParameter (hold, tree, "harmonic_hold");
    EXPECT_EQ (hold.getTitle(), tree.getParameter ("harmonic_hold")->getName (1024));

    const bool before = tree.getRawParameterValue ("harmonic_hold")->load() >= 0.5f;
    hold.mouseDown (mouseAt (hold, 15.0f, 15.0f));
    EXPECT_EQ (tree.getRawParameterValue ("harmonic_hold")->load() >= 0.5f, ! before);
    EXPECT_EQ (hold.state, ! before);

    // A change from outside (automation, preset) reaches the cache through the attachment.
    auto* parameter = tree.getParameter ("harmonic_hold");
    parameter->setValueNotifyingHost (before ? 1.0f : 0.0f);
    EXPECT_TRUE (runMessagesUntil ([&] { return hold.state == before; }));

    auto handler = hold.createAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::toggleButton);
    EXPECT_EQ (handler->getCurrentState().isChecked(), before);

    PaintLookAndFeel laf;
    hold.toggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_GT (countNear (renderWith (hold, laf), Ink::accent, 90), 10);
    hold.toggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (countNear (renderWith (hold, laf), Ink::accent, 90), 0);
}

TEST (KovoEditorButtons, TitleFromAMissingParameterLeavesTheTitle)
{
    auto processor = processor_test::makeProcessor();
    juce::Component c;
    c.setTitle ("kept");
    setTitleFromParameter (c, processor->getParameterTree(), "no_such_parameter");
    EXPECT_EQ (c.getTitle(), "kept");
}

TEST (KovoEditorButtons, TransportAsksForTheOppositeAndShowsWhatThePollReports)
{
    PaintLookAndFeel laf;
    TransportButton button;
    button.setSize (40, 40);
    std::vector<bool> asked;
    bool clockRunning = false;
    button.onClick = [&] (bool run) { asked.push_back (run); };
    button.isPlaying = [&] { return clockRunning; };

    button.mouseDown (mouseAt (button, 20.0f, 20.0f));
    EXPECT_EQ (asked, std::vector<bool> { true });
    EXPECT_FALSE (button.playing); // unchanged until the editor or the poll sets it
    auto triangle = renderWith (button, laf);

    clockRunning = true;
    button.timerCallback();
    EXPECT_TRUE (button.playing);
    auto square = renderWith (button, laf);
    EXPECT_EQ (countNear (triangle, Ink::accent), 0);
    // The stop square: side 0.8 r = 0.392 d = 14.1 pixels, centred.
    const auto box = extentOf (square, Ink::accent);
    EXPECT_NEAR (box.getWidth(), 14, 1);
    EXPECT_NEAR (box.getCentreX(), 20, 1);

    button.mouseDown (mouseAt (button, 20.0f, 20.0f));
    EXPECT_EQ (asked, (std::vector<bool> { true, false }));
}

TEST (KovoEditorButtons, TitleBarTakesClicksOnlyOnItsTab)
{
    SecondPanelHeaderBar bar;
    bar.setSize (500, 40);
    bar.font = juce::Font (juce::FontOptions (20.0f));
    int clicks = 0;
    bar.onClick = [&] { ++clicks; };

    EXPECT_FALSE (bar.hitTest (5, 20)); // no title: nothing takes clicks
    PaintLookAndFeel laf;
    EXPECT_EQ (countNear (renderWith (bar, laf), Ink::border), 0);

    bar.title = "KIT";
    const int tabRight = bar.getTabRight();
    EXPECT_EQ (tabRight, (int) std::ceil (juce::GlyphArrangement::getStringWidth (bar.font, "KIT")) + 40);
    EXPECT_TRUE (bar.hitTest (tabRight, 0));
    EXPECT_TRUE (bar.hitTest (0, 39));
    EXPECT_FALSE (bar.hitTest (tabRight + 1, 20));

    bar.mouseDown (mouseAt (bar, 5.0f, 20.0f));
    EXPECT_EQ (clicks, 1);

    const auto image = renderWith (bar, laf);
    EXPECT_GT (countNear (image, Ink::textPrimary, 90), 10);
    // The base line lies at y = height - 2 and runs to the bar's right end, right of the tab.
    const auto lineColour = image.getPixelAt (480, 38);
    EXPECT_GT (lineColour.getGreen(), 100);
    EXPECT_GT (lineColour.getBlue(), 100);
}

namespace
{
struct CountingContent : juce::Component
{
    int layouts = 0;
    void resized() override { ++layouts; }
};

struct StripFixture
{
    StripFixture()
    {
        // The editor gives its tab look-and-feel the theme.
        applySchemeToLookAndFeel (tabLaf, ColorScheme::builtInDark());
        strip.getTabbedButtonBar().setLookAndFeel (&tabLaf);
        for (int i = 0; i < 5; ++i)
            strip.addTab (juce::String ("TAB") + juce::String (i), juce::Colours::black, &contents[i], false);
        strip.setBounds (0, 0, 800, 400);
        strip.setTabBarDepth (40);
        strip.frameLineEnd = 800;
        strip.onTabChanged = [this] (int i) { changes.push_back (i); };
    }
    ~StripFixture() { strip.getTabbedButtonBar().setLookAndFeel (nullptr); }

    TabLookAndFeel tabLaf;
    DrumTabbedComponent strip;
    CountingContent contents[5];
    std::vector<int> changes;
};
} // namespace

TEST (KovoEditorTabStrip, TabsSwitchOnPressAndStaySelectedAfterReleaseOutside)
{
    StripFixture f;
    auto* third = dynamic_cast<InstantTabBarButton*> (f.strip.getTabbedButtonBar().getTabButton (2));
    ASSERT_NE (third, nullptr);
    EXPECT_EQ (third->findOwnIndex(), 2);
    const int layoutsBefore = f.contents[2].layouts;

    third->mouseDown (mouseAt (*third, 5.0f, 5.0f));
    EXPECT_EQ (f.strip.getCurrentTabIndex(), 2);
    EXPECT_EQ (f.changes.back(), 2);
    EXPECT_GT (f.contents[2].layouts, layoutsBefore);

    static_cast<juce::Component*> (third)->mouseUp (mouseAt (*third, -300.0f, 300.0f));
    EXPECT_EQ (f.strip.getCurrentTabIndex(), 2);
}

TEST (KovoEditorTabStrip, FrontTabFrameIsDrawnUnlessAnOverlayCoversTheTabs)
{
    StripFixture f;
    PaintLookAndFeel laf;
    f.strip.setCurrentTabIndex (1);
    // The tab bar keeps its own look-and-feel; the frame colour comes from the strip's.
    // Border ink (cyan) at any coverage; the strip's own drawing uses no cyan.
    auto cyanIn = [] (const juce::Image& image, int x, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
        {
            const auto p = image.getPixelAt (x, y);
            if (p.getGreen() > 60 && p.getBlue() > 60 && p.getRed() < 40)
                return true;
        }
        return false;
    };
    auto framed = renderWith (f.strip, laf);
    auto& bar = f.strip.getTabbedButtonBar();
    const auto b = bar.getTabButton (1)->getBounds().translated (bar.getX(), bar.getY());
    const int baseY = (int) (bar.getBottom() - 16 + getScaledUnit (f.strip));
    EXPECT_TRUE (cyanIn (framed, 790, baseY - 1, baseY + 1));          // base line right of the tab
    EXPECT_TRUE (cyanIn (framed, 2, baseY - 1, baseY + 1));            // and left of it
    EXPECT_FALSE (cyanIn (framed, b.getCentreX(), baseY - 1, baseY + 1)); // open under the tab
    EXPECT_TRUE (cyanIn (framed, b.getCentreX(), b.getY() + 5, b.getY() + 7)); // tab top

    f.tabLaf.overlayOpen = true;
    auto covered = renderWith (f.strip, laf);
    EXPECT_FALSE (cyanIn (covered, 790, 0, covered.getHeight() - 1));
    EXPECT_FALSE (cyanIn (covered, b.getCentreX(), 0, covered.getHeight() - 1));
}
