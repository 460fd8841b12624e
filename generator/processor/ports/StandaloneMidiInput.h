#pragma once

#include "generator/processor/ports/SystemMidiDevices.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>
#include <memory>

namespace core::bindings::midi
{
// The standalone program's one MIDI input: a system input device or the own virtual input, a
// channel filter, and the messages received since the last audio block.
class StandaloneMidiInput
{
public:
    class MidiInputCallback final : public juce::MidiInputCallback
    {
    public:
        explicit MidiInputCallback (StandaloneMidiInput& input) : owner (input) {}
        void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;

    private:
        StandaloneMidiInput& owner;
    };

    // Bytes the pending buffer may hold (6 bytes of framing per message plus its data).
    static constexpr int pendingCapacity = 32768;

    StandaloneMidiInput (const juce::String& ownInputName,
                         const juce::StringArray& ownPortNames,
                         SystemMidiDevices& devices = SystemMidiDevices::platform());
    ~StandaloneMidiInput();

    // Message thread, or the host's thread restoring a state: the selection is guarded.
    void selectDevice (const juce::MidiDeviceInfo& info);
    void close();
    juce::MidiDeviceInfo findDevice (const juce::MidiDeviceInfo& info) const;
    juce::MidiDeviceInfo getSelection() const;
    // The port watcher: reselects a saved device that has left or returned to the system list.
    void reselectIfPresenceChanged();

    // The own virtual input's messages (platform thread); dropped unless that input is selected.
    void handleVirtualInputMessage (const juce::MidiMessage& message);

    // Audio thread: appends every pending event, at its stored position, and empties pending.
    void movePendingInto (juce::MidiBuffer& destination) noexcept;

    std::function<void()> ownerCallback; // called at the end of every selectDevice

    void setVirtualInputAvailable (bool available) noexcept { virtualInputAvailable.store (available); }
    bool isVirtualInputAvailable() const noexcept { return virtualInputAvailable.load(); }
    bool isVirtualInputSelected() const noexcept { return virtualInputSelected.load(); }
    void setChannel (int channel) noexcept { channelFilter.store (juce::jlimit (0, 16, channel)); }
    int getChannel() const noexcept { return channelFilter.load(); }

    juce::String getSelectedName() const;
    juce::String getSelectedIdentifier() const;
    bool hasSelection() const;
    bool isDeviceFound() const;
    bool hasOpenFailed() const;
    bool isDeviceOpen() const;

    // Bytes of messages dropped because the pending buffer was full.
    std::uint64_t getDroppedByteCount() const noexcept { return droppedBytes.load(); }

private:
    void append (const juce::MidiMessage& message);

    juce::String ownInputName;
    juce::StringArray ownPortNames;
    SystemMidiDevices& devices;
    void closeLocked();

    mutable juce::CriticalSection selectionLock; // the device and the selection fields below
    std::unique_ptr<MidiInputPort> device;
    std::atomic<bool> virtualInputAvailable { false };
    std::atomic<bool> virtualInputSelected { false };
    std::atomic<int> channelFilter { 0 };
    juce::String selectedName;
    juce::String selectedIdentifier;
    bool selection = false;
    bool deviceFound = false;
    bool openFailed = false;
    juce::MidiBuffer pending;
    juce::SpinLock pendingLock;
    std::atomic<std::uint64_t> droppedBytes { 0 };
    std::unique_ptr<MidiInputCallback> callbackObject;

    JUCE_DECLARE_NON_COPYABLE (StandaloneMidiInput)
};
} // namespace core::bindings::midi
