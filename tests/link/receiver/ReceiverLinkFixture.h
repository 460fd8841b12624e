#pragma once

#include "link/LinkConstants.h"
#include "link/LinkMessages.h"
#include "link/LinkSocket.h"
#include "link/Roster.h"
#include "receiver/ReceiverProcessor.h"
#include "support/Eventually.h"
#include "support/FakeLinkPeer.h"
#include "support/LinkTestClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

// Real UDP on 127.0.0.1 against an in-process receiver: a fake coordinator on 19610, a fake
// generator socket, a clock the test moves by hand, and a block runner that reports the MIDI out.
namespace receiver_link_test
{
using Bytes = std::vector<std::uint8_t>;

using Datagram = FakeLinkPeer::Datagram;

inline std::uint32_t helloId (const Datagram& d)   { return ReceiverHello::decode (d.bytes.data()).id; }
inline int helloPort (const Datagram& d)           { return ReceiverHello::decode (d.bytes.data()).port; }
inline int helloSeq (const Datagram& d)            { return ReceiverHello::decode (d.bytes.data()).seq; }

using Midi = std::vector<std::vector<int>>;   // {sample, bytes...}

inline Midi runBlock (ReceiverProcessor& p, int numSamples = 256)
{
    juce::AudioBuffer<float> audio (2, numSamples);
    juce::MidiBuffer midi;
    p.processBlock (audio, midi);
    Midi out;
    for (const auto meta : midi)
    {
        std::vector<int> e { meta.samplePosition };
        for (int i = 0; i < meta.numBytes; ++i)
            e.push_back (meta.data[i]);
        out.push_back (e);
    }
    return out;
}

// Runs blocks until `count` messages came out or the time is up.
inline Midi collectMidi (ReceiverProcessor& p, size_t count, int timeoutMs = 2000)
{
    Midi all;
    eventually ([&]
    {
        for (auto& e : runBlock (p))
            all.push_back (e);
        return all.size() >= count;
    }, timeoutMs);
    return all;
}

inline const Midi panicMidi { { 0, 0xB0, 0x78, 0x00 }, { 0, 0xB0, 0x7B, 0x00 } };

class TransportHead final : public juce::AudioPlayHead
{
public:
    std::atomic<bool> playing { false };
    std::atomic<double> seconds { 0.0 };

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing.load());
        info.setTimeInSeconds (seconds.load());
        return info;
    }
};

// Builds a roster datagram through the shared writer.
inline Bytes rosterBytes (const Roster& roster)
{
    Bytes out;
    EXPECT_TRUE (Roster::write (roster, out));
    return out;
}

inline RosterReceiverEntry receiverEntry (std::uint32_t id, int seq, int port)
{
    RosterReceiverEntry e;
    e.id = id;
    e.seq = seq;
    e.port = port;
    e.active = true;
    return e;
}

// A fixture with a bound coordinator and a generator socket; the receiver is made by the test.
class ReceiverLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (coordinator.isBound()) << "port 19610 is taken; run link tests under the ports lock";
        LinkTestClock::reset();
    }

    // The next datagram at the coordinator's port, which must be a hello from 127.0.0.1.
    std::optional<Datagram> nextHello (int timeoutMs = 2000)
    {
        auto d = coordinator.next (timeoutMs);
        if (d.has_value())
        {
            EXPECT_EQ (d->bytes.size(), (size_t) LinkLengths::hello);
            EXPECT_EQ (d->sender, "127.0.0.1");
        }
        return d;
    }

    // A receiver on the manual clock, prepared and past its first block, with its first hello read.
    std::unique_ptr<ReceiverProcessor> startReceiver (Datagram* firstHello = nullptr)
    {
        auto p = std::make_unique<ReceiverProcessor> (&LinkTestClock::read);
        p->prepareToPlay (48000.0, 256);
        EXPECT_GT (p->getBoundPort(), 0);
        runBlock (*p);
        auto hello = nextHello();
        EXPECT_TRUE (hello.has_value());
        if (hello.has_value() && firstHello != nullptr)
            *firstHello = *hello;
        started = p.get();
        return p;
    }

    // Moves the clock past the hello period and returns the hello that follows, if any. A block
    // runs at once, so the gap never counts as a host stall.
    std::optional<Datagram> tickHello (int timeoutMs = 1000)
    {
        LinkTestClock::advance (ReceiverProcessor::helloPeriodMs);
        if (started != nullptr)
            runBlock (*started);
        return coordinator.next (timeoutMs);
    }

    // Sends a note-off as a marker and waits until the receiver has logged it: every datagram sent
    // before it has then been handled. The marker's note-off is also queued for the next block
    // (see withoutMarker).
    bool sync (ReceiverProcessor& p, std::vector<ReceiverLogEntry>* seen = nullptr)
    {
        generator.send (portOf (p), NoteOff::build (syncNote, 0, LinkValues::kitLane, 0));
        std::vector<ReceiverLogEntry> log;
        const bool ok = eventually ([&]
        {
            p.drainLog (log);
            for (auto& e : log)
                if (e.type == 4 && e.note == syncNote && e.channel == 0)
                    return true;
            return false;
        });
        if (seen != nullptr)
        {
            log.erase (std::remove_if (log.begin(), log.end(), [] (const ReceiverLogEntry& e)
                                       { return e.type == 4 && e.note == syncNote && e.channel == 0; }),
                       log.end());
            *seen = log;
        }
        return ok;
    }

    static Midi withoutMarker (Midi midi)
    {
        const std::vector<int> marker { 0, 0x80, syncNote, 0 };
        midi.erase (std::remove (midi.begin(), midi.end(), marker), midi.end());
        return midi;
    }

    static int portOf (const ReceiverProcessor& p)
    {
        return p.getAssignedPort() != 0 ? p.getAssignedPort() : p.getBoundPort();
    }

    static constexpr std::uint8_t syncNote = 127;

    FakeLinkPeer coordinator { LinkPorts::coordinator };
    FakeLinkPeer generator;
    ReceiverProcessor* started = nullptr;   // the receiver startReceiver made, while it lives
};
} // namespace receiver_link_test
