// The XY pad in a real window on the virtual display: the sphere scene draws and moves with Mesa,
// falls back to the 2D look without OpenGL 3.2 or without any GL configuration, and a real
// pointer drag moves the map position as the mapping says.
#include "foundation/themes/ColorScheme.h"
#include "support/Eventually.h"
#include "support/SceneHostProcess.h"
#include "support/ScopedChildProcess.h"
#include "support/ScreenCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr int margin = 20; // where the scene puts the pad
constexpr int side = 290;

bool runTool (const juce::StringArray& command)
{
    return ScopedChildProcess::run (command, 10000);
}

// An X server of the test's own, ended politely (it removes its socket and lock) on every path out.
struct PrivateServer
{
    pid_t pid = -1;

    ~PrivateServer() { stop(); }

    void start (int display)
    {
        stop();
        pid = ::fork();
        if (pid == 0)
        {
            const auto name = ":" + std::to_string (display);
            ::execlp ("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "640x480x8", "-nolisten", "tcp", (char*) nullptr);
            ::_exit (127);
        }
    }

    bool isRunning()
    {
        if (pid > 0 && ::waitpid (pid, nullptr, WNOHANG) != 0)
            pid = -1; // ended, and reaped now
        return pid > 0;
    }

    void stop()
    {
        if (pid <= 0)
            return;
        ::kill (pid, SIGTERM);
        ::waitpid (pid, nullptr, 0);
        pid = -1;
    }
};

// Pixels of the pad's inside (its border left out) that differ between two shots.
int changedPixels (const juce::Image& a, const juce::Image& b)
{
    int changed = 0;
    for (int y = margin + 2; y < margin + side - 2; ++y)
        for (int x = margin + 2; x < margin + side - 2; ++x)
            changed += isNear (a.getPixelAt (x, y), b.getPixelAt (x, y), 8) ? 0 : 1;
    return changed;
}

// Pixels of the pad's inside away from the scene's background, which the sphere renderer clears to.
int litPixels (const juce::Image& shot)
{
    const auto background = ColorScheme::builtInDark().colour (ColorScheme::Background);
    int lit = 0;
    for (int y = margin + 2; y < margin + side - 2; ++y)
        for (int x = margin + 2; x < margin + side - 2; ++x)
            lit += isNear (shot.getPixelAt (x, y), background, 8) ? 0 : 1;
    return lit;
}

// The 2D look: pad background, border, cursor dot, and the scene around it.
::testing::AssertionResult twoDimensionalLook (SceneHostProcess& host, const juce::Image& shot)
{
    const auto dark = ColorScheme::builtInDark();
    const auto cursor = juce::StringArray::fromTokens (host.command ("cursor"), " ", "");
    const int cx = juce::roundToInt (cursor[0].getFloatValue()), cy = juce::roundToInt (cursor[1].getFloatValue());
    if (! shot.isValid())
        return ::testing::AssertionFailure() << "no screenshot";
    if (! isNear (shot.getPixelAt (margin + 200, margin + 200), dark.colour (ColorScheme::Background)))
        return ::testing::AssertionFailure() << "pad background";
    if (! isNear (shot.getPixelAt (margin, margin + 145), dark.colour (ColorScheme::Border), 12))
        return ::testing::AssertionFailure() << "pad border";
    if (! isNear (shot.getPixelAt (cx, cy), dark.colour (ColorScheme::Accent)))
        return ::testing::AssertionFailure() << "cursor at " << cx << ", " << cy;
    if (! isNear (shot.getPixelAt (5, 5), dark.colour (ColorScheme::Fill)))
        return ::testing::AssertionFailure() << "around the pad";
    return ::testing::AssertionSuccess();
}

juce::Image twoDimensionalShot (SceneHostProcess& host, const juce::String& name)
{
    return host.screenshotWhen (name, [&] (const juce::Image& i) { return (bool) twoDimensionalLook (host, i); });
}
} // namespace

