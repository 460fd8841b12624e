#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

// The platform side of the standalone program's own MIDI ports. Except isPlatformSupported, every
// call comes from the ports' worker thread; the input handler runs on a thread of the platform.
// Messages travel as 32-bit Universal MIDI Packet words (type 2: MIDI 1.0 channel voice, group 0).
class VirtualMidiBackend
{
public:
    using InputHandler = std::function<void (std::uint32_t word)>;
    static constexpr std::uint32_t timestampOutOfRange = 0x00800000;

    virtual ~VirtualMidiBackend() = default;

    virtual bool isPlatformSupported() = 0;

    virtual bool isServiceAvailable() = 0;
    virtual bool openSession (const juce::String& name) = 0;
    // The next output port, in port order.
    virtual bool createOutputPort (const juce::String& name) = 0;
    virtual bool createInputPort (const juce::String& name) = 0;
    virtual bool registerInputHandler (InputHandler handler) = 0;

    // The platform's MIDI clock.
    virtual std::uint64_t getTimestamp() = 0;
    virtual std::uint64_t getTimestampFrequency() = 0;
    // The clock the audio thread stamps blocks with.
    virtual double getMillisecondCounter() { return juce::Time::getMillisecondCounterHiRes(); }

    // Result flags; timestampOutOfRange asks for a resend stamped now.
    virtual std::uint32_t sendMessage (int port, std::uint64_t timestamp, std::uint32_t word) = 0;

    // Removes the input handler, closes every port and the session.
    virtual void destroyDevices() = 0;
};
