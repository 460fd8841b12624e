#pragma once

#include "generator/processor/ports/MidiInputPort.h"
#include "generator/processor/ports/MidiOutputPort.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

// The system's MIDI devices, listed and opened by identifier. Message thread only.
class SystemMidiDevices
{
public:
    virtual ~SystemMidiDevices() = default;

    virtual juce::Array<juce::MidiDeviceInfo> getOutputDevices() = 0;
    // Opened with its background sender running; none when the device cannot be opened.
    virtual std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) = 0;

    virtual juce::Array<juce::MidiDeviceInfo> getInputDevices() = 0;
    // Opened, not started; the callback must outlive the port.
    virtual std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) = 0;

    // The framework's devices.
    static SystemMidiDevices& platform();
};
