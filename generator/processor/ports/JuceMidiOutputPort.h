#pragma once

#include "generator/processor/ports/MidiOutputPort.h"
#include "generator/processor/link/WakeSignal.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>

// A framework MIDI output behind a lock-free queue: the audio thread only queues, a forwarding
// thread hands the messages to the framework's timed background sender.
class JuceMidiOutputPort final : public MidiOutputPort
{
public:
    static constexpr int queueSize = 2048;

    explicit JuceMidiOutputPort (std::unique_ptr<juce::MidiOutput> output);
    ~JuceMidiOutputPort() override;

    void sendBlock (const juce::MidiBuffer& buffer, double startMs, double sampleRate) override;
    void stopBackgroundSender() override;

private:
    struct TimedMessage
    {
        std::uint8_t bytes[3] = {};
        std::uint8_t size = 0;
        double timeMs = 0.0;
    };

    void forward();

    std::unique_ptr<juce::MidiOutput> output;
    juce::AbstractFifo fifo { queueSize };
    std::array<TimedMessage, queueSize> storage {};
    WakeSignal wake;
    std::atomic<bool> running { true };
    std::thread forwarder;

    JUCE_DECLARE_NON_COPYABLE (JuceMidiOutputPort)
};
