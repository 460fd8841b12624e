#pragma once

#include "generator/processor/link/LinkNoteQueue.h"
#include "generator/processor/link/UdpMidiSender.h"

// The link endpoint as the note sink's queue.
class LinkSenderNoteQueue final : public LinkNoteQueue
{
public:
    explicit LinkSenderNoteQueue (UdpMidiSender& linkSender) : sender (linkSender) {}

    void queueNoteOn (int receiverIndex, std::uint8_t note, std::uint8_t velocity, int channel, int lane, int durationMs) override
    {
        sender.queueNoteOn (receiverIndex, note, velocity, channel, lane, durationMs);
    }

    void queueNoteOff (int receiverIndex, std::uint8_t note, int channel, int lane) override
    {
        sender.queueNoteOff (receiverIndex, note, channel, lane);
    }

private:
    UdpMidiSender& sender;
};
