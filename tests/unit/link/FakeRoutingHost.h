#pragma once

#include "generator/processor/routing/GeneratorRoutingHost.h"
#include "generator/processor/routing/OutputRoutingCell.h"

#include <string>
#include <utility>
#include <vector>

// A generator as the routing status and the removal watcher see it.
struct FakeRoutingHost : GeneratorRoutingHost
{
    bool standalone = false;
    bool refused = false;
    std::uint32_t ownId = 0x1A2B3C4D;
    UdpMidiSender::LinkStatus status;
    std::array<float, 6> harmonic {};
    std::array<float, 6> drum {};
    std::string calls;   // route setter calls in order, e.g. "h0=0 d0=0 "

    bool isStandaloneBuild() const override                    { return standalone; }
    bool isLinkRefused() const override                        { return refused; }
    std::uint32_t getLinkInstanceId() const override           { return ownId; }
    UdpMidiSender::LinkStatus getLinkStatus() const override   { return status; }
    float getHarmonicReceiverRoute (int c) const override      { return harmonic[(size_t) c]; }
    float getDrumReceiverRoute (int c) const override          { return drum[(size_t) c]; }
    juce::uint32 getChannelColour (int c) const override       { return 0xFF000010u + (juce::uint32) c; }
    juce::uint32 getFillColour() const override                { return 0xFF222222u; }

    void setHarmonicReceiverRoute (int c, int route) override
    {
        harmonic[(size_t) c] = (float) route;
        calls += "h" + std::to_string (c) + "=" + std::to_string (route) + " ";
    }

    void setDrumReceiverRoute (int c, int route) override
    {
        drum[(size_t) c] = (float) route;
        calls += "d" + std::to_string (c) + "=" + std::to_string (route) + " ";
    }

    // A roster of receivers given as {seq, id}; every one active with free slots.
    void setReceivers (std::uint32_t coordinatorId, const std::vector<std::pair<int, std::uint32_t>>& receivers)
    {
        status = {};
        status.coordinatorId = coordinatorId;

        for (auto [seq, id] : receivers)
        {
            RosterReceiverEntry e;
            e.id = id;
            e.seq = seq;
            e.port = 19611 + seq;
            e.active = true;
            status.receivers.push_back (e);
        }
    }
};

struct FakeCell : OutputRoutingCell
{
    int maximum = 36;
    int value = -1;
    juce::StringArray names;
    juce::uint32 colour = 0;
    int rangeSets = 0;
    int repaints = 0;

    int getRouteMaximum() const override                         { return maximum; }
    void setRouteRange (int m) override                          { maximum = m; ++rangeSets; }
    void setRouteValue (int v) override                          { value = v; }
    void setChoiceNames (const juce::StringArray& n) override    { names = n; }
    void setCellColour (juce::uint32 c) override                 { colour = c; }
    void repaintCell() override                                  { ++repaints; }
};
