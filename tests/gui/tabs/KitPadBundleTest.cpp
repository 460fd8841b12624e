// Pad presses in the built VST3 bundle, through its own editor in the headless host: a real click
// on a KIT pad comes out of the plug-in as the kit note on MIDI channel 10 with the velocity the
// press position gives in the pad velocity mode. The state shows the KIT tab as the second panel,
// so the pads sit where the editor's dual layout puts that panel.
#include "foundation/themes/ColorScheme.h"
#include "support/HeadlessHostProcess.h"
#include "support/HostStateFile.h"
#include "support/ScreenCapture.h"
#include "support/Xdotool.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The editor's second panel in the dual layout (1210 x 840): (320, 458, 890, 372); the BD pad in
// that KIT tab at (380, 91, 134, 130).
const juce::Rectangle<int> bdPad { 320 + 380, 458 + 91, 134, 130 };

juce::String quoted (const juce::File& f) { return "\"" + f.getFullPathName() + "\""; }

// The pads are drawn: the BD pad names its channel in BD's Dark colour.
bool padsShown (const juce::Image& shot)
{
    return countNear (shot, bdPad, ColorScheme::getChannelColour (ColorScheme::builtInDark(), 0), 20) > 15;
}

bool waitForLine (const HeadlessHostProcess& host, const juce::String& line, int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    while ((int) (juce::Time::getMillisecondCounter() - start) < timeoutMs)
    {
        if (host.lines().contains (line))
            return true;
        juce::Thread::sleep (20);
    }
    return false;
}

struct PadSettings
{
    int mode = 1, fixed = 120, min = 40, max = 127;
};

// Presses the BD pad at each pad-local point in turn; the note-ons of BD that followed each press.
std::vector<std::vector<std::pair<int, int>>> pressPads (const PadSettings& pads, const std::vector<juce::Point<int>>& presses,
                                                         const juce::String& shotName)
{
    std::vector<std::vector<std::pair<int, int>>> played;
    juce::TemporaryFile base (".state"), dual (".state");
    HeadlessHostProcess saver;
    EXPECT_TRUE (saver.start (TESSARIN_KOVO_VST3, "save " + quoted (base.getFile()) + "\nquit\n"));
    EXPECT_TRUE (saver.endsCleanly (120000));
    HostStateFile state;
    if (! state.read (base.getFile()))
    {
        ADD_FAILURE() << "no state saved";
        return played;
    }
    auto doc = state.inner();
    doc->setAttribute ("second_panel_tab_state", 4);
    doc->setAttribute ("pad_vel_mode", pads.mode);
    doc->setAttribute ("pad_vel_fixed", pads.fixed);
    doc->setAttribute ("pad_vel_min", pads.min);
    doc->setAttribute ("pad_vel_max", pads.max);
    EXPECT_TRUE (state.write (*doc, dual.getFile()));

    // The host waits for each command; its sleeps serve the editor's events, its runs play the presses.
    HeadlessHostProcess host;
    EXPECT_TRUE (host.startWithCommands (TESSARIN_KOVO_VST3));
    const auto send = [&host] (const juce::String& command, const juce::String& awaited, int timeoutMs = 20000)
    {
        host.send (command);
        host.send ("echo " + awaited);
        return waitForLine (host, "echo " + awaited, timeoutMs);
    };
    if (! send ("tempo 120\nblock 512\nload " + quoted (dual.getFile()) + "\nrun 2\neditor open", "shown", 30000)
        || ! host.lines().contains ("editor open 1210 840"))
    {
        ADD_FAILURE() << "the editor did not open in the dual layout\n" << host.lines().joinIntoString ("\n");
        host.closeInput();
        host.waitForExit (10000);
        return played;
    }
    // The host serves the editor's window while it waits for the pads to show.
    int turn = 0;
    const auto serve = [&] { return send ("sleep 20", "served " + juce::String (turn++)); };
    const auto shot = captureWhen ({ 0, 0, 1210, 840 }, [&] (const juce::Image& i) { return padsShown (i) || ! serve(); }, shotName);
    EXPECT_TRUE (padsShown (shot)) << "the KIT tab's pads are not drawn";

    const auto notesSince = [&host] (int from)
    {
        std::vector<std::pair<int, int>> notes;
        const auto lines = host.lines();
        for (int l = from; l < lines.size(); ++l)
        {
            const auto t = juce::StringArray::fromTokens (lines[l], " ", "");
            if (t[0] == "out" && t.size() == 5 && t[2].getHexValue32() == 0x99 && t[4].getHexValue32() > 0)
                notes.push_back ({ t[3].getHexValue32(), t[4].getHexValue32() });
        }
        return notes;
    };
    for (size_t i = 0; i < presses.size(); ++i)
    {
        const auto before = host.lines().size();
        const auto at = bdPad.getPosition() + presses[i];
        EXPECT_TRUE (xdotool ({ "mousemove", juce::String (at.x), juce::String (at.y), "click", "1" }));
        // The press reaches the editor through the host's message loop and comes out of the next
        // block played: blocks are played until its note is out, then a few more for anything else.
        bool out = false;
        for (int step = 0; step < 500 && ! out; ++step)
        {
            if (! send ("sleep 10\nrun 1", "press " + juce::String ((int) i) + " step " + juce::String (step)))
                break;
            out = ! notesSince (before).empty();
        }
        EXPECT_TRUE (send ("run 4", "pressed " + juce::String ((int) i)));
        played.push_back (notesSince (before));
    }
    host.send ("editor close");
    host.send ("quit");
    EXPECT_TRUE (host.endsCleanly (30000));
    return played;
}

using Notes = std::vector<std::pair<int, int>>;
} // namespace

// TOP-DOWN from MAX 127 to MIN 40 over the pad's 130 pixels: velocity = 127 - 87 y / 130, rounded.
TEST (KitPadBundle, TopDownPadPressesPlayTheKitNoteOnChannel10)
{
    const auto played = pressPads ({}, { { 67, 0 }, { 67, 65 }, { 67, 129 } }, "kit-pads-vst3-editor.png");
    ASSERT_EQ (played.size(), 3u);
    EXPECT_EQ (played[0], (Notes { { 36, 127 } })) << "the top edge";
    EXPECT_EQ (played[1], (Notes { { 36, 84 } })) << "the middle: 83.5";
    EXPECT_EQ (played[2], (Notes { { 36, 41 } })) << "the lowest pixel row, just above the bottom edge: 40.67";
}

TEST (KitPadBundle, CenterOutAndFixedPadPresses)
{
    const auto centre = pressPads ({ 2, 120, 40, 127 }, { { 67, 65 }, { 0, 0 } }, "kit-pads-vst3-center-out.png");
    ASSERT_EQ (centre.size(), 2u);
    EXPECT_EQ (centre[0], (Notes { { 36, 127 } })) << "the centre";
    EXPECT_EQ (centre[1], (Notes { { 36, 40 } })) << "the top-left corner";

    const auto fixed = pressPads ({ 0, 120, 40, 127 }, { { 0, 0 }, { 67, 129 } }, "kit-pads-vst3-fixed.png");
    ASSERT_EQ (fixed.size(), 2u);
    EXPECT_EQ (fixed[0], (Notes { { 36, 120 } }));
    EXPECT_EQ (fixed[1], (Notes { { 36, 120 } }));
}
