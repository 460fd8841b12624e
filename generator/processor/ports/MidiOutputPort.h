#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// An opened system MIDI output with its background sender.
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    // Audio thread: hands over the buffer's events, timed from startMs on the high-resolution
    // millisecond counter; never blocks or allocates (a full sender drops events).
    virtual void sendBlock (const juce::MidiBuffer& buffer, double startMs, double sampleRate) = 0;

    // Message thread: stops the background sender; called before the port is destroyed.
    virtual void stopBackgroundSender() = 0;
};
