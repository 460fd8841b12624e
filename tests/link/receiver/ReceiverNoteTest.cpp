// Notes over real UDP into processBlock: MIDI on channel 1 at sample 0, the event log, the hung-note
// guard and the panics.
#include "ReceiverLinkFixture.h"

namespace receiver_link_test
{
namespace
{
class ReceiverNotes : public ReceiverLinkTest
{
protected:
    void SetUp() override
    {
        ReceiverLinkTest::SetUp();
        p = startReceiver();
        ASSERT_NE (p, nullptr);
        p->setPlayHead (&head);
        port = portOf (*p);
    }

    template <typename Container>
    void send (const Container& bytes) { generator.send (port, bytes); }

    // Sends, waits until everything was handled, and returns the next block's MIDI.
    template <typename... Datagrams>
    Midi play (const Datagrams&... datagrams)
    {
        (send (datagrams), ...);
        EXPECT_TRUE (sync (*p));
        return withoutMarker (runBlock (*p));
    }

    // Moves the clock, runs a block at once (no stall), lets the link thread see the new time and
    // returns the MIDI of that block and the next.
    Midi after (double ms)
    {
        LinkTestClock::advance (ms);
        auto out = runBlock (*p);
        EXPECT_TRUE (sync (*p));
        EXPECT_TRUE (sync (*p));
        for (auto& e : runBlock (*p))
            out.push_back (e);
        return withoutMarker (out);
    }

    void setPlaying (bool playing, double seconds)
    {
        head.playing = playing;
        head.seconds = seconds;
    }

    static Bytes shortened (const LinkDatagram<14>& d, size_t size) { return Bytes (d.begin(), d.begin() + (long) size); }

    static Bytes edited (const LinkDatagram<14>& d, size_t index, std::uint8_t value)
    {
        Bytes b (d.begin(), d.end());
        b[index] = value;
        return b;
    }

    TransportHead head;
    std::unique_ptr<ReceiverProcessor> p;
    int port = 0;
};

TEST_F (ReceiverNotes, NotesPlayOnChannelOneAtSampleZeroInArrivalOrder)
{
    const auto on = NoteOn::build (60, 100, 2, LinkValues::kitLane, 3, 250);
    const Midi out = play (on,
                           NoteOff::build (60, 2, LinkValues::kitLane, 3),
                           NoteOn::build (61, 0, 0, 1, 0, 0),          // velocity 0 is an off
                           NoteOn::build (62, 200, 0, 1, 0, 0),        // velocity clamped
                           NoteOn::build (200, 90, 0, 1, 0, 0),        // note reduced to 7 bits
                           edited (on, 9, 17),                         // channel byte plays no part
                           shortened (NoteOn::build (64, 50, 0, 1, 0, 0), 9),    // no channel, no duration
                           shortened (NoteOn::build (65, 51, 0, 1, 0, 0), 13));  // no duration

    const Midi expected { { 0, 0x90, 60, 100 }, { 0, 0x80, 60, 0 }, { 0, 0x80, 61, 0 }, { 0, 0x90, 62, 127 },
                          { 0, 0x90, 200 & 0x7f, 90 }, { 0, 0x90, 60, 100 }, { 0, 0x90, 64, 50 }, { 0, 0x90, 65, 51 } };
    EXPECT_EQ (out, expected);
}

TEST_F (ReceiverNotes, DatagramsThatAreNotNotesFromAGeneratorAreDropped)
{
    const auto on = NoteOn::build (60, 100, 0, LinkValues::kitLane, 0, 0);
    FakeLinkPeer foreign (0, "127.0.0.2");
    ASSERT_TRUE (foreign.isBound());
    ASSERT_TRUE (foreign.send (port, on));

    const Midi out = play (edited (on, 3, 3),            // from the coordinator's role
                           edited (on, 3, 2),            // from a receiver's role
                           edited (on, 3, 4),            // no such role
                           edited (on, 0, 'X'),          // magic
                           edited (on, 2, 4),            // version
                           edited (on, 4, 5),            // type
                           shortened (on, 8),
                           shortened (on, 3));
    EXPECT_TRUE (out.empty()) << out.size();

    // The same datagram as sent by a generator on 127.0.0.1 plays.
    EXPECT_EQ (play (on), (Midi { { 0, 0x90, 60, 100 } }));
}

TEST_F (ReceiverNotes, HostMidiNeverReachesTheOutput)
{
    send (NoteOn::build (60, 100, 0, LinkValues::kitLane, 0, 0));
    ASSERT_TRUE (sync (*p));
    juce::AudioBuffer<float> audio (2, 128);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 70, (juce::uint8) 100), 5);
    midi.addEvent (juce::MidiMessage::noteOn (3, 71, (juce::uint8) 100), 0);
    p->processBlock (audio, midi);

    Midi out;
    for (const auto meta : midi)
        out.push_back ({ meta.samplePosition, meta.data[0], meta.data[1], meta.data[2] });
    EXPECT_EQ (withoutMarker (out), (Midi { { 0, 0x90, 60, 100 } }));
}

