// A drum note's road through a whole processing block: the host hears every drum channel on MIDI
// channel 10, the copies for a receiver or for the standalone program's ports carry the drum channel
// they came from, and every note-off ends its note where that note went, nowhere else.
#include "unit/golden/GoldenRun.h"

#include <gtest/gtest.h>

namespace
{
using golden::Build;
using golden::GoldenRun;

constexpr int kBlock = 512;
constexpr int kLength = 6000; // the default kit length, 16N: 125 ms at 120 BPM and 48 kHz

std::vector<std::string> play (GoldenRun& run, int blocks)
{
    const auto before = run.lines().size();
    for (int i = 0; i < blocks; ++i)
        run.block (kBlock);
    return { run.lines().begin() + (std::ptrdiff_t) before, run.lines().end() };
}

std::string at (juce::int64 sample)
{
    return std::to_string (sample);
}

// The plug-in routes SN to receiver slot 7 and SN' nowhere (the golden routing).
TEST (DrumRoad, APlugInsDrumNoteAndItsLinkCopyEachEndWhereTheyStarted)
{
    GoldenRun run (Build::plugin, 48000.0, kBlock);
    run.setTempo (120.0);
    run.block (kBlock);

    const juce::int64 start = run.elapsedSamples();
    run.processor().queuePadTrigger (1, 90, -1);
    run.processor().queuePadTrigger (4, 70, -1);
    EXPECT_EQ (play (run, 1), (std::vector<std::string> { "H " + at (start) + " 99 26 5a", "H " + at (start) + " 99 27 46",
                                                          "L " + at (start) + " on r7 c1 l-1 n38 v90 d125" }));

    // Both host notes end after their length; only the routed one ends at the receiver.
    const juce::int64 end = start + kLength;
    const juce::int64 endBlock = end - end % kBlock;
    EXPECT_EQ (play (run, 14), (std::vector<std::string> { "H " + at (end) + " 89 26 00", "H " + at (end) + " 89 27 00",
                                                           "L " + at (endBlock) + " off r7 c1 l-1 n38 v0 d0" }));

    // Cutting the receiver route ends the copy at the receiver at once; the host's note plays on.
    const juce::int64 again = run.elapsedSamples();
    run.processor().queuePadTrigger (1, 90, -1);
    play (run, 1);
    run.processor().setDrumReceiverRoute (1, 0);
    EXPECT_EQ (play (run, 1), (std::vector<std::string> { "L " + at (again + kBlock) + " off r7 c1 l-1 n38 v0 d0" }));
    EXPECT_EQ (play (run, 12), (std::vector<std::string> { "H " + at (again + kLength) + " 89 26 00" }));
}

// The standalone program sends HH to a device on MIDI channel 12 and HH' to "KOVO 3" on channel 10
// (the golden routing); both go to "DRUMS" on channel 10 besides.
TEST (DrumRoad, TheStandaloneProgramsCopiesCarryTheirChannelsToEachPort)
{
    GoldenRun run (Build::standalone, 48000.0, kBlock);
    run.setTempo (120.0);
    run.block (kBlock);

    const juce::int64 start = run.elapsedSamples();
    run.processor().queuePadTrigger (2, 90, -1);
    run.processor().queuePadTrigger (5, 80, -1);
    const auto notesOn = play (run, 1);
    const auto notesOff = play (run, 14);
    run.finish();
    const std::vector<std::string> ownPorts (run.lines().end() - 6, run.lines().end());

    const juce::int64 end = start + kLength;
    EXPECT_EQ (notesOn, (std::vector<std::string> { "H " + at (start) + " 99 2a 5a", "H " + at (start) + " 99 30 50",
                                                    "P golden-drums-a " + at (start) + " 9b 2a 5a" }));
    EXPECT_EQ (notesOff, (std::vector<std::string> { "H " + at (end) + " 89 2a 00", "H " + at (end) + " 89 30 00",
                                                     "P golden-drums-a " + at (end) + " 8b 2a 00" }));
    EXPECT_EQ (ownPorts, (std::vector<std::string> { "V 0 2 99 30 50", "V 0 6 99 2a 5a", "V 0 6 99 30 50",
                                                     "V 0 2 89 30 00", "V 0 6 89 2a 00", "V 0 6 89 30 00" }));
}
} // namespace
