#pragma once

// Stand-ins for the platform: system MIDI devices, the own-port back end and the link queue.
#include "generator/processor/link/LinkNoteQueue.h"
#include "generator/processor/ports/SystemMidiDevices.h"
#include "generator/processor/ports/VirtualMidiBackend.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace harmonic_test
{
struct SentEvent
{
    int status;
    int data1;
    int data2;
    int samplePosition;
    double startMs;
};

class FakeOutputPort final : public MidiOutputPort
{
public:
    explicit FakeOutputPort (std::vector<SentEvent>& log, int& stops) : sent (log), stopCount (stops) {}
    ~FakeOutputPort() override { ++destroyed; }

    void sendBlock (const juce::MidiBuffer& buffer, double startMs, double) override
    {
        for (const auto m : buffer)
            sent.push_back ({ m.data[0], m.numBytes > 1 ? m.data[1] : 0, m.numBytes > 2 ? m.data[2] : 0, m.samplePosition, startMs });
    }
    void stopBackgroundSender() override { ++stopCount; }

    static inline int destroyed = 0;

private:
    std::vector<SentEvent>& sent;
    int& stopCount;
};

class FakeInputPort final : public MidiInputPort
{
public:
    explicit FakeInputPort (std::atomic<juce::MidiInputCallback*>& active, juce::MidiInputCallback& cb) : slot (active), callback (cb) {}
    ~FakeInputPort() override { stop(); }
    void start() override { slot.store (&callback); }
    void stop() override
    {
        auto* expected = &callback;
        slot.compare_exchange_strong (expected, nullptr);
    }

private:
    std::atomic<juce::MidiInputCallback*>& slot;
    juce::MidiInputCallback& callback;
};

// System devices the test plugs and unplugs. Message thread only.
class FakeSystemMidiDevices final : public SystemMidiDevices
{
public:
    juce::Array<juce::MidiDeviceInfo> outputs, inputs;
    juce::StringArray unopenable; // identifiers whose opening fails
    std::map<juce::String, int> outputOpens;
    std::map<juce::String, std::vector<SentEvent>> sentTo; // by identifier
    std::map<juce::String, int> stopsOf;
    std::atomic<juce::MidiInputCallback*> activeInput { nullptr };
    juce::String lastOpenedInput;

    juce::Array<juce::MidiDeviceInfo> getOutputDevices() override { return outputs; }
    juce::Array<juce::MidiDeviceInfo> getInputDevices() override { return inputs; }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override
    {
        ++outputOpens[identifier];
        if (unopenable.contains (identifier))
            return {};
        return std::make_unique<FakeOutputPort> (sentTo[identifier], stopsOf[identifier]);
    }

    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override
    {
        lastOpenedInput = identifier;
        if (unopenable.contains (identifier))
            return {};
        return std::make_unique<FakeInputPort> (activeInput, callback);
    }

    void plugOutput (const juce::String& name, const juce::String& id) { outputs.add ({ name, id }); }
    void unplugOutput (const juce::String& id)
    {
        for (int i = outputs.size(); --i >= 0;)
            if (outputs.getReference (i).identifier == id)
                outputs.remove (i);
    }
    void sendToInput (const juce::MidiMessage& m)
    {
        if (auto* cb = activeInput.load())
            cb->handleIncomingMidiMessage (nullptr, m);
    }
};

// The own-port back end; its state outlives the ports object that owns the back end.
struct FakeVirtualState
{
    std::mutex lock;
    std::condition_variable changed;

    bool platformSupported = true;
    bool serviceAvailable = true;
    bool sessionOpens = true;
    int failOutputAt = -1;
    bool inputCreates = true;
    bool handlerRegisters = true;
    std::atomic<bool> hangInCreate { false };
    std::atomic<bool> hangInDestroy { false };
    std::atomic<bool> hangInSend { false };
    std::atomic<bool> heldInSend { false }; // a send is hanging now

    std::atomic<double> nowMs { 5000.0 };
    std::atomic<std::uint64_t> nowTicks { 1000000 };
    std::uint64_t frequency = 10000; // 10 ticks per ms
    std::uint32_t outOfRangeWord = 0; // answered once with the out-of-range flag

    int sessionsOpened = 0;
    juce::StringArray outputsCreated;
    juce::String inputCreated;
    VirtualMidiBackend::InputHandler handler;

    struct Sent
    {
        int port;
        std::uint64_t ticks;
        std::uint32_t word;
    };
    std::vector<Sent> sent;
    bool destroyed = false;
    bool workerGone = false;
    // The worker reads the clock once at the start of every pass over its queue.
    int clockReads = 0;

    template <typename Predicate>
    bool waitFor (Predicate p, int ms = 3000)
    {
        std::unique_lock<std::mutex> guard (lock);
        return changed.wait_for (guard, std::chrono::milliseconds (ms), p);
    }

    std::vector<Sent> sentCopy()
    {
        std::lock_guard<std::mutex> guard (lock);
        return sent;
    }

    void deliverInput (std::uint32_t word)
    {
        VirtualMidiBackend::InputHandler h;
        {
            std::lock_guard<std::mutex> guard (lock);
            h = handler;
        }
        if (h)
            h (word);
    }
};

class FakeVirtualBackend final : public VirtualMidiBackend
{
public:
    explicit FakeVirtualBackend (std::shared_ptr<FakeVirtualState> s) : state (std::move (s)) {}
    ~FakeVirtualBackend() override
    {
        std::lock_guard<std::mutex> guard (state->lock);
        state->workerGone = true;
        state->changed.notify_all();
    }

    bool isPlatformSupported() override { return state->platformSupported; }
    bool isServiceAvailable() override
    {
        while (state->hangInCreate.load())
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        return state->serviceAvailable;
    }
    bool openSession (const juce::String&) override
    {
        std::lock_guard<std::mutex> guard (state->lock);
        ++state->sessionsOpened;
        state->changed.notify_all();
        return state->sessionOpens;
    }
    bool createOutputPort (const juce::String& name) override
    {
        std::lock_guard<std::mutex> guard (state->lock);
        if (state->outputsCreated.size() == state->failOutputAt)
            return false;
        state->outputsCreated.add (name);
        return true;
    }
    bool createInputPort (const juce::String& name) override
    {
        std::lock_guard<std::mutex> guard (state->lock);
        if (! state->inputCreates)
            return false;
        state->inputCreated = name;
        state->changed.notify_all();
        return true;
    }
    bool registerInputHandler (InputHandler h) override
    {
        std::lock_guard<std::mutex> guard (state->lock);
        if (! state->handlerRegisters)
            return false;
        state->handler = std::move (h);
        return true;
    }
    std::uint64_t getTimestamp() override { return state->nowTicks.load(); }
    std::uint64_t getTimestampFrequency() override { return state->frequency; }
    double getMillisecondCounter() override
    {
        {
            std::lock_guard<std::mutex> guard (state->lock);
            ++state->clockReads;
            state->changed.notify_all();
        }
        return state->nowMs.load();
    }

    std::uint32_t sendMessage (int port, std::uint64_t ticks, std::uint32_t word) override
    {
        while (state->hangInSend.load())
        {
            state->heldInSend = true;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        state->heldInSend = false;
        std::lock_guard<std::mutex> guard (state->lock);
        state->sent.push_back ({ port, ticks, word });
        state->changed.notify_all();
        if (word == state->outOfRangeWord)
        {
            state->outOfRangeWord = 0;
            return timestampOutOfRange;
        }
        return 0;
    }

    void destroyDevices() override
    {
        while (state->hangInDestroy.load())
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        std::lock_guard<std::mutex> guard (state->lock);
        state->handler = nullptr;
        state->destroyed = true;
        state->changed.notify_all();
    }

private:
    std::shared_ptr<FakeVirtualState> state;
};

struct LinkCall
{
    bool on;
    int receiver;
    int note;
    int velocity;
    int channel;
    int lane;
    int durationMs;
    bool operator== (const LinkCall& o) const
    {
        return on == o.on && receiver == o.receiver && note == o.note && velocity == o.velocity && channel == o.channel
            && lane == o.lane && durationMs == o.durationMs;
    }
};

class RecordingLinkQueue final : public LinkNoteQueue
{
public:
    std::vector<LinkCall> calls;
    void queueNoteOn (int r, std::uint8_t n, std::uint8_t v, int c, int lane, int ms) override { calls.push_back ({ true, r, n, v, c, lane, ms }); }
    void queueNoteOff (int r, std::uint8_t n, int c, int lane) override { calls.push_back ({ false, r, n, 0, c, lane, 0 }); }
};

inline juce::StringArray ownOutputNames()
{
    return { "KOVO 1", "KOVO 2", "KOVO 3", "KOVO 4", "KOVO 5", "KOVO 6", "DRUMS" };
}
} // namespace harmonic_test
