// A chord held on the generator bundle's MIDI input, played by BD's hits through its harmonic lane:
// the notes reach the host bus only when the test switch asks, and releasing the chord ends them.
#include "integration/family/FamilyRig.h"

#include <gtest/gtest.h>

namespace
{
struct Played
{
    int chordOns = 0;
    std::set<int> sounding;   // chord keys with an open note on at the end
};

Played playChord (const juce::File& state, bool copyToHostBus)
{
    juce::StringPairArray env;
    env.set ("TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS", copyToHostBus ? "1" : "0");

    const juce::String script = "load \"" + state.getFullPathName() + "\"\n"
                                "tempo 120\nrun 20\nplay\n"
                                "midi 0 90 3C 64\nmidi 0 90 40 64\nmidi 0 90 43 64\n"
                                "run 400\n"
                                "midi 0 80 3C 00\nmidi 0 80 40 00\nmidi 0 80 43 00\n"
                                "run 200\nstop\nrun 20\nquit\n";
    HeadlessHostProcess host;
    EXPECT_TRUE (host.start (TESSARIN_KOVO_VST3, script, { "--block", "512" }, env));
    EXPECT_TRUE (host.endsCleanly (120000));

    Played result;
    for (const auto& e : host.midiEvents())
    {
        if (e.bytes.size() < 3 || (e.bytes[1] != 60 && e.bytes[1] != 67))
            continue;
        const auto kind = e.bytes[0] & 0xF0;
        if (kind == 0x90 && e.bytes[2] > 0)
        {
            ++result.chordOns;
            result.sounding.insert (e.bytes[1]);
        }
        else if (kind == 0x80 || kind == 0x90)
            result.sounding.erase (e.bytes[1]);
    }
    return result;
}

TEST (HarmonicBundle, HeldChordReachesTheHostBusOnlyWhenAskedAndEndsOnRelease)
{
    juce::TemporaryFile saved (".kovo"), edited (".kovo");
    HeadlessHostProcess kovo;
    ASSERT_TRUE (kovo.start (TESSARIN_KOVO_VST3, "save \"" + saved.getFile().getFullPathName() + "\"\nquit\n"));
    ASSERT_TRUE (kovo.endsCleanly (60000));

    HostStateFile g;
    ASSERT_TRUE (g.read (saved.getFile())) << family::dump (kovo);
    const auto doc = g.inner();
    ASSERT_NE (doc, nullptr);
    auto* matrix = doc->getChildByAttribute ("id", "bd_harmonic_matrix");
    ASSERT_NE (matrix, nullptr);
    matrix->setAttribute ("value", 5);   // BD's hits play chord slots 0 and 2
    doc->setAttribute ("bd_harmonic_output_pexa", 1);
    ASSERT_TRUE (g.write (*doc, edited.getFile()));

    const auto copied = playChord (edited.getFile(), true);
    EXPECT_GT (copied.chordOns, 0);
    EXPECT_TRUE (copied.sounding.empty()) << "a chord note was left sounding";

    const auto plain = playChord (edited.getFile(), false);
    EXPECT_EQ (plain.chordOns, 0);
}
} // namespace
