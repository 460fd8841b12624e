#include "support/HeadlessHostProcess.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

// The generator bundle in the headless host: what its drum side writes into the host's MIDI output.
namespace
{
// At the host's 48 kHz and 120 BPM a step (a sixteenth) is 6000 samples; 375 blocks of 512 are two bars.
constexpr juce::int64 kStep = 6000;
const int kNotes[6] = { 36, 38, 42, 44, 39, 48 };

struct Note
{
    juce::int64 sample;
    int note;
    int velocity;
    bool on;
};

std::vector<Note> drumNotes (const HeadlessHostProcess& host)
{
    std::vector<Note> out;

    for (const auto& e : host.midiEvents())
    {
        if (e.bytes.size() != 3)
            continue;

        const int type = e.bytes[0] & 0xf0;
        EXPECT_EQ (e.bytes[0] & 0x0f, 9) << "drum notes leave on MIDI channel 10";

        if (type == 0x90 || type == 0x80)
            out.push_back ({ e.sample, e.bytes[1], e.bytes[2], type == 0x90 && e.bytes[2] > 0 });
    }

    return out;
}

std::vector<juce::int64> onsetsOf (const std::vector<Note>& notes, int note)
{
    std::vector<juce::int64> out;

    for (const auto& n : notes)
        if (n.on && n.note == note)
            out.push_back (n.sample);

    return out;
}

// The steps of one two-bar cycle that hit, per channel, at the default densities (210, 60, 255,
// 0, 0, 0) and master density 128, without chaos: worked out by hand from the published drum-map
// node table and its blending rule, not by the product's own reader.
struct MapSteps
{
    int x, y;
    std::vector<int> steps[6];
};

const MapSteps kMapSteps[] = {
    { 45, 220, { { 0, 4, 6, 12, 14, 16, 20, 22, 24, 26, 28, 30 },
                 { 2, 8, 14, 18, 24, 28, 30 },
                 { 0, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 25, 26, 27, 28, 29, 30 },
                 { 0, 4, 20, 28 },
                 { 8, 14, 18, 24 },
                 { 0, 4, 6, 8, 12, 16, 20, 24, 28 } } },
    { 0, 0, { { 0, 6, 12, 14, 16, 18, 24, 28 },
              { 2, 4, 6, 8, 10, 12, 16 },
              { 0, 4, 8, 10, 12, 14, 16, 20, 24, 26, 28, 30 },
              { 0, 12, 18, 28 },
              { 4, 8, 10, 12, 16 },
              { 0, 4, 8, 16, 24, 28 } } },
};

std::vector<juce::int64> expectedOnsets (int channel, int x, int y, juce::int64 delay = 0)
{
    std::vector<juce::int64> out;
    for (const auto& m : kMapSteps)
        if (m.x == x && m.y == y)
            for (int s : m.steps[channel])
                out.push_back (s * kStep + delay);
    EXPECT_FALSE (out.empty()) << "no expected steps for " << x << ", " << y;
    return out;
}

// The host's play head accumulates its position block by block, so a step boundary may land one
// sample later than the exact product; the onsets match within that sample.
::testing::AssertionResult sameOnsets (const std::vector<juce::int64>& got, const std::vector<juce::int64>& expected)
{
    bool same = got.size() == expected.size();

    for (size_t i = 0; same && i < got.size(); ++i)
        same = got[i] >= expected[i] && got[i] <= expected[i] + 1;

    if (same)
        return ::testing::AssertionSuccess();

    auto text = [] (const std::vector<juce::int64>& v)
    {
        juce::String s;
        for (auto x : v)
            s << (int) x << " ";
        return s;
    };

    return ::testing::AssertionFailure() << "got " << text (got) << "\nexpected " << text (expected);
}

std::vector<Note> play (const juce::String& setup)
{
    HeadlessHostProcess host;
    const juce::String script = "tempo 120\nblock 512\n" + setup + "play\nrun 375\nstop\nrun 4\nquit\n";
    EXPECT_TRUE (host.start (TESSARIN_KOVO_VST3, script));
    EXPECT_TRUE (host.endsCleanly (120000));
    return drumNotes (host);
}
} // namespace

TEST (DrumsBundle, PlaysTheDrumMapAtItsDefaults)
{
    const auto notes = play ({});

    for (int c = 0; c < 6; ++c)
    {
        EXPECT_TRUE (sameOnsets (onsetsOf (notes, kNotes[c]), expectedOnsets (c, 45, 220))) << "channel " << c;

        for (const auto& n : notes)
        {
            if (n.on && n.note == kNotes[c])
            {
                EXPECT_EQ (n.velocity, 120);
            }
        }
    }
}

TEST (DrumsBundle, EveryNoteEndsAndARetriggerSoundsAgain)
{
    const auto notes = play ({});
    std::map<int, int> sounding;
    int retriggers = 0;

    for (size_t i = 0; i < notes.size(); ++i)
    {
        const auto& n = notes[i];

        if (n.on)
        {
            EXPECT_EQ (sounding[n.note], 0) << "note " << n.note << " started twice at " << n.sample;
            ++sounding[n.note];
        }
        else
        {
            EXPECT_EQ (sounding[n.note], 1) << "note " << n.note << " ended without sounding at " << n.sample;
            sounding[n.note] = 0;

            // A note that ends where the same key starts again ends first ("16N" = one step).
            if (i + 1 < notes.size() && notes[i + 1].on && notes[i + 1].note == n.note && notes[i + 1].sample == n.sample)
                ++retriggers;
        }
    }

    for (const auto& [note, count] : sounding)
        EXPECT_EQ (count, 0) << "note " << note << " hangs after the stop";

    EXPECT_GT (retriggers, 0) << "the hi-hat plays on neighbouring steps";
}

TEST (DrumsBundle, ParametersReachTheDrumSide)
{
    struct Case
    {
        const char* name;
        const char* setup;
        int x, y;
        juce::int64 bdDelay;
        bool bdPlays;
    };

    const Case cases[] = {
        { "map position 0, 0", "param \"Map X\" 0\nparam \"Map Y\" 0\n", 0, 0, 0, true },
        { "BD muted before the gate", "param \"BD Mute Pre\" 1\n", 45, 220, 0, false },
        { "BD shifted 15 ticks late", "param \"BD Shift\" 0.50793651\n", 45, 220, 187, true },
    };

    for (const auto& c : cases)
    {
        const auto notes = play (c.setup);
        EXPECT_TRUE (sameOnsets (onsetsOf (notes, 36), c.bdPlays ? expectedOnsets (0, c.x, c.y, c.bdDelay) : std::vector<juce::int64> {})) << c.name;
        EXPECT_TRUE (sameOnsets (onsetsOf (notes, 42), expectedOnsets (2, c.x, c.y))) << c.name;
    }
}
