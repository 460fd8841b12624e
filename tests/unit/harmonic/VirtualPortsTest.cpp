// The own virtual ports through a fake platform, and the real back end on this machine.
#include "HarmonicTestFakes.h"

#include "generator/processor/ports/WinMidiVirtualPorts.h"

#include <gtest/gtest.h>

namespace
{
using namespace harmonic_test;

struct HarmonicVirtualPorts : ::testing::Test
{
    std::shared_ptr<FakeVirtualState> state = std::make_shared<FakeVirtualState>();
    std::unique_ptr<WinMidiVirtualPorts> ports = std::make_unique<WinMidiVirtualPorts> (std::make_unique<FakeVirtualBackend> (state));

    bool openAll() { return ports->open (ownOutputNames(), "KOVO Input"); }

    void push (int port, std::initializer_list<std::uint8_t> bytes, double blockMs, double eventMs)
    {
        std::vector<std::uint8_t> b (bytes);
        ports->pushMessage (port, b.data(), (int) b.size(), blockMs, eventMs);
    }

    bool waitForSent (size_t count)
    {
        return state->waitFor ([&] { return state->sent.size() >= count; });
    }

    // Waits until a pass of the worker has begun after this call and ended: everything queued before
    // the call has then gone out, and a pass in progress at the call (with the clock it read) is over.
    bool waitForAWholePass()
    {
        int now = 0;
        {
            std::lock_guard<std::mutex> guard (state->lock);
            now = state->clockReads;
        }
        return state->waitFor ([&] { return state->clockReads >= now + 2; });
    }
};

TEST_F (HarmonicVirtualPorts, OpenCreatesSevenOutputsAndTheInput)
{
    ASSERT_TRUE (openAll());
    EXPECT_TRUE (ports->isReady());
    EXPECT_FALSE (ports->hasFailed());
    EXPECT_EQ (ports->getPortCount(), 7);
    EXPECT_EQ (state->outputsCreated, ownOutputNames());
    EXPECT_EQ (state->inputCreated, "KOVO Input");

    // A second open creates nothing and answers the ready flag.
    EXPECT_TRUE (openAll());
    EXPECT_EQ (state->sessionsOpened, 1);
    EXPECT_EQ (state->outputsCreated.size(), 7);

    ports->close();
    EXPECT_TRUE (state->destroyed);
    ports->close(); // the second does nothing
}

TEST_F (HarmonicVirtualPorts, OpenFailures)
{
    struct Case
    {
        const char* what;
        void (*setUp) (FakeVirtualState&);
        int names;
        bool expectedOpen;
        bool workerStarted;
    };
    const Case cases[] = {
        { "platform without support", [] (FakeVirtualState& s) { s.platformSupported = false; }, 7, false, false },
        { "six port names", [] (FakeVirtualState&) {}, 6, false, false },
        { "service unavailable", [] (FakeVirtualState& s) { s.serviceAvailable = false; }, 7, false, true },
        { "session does not open", [] (FakeVirtualState& s) { s.sessionOpens = false; }, 7, false, true },
        { "fourth output fails", [] (FakeVirtualState& s) { s.failOutputAt = 3; }, 7, false, true },
        { "input handler cannot register", [] (FakeVirtualState& s) { s.handlerRegisters = false; }, 7, false, true },
        { "input cannot be made: outputs still work", [] (FakeVirtualState& s) { s.inputCreates = false; }, 7, true, true },
    };
    for (const auto& c : cases)
    {
        auto s = std::make_shared<FakeVirtualState>();
        c.setUp (*s);
        WinMidiVirtualPorts p (std::make_unique<FakeVirtualBackend> (s));
        auto names = ownOutputNames();
        names.removeRange (c.names, 10);
        EXPECT_EQ (p.open (names, "KOVO Input"), c.expectedOpen) << c.what;
        EXPECT_EQ (p.isReady(), c.expectedOpen) << c.what;
        EXPECT_FALSE (p.hasFailed()) << c.what;
        p.close();
        // The worker tears down whatever it made, also after a failure.
        EXPECT_EQ (s->destroyed, c.workerStarted) << c.what;

        const std::uint8_t on[3] = { 0x90, 60, 100 };
        p.pushMessage (0, on, 3, 1.0, 1.0);
        EXPECT_TRUE (s->sentCopy().empty()) << c.what;
    }
}

TEST_F (HarmonicVirtualPorts, FirstMessageIsStampedFromItsOwnTime)
{
    ASSERT_TRUE (openAll());
    push (2, { 0x93, 60, 100 }, 5000.0, 5002.0);
    ASSERT_TRUE (waitForSent (1));
    const auto sent = state->sentCopy();
    EXPECT_EQ (sent[0].port, 2);
    EXPECT_EQ (sent[0].word, 0x20933C64u);
    EXPECT_EQ (sent[0].ticks, 1000020u);
}

TEST_F (HarmonicVirtualPorts, BlocksNeverOvertakeEachOther)
{
    ASSERT_TRUE (openAll());
    // Block A: 5002 and 5004. Block B starts earlier than A's latest time: its early messages wait
    // for 5004, its later one keeps its own time. Block C lies before B's latest time: it waits too.
    push (0, { 0x90, 60, 1 }, 5000.0, 5002.0);
    push (0, { 0x90, 61, 1 }, 5000.0, 5004.0);
    push (1, { 0x90, 62, 1 }, 5001.0, 5001.0);
    push (1, { 0x90, 63, 1 }, 5001.0, 5003.0);
    push (1, { 0x90, 64, 1 }, 5001.0, 5006.0);
    push (1, { 0x90, 65, 1 }, 4000.0, 4000.0);
    ASSERT_TRUE (waitForSent (6));

    const std::uint64_t expected[] = { 1000020, 1000040, 1000040, 1000040, 1000060, 1000060 };
    const auto sent = state->sentCopy();
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (sent[(size_t) i].ticks, expected[i]) << i;
        EXPECT_EQ ((sent[(size_t) i].word >> 8) & 0xff, (std::uint32_t) (60 + i)) << "queue order";
    }
}

