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
    ASSERT_TRUE (startCommandedCoordinator (lumo));
    ASSERT_TRUE (startCommandedReceiver (a, receiverAState));
    ASSERT_TRUE (startCommandedReceiver (b, receiverBState));
    ASSERT_TRUE (startCommandedGenerator (kovo));
    const std::vector<HeadlessHostProcess*> all { &lumo, &a, &b, &kovo };
    const auto silent = [] (const HeadlessHostProcess& host, int channel) { return hungKeys (notesOf (host), channel).empty(); };

    // The link settles: the generator plays until both receivers play what it routes to them, then
    // stops, and everything ends.
    ASSERT_TRUE (kovo.send ("play"));
    ASSERT_TRUE (HeadlessHostProcess::playTogether (all, [&] { return ! notesOf (a).empty() && ! notesOf (b).empty(); }))
        << dump (a) << "\n" << dump (b);
    ASSERT_TRUE (kovo.send ("stop"));
    ASSERT_TRUE (HeadlessHostProcess::playTogether (all, [&] { return silent (kovo, 9) && silent (a, 0) && silent (b, 0); }))
        << dump (a) << "\n" << dump (b);

    // From here every hit must arrive: the generator plays for a while, stops, and the receivers end
    // their last notes.
    // The stop let go of the held chord: it is held again first.
    const auto generatedFrom = kovo.midiEvents().size(), fromA = a.midiEvents().size(), fromB = b.midiEvents().size();
    ASSERT_TRUE (kovo.send ("midi 0 90 3C 64") && kovo.send ("midi 0 90 40 64") && kovo.send ("midi 0 90 43 64"));
    ASSERT_TRUE (kovo.send ("play"));
    ASSERT_TRUE (HeadlessHostProcess::playTogether (all, [&] {
        const auto played = notesOf (kovo, generatedFrom);
        return onsetsOf (played, 9, 36).size() > 3 && onsetsOf (played, 9, 38).size() > 3;
    })) << dump (kovo);
    ASSERT_TRUE (kovo.send ("stop"));
    ASSERT_TRUE (HeadlessHostProcess::playTogether (all, [&] { return silent (kovo, 9) && silent (a, 0) && silent (b, 0); }))
        << dump (a) << "\n" << dump (b);
    for (auto* h : all)
        h->send ("quit");
    for (auto* h : all)
    {
        ASSERT_TRUE (h->endsCleanly (45000));
    }

    // The generator's own bus shows the hits that were played.
    const auto generated = notesOf (kovo, generatedFrom);
    const auto bdHits = onsetsOf (generated, 9, 36), snHits = onsetsOf (generated, 9, 38);
    ASSERT_GT (bdHits.size(), 3u) << dump (kovo);
    ASSERT_GT (snHits.size(), 3u) << dump (kovo);

    const auto notesA = notesOf (a, fromA), notesB = notesOf (b, fromB);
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
