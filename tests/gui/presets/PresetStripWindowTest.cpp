// The preset strip in a real window: clicks on its arrows step through a category, a click on the
// name asks for the browser, and an edit shows the modified mark; the strip shows its name in the
// theme's text colour.
#include "foundation/themes/ColorScheme.h"
#include "support/SceneHostProcess.h"
#include "support/ScreenCapture.h"

#include <gtest/gtest.h>

TEST (PresetStripWindow, ArrowsNameAndMark)
{
    for (const auto* theme : { "Dark", "Light" })
    {
        SCOPED_TRACE (theme);
        SceneHostProcess host;
        ASSERT_TRUE (host.start ("preset-strip", { { "theme", theme } })) << host.lastError();
        EXPECT_EQ (host.command ("text"), "A Boom");

        juce::String line;
        host.click (395, 26); // right arrow: strip x 10..410, arrow the last 30 pixels
        ASSERT_TRUE (host.waitForLine ("preset ", 3000, &line));
        EXPECT_EQ (line, "preset Afterglow");
        host.click (25, 26);
        ASSERT_TRUE (host.waitForLine ("preset ", 3000, &line));
        host.click (25, 26);
        ASSERT_TRUE (host.waitForLine ("preset ", 3000, &line));
        EXPECT_EQ (line, "preset Wireframe") << "the category's last, after its first";
        EXPECT_EQ (host.command ("text"), "Wireframe");

        EXPECT_EQ (host.command ("param hh_euclidean_pulses 9"), "ok");
        EXPECT_EQ (host.command ("text"), "Wireframe *");

        host.click (210, 26);
        EXPECT_TRUE (host.waitForLine ("name clicked", 3000));
        // The name between the arrows (strip x 10..410), in the theme's primary text colour on the
        // theme's background (one theme's text is near the other's background: both are checked).
        const auto scheme = juce::String (theme) == "Light" ? ColorScheme::builtInLight() : ColorScheme::builtInDark();
        const auto text = scheme.colour (ColorScheme::TextPrimary), background = scheme.colour (ColorScheme::Background);
        const juce::Rectangle<int> name (140, 12, 140, 28);
        const auto written = [&] (const juce::Image& i)
        { return countNear (i, name, text, 40) > 30 && countNear (i, name, background, 6) > name.getWidth() * name.getHeight() / 2; };
        const auto image = host.screenshotWhen (juce::String ("preset-strip-") + theme + ".png", written);
        EXPECT_TRUE (written (image)) << countNear (image, name, text, 40) << " pixels of the name, "
                                      << countNear (image, name, background, 6) << " of the background";
        host.stop();
    }
}