TEST_F (ReceiverNotes, AFullQueueKeepsTheFirst255Events)
{
    setPlaying (true, 1.0);
    runBlock (*p);

    // In bursts the socket buffer surely holds; every note is logged, played or not.
    std::vector<ReceiverLogEntry> log;
    for (int burst = 0; burst < 6; ++burst)
    {
        for (int i = 0; i < 50; ++i)
            send (NoteOn::build ((burst * 50 + i) % 100, 100, 0, LinkValues::kitLane, 0, 0));
        ASSERT_TRUE (eventually ([&] { p->drainLog (log); return log.size() == (size_t) (burst + 1) * 50; }));
    }

    const auto out = runBlock (*p);
    ASSERT_EQ (out.size(), (size_t) ReceiverProcessor::noteQueueSize - 1);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ (out[i], (std::vector<int> { 0, 0x90, (int) (i % 100), 100 }));

    // Room again afterwards.
    EXPECT_EQ (play (NoteOn::build (1, 2, 0, 0, 0, 0)), (Midi { { 0, 0x90, 1, 2 } }));
}

TEST_F (ReceiverNotes, TheLogKeepsRouteAndHostTimeAndOnlyOffsWhileStopped)
{
    setPlaying (true, 83.5);
    runBlock (*p);
    const auto on = NoteOn::build (60, 100, 2, 1, 1, 0);
    send (on);
    send (NoteOn::build (60, 101, 2, LinkValues::kitLane, 1, 0));
    send (shortened (NoteOn::build (62, 5, 3, 4, 5, 0), 9));
    send (NoteOff::build (60, LinkValues::noSlot, LinkValues::kitLane, 1));
    std::vector<ReceiverLogEntry> log;
    ASSERT_TRUE (sync (*p, &log));
    runBlock (*p);

    struct Expected { std::uint8_t type, note, velocity, slot, lane, channel; };
    const Expected playingRows[] = { { 3, 60, 100, 2, 1, 1 }, { 3, 60, 101, 2, 255, 1 },
                                     { 3, 62, 5, 3, 4, 255 }, { 4, 60, 0, 255, 255, 1 } };
    ASSERT_EQ (log.size(), std::size (playingRows));
    for (size_t i = 0; i < log.size(); ++i)
    {
        const auto& e = log[i];
        const auto& x = playingRows[i];
        EXPECT_EQ (e.hostTime, 83.5) << i;
        EXPECT_EQ (std::vector<int> ({ e.type, e.note, e.velocity, e.slot, e.lane, e.channel, e.zero }),
                   std::vector<int> ({ x.type, x.note, x.velocity, x.slot, x.lane, x.channel, 0 })) << i;
    }

    setPlaying (false, 90.0);
    EXPECT_EQ (runBlock (*p), panicMidi);
    send (on);
    send (NoteOn::build (61, 0, 1, 1, 1, 0));
    send (NoteOff::build (62, 1, 1, 1));
    ASSERT_TRUE (sync (*p, &log));
    ASSERT_EQ (log.size(), 2u);
    EXPECT_EQ (log[0].note, 61);
    EXPECT_EQ (log[0].type, 3);
    EXPECT_EQ (log[1].note, 62);
    EXPECT_EQ (log[1].type, 4);
    EXPECT_EQ (log[1].hostTime, 90.0);
    // The unlogged note-on still plays.
    EXPECT_EQ (withoutMarker (runBlock (*p)), (Midi { { 0, 0x90, 60, 100 }, { 0, 0x80, 61, 0 }, { 0, 0x80, 62, 0 } }));
}

//==============================================================================
TEST_F (ReceiverNotes, TheGuardEndsANoteWhoseOffWasDroppedRightAfterItsDeadline)
{
    struct Case { std::uint32_t durationMs; double deadlineMs; };
    const Case cases[] = { { 200, 300 }, { 1000, 1250 } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (play (NoteOn::build (60, 100, 1, LinkValues::kitLane, 0, (int) c.durationMs)),
                   (Midi { { 0, 0x90, 60, 100 } }));
        EXPECT_TRUE (after (c.deadlineMs).empty()) << c.durationMs;
        EXPECT_EQ (after (1.0), (Midi { { 0, 0x80, 60, 0 } })) << c.durationMs;
        EXPECT_TRUE (after (5000.0).empty()) << c.durationMs;
    }
}

TEST_F (ReceiverNotes, TheGuardWaitsForEveryHoldOfANote)
{
    // Three ons and one off: two holds remain, timed from the latest on.
    EXPECT_EQ (play (NoteOn::build (60, 100, 0, 0, 0, 1000)).size(), 1u);
    LinkTestClock::advance (100.0);
    runBlock (*p);
    EXPECT_EQ (play (NoteOn::build (60, 100, 0, 0, 0, 1000), NoteOn::build (60, 100, 0, 0, 0, 1000),
                     NoteOff::build (60, 0, 0, 0)).size(), 3u);
    EXPECT_TRUE (after (1250.0).empty());
    EXPECT_EQ (after (1.0), (Midi { { 0, 0x80, 60, 0 } }));
}

