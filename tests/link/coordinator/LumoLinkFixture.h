#pragma once

#include "coordinator/LumoProcessor.h"
#include "link/LinkBytes.h"
#include "link/LinkMessages.h"
#include "support/Eventually.h"
#include "support/FakeLinkPeer.h"
#include "support/LinkTestClock.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

using Bytes = FakeLinkPeer::Bytes;

inline Bytes bytesOf (std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        b.push_back ((std::uint8_t) v);
    return b;
}

template <std::size_t N>
inline Bytes bytesOf (const std::array<std::uint8_t, N>& a)
{
    return Bytes (a.begin(), a.end());
}

inline void appendU32 (Bytes& b, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back ((std::uint8_t) (v >> shift));
}

inline void appendU16 (Bytes& b, int v)
{
    b.push_back ((std::uint8_t) (v >> 8));
    b.push_back ((std::uint8_t) v);
}


class LumoLinkTest : public ::testing::Test
{
protected:
    static constexpr std::uint8_t receiverAssignmentType = 0x20;
    static constexpr std::uint8_t generatorAssignmentType = 0x21;
    static constexpr std::uint8_t idConflictType = 0x22;
    static constexpr std::uint8_t poolExhaustedType = 0x23;
    static constexpr std::uint8_t rosterType = 0x30;
    static constexpr int replyWaitMs = 2000;

    void SetUp() override
    {
        // Rosters, silences and reclaim ticks happen exactly when a test moves the clock.
        LinkTestClock::reset();
        lumo = std::make_unique<LumoProcessor>();
        lumo->setLinkClock (&LinkTestClock::readWhole);
        lumo->prepareToPlay (48000.0, 512);
        ASSERT_EQ (lumo->getStatus(), LumoProcessor::statusReady) << "port 19610 is taken on this machine";
        // Let the first pass send its roster while nobody listens.
        waitForPasses();
    }

    void TearDown() override
    {
        lumo.reset();
    }

    static void advance (int ms)  { LinkTestClock::advance (ms); }

    // Waits until the link thread has made `count` whole passes from now: it has then read that
    // many of the datagrams sent before (one a pass), sent their replies, and checked its peers at
    // the clock as it stands.
    void waitForPasses (int count = 1) const
    {
        // The pass under way may have begun before the last send or clock move: it does not count.
        const int start = lumo->getLinkPassCount();
        EXPECT_TRUE (eventually ([&] { return lumo->getLinkPassCount() >= start + count + 1; }, 10000));
    }

    // Forgets what reached the peer so far, including whatever the pass under way sends.
    void skipArrived (FakeLinkPeer& peer) const
    {
        waitForPasses();
        EXPECT_TRUE (peer.collectDelivered());
        peer.drain (0);
    }

    // Nothing of the given type (any, for -1) reached the peer for what was sent to the coordinator
    // before: once the link thread has handled those datagrams its replies have been delivered.
    // `passes`: the number of datagrams sent since the last wait, and at least one.
    bool nothingArrives (FakeLinkPeer& peer, int type = -1, int passes = 1) const
    {
        waitForPasses (passes);
        EXPECT_TRUE (peer.collectDelivered());
        for (const auto& d : peer.drain (0))
            if (type < 0 || (d.size() >= 5 && d[4] == type))
                return false;
        return true;
    }

    bool diagnosticsContain (const juce::String& text) const  { return lumo->getDiagnosticsText().contains (text); }

    int diagnosticsCount (const juce::String& text) const
    {
        juce::StringArray lines;
        lines.addLines (lumo->getDiagnosticsText());
        int n = 0;
        for (auto& l : lines)
            n += l.contains (text) ? 1 : 0;
        return n;
    }

    // Event rows without their "HH:MM:SS:mmm  " stamp.
    juce::StringArray eventTexts() const
    {
        juce::StringArray texts;
        for (auto& row : lumo->copyEventRows())
            texts.add (row.substring (14));
        return texts;
    }

    int eventCount (const juce::String& text) const
    {
        int n = 0;
        for (auto& t : eventTexts())
            n += t == text ? 1 : 0;
        return n;
    }

    // A peer that names its own bound port, then sends the confirming second hello; returns
    // the assignment.
    Bytes registerReceiver (FakeLinkPeer& peer, std::uint32_t id, int hint = 0)
    {
        peer.receiverHello (id, -1, hint);
        auto reply = peer.receiveType (receiverAssignmentType, replyWaitMs);
        confirm ([&] { peer.receiverHello (id, -1, hint); });
        return reply;
    }

    Bytes registerGenerator (FakeLinkPeer& peer, std::uint32_t id, int hint = 0)
    {
        peer.generatorHello (id, -1, hint);
        auto reply = peer.receiveType (generatorAssignmentType, replyWaitMs);
        confirm ([&] { peer.generatorHello (id, -1, hint); });
        return reply;
    }

    // The confirming hello writes the REGISTERED row.
    void confirm (const std::function<void()>& sendHello)
    {
        const int before = lumo->getEventVersion();
        sendHello();
        EXPECT_TRUE (eventually ([&] { return lumo->getEventVersion() > before; }));
    }

    // Rosters of this test's coordinator only: a stray datagram from another program on the
    // machine must not pass for one.
    Bytes rosterBytes (FakeLinkPeer& peer, int timeoutMs)
    {
        return peer.receiveType (rosterType, timeoutMs, [this] (const Bytes& d)
        {
            return d.size() >= 9 && LinkBytes::readU32 (d.data() + 5) == lumo->getCoordinatorId();
        });
    }

    bool receiveOwnRoster (FakeLinkPeer& peer, Roster& out, int timeoutMs)
    {
        return peer.receiveRoster (out, timeoutMs, [this] (const Roster& r) { return r.coordinatorId == lumo->getCoordinatorId(); });
    }

    static Bytes routingMessage (std::uint32_t generatorId, std::array<std::uint32_t, 6> harmonic, std::array<std::uint32_t, 6> kit)
    {
        return bytesOf (GeneratorRouting::build (generatorId, harmonic, kit));
    }

    // Sends a routing and waits until the coordinator has logged it.
    void route (std::uint32_t generatorId, std::array<std::uint32_t, 6> harmonic, std::array<std::uint32_t, 6> kit)
    {
        const int before = diagnosticsCount ("KOVO routing: uuid=");
        sender.sendToCoordinator (routingMessage (generatorId, harmonic, kit));
        EXPECT_TRUE (eventually ([&] { return diagnosticsCount ("KOVO routing: uuid=") > before; }));
    }

    void colours (std::uint32_t generatorId, std::array<std::uint32_t, 6> argb)
    {
        sender.sendToCoordinator (GeneratorColours::build (generatorId, argb));
    }

    std::unique_ptr<LumoProcessor> lumo;
    FakeLinkPeer sender;   // unbound, like a generator's routing socket
};
