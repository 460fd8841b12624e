#pragma once

#include "generator/processor/ports/VirtualMidiBackend.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>
#include <mutex>
#include <vector>

// Own ports through the framework's virtual MIDI devices (ALSA sequencer ports on Linux).
// The clock counts microseconds of the high-resolution millisecond counter.
class JuceVirtualMidiBackend final : public VirtualMidiBackend, private juce::MidiInputCallback
{
public:
    JuceVirtualMidiBackend() = default;
    ~JuceVirtualMidiBackend() override;

    bool isPlatformSupported() override { return true; }
    bool isServiceAvailable() override;
    bool openSession (const juce::String& name) override;
    bool createOutputPort (const juce::String& name) override;
    bool createInputPort (const juce::String& name) override;
    bool registerInputHandler (InputHandler handler) override;

    std::uint64_t getTimestamp() override;
    std::uint64_t getTimestampFrequency() override { return 1000000; }

    std::uint32_t sendMessage (int port, std::uint64_t timestamp, std::uint32_t word) override;
    void destroyDevices() override;

    // Channel voice messages become type 2 words, other short messages type 1; system exclusive: 0.
    static std::uint32_t wordFromMessage (const juce::MidiMessage& message);

private:
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override;

    std::vector<std::unique_ptr<juce::MidiOutput>> outputs;
    std::unique_ptr<juce::MidiInput> input;
    std::mutex handlerLock;
    InputHandler handler;
    juce::MidiBuffer scratch;
};
