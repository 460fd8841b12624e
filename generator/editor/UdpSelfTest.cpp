#include "generator/editor/UdpSelfTest.h"

#include "link/LinkSocket.h"

#include <cerrno>
#include <cstring>

namespace
{
const char payload[UdpSelfTest::payloadSize] = { 'T', 'K', 'V', 'O', '-', 'U', 'D', 'P', '-', 'T', 'E', 'S', 'T', 0 };

bool inRange (int port, int first, int last)
{
    return port >= first && port <= last;
}
} // namespace

juce::String UdpSelfTest::portClassName (int port)
{
    if (port == 19610)
        return "LUMO";
    if (inRange (port, 19612, 19647))
        return "PEXA-assigned";
    if (inRange (port, 19648, 19653))
        return "KOVO-assigned";
    if (inRange (port, 19654, 19689))
        return "PEXA-preassign";
    if (inRange (port, 19690, 19696))
        return "KOVO-preassign";
    return "other";
}

UdpProbeResult UdpSelfTest::probe (int port, const juce::String& className)
{
    UdpProbeResult result;
    result.className = className;
    result.port = port;

    const auto receiver = LinkSocket::make();
    errno = 0;
    if (! bindLoopbackSocket (*receiver, port))
    {
        result.error = errno;
        return result;
    }

    const auto sender = LinkSocket::make();
    errno = 0;
    result.sent = sender->write (LinkSocket::loopbackAddress, port, payload, payloadSize) == payloadSize;
    if (result.sent && receiver->waitUntilReady (true, probeWaitMs) == 1)
    {
        char buffer[64] = {};
        const int n = receiver->read (buffer, (int) sizeof (buffer), false);
        result.received = n > 0;
        result.delivered = n == payloadSize && std::memcmp (buffer, payload, (size_t) payloadSize) == 0;
        result.error = 0;
        return result;
    }
    result.error = errno;
    return result;
}

UdpTestResult UdpSelfTest::run (int assignedPort, int preassignPort, std::function<bool()> shouldStop)
{
    UdpTestResult result;
    result.assignedPort = assignedPort;
    result.preassignPort = preassignPort;
    const int ownPort = assignedPort != 0 ? assignedPort : preassignPort;

    int coordinatorPort = 0, receiverPort = 0, generatorPort = 0;
    for (int port = firstPort; port <= lastPort; ++port)
    {
        if (shouldStop && shouldStop())
            return result;

        UdpPortScanEntry entry;
        entry.port = port;
        entry.className = portClassName (port);
        if (ownPort != 0 && port == ownPort)
        {
            entry.status = UdpPortScanEntry::heldByThisGenerator;
        }
        else
        {
            const auto socket = LinkSocket::make();
            errno = 0;
            if (bindLoopbackSocket (*socket, port))
            {
                entry.status = UdpPortScanEntry::bindable;
                if (port == 19610)
                    coordinatorPort = port;
                else if (receiverPort == 0 && inRange (port, 19612, 19647))
                    receiverPort = port;
                else if (generatorPort == 0 && inRange (port, 19648, 19653))
                    generatorPort = port;
            }
            else
            {
                entry.status = UdpPortScanEntry::occupied;
                entry.error = errno;
            }
        }
        result.scan.push_back (entry);
    }

    for (int port : { coordinatorPort, receiverPort, generatorPort })
    {
        if (port == 0)
            continue;
        if (shouldStop && shouldStop())
            return result;
        result.probes.push_back (probe (port, portClassName (port)));
    }

    bool deliveredAny = false;
    for (const auto& p : result.probes)
        deliveredAny = deliveredAny || p.delivered;
    auto rangeOpen = [&result] (int first, int last) {
        for (const auto& e : result.scan)
            if (inRange (e.port, first, last) && e.status != UdpPortScanEntry::occupied)
                return true;
        return false;
    };
    const bool receiverRangeOpen = rangeOpen (19612, 19647);
    const bool generatorRangeOpen = rangeOpen (19648, 19653);

    result.passed = deliveredAny && receiverRangeOpen && generatorRangeOpen;
    if (result.passed)
        result.reason = "Localhost UDP delivery confirmed, and KOVO/PEXA port ranges have free ports.";
    else if (! deliveredAny)
        result.reason = "Localhost UDP delivery failed on every probed port (transport blocked).";
    else if (! receiverRangeOpen)
        result.reason = juce::String::fromUTF8 ("Receiver port range (19612-19647) is fully occupied \xe2\x80\x94 no port available for an PEXA.");
    else
        result.reason = juce::String::fromUTF8 ("KOVO broadcast port range (19648-19653) is fully occupied \xe2\x80\x94 no port available for KOVO.");
    return result;
}

