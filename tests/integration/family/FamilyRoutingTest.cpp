// One coordinator, one generator and two receivers, each bundle in its own host process, talking
// over the real link: each receiver plays exactly what was routed to it.
#include "FamilyRig.h"

namespace family
{
namespace
{
using FamilyRouting = FamilyRig;

std::vector<juce::int64> onsetsOf (const std::vector<Note>& notes, int channelNibble, int key)
{
    std::vector<juce::int64> out;
    for (auto& n : notes)
        if (n.isOn() && (n.status & 0x0f) == channelNibble && n.key == key)
            out.push_back (n.sample);
    return out;
}

TEST_F (FamilyRouting, EachReceiverPlaysOnlyItsLaneOnChannelOne)
{
    makeStates (0, 1);   // BD's harmonic lane to A, SN's kit lane to B
    HeadlessHostProcess lumo, a, b, kovo;
    ASSERT_TRUE (startCoordinator (lumo, 14000));
    ASSERT_TRUE (startReceiver (a, receiverAState, "runms 13000\n"));
    ASSERT_TRUE (startReceiver (b, receiverBState, "runms 13000\n"));
    // Stopped for a while first so that the link is settled before the first hit.
    ASSERT_TRUE (startGenerator (kovo, "runms 3500\nplay\nrunms 5000\nstop\nrunms 500\n"));

    for (auto* h : { &kovo, &a, &b, &lumo })
    {
        ASSERT_TRUE (h->endsCleanly (45000));
    }

    // The generator's own bus shows the hits that were played.
    const auto generated = notesOf (kovo);
    const auto bdHits = onsetsOf (generated, 9, 36), snHits = onsetsOf (generated, 9, 38);
    ASSERT_GT (bdHits.size(), 3u) << dump (kovo);
    ASSERT_GT (snHits.size(), 3u) << dump (kovo);

    const auto notesA = notesOf (a), notesB = notesOf (b);
    for (auto* notes : { &notesA, &notesB })
        for (auto& n : *notes)
        {
            EXPECT_EQ (n.status & 0x0f, 0) << "receivers play on MIDI channel 1";
            EXPECT_EQ (n.sample % blockSize, 0);
        }

    // A: each BD hit's two chord notes and nothing else; B: each SN hit and nothing else.
    EXPECT_EQ (onsetsOf (notesA, 0, 60).size(), bdHits.size()) << dump (a);
    EXPECT_EQ (onsetsOf (notesA, 0, 67).size(), bdHits.size()) << dump (a);
    EXPECT_EQ (onsetsOf (notesB, 0, 38).size(), snHits.size()) << dump (b);
    for (auto& n : notesA)
        EXPECT_TRUE ((n.isOn() || n.isOff()) && (n.key == 60 || n.key == 67)) << n.status << " " << n.key;
    for (auto& n : notesB)
        EXPECT_TRUE ((n.isOn() || n.isOff()) && n.key == 38) << n.status << " " << n.key;

    // Every note on is followed by its own off, before that key starts again.
    for (auto* notes : { &notesA, &notesB })
    {
        std::map<int, int> sounding;
        for (auto& n : *notes)
        {
            if (n.isOn())
            {
                EXPECT_EQ (sounding[n.key]++, 0) << "key " << n.key << " started again while sounding at " << n.sample;
            }
            else if (n.isOff())
            {
                EXPECT_EQ (sounding[n.key]--, 1) << "stray off for key " << n.key << " at " << n.sample;
            }
        }
        EXPECT_TRUE (hungKeys (*notes, 0).empty());
    }
}
} // namespace
} // namespace family
