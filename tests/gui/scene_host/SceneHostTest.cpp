// The scene host itself: a scene shows at the screen's origin and real pointer, wheel and key events
// reach it at the coordinates the test names.
#include "foundation/themes/ColorScheme.h"
#include "support/SceneHostProcess.h"

#include <gtest/gtest.h>

TEST (SceneHost, RealInputReachesTheSceneAtItsOwnCoordinates)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("host-echo", { { "theme", "Light" } })) << host.lastError();
    EXPECT_EQ (host.width(), 400);
    EXPECT_EQ (host.height(), 300);

    host.click (150, 120);
    juce::String line;
    ASSERT_TRUE (host.waitForLine ("down ", 3000, &line));
    EXPECT_EQ (line, "down 150 120");
    ASSERT_TRUE (host.waitForLine ("up ", 3000, &line));

    host.drag (20, 20, 220, 180);
    ASSERT_TRUE (host.waitForLine ("up ", 3000, &line));
    EXPECT_EQ (line, "up 220 180 dragged 220 180");

    host.scroll (150, 150, -2);
    EXPECT_TRUE (host.waitForLine ("wheel down", 3000));

    host.click (150, 150);
    host.key ("Escape");
    ASSERT_TRUE (host.waitForLine ("key ", 3000, &line));
    EXPECT_TRUE (line.containsIgnoreCase ("escape")) << line;

    EXPECT_EQ (host.command ("hello there"), "hello there");

    const auto image = host.screenshot ("scene-host-echo-light.png");
    ASSERT_TRUE (image.isValid());
    const auto light = ColorScheme::builtInLight();
    EXPECT_EQ (image.getPixelAt (10, 10).getARGB() | 0xff000000u, light.colour (ColorScheme::Background).getARGB() | 0xff000000u);
    EXPECT_EQ (image.getPixelAt (150, 150).getARGB() | 0xff000000u, light.colour (ColorScheme::Accent).getARGB() | 0xff000000u);

    host.stop();
    EXPECT_FALSE (host.isRunning());
}

TEST (SceneHost, UnknownSceneFailsWithTheKnownNames)
{
    SceneHostProcess host;
    EXPECT_FALSE (host.start ("no-such-scene", {}, {}, 5000));
    EXPECT_TRUE (host.lastError().contains ("host-echo")) << host.lastError();
}
