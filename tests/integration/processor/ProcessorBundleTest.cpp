#include "support/HeadlessHostProcess.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

// The built generator bundle in the headless host: tempo, transport stop and start, loops and state.
namespace
{
struct Note
{
    juce::int64 sample;
    int note;
    bool on;
};

std::vector<Note> notesOf (const HeadlessHostProcess& host)
{
    std::vector<Note> out;
    for (const auto& e : host.midiEvents())
    {
        EXPECT_EQ (e.bytes.size(), 3u);
        if (e.bytes.size() != 3)
            continue;
        EXPECT_EQ (e.bytes[0] & 0x0f, 9) << "host-bound notes leave on MIDI channel 10";
        const int type = e.bytes[0] & 0xf0;
        EXPECT_TRUE (type == 0x80 || type == 0x90);
        out.push_back ({ e.sample, e.bytes[1], type == 0x90 && e.bytes[2] > 0 });
    }
    return out;
}

std::vector<Note> runScript (const juce::String& script)
{
    HeadlessHostProcess host;
    EXPECT_TRUE (host.start (TESSARIN_KOVO_VST3, script));
    EXPECT_TRUE (host.endsCleanly (120000));
    return notesOf (host);
}

// Onsets in [from, to), relative to from.
std::vector<juce::int64> onsets (const std::vector<Note>& notes, juce::int64 from, juce::int64 to)
{
    std::vector<juce::int64> out;
    for (const auto& n : notes)
        if (n.on && n.sample >= from && n.sample < to)
            out.push_back (n.sample - from);
    return out;
}

// Keys sounding after the events up to (and including) a sample.
int soundingAt (const std::vector<Note>& notes, juce::int64 sample)
{
    std::map<int, int> sounding;
    for (const auto& n : notes)
        if (n.sample <= sample)
            sounding[n.note] = n.on ? 1 : 0;
    int count = 0;
    for (auto& [note, on] : sounding)
        count += on;
    return count;
}

TEST (ProcessorBundle, PlaysAtTheHostTempoAndFollowsStopAndStart)
{
    // 90 BPM at 48 kHz: a sixteenth is 8000 samples; 500 blocks of 512 are exactly two bars.
    const juce::int64 step = 8000, twoBars = 256000, pause = 20 * 512;
    const juce::int64 secondStart = twoBars + pause;
    const auto notes = runScript ("tempo 90\nblock 512\n"
                                  "param \"BD Note Length\" 0.2\n" // "4NT": notes still sound at the stop
                                  "play\nrun 500\nstop\nrun 20\nposition 0\nplay\nrun 500\nstop\nrun 4\nquit\n");
    const auto first = onsets (notes, 0, twoBars);
    ASSERT_GT (first.size(), 16u);
    for (auto t : first)
    {
        const auto offGrid = t % step;
        EXPECT_TRUE (offGrid <= 1 || offGrid >= step - 1) << "onset at " << t << " is off the 90 BPM grid";
    }

    // Nothing starts while stopped, and every note has ended by the end of the stop block.
    EXPECT_TRUE (onsets (notes, twoBars, secondStart).empty());
    EXPECT_GT (soundingAt (notes, twoBars - 1), 0);
    EXPECT_EQ (soundingAt (notes, twoBars + 511), 0);

    // Started again from 0, the pattern starts again from its first step.
    EXPECT_EQ (onsets (notes, secondStart, secondStart + twoBars), first);
    EXPECT_EQ (soundingAt (notes, secondStart + twoBars + 4 * 512), 0);
}

TEST (ProcessorBundle, HostLoopRepeatsTheLoopedBar)
{
    // A one-bar loop at 120 BPM (96000 samples) wraps inside blocks of 448 (never on a block edge
    // in the first six passes): each pass plays the same steps at the same distances from its start.
    const juce::int64 bar = 96000;
    const auto notes = runScript ("tempo 120\nblock 448\nloop 0 4\nplay\nrun 880\nstop\nrun 4\nquit\n");
    const auto firstPass = onsets (notes, 0, bar);
    ASSERT_GT (firstPass.size(), 8u);
    for (int pass = 1; pass < 4; ++pass)
    {
        const auto again = onsets (notes, pass * bar, (pass + 1) * bar);
        ASSERT_EQ (again.size(), firstPass.size()) << "pass " << pass;
        for (size_t i = 0; i < again.size(); ++i)
            EXPECT_LE (std::abs ((long long) (again[i] - firstPass[i])), 1) << "pass " << pass << " onset " << i;
    }
    EXPECT_EQ (soundingAt (notes, 884 * 448), 0);
}

TEST (ProcessorBundle, InputMidiIsConsumedAndStateRoundTrips)
{
    juce::TemporaryFile state (".state");
    const auto path = state.getFile().getFullPathName();
    HeadlessHostProcess first;
    ASSERT_TRUE (first.start (TESSARIN_KOVO_VST3,
                              "midi 0 90 3C 64\nmidi 10 90 40 64\nrun 2\n"
                              "param \"HH Swing\" 0.75\nparam \"Map X\" 1\nparam \"SN' Harmonic Shape\" 0.5\n"
                              "save \"" + path + "\"\nquit\n"));
    ASSERT_TRUE (first.endsCleanly (60000));
    EXPECT_TRUE (first.midiEvents().empty()) << "the stopped generator echoes nothing of its input";
    EXPECT_TRUE (first.lines().contains ("ok param HH Swing"));

    const auto lines = HeadlessHostProcess::run (TESSARIN_KOVO_VST3, "load \"" + path + "\"\nparams\nquit\n");
    EXPECT_TRUE (HeadlessHostProcess::noErrorLines (lines));
    auto valueOf = [&lines] (const juce::String& name) {
        for (auto& l : lines)
            if (l.startsWith ("param ") && l.contains ("\"" + name + "\""))
                return l.fromLastOccurrenceOf (" ", false, false).getFloatValue();
        return -1.0f;
    };
    EXPECT_NEAR (valueOf ("HH Swing"), 0.75f, 0.001f);
    EXPECT_NEAR (valueOf ("Map X"), 1.0f, 0.001f);
    EXPECT_NEAR (valueOf ("SN' Harmonic Shape"), 0.5f, 0.02f);
    EXPECT_NEAR (valueOf ("BD Density"), 210.0f / 255.0f, 0.001f);
}
} // namespace
