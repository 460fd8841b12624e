#include "generator/processor/ports/StandaloneMidiInput.h"

namespace core::bindings::midi
{
void StandaloneMidiInput::MidiInputCallback::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    owner.append (message);
}

StandaloneMidiInput::StandaloneMidiInput (const juce::String& ownInput, const juce::StringArray& ownPorts, SystemMidiDevices& systemDevices)
    : ownInputName (ownInput), ownPortNames (ownPorts), devices (systemDevices)
{
    pending.ensureSize ((size_t) pendingCapacity);
}

StandaloneMidiInput::~StandaloneMidiInput()
{
    close();
    callbackObject.reset();
    ownerCallback = nullptr;
}

void StandaloneMidiInput::selectDevice (const juce::MidiDeviceInfo& info)
{
    {
        const juce::ScopedLock sl (selectionLock);
        closeLocked();

        if (info.name.isEmpty())
        {
            if (virtualInputAvailable.load())
            {
                selectedName = ownInputName;
                virtualInputSelected.store (true);
            }
        }
        else
        {
            const auto found = findDevice (info);
            selection = true;
            deviceFound = found.identifier.isNotEmpty();
            // A device that is not connected keeps its name and identifier for when it comes back.
            selectedName = deviceFound ? found.name : info.name;
            selectedIdentifier = deviceFound ? found.identifier : info.identifier;
            openFailed = true;

            if (deviceFound)
            {
                if (callbackObject == nullptr)
                    callbackObject = std::make_unique<MidiInputCallback> (*this);
                device = devices.openInput (found.identifier, *callbackObject);
                if (device != nullptr)
                {
                    device->start();
                    openFailed = false;
                }
            }
        }
    }

    if (ownerCallback)
        ownerCallback();
}

void StandaloneMidiInput::close()
{
    const juce::ScopedLock sl (selectionLock);
    closeLocked();
}

void StandaloneMidiInput::closeLocked()
{
    if (device != nullptr)
    {
        device->stop();
        device.reset();
    }
    virtualInputSelected.store (false);
    selectedName = {};
    selectedIdentifier = {};
    selection = false;
    deviceFound = false;
    openFailed = false;
}

juce::MidiDeviceInfo StandaloneMidiInput::findDevice (const juce::MidiDeviceInfo& info) const
{
    juce::Array<juce::MidiDeviceInfo> candidates;
    for (const auto& d : devices.getInputDevices())
        if (! ownPortNames.contains (d.name, false))
            candidates.add (d);

    if (info.identifier.isNotEmpty())
        for (const auto& d : candidates)
            if (d.identifier == info.identifier)
                return d;

    for (const auto& d : candidates)
        if (d.name == info.name)
            return d;

    return {};
}

juce::MidiDeviceInfo StandaloneMidiInput::getSelection() const
{
    const juce::ScopedLock sl (selectionLock);
    if (! selection)
        return {};
    return { selectedName, selectedIdentifier };
}

juce::String StandaloneMidiInput::getSelectedName() const
{
    const juce::ScopedLock sl (selectionLock);
    return selectedName;
}

juce::String StandaloneMidiInput::getSelectedIdentifier() const
{
    const juce::ScopedLock sl (selectionLock);
    return selectedIdentifier;
}

bool StandaloneMidiInput::hasSelection() const
{
    const juce::ScopedLock sl (selectionLock);
    return selection;
}

bool StandaloneMidiInput::isDeviceFound() const
{
    const juce::ScopedLock sl (selectionLock);
    return deviceFound;
}

bool StandaloneMidiInput::hasOpenFailed() const
{
    const juce::ScopedLock sl (selectionLock);
    return openFailed;
}

bool StandaloneMidiInput::isDeviceOpen() const
{
    const juce::ScopedLock sl (selectionLock);
    return device != nullptr;
}

void StandaloneMidiInput::reselectIfPresenceChanged()
{
    juce::MidiDeviceInfo saved;
    bool wasFound = false;
    {
        const juce::ScopedLock sl (selectionLock);
        if (! selection)
            return;
        saved = { selectedName, selectedIdentifier };
        wasFound = deviceFound;
    }
    const bool present = findDevice (saved).identifier.isNotEmpty();
    if (present != wasFound)
        selectDevice (saved);
}

void StandaloneMidiInput::handleVirtualInputMessage (const juce::MidiMessage& message)
{
    if (virtualInputSelected.load())
        append (message);
}

void StandaloneMidiInput::append (const juce::MidiMessage& message)
{
    const int size = message.getRawDataSize();
    if (size < 1)
        return;

    const auto status = message.getRawData()[0];
    const int channel = channelFilter.load();
    if (channel > 0 && status < 0xF0 && (status & 0x0F) + 1 != channel)
        return;

    // Each message takes a 4-byte position and a 2-byte size besides its data.
    const int needed = size + 6;
    const juce::SpinLock::ScopedLockType guard (pendingLock);
    if (pending.data.size() + needed > pendingCapacity)
    {
        droppedBytes.fetch_add ((std::uint64_t) size);
        return;
    }
    pending.addEvent (message, 0);
}

void StandaloneMidiInput::movePendingInto (juce::MidiBuffer& destination) noexcept
{
    const juce::SpinLock::ScopedLockType guard (pendingLock);
    destination.addEvents (pending, 0, -1, 0);
    pending.clear();
}
} // namespace core::bindings::midi