TEST_F (HarmonicVirtualPorts, LateMessagesGoOutNowButNeverBeforeTheirPortsLastStamp)
{
    ASSERT_TRUE (openAll());
    push (0, { 0x90, 60, 1 }, 5000.0, 5010.0); // port 0 stamped 1000100
    ASSERT_TRUE (waitForSent (1));

    // The MIDI clock lags the millisecond counter; both messages below are late.
    state->nowMs = 5020.0;
    state->nowTicks = 1000050;
    ASSERT_TRUE (waitForAWholePass()); // the pass that sent the first one is over
    push (0, { 0x90, 61, 1 }, 5020.0, 5000.0);
    push (1, { 0x90, 62, 1 }, 5020.0, 5000.0);
    ASSERT_TRUE (waitForSent (3));
    const auto sent = state->sentCopy();
    EXPECT_EQ (sent[1].ticks, 1000100u); // not below port 0's last stamp
    EXPECT_EQ (sent[2].ticks, 1000050u); // port 1 is not held back by port 0
}

TEST_F (HarmonicVirtualPorts, OutOfRangeStampIsSentAgainNow)
{
    ASSERT_TRUE (openAll());
    state->outOfRangeWord = 0x20903C01;
    push (3, { 0x90, 60, 1 }, 5000.0, 5100.0);
    ASSERT_TRUE (waitForSent (2));
    auto sent = state->sentCopy();
    EXPECT_EQ (sent[0].ticks, 1001000u);
    EXPECT_EQ (sent[1].ticks, 1000000u);
    EXPECT_EQ (sent[1].word, sent[0].word);

    // The refused stamp was not kept as the port's last one: a late message goes out at the clock.
    state->nowMs = 5200.0;
    state->nowTicks = 1000500;
    ASSERT_TRUE (waitForAWholePass());
    push (3, { 0x80, 60, 0 }, 6000.0, 4000.0);
    ASSERT_TRUE (waitForSent (3));
    sent = state->sentCopy();
    EXPECT_EQ (sent[2].ticks, 1000500u);
}

TEST_F (HarmonicVirtualPorts, PushDropsWhatCannotGoOut)
{
    ASSERT_TRUE (openAll());
    const std::uint8_t bytes[4] = { 0xC0, 5, 0, 0 };
    ports->pushMessage (7, bytes, 2, 5000.0, 5000.0);  // no such port
    ports->pushMessage (-1, bytes, 2, 5000.0, 5000.0);
    ports->pushMessage (0, bytes, 0, 5000.0, 5000.0);  // empty
    ports->pushMessage (0, bytes, 4, 5000.0, 5000.0);  // too long
    ports->pushMessage (0, bytes, 2, 5000.0, 5000.0);  // a program change goes out
    ASSERT_TRUE (waitForSent (1));
    ASSERT_TRUE (waitForAWholePass());
    const auto sent = state->sentCopy();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].word, 0x20C00500u);
}