TEST_F (ReceiverNotes, NotesTheGuardMustLeaveAlone)
{
    setPlaying (true, 5.0);
    runBlock (*p);
    const Midi played = play (NoteOn::build (60, 100, 0, 0, 0, 200), NoteOff::build (60, 0, 0, 0),      // ended in time
                              NoteOn::build (61, 100, 0, 0, 0, 200), NoteOn::build (61, 0, 0, 0, 0, 0),   // velocity-0 off
                              shortened (NoteOn::build (62, 100, 0, 0, 0, 200), 13),                     // no duration
                              NoteOn::build (63, 100, 0, 0, 0, 0),                                       // duration 0
                              NoteOn::build (188, 100, 0, 0, 0, 200));                                   // not a MIDI note
    EXPECT_EQ (played.size(), 7u);
    EXPECT_TRUE (after (60000.0).empty());
}

TEST_F (ReceiverNotes, TheGuardsOwnNoteOffIsLoggedWithoutARoute)
{
    setPlaying (true, 2.0);
    runBlock (*p);
    play (NoteOn::build (72, 100, 3, 2, 4, 200));
    std::vector<ReceiverLogEntry> log;
    p->drainLog (log);
    LinkTestClock::advance (301.0);
    runBlock (*p);
    ASSERT_TRUE (sync (*p, &log));
    ASSERT_EQ (log.size(), 1u);
    const auto& e = log[0];
    EXPECT_EQ (std::vector<int> ({ e.type, e.note, e.velocity, e.slot, e.lane, e.channel }),
               std::vector<int> ({ 4, 72, 0, 255, 255, 255 }));
}

//==============================================================================
TEST_F (ReceiverNotes, ATransportStopEndsEverySoundingNoteAtOnceAndClearsTheGuard)
{
    setPlaying (true, 10.0);
    runBlock (*p);
    EXPECT_EQ (play (NoteOn::build (60, 100, 0, 0, 0, 200), NoteOn::build (64, 100, 0, 0, 0, 200),
                     NoteOn::build (67, 100, 0, 0, 0, 200)).size(), 3u);

    setPlaying (false, 12.0);
    EXPECT_EQ (runBlock (*p), panicMidi);
    EXPECT_EQ (p->getPanicCount(), 1);
    EXPECT_EQ (p->getPanicReason(), PanicReason::transportStopped);
    EXPECT_EQ (p->getPanicTimeSeconds(), 12.0);

    // The panic already ended them: the guard sends nothing later.
    EXPECT_TRUE (after (1000.0).empty());
}

TEST_F (ReceiverNotes, AStallWithQueuedNotesPanicsInsteadOfPlayingThemLate)
{
    struct Case { double gapMs; bool panics; };
    const Case cases[] = { { 1000.0, false }, { 1001.0, true } };

    for (const auto& c : cases)
    {
        runBlock (*p);
        const int panics = p->getPanicCount();
        send (NoteOn::build (50, 90, 0, 0, 0, 0));
        send (NoteOff::build (51, 0, 0, 0));
        ASSERT_TRUE (sync (*p));
        LinkTestClock::advance (c.gapMs);
        const auto out = withoutMarker (runBlock (*p));
        if (c.panics)
        {
            EXPECT_EQ (out, panicMidi);
            EXPECT_EQ (p->getPanicCount(), panics + 1);
            EXPECT_EQ (p->getPanicReason(), PanicReason::hostStalled);
            EXPECT_TRUE (runBlock (*p).empty());   // the stale notes are gone
        }
        else
        {
            EXPECT_EQ (out, (Midi { { 0, 0x90, 50, 90 }, { 0, 0x80, 51, 0 } }));
            EXPECT_EQ (p->getPanicCount(), panics);
        }
    }

    // The same gap with nothing queued is no stall.
    const int panics = p->getPanicCount();
    LinkTestClock::advance (1500.0);
    EXPECT_TRUE (runBlock (*p).empty());
    EXPECT_EQ (p->getPanicCount(), panics);
}

TEST_F (ReceiverNotes, PanicsOfOneBlockComeFirstInTheirOrder)
{
    Roster roster;
    roster.coordinatorId = 0x77;
    roster.receivers.push_back (receiverEntry (p->getLinkId(), 2, port));
    coordinator.reply (port, rosterBytes (roster));
    ASSERT_TRUE (eventually ([&] { return p->getLinkState() == ReceiverLinkState::linked; }));

    setPlaying (true, 30.0);
    runBlock (*p);
    send (NoteOn::build (40, 90, 0, 0, 0, 0));
    ASSERT_TRUE (sync (*p));

    // One block sees the transport stop, a stall with queued notes and the lost coordinator.
    LinkTestClock::advance (10001.0);
    ASSERT_TRUE (eventually ([&] { return p->getLinkState() == ReceiverLinkState::unlinked; }));
    setPlaying (false, 31.0);
    Midi expected;
    for (int i = 0; i < 3; ++i)
        expected.insert (expected.end(), panicMidi.begin(), panicMidi.end());
    EXPECT_EQ (runBlock (*p), expected);
    EXPECT_EQ (p->getPanicCount(), 3);
    EXPECT_EQ (p->getPanicReason(), PanicReason::coordinatorLost);
}
} // namespace
} // namespace receiver_link_test
