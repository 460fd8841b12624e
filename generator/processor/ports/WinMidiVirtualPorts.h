#pragma once

#include "generator/processor/ports/VirtualMidiBackend.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <memory>

// The standalone program's own MIDI ports: seven outputs ("KOVO 1".."KOVO 6", "DRUMS") and one input
// ("KOVO Input"). A worker thread alone talks to the platform; the audio thread only pushes short
// messages into a lock-free queue; input messages reach the message callback on a platform thread.
class WinMidiVirtualPorts
{
public:
    class Impl;

    static constexpr int queueSize = 2048;
    static constexpr int requiredPortCount = 7;
    static constexpr int openTimeoutMs = 5000;
    static constexpr int closeTimeoutMs = 1000;

    // The framework's virtual MIDI devices.
    WinMidiVirtualPorts();
    explicit WinMidiVirtualPorts (std::unique_ptr<VirtualMidiBackend> backend);
    ~WinMidiVirtualPorts();

    // Message thread. True when the devices exist and the worker reported within 5000 ms.
    bool open (const juce::StringArray& portNames, const juce::String& inputName);
    void setMessageCallback (std::function<void (const juce::MidiMessage&)>&& callback);
    // Stops the worker, waiting at most 1000 ms; safe to call more than once.
    void close();

    bool isReady() const noexcept;
    bool hasFailed() const noexcept;
    int getPortCount() const noexcept;

    // Audio thread: queues one message of 1 to 3 bytes; never blocks or allocates.
    void pushMessage (int port, const std::uint8_t* bytes, int numBytes, double blockTimeMs, double eventTimeMs) noexcept;

private:
    std::shared_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE (WinMidiVirtualPorts)
};