juce::String UdpSelfTest::systemLine()
{
   #if JUCE_WINDOWS
    const juce::String platform ("Windows");
   #elif JUCE_MAC
    const juce::String platform ("macOS");
   #else
    const juce::String platform ("Linux");
   #endif
    return juce::SystemStats::getOperatingSystemName() + " (" + platform + " (Desktop))";
}

juce::String UdpSelfTest::buildReport (const UdpTestResult& result, const juce::String& version, const juce::String& wrapper)
{
    juce::String r;
    auto line = [&r] (const juce::String& text) { r << text << "\n"; };
    auto utf8 = [] (const char* text) { return juce::String::fromUTF8 (text); };

    line (utf8 ("Tessarin Kovo \xe2\x80\x94 UDP Connectivity Diagnostic"));
    line (juce::String::repeatedString ("=", 42));
    line ("Generated : " + juce::Time::getCurrentTime().toString (true, true, true, false));
    line ("KOVO version: " + version);
    line ("Wrapper    : " + wrapper);
    line ("OS         : " + systemLine());
    line ("CPU arch   : " + juce::SystemStats::getCpuModel().trim());
    line ({});
    line (juce::String ("VERDICT    : ") + (result.passed ? "OK" : "NOK"));
    line ("Reason     : " + result.reason);
    line ({});
    line (utf8 ("IMPORTANT \xe2\x80\x94 what this test does and does NOT prove:"));
    line ("  This is a UDP-transport check. It verifies KOVO can bind the Tessarin");
    line ("  ports and round-trip UDP on localhost, which covers the common blockers");
    line ("  (global firewall, blocked loopback, ports squatted by another app) that");
    line ("  affect LUMO and PEXA equally. It does NOT exercise LUMO's or PEXA's own");
    line ("  sockets. The only thing it can miss is a firewall that filters per");
    line ("  individual executable (e.g. Little Snitch configured per-app) that allows");
    line (utf8 ("  KOVO yet blocks LUMO or PEXA \xe2\x80\x94 uncommon, since all three plugins share one"));
    line ("  Developer-ID, and usually resolved by a one-time allow prompt when LUMO/PEXA");
    line ("  first run.");
    line ({});
    line ("KOVO's own live ports: assigned=" + juce::String (result.assignedPort) + " preassign=" + juce::String (result.preassignPort));
    line ({});
    line ("Loopback round-trips (send -> receive on 127.0.0.1):");
    for (const auto& p : result.probes)
    {
        auto text = "  [" + p.className + "] port " + juce::String (p.port) + ": "
                    + (p.delivered ? "DELIVERED" : (p.sent ? "SENT-BUT-NOT-RECEIVED" : "SEND-FAILED"));
        if (! p.delivered && p.error != 0)
            text << " (err " << p.error << ")";
        line (text);
    }
    line ({});

    int counts[3] = {};
    for (const auto& e : result.scan)
        ++counts[juce::jlimit (0, 2, e.status)];
    line ("Port scan " + juce::String (firstPort) + "-" + juce::String (lastPort) + ": " + juce::String (counts[0]) + " bindable, "
          + juce::String (counts[1]) + " occupied, " + juce::String (counts[2]) + " held by this KOVO");
    if (counts[1] > 0)
    {
        line ("  Occupied ports (unavailable to KOVO):");
        for (const auto& e : result.scan)
            if (e.status == UdpPortScanEntry::occupied)
                line ("    " + juce::String (e.port) + " [" + e.className + "]" + (e.error != 0 ? " err " + juce::String (e.error) : juce::String()));
    }
    line ({});
    line ("Likely cause:");
    bool deliveredAny = false;
    for (const auto& p : result.probes)
        deliveredAny = deliveredAny || p.delivered;
    if (result.passed)
        line ("  No blocking detected. KOVO can bind the port range and deliver UDP on localhost. If LUMO/PEXA still don't "
              "connect, check a per-application firewall (e.g. Little Snitch) for separate rules on Tessarin Lumo / Pexa.");
    else if (deliveredAny)
        line ("  One or more required port ranges are fully occupied/unbindable. Another application may be using the "
              "19610-19696 range, or multiple plugin instances are competing for ports.");
    else
        line ("  Localhost UDP delivery failed even though binding may have succeeded. A security tool / firewall is most "
              "likely blocking 127.0.0.1 UDP for Tessarin Kovo (macOS Application Firewall 'block all incoming', "
              "antivirus/EDR socket filtering, or a per-app deny).");
    return r;
}