TEST (XYPadWindow, SphereSceneRendersAndMovesWhileHitsArrive)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("xy-pad", { { "mode", "2" }, { "hits", "1" } })) << host.lastError();
    juce::String state;
    ASSERT_TRUE (host.waitForState ("ready=1", 10000, &state)) << state;
    EXPECT_TRUE (state.contains ("attached=1 ready=1 unavailable=0")) << state;

    // Points of seven spheres on the scene's background, then moved on a later frame.
    const auto first = host.screenshotWhen ("xy-pad-spheres-1.png", [] (const juce::Image& i) { return litPixels (i) > 500; });
    const auto second = host.screenshotWhen ("xy-pad-spheres-2.png", [&] (const juce::Image& i) { return changedPixels (first, i) > 500; });
    ASSERT_TRUE (first.isValid() && second.isValid());
    EXPECT_GT (litPixels (first), 500);
    EXPECT_TRUE (isNear (first.getPixelAt (margin + 3, margin + side - 3), ColorScheme::builtInDark().colour (ColorScheme::Background), 8));
    // The scene draws the pad's outline itself, on every edge.
    const auto border = ColorScheme::builtInDark().colour (ColorScheme::Border);
    for (const auto& edge : { juce::Point<int> (margin, margin + 145), juce::Point<int> (margin + side - 1, margin + 145),
                              juce::Point<int> (margin + 145, margin), juce::Point<int> (margin + 145, margin + side - 1) })
        EXPECT_TRUE (isNear (first.getPixelAt (edge.x, edge.y), border, 12)) << "outline at " << edge.toString();
    EXPECT_GT (changedPixels (first, second), 500);

    // An overlay over the pad: the context goes and the 2D look is back; then the scene returns.
    EXPECT_EQ (host.command ("occlude 1"), "ok");
    ASSERT_TRUE (host.waitForState ("attached=0", 3000, &state)) << state;
    EXPECT_TRUE (twoDimensionalLook (host, twoDimensionalShot (host, "xy-pad-spheres-occluded.png")));
    EXPECT_EQ (host.command ("occlude 0"), "ok");
    EXPECT_TRUE (host.waitForState ("attached=1 ready=1", 10000, &state)) << state;
    host.stop();
}

