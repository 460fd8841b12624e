// The built generator bundle in the headless host under a host's automation lanes: "Active KIT",
// "BD Density", "Map X" and more move before every block of 1,000, on the host's audio thread,
// while the generator plays with its editor open. Inside those blocks the plug-in allocates
// nothing (the host's allocation counter sees the whole of each processBlock call).
//
// The audio thread has played automated blocks before, as a host's has: the first parameter
// change a thread applies in a loaded plug-in makes the loader allocate that thread's block of the
// plug-in's thread-local storage (the framework's wrapper keeps a flag there), once per thread.
#include "support/HeadlessHostProcess.h"

#include <gtest/gtest.h>

TEST (KovoAutomationBundle, AutomatedBlocksWithTheEditorOpenAllocateNothing)
{
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "the editor needs DISPLAY (scripts/test.sh starts Xvfb)";

    constexpr int warmUpBlocks = 20;
    HeadlessHostProcess host;
    ASSERT_TRUE (host.start (TESSARIN_KOVO_VST3,
                             "tempo 128\nplay\nrun " + juce::String (warmUpBlocks) + "\n"
                             "editor open\n"
                             "automate 20 \"Map X\"\n"
                             "automate 1000 \"Active KIT\" \"BD Density\" \"Map X\" \"SD Density\" \"Map Y\" \"Master Density\"\n"
                             "editor close\n"));
    ASSERT_TRUE (host.endsCleanly (180000));

    juce::String result;
    bool editorOpened = false;
    for (const auto& line : host.lines())
    {
        editorOpened = editorOpened || line.startsWith ("editor open ");
        if (line.startsWith ("automate "))
            result = line;
    }
    EXPECT_TRUE (editorOpened) << host.lines().joinIntoString ("\n");
    ASSERT_TRUE (result.startsWith ("automate 1000 allocations ")) << host.lines().joinIntoString ("\n");
    EXPECT_EQ (result.fromLastOccurrenceOf (" ", false, false).getLargeIntValue(), 0) << result;

    // It played all along: drum notes throughout the automated blocks.
    int noteOns = 0;
    for (const auto& e : host.midiEvents())
        if (e.sample >= warmUpBlocks * 512 && e.bytes.size() == 3 && (e.bytes[0] & 0xf0) == 0x90 && e.bytes[2] > 0)
            ++noteOns;
    EXPECT_GT (noteOns, 100);
}
