// The preset strip in a real window: clicks on its arrows step through a category, a click on the
// name asks for the browser, and an edit shows the modified mark.
#include "support/SceneHostProcess.h"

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
        const auto image = host.screenshot (juce::String ("preset-strip-") + theme + ".png");
        EXPECT_TRUE (image.isValid());
        host.stop();
    }
}
