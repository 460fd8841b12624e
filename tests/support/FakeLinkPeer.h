#pragma once

#include "link/LinkConstants.h"
#include "link/Roster.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// A stand-in for a coordinator, a generator or a receiver on the instance link: a real UDP socket
// on 127.0.0.1. A thread of its own collects every datagram that arrives, so bursts do not
// overflow the socket. Tests read what arrived in order (next, receive, receiveType,
// receiveRoster, drain) or look at all of it (received, ofType, waitFor, waitForCount); clear()
// forgets both. Every wait returns as soon as its condition holds; the time-out only bounds a
// failure, so keep it generous.
//
//     FakeLinkPeer coordinator (LinkPorts::coordinator);
//     ASSERT_TRUE (coordinator.isBound()) << "run under the ports lock";
//     const auto hello = coordinator.next (5000);                  // std::optional<Datagram>
//     coordinator.reply (hello->fromPort, ReceiverAssignment::build (id, 19612, 1));
//
//     FakeLinkPeer receiver (19612);
//     receiver.receiverHello (0x5A);                                // to the coordinator's port
//     const auto assignment = receiver.receiveType (0x20, 5000);   // bytes, empty on time-out
//
// FakeLinkPeer (port) binds that port on 127.0.0.1 exclusively (isBound() tells whether it could);
// FakeLinkPeer() is a sender only, on a port the system picks, receiving nothing;
// FakeLinkPeer (port, address) binds another address (port 0: any port), for a foreign sender.
class FakeLinkPeer
{
public:
    using Bytes = std::vector<std::uint8_t>;

    struct Datagram
    {
        Bytes bytes;
        juce::String sender;     // the sender's address
        int fromPort = 0;        // the sender's port
        double atMs = 0;         // arrival, on nowMs()

        int type() const            { return bytes.size() >= 5 ? bytes[4] : -1; }
        // Bytes 5-8: the instance id most messages carry; 0 when too short.
        std::uint32_t id() const;
    };

    using Datagrams = std::vector<Datagram>;
    using BytesFilter = std::function<bool (const Bytes&)>;

    static constexpr int defaultTimeoutMs = 5000;

    explicit FakeLinkPeer (int port = 0, const juce::String& address = {});
    ~FakeLinkPeer();

    FakeLinkPeer (const FakeLinkPeer&) = delete;
    FakeLinkPeer& operator= (const FakeLinkPeer&) = delete;

    bool isBound() const  { return bound; }
    int port() const      { return boundPort; }

    // Sends from this peer's own socket, so the datagram comes from its bound port. True when the
    // whole datagram was written.
    bool send (int destination, const std::uint8_t* data, int size);

    template <typename Container>
    bool send (int destination, const Container& bytes)  { return send (destination, bytes.data(), (int) bytes.size()); }

    template <typename Container>
    bool sendToCoordinator (const Container& bytes)  { return send (LinkPorts::coordinator, bytes); }

    // Sends from a second, unbound socket, as the coordinator's replies leave from a port of their own.
    bool reply (int destination, const std::uint8_t* data, int size);

    template <typename Container>
    bool reply (int destination, const Container& bytes)  { return reply (destination, bytes.data(), (int) bytes.size()); }

    // Hellos to the coordinator naming this peer's port (or helloPort), with a number hint.
    void receiverHello (std::uint32_t id, int helloPort = -1, int hint = 0);
    void generatorHello (std::uint32_t id, int helloPort = -1, int hint = 0);

    // In order: the next datagram not read yet (of the type, when not -1, passing the filter);
    // those passed over count as read.
    std::optional<Datagram> next (int timeoutMs = defaultTimeoutMs, int type = -1, const BytesFilter& filter = {});
    Bytes receive (int timeoutMs = defaultTimeoutMs);
    Bytes receiveType (int type, int timeoutMs = defaultTimeoutMs, const BytesFilter& filter = {});
    // The next roster that reads and passes the filter.
    bool receiveRoster (Roster& out, int timeoutMs = defaultTimeoutMs, const std::function<bool (const Roster&)>& filter = {});
    // Everything not read yet and whatever more arrives within the time.
    std::vector<Bytes> drain (int forMs);

    // Waits until every datagram already delivered to the socket has been collected, so a check
    // of what arrived misses nothing that was sent before (on loopback a send delivers at once).
    bool collectDelivered (int timeoutMs = defaultTimeoutMs);

    // Everything that arrived since the start or the last clear().
    Datagrams received() const;
    void clear();
    // Waits until the predicate holds for what has arrived; false on time-out.
    bool waitFor (const std::function<bool (const Datagrams&)>& predicate, int timeoutMs = defaultTimeoutMs);

    // Other programs on this machine may talk to the same port; when set, ofType and waitForCount
    // count only datagrams that carry this instance id at bytes 5-8.
    std::atomic<std::uint32_t> onlyFrom { 0 };
    Datagrams ofType (int type) const;
    bool waitForCount (int type, size_t count, int timeoutMs = defaultTimeoutMs);

    // Frees the port, as a peer that is removed does; nothing arrives afterwards.
    void close();

    static double nowMs();

private:
    bool counts (const Datagram& d, int type) const;
    void readLoop();
    void stopReader();

    std::unique_ptr<juce::DatagramSocket> socket;
    juce::DatagramSocket spare { false };
    int boundPort = 0;
    bool bound = false;
    std::atomic<bool> stop { false };
    std::atomic<bool> collecting { false };   // between taking a datagram off the socket and storing it
    std::thread reader;
    mutable std::mutex mutex;
    std::condition_variable changed;
    Datagrams arrived;
    size_t readCount = 0;
};
