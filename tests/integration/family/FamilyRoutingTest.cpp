// One coordinator, one generator and two receivers talking over the real link, each bundle in its
// own host process or all four in one: each receiver plays exactly what was routed to it.
#include "FamilyRig.h"

namespace family
{
namespace
{
enum class Layout { processPerBundle, oneProcess };

void PrintTo (Layout layout, std::ostream* os)
{
    *os << (layout == Layout::oneProcess ? "all four bundles in one host process" : "each bundle in its own host process");
}

class FamilyRouting : public FamilyRig, public ::testing::WithParamInterface<Layout>
{
};

std::vector<juce::int64> onsetsOf (const std::vector<Note>& notes, int channelNibble, int key)
{
    std::vector<juce::int64> out;
    for (auto& n : notes)
        if (n.isOn() && (n.status & 0x0f) == channelNibble && n.key == key)
            out.push_back (n.sample);
    return out;
}

// One product of the family: the host it plays in, and its track there when that host holds more
// than one bundle.
struct Member
{
    HeadlessHostProcess* host = nullptr;
    int track = -1;

    std::vector<HeadlessHostProcess::MidiEvent> events() const { return track < 0 ? host->midiEvents() : host->midiEvents (track); }

    // Its notes from its `from`-th MIDI event on.
    std::vector<Note> notes (size_t from = 0) const
    {
        std::vector<Note> out;
        const auto all = events();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].bytes.size() == 3)
                out.push_back ({ all[i].sample, all[i].bytes[0], all[i].bytes[1], all[i].bytes[2] });
        return out;
    }
};

TEST_P (FamilyRouting, EachReceiverPlaysOnlyItsLaneOnChannelOne)
{
    makeStates (0, 1);   // BD's harmonic lane to A, SN's kit lane to B
    HeadlessHostProcess lumo, a, b, kovo, family;
    std::vector<HeadlessHostProcess*> all;
    Member generator, receiverA, receiverB;
    if (GetParam() == Layout::processPerBundle)
    {
        ASSERT_TRUE (startCommandedCoordinator (lumo));
        ASSERT_TRUE (startCommandedReceiver (a, receiverAState));
        ASSERT_TRUE (startCommandedReceiver (b, receiverBState));
        ASSERT_TRUE (startCommandedGenerator (kovo));
        all = { &lumo, &a, &b, &kovo };
        generator = { &kovo };
        receiverA = { &a };
        receiverB = { &b };
    }
    else
    {
        ASSERT_TRUE (startCommandedInOneHost (family));
        all = { &family };
        generator = { &family, generatorTrack };
        receiverA = { &family, receiverATrack };
        receiverB = { &family, receiverBTrack };
    }
    // Commands to the generator: in the one host its track is the one addressed, and play and stop
    // move that host's one transport.
    auto& toGenerator = *generator.host;
    const auto output = [&] { juce::String text; for (auto* h : all) text << dump (*h) << "\n---\n"; return text; };
    const auto silent = [] (const Member& m, int channel) { return hungKeys (m.notes(), channel).empty(); };

    // The link settles: the generator plays until both receivers play what it routes to them, then
    // stops, and everything ends.
    ASSERT_TRUE (toGenerator.send ("play"));
    ASSERT_TRUE (HeadlessHostProcess::playTogether (all, [&] { return ! receiverA.notes().empty() && ! receiverB.notes().empty(); }))
        << output();
    ASSERT_TRUE (toGenerator.send ("stop"));
    ASSERT_TRUE (HeadlessHostProcess::playTogether (all, [&] { return silent (generator, 9) && silent (receiverA, 0) && silent (receiverB, 0); }))
        << output();

    // From here every hit must arrive: the generator plays for a while, stops, and the receivers end
    // their last notes.
    // The stop let go of the held chord: it is held again first.
    const auto generatedFrom = generator.events().size(), fromA = receiverA.events().size(), fromB = receiverB.events().size();
    ASSERT_TRUE (toGenerator.send ("midi 0 90 3C 64") && toGenerator.send ("midi 0 90 40 64") && toGenerator.send ("midi 0 90 43 64"));
    ASSERT_TRUE (toGenerator.send ("play"));
    ASSERT_TRUE (HeadlessHostProcess::playTogether (all, [&] {
        const auto played = generator.notes (generatedFrom);
        return onsetsOf (played, 9, 36).size() > 3 && onsetsOf (played, 9, 38).size() > 3;
    })) << output();
    ASSERT_TRUE (toGenerator.send ("stop"));
    ASSERT_TRUE (HeadlessHostProcess::playTogether (all, [&] { return silent (generator, 9) && silent (receiverA, 0) && silent (receiverB, 0); }))
        << output();
    for (auto* h : all)
        h->send ("quit");
    for (auto* h : all)
    {
        ASSERT_TRUE (h->endsCleanly (45000));
    }
    if (GetParam() == Layout::oneProcess)
    {
        const Member coordinator { &family, coordinatorTrack };
        EXPECT_TRUE (coordinator.events().empty()) << "the coordinator plays nothing";
    }

    // The generator's own bus shows the hits that were played.
    const auto generated = generator.notes (generatedFrom);
    const auto bdHits = onsetsOf (generated, 9, 36), snHits = onsetsOf (generated, 9, 38);
    ASSERT_GT (bdHits.size(), 3u) << output();
    ASSERT_GT (snHits.size(), 3u) << output();

    const auto notesA = receiverA.notes (fromA), notesB = receiverB.notes (fromB);
    for (auto* notes : { &notesA, &notesB })
        for (auto& n : *notes)
        {
            EXPECT_EQ (n.status & 0x0f, 0) << "receivers play on MIDI channel 1";
            EXPECT_EQ (n.sample % blockSize, 0);
        }

    // A: each BD hit's two chord notes and nothing else; B: each SN hit and nothing else. A
    // receiver that shares the generator's transport also silences its track when it stops.
    const bool sharedTransport = GetParam() == Layout::oneProcess;
    EXPECT_EQ (onsetsOf (notesA, 0, 60).size(), bdHits.size()) << output();
    EXPECT_EQ (onsetsOf (notesA, 0, 67).size(), bdHits.size()) << output();
    EXPECT_EQ (onsetsOf (notesB, 0, 38).size(), snHits.size()) << output();
    for (auto& n : notesA)
        EXPECT_TRUE (((n.isOn() || n.isOff()) && (n.key == 60 || n.key == 67)) || (sharedTransport && n.isNotesOff()))
            << n.status << " " << n.key;
    for (auto& n : notesB)
        EXPECT_TRUE (((n.isOn() || n.isOff()) && n.key == 38) || (sharedTransport && n.isNotesOff()))
            << n.status << " " << n.key;

    // Every note on is followed by its own off, before that key starts again; nothing sounds after
    // the stop.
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
        if (sharedTransport)
        {
            EXPECT_TRUE (std::any_of (notes->begin(), notes->end(), [] (const Note& n) { return n.isNotesOff(); }))
                << "the stop reaches each receiver\n" << output();
        }
    }
    EXPECT_TRUE (hungKeys (generated, 9).empty()) << output();
}

INSTANTIATE_TEST_SUITE_P (Layouts, FamilyRouting, ::testing::Values (Layout::processPerBundle, Layout::oneProcess),
                          [] (const ::testing::TestParamInfo<Layout>& info)
                          { return info.param == Layout::oneProcess ? "AllInOneHostProcess" : "ProcessPerBundle"; });
} // namespace
} // namespace family
