#pragma once

#include "generator/processor/link/UdpMidiSender.h"

#include <juce_core/juce_core.h>

// What the receiver-removal watcher and the output routing status need of the generator
// processor. The processor implements it; tests use a fake.
class GeneratorRoutingHost
{
public:
    virtual ~GeneratorRoutingHost() = default;

    virtual bool isStandaloneBuild() const = 0;

    // From the link sender: its poolExhausted flag and its instanceId (false and 0 without one).
    virtual bool isLinkRefused() const = 0;
    virtual std::uint32_t getLinkInstanceId() const = 0;

    // A copy of the sender's status; empty without a sender.
    virtual UdpMidiSender::LinkStatus getLinkStatus() const = 0;

    // The stored routes of a channel 0..5 (0 off, n = receiver sequence n).
    virtual float getHarmonicReceiverRoute (int channel) const = 0;
    virtual float getDrumReceiverRoute (int channel) const = 0;

    // The processor's route setters: store, raise the changed flag, push the routing to the link
    // and notify the editor. The drum setter also writes the active kit's stored route.
    virtual void setHarmonicReceiverRoute (int channel, int route) = 0;
    virtual void setDrumReceiverRoute (int channel, int route) = 0;

    // ARGB colours of the current colour scheme: channel c 0..5 (BD .. HH_Acc) and Fill.
    virtual juce::uint32 getChannelColour (int channel) const = 0;
    virtual juce::uint32 getFillColour() const = 0;
};
