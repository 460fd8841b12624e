#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// One port of the link's range as the self-test found it.
struct UdpPortScanEntry
{
    enum Status : int
    {
        bindable = 0,
        occupied = 1,
        heldByThisGenerator = 2
    };

    int port = 0;
    juce::String className;
    int status = bindable;
    int error = 0; // errno of a failed bind
};

// One datagram sent to a bound port on 127.0.0.1 and what came back.
struct UdpProbeResult
{
    juce::String className;
    int port = 0;
    bool sent = false;
    bool received = false;
    bool delivered = false;
    int error = 0;
};

struct UdpTestResult
{
    bool passed = false;
    juce::String reason;
    std::vector<UdpPortScanEntry> scan;
    std::vector<UdpProbeResult> probes;
    int assignedPort = 0;
    int preassignPort = 0;
};
