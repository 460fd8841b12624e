#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Binds a socket to 127.0.0.1 with address reuse switched off, so a second bind of a port in use
// fails: that failure is how peers learn a port is taken and the coordinator that one is free.
// Port 0 lets the system choose. False for an invalid handle or a failed bind; the socket then
// stays unbound.
bool bindLoopbackSocket (juce::DatagramSocket& socket, int port);

namespace LinkSocket
{
    // The link's only address; datagrams from anywhere else are dropped.
    inline const char* const loopbackAddress = "127.0.0.1";

    bool isLoopbackSender (const juce::String& senderAddress);

    // Every socket of the link is made here: unbound, and closed on exec, so a program that the
    // host or another plug-in starts never holds a link port after this process let it go.
    std::unique_ptr<juce::DatagramSocket> make();
}
