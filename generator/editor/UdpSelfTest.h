#pragma once

#include "generator/editor/UdpTestResult.h"

#include <functional>

// A check of the link's transport, not of its protocol: can this generator bind the link's ports
// on 127.0.0.1, and does a datagram sent to such a port arrive?
struct UdpSelfTest
{
    static constexpr int firstPort = 19610;
    static constexpr int lastPort = 19696;
    static constexpr int probeWaitMs = 200;
    static constexpr int payloadSize = 14; // "TKVO-UDP-TEST" and a zero byte

    // "LUMO", "PEXA-assigned", "KOVO-assigned", "PEXA-preassign", "KOVO-preassign" or "other".
    static juce::String portClassName (int port);

    // Scans every port (the generator's own ports are not bound) and probes the first bindable
    // coordinator, receiver and generator ports. shouldStop ends it early (the result is then
    // incomplete). Any thread.
    static UdpTestResult run (int assignedPort, int preassignPort, std::function<bool()> shouldStop = {});

    // Binds the port, sends the payload to it from a second socket and waits for it.
    static UdpProbeResult probe (int port, const juce::String& className);

    // The plain-text report; every line ends with "\n".
    static juce::String buildReport (const UdpTestResult& result, const juce::String& version, const juce::String& wrapper);

    // "<OS name> (<platform> (Desktop))" of this machine.
    static juce::String systemLine();
};

