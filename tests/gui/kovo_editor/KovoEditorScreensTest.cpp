// The settings page, the master sliders panel and the About page in real windows: screenshots in
// both built-in themes, and what real clicks, drags, wheel turns and keys do.
#include "foundation/ColorScheme.h"
#include "support/SceneHostProcess.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
int pixelsNear (const juce::Image& image, juce::Colour c, int tolerance = 6)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            n += std::abs (p.getRed() - c.getRed()) <= tolerance && std::abs (p.getGreen() - c.getGreen()) <= tolerance
                         && std::abs (p.getBlue() - c.getBlue()) <= tolerance
                     ? 1
                     : 0;
        }
    return n;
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

bool waitForState (SceneHostProcess& host, const juce::String& text, int timeoutMs = 3000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    do
    {
        if (host.command ("state").contains (text))
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    } while (juce::Time::getMillisecondCounter() < deadline);
    return false;
}
} // namespace

TEST (KovoEditorScreens, SettingsPageOfBothBuildsInBothThemes)
{
    for (const juce::String theme : { "Dark", "Light" })
        for (const juce::String build : { "plugin", "standalone" })
        {
            SceneHostProcess host;
            ASSERT_TRUE (host.start ("kovo-settings", { { "theme", theme }, { "build", build } })) << host.lastError();
            std::this_thread::sleep_for (std::chrono::milliseconds (300));
            const auto shot = host.screenshot ("kovo-settings-" + build + "-" + theme.toLowerCase() + ".png");
            ASSERT_TRUE (shot.isValid());
            const auto scheme = schemeOf (theme);
            EXPECT_GT (pixelsNear (shot, scheme.colour (ColorScheme::Background)), 1210 * 300) << build << " " << theme;
            EXPECT_GT (pixelsNear (shot, scheme.colour (ColorScheme::Accent), 40), 500) << build << " " << theme;
            EXPECT_GT (pixelsNear (shot, scheme.colour (ColorScheme::TextPrimary), 40), 300) << build << " " << theme;
            host.stop();
        }
}

TEST (KovoEditorScreens, SettingsRowsReactToRealClicksAndAClickAboveClosesThePage)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("kovo-settings", { { "theme", "Dark" }, { "build", "plugin" } })) << host.lastError();
    ASSERT_TRUE (waitForState (host, "beat 1"));
    const auto beat = pointFrom (host.command ("where beat"));
    host.click (beat.x, beat.y);
    EXPECT_TRUE (waitForState (host, "beat 0"));
    host.click (beat.x, beat.y);
    EXPECT_TRUE (waitForState (host, "beat 1"));

    // The LINEAR GRID drop-down: its list opens below it; "MIN" is its first row.
    const auto grid = pointFrom (host.command ("where grid"));
    host.click (grid.x, grid.y);
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    host.screenshot ("kovo-settings-plugin-grid-list.png");
    host.click (grid.x, grid.y + 24);
    EXPECT_TRUE (waitForState (host, "grid 5"));

    const auto about = pointFrom (host.command ("where about"));
    host.click (about.x, about.y);
    EXPECT_TRUE (host.waitForLine ("about", 3000));
    EXPECT_TRUE (waitForState (host, "visible 1"));

    host.click (600, 10); // the strip above the page
    EXPECT_TRUE (host.waitForLine ("closed", 3000));
    EXPECT_TRUE (waitForState (host, "visible 0"));
    host.stop();
}

TEST (KovoEditorScreens, MasterSlidersPanelDragsAndResetsWithTheMouse)
{
    for (const juce::String theme : { "Dark", "Light" })
    {
        SceneHostProcess host;
        ASSERT_TRUE (host.start ("kovo-master-sliders", { { "theme", theme } })) << host.lastError();
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        const auto shot = host.screenshot ("kovo-master-sliders-" + theme.toLowerCase() + ".png");
        EXPECT_GT (pixelsNear (shot, schemeOf (theme).colour (ColorScheme::Accent), 40), 200) << theme;
        host.stop();
    }

    SceneHostProcess host;
    ASSERT_TRUE (host.start ("kovo-master-sliders", { { "theme", "Dark" } })) << host.lastError();
    const auto row = juce::StringArray::fromTokens (host.command ("row 0"), " ", ""); // DENSITY
    const int left = row[0].getIntValue(), y = row[1].getIntValue(), right = row[2].getIntValue();
    host.drag (left + 5, y, left + (right - left) / 2, y);
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    const float dragged = host.command ("value 0").getFloatValue();
    EXPECT_NEAR (dragged, 127.0f, 8.0f);
    EXPECT_EQ (dragged, std::round (dragged));

    const auto pre = juce::StringArray::fromTokens (host.command ("row 3"), " ", ""); // PROB PRE
    host.click (pre[3].getIntValue(), pre[4].getIntValue()); // mode to "H"
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    EXPECT_EQ (host.command ("mode 3"), "0");
    host.doubleClick (pre[0].getIntValue() + 10, pre[1].getIntValue());
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    EXPECT_EQ (host.command ("value 3"), "100");
    EXPECT_EQ (host.command ("mode 3"), "1");
    host.stop();
}

TEST (KovoEditorScreens, AboutPageShowsTheIconScrollsAndClosesWithEscape)
{
    for (const juce::String theme : { "Dark", "Light" })
    {
        SceneHostProcess host;
        ASSERT_TRUE (host.start ("kovo-about", { { "theme", theme } })) << host.lastError();
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        const auto shot = host.screenshot ("kovo-about-" + theme.toLowerCase() + ".png");
        // The panel in the theme's background; the icon (90 pixels at this width, one body line of
        // 16 below the panel's top) is drawn in its own colours, not the panel's.
        const auto scheme = schemeOf (theme);
        EXPECT_GT (pixelsNear (shot, scheme.colour (ColorScheme::Background)), 20000) << theme;
        const auto panel = juce::StringArray::fromTokens (host.command ("panel"), " ", "");
        const int cx = panel[0].getIntValue() + panel[2].getIntValue() / 2, top = panel[1].getIntValue() + 16;
        const auto icon = shot.getClippedImage ({ cx - 40, top + 5, 80, 80 });
        EXPECT_LT (pixelsNear (icon, scheme.colour (ColorScheme::Background), 6), 80 * 80 / 4) << theme;

        const auto view = pointFrom (host.command ("view"));
        host.scroll (view.x, view.y, -5);
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        EXPECT_FALSE (host.command ("state").contains ("scroll 0")) << theme;
        host.screenshot ("kovo-about-" + theme.toLowerCase() + "-scrolled.png");

        host.key ("Escape");
        EXPECT_TRUE (waitForState (host, "visible 0")) << theme;
        host.command ("show");
        host.click (20, 20); // the dimmed area
        EXPECT_TRUE (waitForState (host, "visible 0")) << theme;
        host.stop();
    }
}
