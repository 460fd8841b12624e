#pragma once

#include "link/LinkBytes.h"
#include "link/LinkSocket.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A socket on one of the link's ports, standing in for a coordinator or a receiver: it collects
// every datagram that arrives (on its own thread, so bursts do not overflow the socket) and can
// send datagrams to any loopback port.
class FakeLinkPeer
{
public:
    struct Datagram
    {
        std::vector<std::uint8_t> bytes;
        int fromPort = 0;
        double atMs = 0;

        int type() const  { return bytes.size() >= 5 ? bytes[4] : -1; }
    };

    using Datagrams = std::vector<Datagram>;

    explicit FakeLinkPeer (int port)
        : socket (false, juce::SocketOptions{}.withReceiveBufferSize (1 << 22))
    {
        bound = bindLoopbackSocket (socket, port);

        if (bound)
            reader = std::thread ([this] { readLoop(); });
    }

    ~FakeLinkPeer()
    {
        stop = true;

        if (reader.joinable())
            reader.join();
    }

    bool isBound() const  { return bound; }

    Datagrams snapshot()
    {
        std::lock_guard<std::mutex> l (mutex);
        return received;
    }

    void clear()
    {
        std::lock_guard<std::mutex> l (mutex);
        received.clear();
    }

    // Waits until the predicate holds for what has arrived so far; false on time-out.
    bool waitFor (const std::function<bool (const Datagrams&)>& predicate, int timeoutMs = 3000)
    {
        std::unique_lock<std::mutex> l (mutex);
        return changed.wait_for (l, std::chrono::milliseconds (timeoutMs), [&] { return predicate (received); });
    }

    // Other generators on this machine may talk to the same port; when set, only datagrams that
    // carry this instance id at bytes 5-8 are counted by ofType and waitForCount.
    std::atomic<std::uint32_t> onlyFrom { 0 };

    bool counts (const Datagram& d, int type) const
    {
        if (d.type() != type)
            return false;

        const auto id = onlyFrom.load();
        return id == 0 || (d.bytes.size() >= 9 && LinkBytes::readU32 (d.bytes.data() + 5) == id);
    }

    Datagrams ofType (int type)
    {
        Datagrams out;
        for (auto& d : snapshot())
            if (counts (d, type))
                out.push_back (d);
        return out;
    }

    bool waitForCount (int type, size_t count, int timeoutMs = 3000)
    {
        return waitFor ([&] (const Datagrams& all)
        {
            size_t n = 0;
            for (auto& d : all)
                if (counts (d, type))
                    ++n;
            return n >= count;
        }, timeoutMs);
    }

    template <typename Bytes>
    void send (int port, const Bytes& bytes)
    {
        out.write (LinkSocket::loopbackAddress, port, bytes.data(), (int) bytes.size());
    }

    static double nowMs()
    {
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now().time_since_epoch()).count();
    }

private:
    void readLoop()
    {
        std::vector<std::uint8_t> buffer (65536);

        while (! stop)
        {
            if (socket.waitUntilReady (true, 10) != 1)
                continue;

            juce::String from;
            int fromPort = 0;
            const int n = socket.read (buffer.data(), (int) buffer.size(), false, from, fromPort);

            if (n < 0)
                break;

            {
                std::lock_guard<std::mutex> l (mutex);
                received.push_back ({ { buffer.begin(), buffer.begin() + n }, fromPort, nowMs() });
            }

            changed.notify_all();
        }
    }

    juce::DatagramSocket socket;
    juce::DatagramSocket out;
    bool bound = false;
    std::atomic<bool> stop { false };
    std::thread reader;
    std::mutex mutex;
    std::condition_variable changed;
    Datagrams received;
};
