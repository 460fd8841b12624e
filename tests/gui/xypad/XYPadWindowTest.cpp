// The XY pad in a real window on the virtual display: the sphere scene draws and moves with Mesa,
// falls back to the 2D look without OpenGL 3.2 or without any GL configuration, and a real
// pointer drag moves the map position as the mapping says.
#include "foundation/ColorScheme.h"
#include "support/SceneHostProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <thread>

namespace
{
constexpr int margin = 20; // where the scene puts the pad
constexpr int side = 290;

bool near (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
        && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}

// Polls the scene's state until it contains the text.
bool waitForState (SceneHostProcess& host, const juce::String& text, int timeoutMs, juce::String* last = nullptr)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    juce::String state;
    do
    {
        state = host.command ("state");
        if (state.contains (text))
            break;
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    } while (juce::Time::getMillisecondCounter() < deadline);
    if (last != nullptr)
        *last = state;
    return state.contains (text);
}

// Pixels of the pad's inside (its border left out) that differ between two shots.
int changedPixels (const juce::Image& a, const juce::Image& b)
{
    int changed = 0;
    for (int y = margin + 2; y < margin + side - 2; ++y)
        for (int x = margin + 2; x < margin + side - 2; ++x)
            changed += near (a.getPixelAt (x, y), b.getPixelAt (x, y), 8) ? 0 : 1;
    return changed;
}

// Checks the 2D look: pad background, border, cursor dot, and the scene around it.
void expectTwoDimensionalLook (SceneHostProcess& host, const juce::Image& shot)
{
    const auto dark = ColorScheme::builtInDark();
    const auto cursor = juce::StringArray::fromTokens (host.command ("cursor"), " ", "");
    const int cx = juce::roundToInt (cursor[0].getFloatValue()), cy = juce::roundToInt (cursor[1].getFloatValue());

    EXPECT_TRUE (near (shot.getPixelAt (margin + 200, margin + 200), dark.colour (ColorScheme::Background))) << "pad background";
    EXPECT_TRUE (near (shot.getPixelAt (margin, margin + 145), dark.colour (ColorScheme::Border), 12)) << "pad border";
    EXPECT_TRUE (near (shot.getPixelAt (cx, cy), dark.colour (ColorScheme::Accent))) << "cursor at " << cx << ", " << cy;
    EXPECT_TRUE (near (shot.getPixelAt (5, 5), dark.colour (ColorScheme::Fill))) << "around the pad";
}
} // namespace

TEST (XYPadWindow, SphereSceneRendersAndMovesWhileHitsArrive)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("xy-pad", { { "mode", "2" }, { "hits", "1" } })) << host.lastError();
    juce::String state;
    ASSERT_TRUE (waitForState (host, "ready=1", 10000, &state)) << state;
    EXPECT_TRUE (state.contains ("attached=1 ready=1 unavailable=0")) << state;

    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    const auto first = host.screenshot ("xy-pad-spheres-1.png");
    std::this_thread::sleep_for (std::chrono::milliseconds (500));
    const auto second = host.screenshot ("xy-pad-spheres-2.png");
    ASSERT_TRUE (first.isValid() && second.isValid());

    // Points of seven spheres on the scene's background, which the renderer clears to.
    const auto background = ColorScheme::builtInDark().colour (ColorScheme::Background);
    int lit = 0;
    for (int y = margin + 2; y < margin + side - 2; ++y)
        for (int x = margin + 2; x < margin + side - 2; ++x)
            lit += near (first.getPixelAt (x, y), background, 8) ? 0 : 1;
    EXPECT_GT (lit, 500);
    EXPECT_TRUE (near (first.getPixelAt (margin + 3, margin + side - 3), background, 8));
    EXPECT_GT (changedPixels (first, second), 500);

    // An overlay over the pad: the context goes and the 2D look is back; then the scene returns.
    EXPECT_EQ (host.command ("occlude 1"), "ok");
    ASSERT_TRUE (waitForState (host, "attached=0", 3000, &state)) << state;
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    expectTwoDimensionalLook (host, host.screenshot ("xy-pad-spheres-occluded.png"));
    EXPECT_EQ (host.command ("occlude 0"), "ok");
    EXPECT_TRUE (waitForState (host, "attached=1 ready=1", 10000, &state)) << state;
    host.stop();
}

