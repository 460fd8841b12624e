// The settings page, the master sliders panel and the About page in real windows: screenshots in
// both built-in themes, and what real clicks, drags, wheel turns and keys do.
#include "foundation/themes/ColorScheme.h"
#include "support/SceneHostProcess.h"
#include "support/ScreenCapture.h"

#include <gtest/gtest.h>


namespace
{
int pixelsNear (const juce::Image& image, juce::Colour c, int tolerance = 6)
{
    return countNear (image, image.getBounds(), c, tolerance);
}

ColorScheme schemeOf (const juce::String& theme)
{
    return theme == "Light" ? ColorScheme::builtInLight() : ColorScheme::builtInDark();
}

juce::Point<int> pointFrom (const juce::String& reply)
{
    const auto words = juce::StringArray::fromTokens (reply, " ", "");
    return { words[0].getIntValue(), words[1].getIntValue() };
}

// The settings page in its theme: mostly background, its accent and its text drawn.
::testing::AssertionResult settingsShown (const juce::Image& shot, const ColorScheme& scheme)
{
    const int background = pixelsNear (shot, scheme.colour (ColorScheme::Background));
    const int accent = pixelsNear (shot, scheme.colour (ColorScheme::Accent), 40);
    const int text = pixelsNear (shot, scheme.colour (ColorScheme::TextPrimary), 40);
    if (background > 1210 * 300 && accent > 500 && text > 300)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << background << " background, " << accent << " accent, " << text << " text pixels";
}
} // namespace

TEST (KovoEditorScreens, SettingsPageOfBothBuildsInBothThemes)
{
    for (const juce::String theme : { "Dark", "Light" })
        for (const juce::String build : { "plugin", "standalone" })
        {
            SceneHostProcess host;
            ASSERT_TRUE (host.start ("kovo-settings", { { "theme", theme }, { "build", build } })) << host.lastError();
            const auto scheme = schemeOf (theme);
            const auto shot = host.screenshotWhen ("kovo-settings-" + build + "-" + theme.toLowerCase() + ".png",
                                                   [&] (const juce::Image& i) { return (bool) settingsShown (i, scheme); });
            ASSERT_TRUE (shot.isValid());
            EXPECT_TRUE (settingsShown (shot, scheme)) << build << " " << theme;
            host.stop();
        }
}

TEST (KovoEditorScreens, SettingsRowsReactToRealClicksAndAClickAboveClosesThePage)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("kovo-settings", { { "theme", "Dark" }, { "build", "plugin" } })) << host.lastError();
    ASSERT_TRUE (host.waitForState ("beat 1"));
    const auto beat = pointFrom (host.command ("where beat"));
    host.click (beat.x, beat.y);
    EXPECT_TRUE (host.waitForState ("beat 0"));
    host.click (beat.x, beat.y);
    EXPECT_TRUE (host.waitForState ("beat 1"));

    // The LINEAR GRID drop-down: its list opens below it, drawn over the page; "MIN" is its first row.
    const auto grid = pointFrom (host.command ("where grid"));
    const juce::Rectangle<int> below (grid.x - 40, grid.y + 14, 120, 120);
    const auto closed = host.screenshot ("kovo-settings-plugin.png");
    host.click (grid.x, grid.y);
    const auto opened = [&] (const juce::Image& i) { return countChanged (closed, i, below) > 300; };
    EXPECT_TRUE (opened (host.screenshotWhen ("kovo-settings-plugin-grid-list.png", opened))) << "no list below the drop-down";
    host.click (grid.x, grid.y + 24);
    EXPECT_TRUE (host.waitForState ("grid 5"));

    const auto about = pointFrom (host.command ("where about"));
    host.click (about.x, about.y);
    EXPECT_TRUE (host.waitForLine ("about", 3000));
    EXPECT_TRUE (host.waitForState ("visible 1"));

    host.click (600, 10); // the strip above the page
    EXPECT_TRUE (host.waitForLine ("closed", 3000));
    EXPECT_TRUE (host.waitForState ("visible 0"));
    host.stop();
}