TEST_F (HarmonicVirtualPorts, FullQueueDropsNewMessages)
{
    ASSERT_TRUE (openAll());
    state->hangInSend = true;
    push (0, { 0x90, 1, 1 }, 5000.0, 5000.0);
    // The worker holds the first entry while it sends; 2047 fit in the queue at once.
    ASSERT_TRUE (state->waitFor ([&] { return state->heldInSend.load(); }));
    for (int i = 0; i < 3000; ++i)
        push (0, { 0x90, 2, 1 }, 5000.0, 5000.0);
    state->hangInSend = false;
    ASSERT_TRUE (waitForSent (2047));
    ASSERT_TRUE (waitForAWholePass());
    EXPECT_EQ (state->sentCopy().size(), 2047u);
}

TEST_F (HarmonicVirtualPorts, InputReachesTheCallbackOnlyWhileInstalled)
{
    ASSERT_TRUE (openAll());
    std::mutex lock;
    std::vector<std::vector<std::uint8_t>> received;

    state->deliverInput (0x20903C64); // before the callback: dropped
    ports->setMessageCallback ([&] (const juce::MidiMessage& m) {
        std::lock_guard<std::mutex> guard (lock);
        received.emplace_back (m.getRawData(), m.getRawData() + m.getRawDataSize());
    });
    state->deliverInput (0x20C20700); // program change: 2 bytes
    state->deliverInput (0x10F80000); // system real-time packet: ignored
    state->deliverInput (0x20913C00);
    ports->close();
    state->deliverInput (0x20903C64); // after close: dropped

    const std::vector<std::vector<std::uint8_t>> expected { { 0xC2, 7 }, { 0x91, 60, 0 } };
    EXPECT_EQ (received, expected);
}

TEST_F (HarmonicVirtualPorts, ServiceThatHangsIsReportedStuck)
{
    state->hangInCreate = true;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (openAll());
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - started, 4900.0);
    EXPECT_TRUE (ports->hasFailed());
    EXPECT_FALSE (ports->isReady());

    // A late success leaves the ports unused.
    state->hangInCreate = false;
    ASSERT_TRUE (state->waitFor ([&] { return state->inputCreated.isNotEmpty(); }));
    ASSERT_TRUE (state->waitFor ([&] { return ports->isReady(); }));
    EXPECT_TRUE (ports->hasFailed());
    const std::uint8_t on[3] = { 0x90, 60, 100 };
    ports->pushMessage (0, on, 3, 5000.0, 5000.0);
    ASSERT_TRUE (waitForAWholePass());
    EXPECT_TRUE (state->sentCopy().empty());
}

TEST_F (HarmonicVirtualPorts, CloseLeavesAStuckWorkerBehindAfterOneSecond)
{
    ASSERT_TRUE (openAll());
    state->hangInDestroy = true;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    ports.reset(); // close, then drop the owner's share
    const auto waited = juce::Time::getMillisecondCounterHiRes() - started;
    EXPECT_GE (waited, 950.0);
    EXPECT_FALSE (state->workerGone); // the worker still holds its share

    state->hangInDestroy = false;
    EXPECT_TRUE (state->waitFor ([&] { return state->workerGone; }));
}

// This machine has no ALSA sequencer: the framework's ports cannot be made, and open says so at
// once instead of hanging for the 5 s stuck-service limit.
TEST (HarmonicVirtualPortsPlatform, RealBackEndReportsUnavailableWithoutHanging)
{
    WinMidiVirtualPorts real;
    const bool haveSequencer = juce::File ("/dev/snd/seq").exists();
    const bool opened = real.open (ownOutputNames(), "KOVO Input");
    EXPECT_FALSE (real.hasFailed());
    EXPECT_EQ (opened, haveSequencer);
    EXPECT_EQ (real.isReady(), haveSequencer);

    const std::uint8_t on[3] = { 0x90, 60, 100 };
    real.pushMessage (0, on, 3, juce::Time::getMillisecondCounterHiRes(), juce::Time::getMillisecondCounterHiRes());
    real.close();
    real.close();
}
} // namespace
