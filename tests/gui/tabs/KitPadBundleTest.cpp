// Pad presses in the built VST3 bundle, through its own editor in the headless host: a real click
// on a KIT pad comes out of the plug-in as the kit note on MIDI channel 10 with the velocity the
// press position gives in the pad velocity mode. The state shows the KIT tab as the second panel,
// so the pads sit where the editor's dual layout puts that panel.
#include "support/HeadlessHostProcess.h"
#include "support/HostStateFile.h"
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

void screenshot (const juce::String& fileName)
{
    const auto folder = juce::File (TESSARIN_ARTEFACT_DIR);
    folder.createDirectory();
    juce::ChildProcess shot;
    if (shot.start (juce::StringArray { "import", "-window", "root", "-crop", "1210x840+0+0", "+repage",
                                        folder.getChildFile (fileName).getFullPathName() }))
        shot.waitForProcessToFinish (20000);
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
    if (! send ("tempo 120\nblock 512\nload " + quoted (dual.getFile()) + "\nrun 2\neditor open\nsleep 800", "shown", 30000)
        || ! host.lines().contains ("editor open 1210 840"))
    {
        ADD_FAILURE() << "the editor did not open in the dual layout\n" << host.lines().joinIntoString ("\n");
        host.closeInput();
        host.waitForExit (10000);
        return played;
    }
    screenshot (shotName);

    for (size_t i = 0; i < presses.size(); ++i)
    {
        const auto before = host.lines().size();
        const auto at = bdPad.getPosition() + presses[i];
        EXPECT_TRUE (xdotool ({ "mousemove", juce::String (at.x), juce::String (at.y), "click", "1" }));
        const juce::String done ("pressed " + juce::String ((int) i));
        EXPECT_TRUE (send ("sleep 300\nrun 4", done));
        std::vector<std::pair<int, int>> notes;
        const auto lines = host.lines();
        for (int l = before; l < lines.size() && lines[l] != "echo " + done; ++l)
        {
            const auto t = juce::StringArray::fromTokens (lines[l], " ", "");
            if (t[0] == "out" && t.size() == 5 && t[2].getHexValue32() == 0x99 && t[4].getHexValue32() > 0)
                notes.push_back ({ t[3].getHexValue32(), t[4].getHexValue32() });
        }
        played.push_back (notes);
    }
    host.send ("editor close");
    host.send ("quit");
    EXPECT_TRUE (host.endsCleanly (30000));
    return played;
}

int topDown (int y, int h)
{
    return juce::jlimit (1, 127, (int) std::lround (127.0f - 87.0f * (float) y / (float) h));
}

using Notes = std::vector<std::pair<int, int>>;
} // namespace

TEST (KitPadBundle, TopDownPadPressesPlayTheKitNoteOnChannel10)
{
    const int h = bdPad.getHeight();
    const auto played = pressPads ({}, { { 67, 0 }, { 67, h / 2 }, { 67, h - 1 } }, "kit-pads-vst3-editor.png");
    ASSERT_EQ (played.size(), 3u);
    EXPECT_EQ (played[0], (Notes { { 36, 127 } })) << "the top edge";
    EXPECT_EQ (played[1], (Notes { { 36, 84 } })) << "the middle";
    EXPECT_EQ (played[2], (Notes { { 36, topDown (h - 1, h) } })) << "the lowest pixel row, just above the bottom edge";
    EXPECT_LE (topDown (h - 1, h), 41);
}

TEST (KitPadBundle, CenterOutAndFixedPadPresses)
{
    const int w = bdPad.getWidth(), h = bdPad.getHeight();
    const auto centre = pressPads ({ 2, 120, 40, 127 }, { { w / 2, h / 2 }, { 0, 0 } }, "kit-pads-vst3-center-out.png");
    ASSERT_EQ (centre.size(), 2u);
    EXPECT_EQ (centre[0], (Notes { { 36, 127 } })) << "the centre";
    EXPECT_EQ (centre[1], (Notes { { 36, 40 } })) << "the top-left corner";

    const auto fixed = pressPads ({ 0, 120, 40, 127 }, { { 0, 0 }, { w / 2, h - 1 } }, "kit-pads-vst3-fixed.png");
    ASSERT_EQ (fixed.size(), 2u);
    EXPECT_EQ (fixed[0], (Notes { { 36, 120 } }));
    EXPECT_EQ (fixed[1], (Notes { { 36, 120 } }));
}