TEST (XYPadWindow, SceneDrawsAtMostSixtyFramesASecondAndNoneWhileMinimised)
{
    // The framework looks the window manager's state atoms up when it connects; without a window
    // manager nobody has made them yet. A client that stays connected keeps the display from
    // resetting (and dropping them) before the scene connects.
    ScopedChildProcess holder;
    ASSERT_TRUE (holder.start ({ "xprop", "-root", "-spy", "_TESSARIN_TEST_ATOM" }));
    char firstOutput[16];
    ASSERT_GT (holder.readProcessOutput (firstOutput, sizeof (firstOutput)), 0); // connected once it reports
    for (const char* atom : { "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        ASSERT_TRUE (runTool ({ "xprop", "-root", "-f", "_TESSARIN_TEST_ATOM", "32a", "-set", "_TESSARIN_TEST_ATOM", atom }));

    SceneHostProcess host;
    ASSERT_TRUE (host.start ("xy-pad", { { "mode", "2" }, { "hits", "1" } })) << host.lastError();
    juce::String state;
    ASSERT_TRUE (host.waitForState ("ready=1", 10000, &state)) << state;

    // Mesa's software renderer returns from its swap at once: only the pad's pacing holds it.
    const auto framesNow = [&host] { return host.command ("frames").getLargeIntValue(); };
    const auto startFrames = framesNow();
    const auto startMs = juce::Time::getMillisecondCounterHiRes();
    std::this_thread::sleep_for (std::chrono::seconds (2));
    const auto drawn = framesNow() - startFrames;
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0;
    EXPECT_GT (drawn, 0);
    EXPECT_LE ((double) drawn, 60.0 * seconds + 3.0) << drawn << " frames in " << seconds << " s";

    // What a window manager does to a minimised window.
    const auto window = host.command ("window");
    ASSERT_NE (window, "0");
    ASSERT_TRUE (runTool ({ "xprop", "-id", window, "-f", "_NET_WM_STATE", "32a", "-set", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" }));
    ASSERT_TRUE (host.waitForState ("showing=0 drawable=0", 3000, &state)) << state;
    const auto hiddenFrames = framesNow();
    std::this_thread::sleep_for (std::chrono::seconds (1));
    EXPECT_LE (framesNow() - hiddenFrames, 1);

    ASSERT_TRUE (runTool ({ "xprop", "-id", window, "-remove", "_NET_WM_STATE" }));
    ASSERT_TRUE (host.waitForState ("showing=1 drawable=1", 3000, &state)) << state;
    const auto shownFrames = framesNow();
    EXPECT_TRUE (eventually ([&] { return framesNow() > shownFrames + 5; }, 5000, 50));
    host.stop();
    runTool ({ "xprop", "-root", "-remove", "_TESSARIN_TEST_ATOM" });
}

TEST (XYPadWindow, WithoutOpenGL32ThePadKeepsItsTwoDimensionalLook)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("xy-pad", { { "mode", "2" }, { "hits", "1" } },
                             { { "MESA_GL_VERSION_OVERRIDE", "3.1" }, { "MESA_GLSL_VERSION_OVERRIDE", "140" } }))
        << host.lastError();
    juce::String state;
    ASSERT_TRUE (host.waitForState ("unavailable=1", 10000, &state)) << state;
    EXPECT_TRUE (state.contains ("attached=0 ready=0 unavailable=1 wanted=1")) << state;
    EXPECT_TRUE (twoDimensionalLook (host, twoDimensionalShot (host, "xy-pad-fallback-gl31.png")));

    // No retry: an overlay coming and going leaves it detached, through the next frames it paints.
    host.command ("occlude 1");
    host.command ("occlude 0");
    EXPECT_TRUE (host.command ("state").contains ("attached=0")) << "the overlay's end attached it again";
    EXPECT_TRUE (twoDimensionalLook (host, twoDimensionalShot (host, "xy-pad-fallback-gl31-after-overlay.png")));
    state = host.command ("state");
    EXPECT_TRUE (state.contains ("attached=0")) << state;
    EXPECT_TRUE (host.isRunning());
    host.stop();
}

TEST (XYPadWindow, ADisplayWithoutGLConfigurationsGetsNoContext)
{
    // An 8-bit screen has no GL configurations; the framework's context would crash on it.
    int display = -1;
    PrivateServer server;
    for (int n = 300; n < 400 && display < 0; ++n)
    {
        if (juce::File ("/tmp/.X11-unix/X" + juce::String (n)).exists() || juce::File ("/tmp/.X" + juce::String (n) + "-lock").exists())
            continue;
        server.start (n);
        // Up once it listens on its socket; a server that ended left the number to someone else.
        const juce::File socket ("/tmp/.X11-unix/X" + juce::String (n));
        if (eventually ([&] { return socket.exists() || ! server.isRunning(); }, 10000, 10) && socket.exists() && server.isRunning())
            display = n;
        else
            server.stop();
    }
    ASSERT_GE (display, 0) << "no private 8-bit display";

    SceneHostProcess host;
    const bool started = host.start ("xy-pad", { { "mode", "2" } }, { { "DISPLAY", ":" + juce::String (display) } });
    juce::String state;
    if (started)
    {
        host.waitForState ("unavailable=1", 5000, &state);
        // Still answering once it gave up on the context.
        EXPECT_TRUE (host.command ("state").contains ("unavailable=1"));
        EXPECT_TRUE (host.isRunning());
        host.stop();
    }
    server.stop();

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
        const auto want = c.values != nullptr ? juce::String (c.values) : expected (c.toX, c.toY);
        EXPECT_EQ (host.commandUntil ("values", want), want) << "drag to " << c.toX << ", " << c.toY;
    }

    // The drag left ripples behind the cursor.
    host.press (margin + 60, margin + 60);
    host.moveTo (margin + 90, margin + 90);
    EXPECT_GT (host.commandUntil ("rings", [] (const juce::String& r) { return r.getIntValue() > 0; }).getIntValue(), 0);
    // The cursor dot follows the pointer, drawn over the rings.
    const auto cursorAt = [&host] (const juce::Image& i)
    {
        const auto cursor = juce::StringArray::fromTokens (host.command ("cursor"), " ", "");
        return isNear (i.getPixelAt (juce::roundToInt (cursor[0].getFloatValue()), juce::roundToInt (cursor[1].getFloatValue())),
                       ColorScheme::builtInDark().colour (ColorScheme::Accent));
    };
    const auto shot = host.screenshotWhen ("xy-pad-ripples-drag.png", cursorAt);
    host.release (margin + 90, margin + 90);
    ASSERT_TRUE (shot.isValid());
    EXPECT_TRUE (cursorAt (shot));
    EXPECT_TRUE (isNear (shot.getPixelAt (5, 5), ColorScheme::builtInDark().colour (ColorScheme::Fill))) << "around the pad";
    host.stop();
}
