#pragma once

// An opened system MIDI input; its messages go to the callback it was opened with.
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;

    virtual void start() = 0;
    // After stop() returns no callback runs any more.
    virtual void stop() = 0;
};