TEST (XYPadWindow, WithoutOpenGL32ThePadKeepsItsTwoDimensionalLook)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("xy-pad", { { "mode", "2" }, { "hits", "1" } },
                             { { "MESA_GL_VERSION_OVERRIDE", "3.1" }, { "MESA_GLSL_VERSION_OVERRIDE", "140" } }))
        << host.lastError();
    juce::String state;
    ASSERT_TRUE (waitForState (host, "unavailable=1", 10000, &state)) << state;
    EXPECT_TRUE (state.contains ("attached=0 ready=0 unavailable=1 wanted=1")) << state;

    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    expectTwoDimensionalLook (host, host.screenshot ("xy-pad-fallback-gl31.png"));

    // No retry: an overlay coming and going leaves it detached.
    host.command ("occlude 1");
    host.command ("occlude 0");
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    EXPECT_TRUE (host.command ("state").contains ("attached=0")) << state;
    EXPECT_TRUE (host.isRunning());
    host.stop();
}

TEST (XYPadWindow, ADisplayWithoutGLConfigurationsGetsNoContext)
{
    // An 8-bit screen has no GL configurations; the framework's context would crash on it.
    int display = -1;
    pid_t server = -1;
    for (int n = 300; n < 400 && display < 0; ++n)
    {
        if (juce::File ("/tmp/.X11-unix/X" + juce::String (n)).exists() || juce::File ("/tmp/.X" + juce::String (n) + "-lock").exists())
            continue;
        server = ::fork();
        if (server == 0)
        {
            const auto name = ":" + std::to_string (n);
            ::execlp ("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "640x480x8", "-nolisten", "tcp", (char*) nullptr);
            ::_exit (127);
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (800));
        if (::waitpid (server, nullptr, WNOHANG) == 0)
            display = n;
    }
    ASSERT_GE (display, 0) << "no private 8-bit display";

    SceneHostProcess host;
    const bool started = host.start ("xy-pad", { { "mode", "2" } }, { { "DISPLAY", ":" + juce::String (display) } });
    juce::String state;
    if (started)
    {
        waitForState (host, "unavailable=1", 5000, &state);
        std::this_thread::sleep_for (std::chrono::milliseconds (500));
        EXPECT_TRUE (host.isRunning());
        host.stop();
    }
    ::kill (server, SIGTERM);
    ::waitpid (server, nullptr, 0);

    ASSERT_TRUE (started) << host.lastError();
    EXPECT_TRUE (state.contains ("attached=0 ready=0 unavailable=1")) << state;
}

TEST (XYPadWindow, RealDragMovesTheMapPositionAsTheMappingSays)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("xy-pad", { { "mode", "1" } })) << host.lastError();
    const auto pad = juce::StringArray::fromTokens (host.command ("pad"), " ", "");
    ASSERT_EQ (pad.size(), 5);
    const float r = pad[4].getFloatValue();
    EXPECT_NEAR (r, 0.168f * 58.0f, 1e-3f);

    const auto expected = [r] (int windowX, int windowY) {
        const auto axis = [r] (float p) { return juce::jlimit (0.0f, 1.0f, (p - r) / ((float) side - 2.0f * r)); };
        const auto x = std::nearbyint (axis ((float) (windowX - margin)) * 255.0f);
        const auto y = std::nearbyint ((1.0f - axis ((float) (windowY - margin))) * 255.0f);
        return juce::String ((int) x) + " " + juce::String ((int) y);
    };

    struct Case
    {
        int toX, toY;
        const char* values;
    };
    const Case cases[] = {
        { margin + side + 10, margin - 15, "255 255" },       // past the top-right corner
        { margin - 15, margin + side + 10, "0 0" },           // past the bottom-left corner
        { margin, margin + side / 2, "0 128" },               // on the left edge
        { margin + side - 1, margin + side - 1, "255 0" },    // last pixels of the right and bottom edges
        { margin + 100, margin + 200, nullptr },
        { margin + 145, margin + 145, "128 128" },            // 127.5 rounds to the even 128
    };

    for (const auto& c : cases)
    {
        host.drag (margin + side / 2, margin + side / 2, c.toX, c.toY, 10);
        std::this_thread::sleep_for (std::chrono::milliseconds (150));
        const auto want = c.values != nullptr ? juce::String (c.values) : expected (c.toX, c.toY);
        EXPECT_EQ (host.command ("values"), want) << "drag to " << c.toX << ", " << c.toY;
    }

    // The drag left ripples behind the cursor.
    host.press (margin + 60, margin + 60);
    host.moveTo (margin + 90, margin + 90);
    EXPECT_GT (host.command ("rings").getIntValue(), 0);
    const auto shot = host.screenshot ("xy-pad-ripples-drag.png");
    host.release (margin + 90, margin + 90);
    ASSERT_TRUE (shot.isValid());
    host.stop();
}
