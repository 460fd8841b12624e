#pragma once

#include "generator/processor/routing/KovoOutputRouter.h"
#include "generator/processor/ports/StandaloneMidiInput.h"

#include <juce_events/juce_events.h>

// Follows MIDI devices being plugged and unplugged, once a second on the message thread
// (standalone program only): retires and reopens outputs, reopens a returning MIDI input.
class HarmonicDeviceWatcher final : public juce::Timer
{
public:
    static constexpr int periodMs = 1000;

    HarmonicDeviceWatcher (KovoOutputRouter& router, core::bindings::midi::StandaloneMidiInput& input)
        : routing (router), midiInput (input)
    {
    }

    ~HarmonicDeviceWatcher() override { stopTimer(); }

    void start() { startTimer (periodMs); }

    void timerCallback() override
    {
        routing.watchDevices();
        midiInput.reselectIfPresenceChanged();
    }

private:
    KovoOutputRouter& routing;
    core::bindings::midi::StandaloneMidiInput& midiInput;
};
