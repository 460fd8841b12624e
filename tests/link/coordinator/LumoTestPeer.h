#pragma once

// A stand-in for a generator or receiver on the instance link: a real UDP socket on 127.0.0.1
// that sends what a peer would send and collects what the coordinator answers.

#include "link/LinkBytes.h"
#include "link/LinkConstants.h"
#include "link/LinkMessages.h"
#include "link/LinkSocket.h"
#include "link/Roster.h"

#include <juce_core/juce_core.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

class LumoTestPeer
{
public:
    // Binds the port exclusively on the given address; port 0 leaves the socket unbound (a
    // sender only).
    explicit LumoTestPeer (int port = 0, const char* address = LinkSocket::loopbackAddress)
        : socket (std::make_unique<juce::DatagramSocket> (false)), boundPort (port)
    {
        if (port == 0)
            return;
        if (juce::String (address) == LinkSocket::loopbackAddress)
            bound = bindLoopbackSocket (*socket, port);
        else
        {
            socket->setEnablePortReuse (false);
            bound = socket->bindToPort (port, address);
        }
    }

    bool isBound() const  { return bound; }
    int port() const      { return boundPort; }

    void send (const std::uint8_t* data, int size, int destination = LinkPorts::coordinator)
    {
        socket->write (LinkSocket::loopbackAddress, destination, data, size);
    }

    template <std::size_t N>
    void send (const std::array<std::uint8_t, N>& bytes, int destination = LinkPorts::coordinator)
    {
        send (bytes.data(), (int) N, destination);
    }

    void send (const Bytes& bytes, int destination = LinkPorts::coordinator)
    {
        send (bytes.data(), (int) bytes.size(), destination);
    }

    void receiverHello (std::uint32_t id, int helloPort = -1, int hint = 0)
    {
        send (ReceiverHello::build (id, helloPort < 0 ? boundPort : helloPort, hint));
    }

    void generatorHello (std::uint32_t id, int helloPort = -1, int hint = 0)
    {
        send (GeneratorHello::build (id, helloPort < 0 ? boundPort : helloPort, hint));
    }

    // The next datagram within the time, or empty.
    Bytes receive (int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        while (bound)
        {
            const auto left = (int) std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();
            if (left < 0 || socket->waitUntilReady (true, juce::jmax (0, left)) != 1)
                break;
            Bytes buffer (65536);
            const int n = socket->read (buffer.data(), (int) buffer.size(), false);
            if (n > 0)
            {
                buffer.resize ((size_t) n);
                return buffer;
            }
        }
        return {};
    }

    // The next datagram of the given type that passes the filter; others are passed over.
    Bytes receiveType (std::uint8_t type, int timeoutMs, const std::function<bool (const Bytes&)>& filter = {})
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        for (;;)
        {
            const auto left = (int) std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();
            if (left < 0)
                return {};
            auto d = receive (left);
            if (d.empty())
                return {};
            if (d.size() >= 5 && d[4] == type && (! filter || filter (d)))
                return d;
        }
    }

    // The next roster that decodes and passes the filter.
    bool receiveRoster (Roster& out, int timeoutMs, const std::function<bool (const Roster&)>& filter = {})
    {
        const auto d = receiveType ((std::uint8_t) LinkMessageType::roster, timeoutMs, [&] (const Bytes& b)
        {
            Roster r;
            return Roster::read (b.data(), (int) b.size(), r) && (! filter || filter (r));
        });
        return ! d.empty() && Roster::read (d.data(), (int) d.size(), out);
    }

    // Everything that arrives within the time.
    std::vector<Bytes> drain (int forMs)
    {
        std::vector<Bytes> all;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (forMs);
        for (;;)
        {
            const auto left = (int) std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0)
                return all;
            auto d = receive (left);
            if (d.empty())
                return all;
            all.push_back (std::move (d));
        }
    }

    // Frees the port, as a peer that is removed does.
    void close()
    {
        socket = std::make_unique<juce::DatagramSocket> (false);
        bound = false;
    }

private:
    std::unique_ptr<juce::DatagramSocket> socket;
    int boundPort = 0;
    bool bound = false;
};

inline Bytes bytesOf (std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        b.push_back ((std::uint8_t) v);
    return b;
}

template <std::size_t N>
inline Bytes bytesOf (const std::array<std::uint8_t, N>& a)
{
    return Bytes (a.begin(), a.end());
}

inline void appendU32 (Bytes& b, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back ((std::uint8_t) (v >> shift));
}

inline void appendU16 (Bytes& b, int v)
{
    b.push_back ((std::uint8_t) (v >> 8));
    b.push_back ((std::uint8_t) v);
}

// Polls a condition until it holds or the time is up.
inline bool eventually (const std::function<bool()>& condition, int timeoutMs = 3000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    return true;
}