TEST (KovoEditorScreens, MasterSlidersPanelDragsAndResetsWithTheMouse)
{
    for (const juce::String theme : { "Dark", "Light" })
    {
        SceneHostProcess host;
        ASSERT_TRUE (host.start ("kovo-master-sliders", { { "theme", theme } })) << host.lastError();
        const auto accent = schemeOf (theme).colour (ColorScheme::Accent);
        const auto shot = host.screenshotWhen ("kovo-master-sliders-" + theme.toLowerCase() + ".png",
                                               [&] (const juce::Image& i) { return pixelsNear (i, accent, 40) > 200; });
        EXPECT_GT (pixelsNear (shot, accent, 40), 200) << theme;
        host.stop();
    }

    SceneHostProcess host;
    ASSERT_TRUE (host.start ("kovo-master-sliders", { { "theme", "Dark" } })) << host.lastError();
    const auto row = juce::StringArray::fromTokens (host.command ("row 0"), " ", ""); // DENSITY
    const int left = row[0].getIntValue(), y = row[1].getIntValue(), right = row[2].getIntValue();
    const auto initial = host.command ("value 0");
    host.drag (left + 5, y, left + (right - left) / 2, y);
    const float dragged = host.commandUntil ("value 0", [&] (const juce::String& v) { return v != initial; }).getFloatValue();
    EXPECT_NEAR (dragged, 127.0f, 8.0f);
    EXPECT_EQ (dragged, std::round (dragged));

    const auto pre = juce::StringArray::fromTokens (host.command ("row 3"), " ", ""); // PROB PRE
    host.click (pre[3].getIntValue(), pre[4].getIntValue()); // mode to "H"
    EXPECT_EQ (host.commandUntil ("mode 3", "0"), "0");
    host.doubleClick (pre[0].getIntValue() + 10, pre[1].getIntValue());
    EXPECT_EQ (host.commandUntil ("value 3", "100"), "100");
    EXPECT_EQ (host.command ("mode 3"), "1");
    host.stop();
}

TEST (KovoEditorScreens, AboutPageShowsTheIconScrollsAndClosesWithEscape)
{
    for (const juce::String theme : { "Dark", "Light" })
    {
        SceneHostProcess host;
        ASSERT_TRUE (host.start ("kovo-about", { { "theme", theme } })) << host.lastError();
        // The panel in the theme's background; the icon (90 pixels at this width, one body line of
        // 16 below the panel's top) is drawn in its own colours, not the panel's.
        const auto scheme = schemeOf (theme);
        const auto panel = juce::StringArray::fromTokens (host.command ("panel"), " ", "");
        const int cx = panel[0].getIntValue() + panel[2].getIntValue() / 2, top = panel[1].getIntValue() + 16;
        const juce::Rectangle<int> iconArea (cx - 40, top + 5, 80, 80);
        const auto background = [&] (const juce::Image& i) { return pixelsNear (i, scheme.colour (ColorScheme::Background)); };
        const auto iconBackground = [&] (const juce::Image& i) { return countNear (i, iconArea, scheme.colour (ColorScheme::Background), 6); };
        const auto shot = host.screenshotWhen ("kovo-about-" + theme.toLowerCase() + ".png", [&] (const juce::Image& i)
                                               { return background (i) > 20000 && iconBackground (i) < 80 * 80 / 4; });
        EXPECT_GT (background (shot), 20000) << theme;
        EXPECT_LT (iconBackground (shot), 80 * 80 / 4) << theme;

        // The wheel scrolls the text below the icon: other lines show there.
        const auto view = pointFrom (host.command ("view"));
        host.scroll (view.x, view.y, -5);
        EXPECT_FALSE (host.commandUntil ("state", [] (const juce::String& st) { return ! st.contains ("scroll 0"); }).contains ("scroll 0"))
            << theme;
        const juce::Rectangle<int> text (view.x - 180, view.y - 50, 360, 100);
        const auto moved = [&] (const juce::Image& i) { return countChanged (shot, i, text) > 200 && iconBackground (i) < 80 * 80 / 4; };
        EXPECT_TRUE (moved (host.screenshotWhen ("kovo-about-" + theme.toLowerCase() + "-scrolled.png", moved))) << theme;

        host.key ("Escape");
        EXPECT_TRUE (host.waitForState ("visible 0")) << theme;
        host.command ("show");
        host.click (20, 20); // the dimmed area
        EXPECT_TRUE (host.waitForState ("visible 0")) << theme;
        host.stop();
    }
}
