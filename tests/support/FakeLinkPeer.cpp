#include "support/FakeLinkPeer.h"

#include "link/LinkBytes.h"
#include "link/LinkMessages.h"
#include "link/LinkSocket.h"

#include <chrono>
#include <poll.h>

std::uint32_t FakeLinkPeer::Datagram::id() const
{
    return bytes.size() >= 9 ? LinkBytes::readU32 (bytes.data() + 5) : 0;
}

FakeLinkPeer::FakeLinkPeer (int port, const juce::String& address)
    // A large receive buffer: the reader thread may lag behind a burst for a moment.
    : socket (std::make_unique<juce::DatagramSocket> (false, juce::SocketOptions{}.withReceiveBufferSize (1 << 22))),
      boundPort (port)
{
    if (address.isEmpty() || address == LinkSocket::loopbackAddress)
    {
        if (port == 0)
            return;
        bound = bindLoopbackSocket (*socket, port);
    }
    else
    {
        socket->setEnablePortReuse (false);
        bound = socket->bindToPort (port, address);
        boundPort = bound ? socket->getBoundPort() : port;
    }

    if (bound)
        reader = std::thread ([this] { readLoop(); });
}

FakeLinkPeer::~FakeLinkPeer()
{
    stopReader();
}

void FakeLinkPeer::stopReader()
{
    stop = true;
    if (reader.joinable())
        reader.join();
}

bool FakeLinkPeer::send (int destination, const std::uint8_t* data, int size)
{
    return socket->write (LinkSocket::loopbackAddress, destination, data, size) == size;
}

bool FakeLinkPeer::reply (int destination, const std::uint8_t* data, int size)
{
    return spare.write (LinkSocket::loopbackAddress, destination, data, size) == size;
}

void FakeLinkPeer::receiverHello (std::uint32_t id, int helloPort, int hint)
{
    sendToCoordinator (ReceiverHello::build (id, helloPort < 0 ? boundPort : helloPort, hint));
}

void FakeLinkPeer::generatorHello (std::uint32_t id, int helloPort, int hint)
{
    sendToCoordinator (GeneratorHello::build (id, helloPort < 0 ? boundPort : helloPort, hint));
}

std::optional<FakeLinkPeer::Datagram> FakeLinkPeer::next (int timeoutMs, int type, const BytesFilter& filter)
{
    std::unique_lock<std::mutex> l (mutex);
    std::optional<Datagram> found;
    changed.wait_for (l, std::chrono::milliseconds (juce::jmax (0, timeoutMs)), [&]
    {
        while (readCount < arrived.size())
        {
            const auto& d = arrived[readCount++];
            if ((type < 0 || d.type() == type) && (! filter || filter (d.bytes)))
            {
                found = d;
                return true;
            }
        }
        return false;
    });
    return found;
}

FakeLinkPeer::Bytes FakeLinkPeer::receive (int timeoutMs)
{
    auto d = next (timeoutMs);
    return d.has_value() ? std::move (d->bytes) : Bytes {};
}

FakeLinkPeer::Bytes FakeLinkPeer::receiveType (int type, int timeoutMs, const BytesFilter& filter)
{
    auto d = next (timeoutMs, type, filter);
    return d.has_value() ? std::move (d->bytes) : Bytes {};
}

bool FakeLinkPeer::receiveRoster (Roster& out, int timeoutMs, const std::function<bool (const Roster&)>& filter)
{
    const auto d = next (timeoutMs, (int) LinkMessageType::roster, [&] (const Bytes& b)
    {
        Roster r;
        return Roster::read (b.data(), (int) b.size(), r) && (! filter || filter (r));
    });
    return d.has_value() && Roster::read (d->bytes.data(), (int) d->bytes.size(), out);
}

std::vector<FakeLinkPeer::Bytes> FakeLinkPeer::drain (int forMs)
{
    std::vector<Bytes> all;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (juce::jmax (0, forMs));
    std::unique_lock<std::mutex> l (mutex);
    for (;;)
    {
        while (readCount < arrived.size())
            all.push_back (arrived[readCount++].bytes);
        if (changed.wait_until (l, deadline) == std::cv_status::timeout)
        {
            while (readCount < arrived.size())
                all.push_back (arrived[readCount++].bytes);
            return all;
        }
    }
}

bool FakeLinkPeer::collectDelivered (int timeoutMs)
{
    if (! bound)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    for (;;)
    {
        // Read nothing here: the reader thread owns the socket. Waiting means a datagram is
        // still queued, or taken and not yet stored.
        pollfd p { socket->getRawSocketHandle(), POLLIN, 0 };
        const bool queued = ::poll (&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
        if (! queued && ! collecting.load())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

FakeLinkPeer::Datagrams FakeLinkPeer::received() const
{
    std::lock_guard<std::mutex> l (mutex);
    return arrived;
}

void FakeLinkPeer::clear()
{
    std::lock_guard<std::mutex> l (mutex);
    arrived.clear();
    readCount = 0;
}

bool FakeLinkPeer::waitFor (const std::function<bool (const Datagrams&)>& predicate, int timeoutMs)
{
    std::unique_lock<std::mutex> l (mutex);
    return changed.wait_for (l, std::chrono::milliseconds (juce::jmax (0, timeoutMs)), [&] { return predicate (arrived); });
}

bool FakeLinkPeer::counts (const Datagram& d, int type) const
{
    if (d.type() != type)
        return false;
    const auto id = onlyFrom.load();
    return id == 0 || d.id() == id;
}

FakeLinkPeer::Datagrams FakeLinkPeer::ofType (int type) const
{
    Datagrams out;
    std::lock_guard<std::mutex> l (mutex);
    for (auto& d : arrived)
        if (counts (d, type))
            out.push_back (d);
    return out;
}

bool FakeLinkPeer::waitForCount (int type, size_t count, int timeoutMs)
{
    return waitFor ([&] (const Datagrams& all)
    {
        size_t n = 0;
        for (auto& d : all)
            n += counts (d, type) ? 1 : 0;
        return n >= count;
    }, timeoutMs);
}

void FakeLinkPeer::close()
{
    stopReader();
    socket = std::make_unique<juce::DatagramSocket> (false);
    bound = false;
}

double FakeLinkPeer::nowMs()
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

void FakeLinkPeer::readLoop()
{
    std::vector<std::uint8_t> buffer (65536);
    while (! stop)
    {
        if (socket->waitUntilReady (true, 10) != 1)
            continue;

        collecting = true;
        Datagram d;
        const int n = socket->read (buffer.data(), (int) buffer.size(), false, d.sender, d.fromPort);
        if (n < 0)
        {
            collecting = false;
            break;
        }
        d.bytes.assign (buffer.begin(), buffer.begin() + n);
        d.atMs = nowMs();
        {
            std::lock_guard<std::mutex> l (mutex);
            arrived.push_back (std::move (d));
        }
        collecting = false;
        changed.notify_all();
    }
}
