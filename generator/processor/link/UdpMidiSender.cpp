#include "generator/processor/link/UdpMidiSender.h"

#include "generator/processor/KovoTestSwitches.h"

#include "link/LinkConstants.h"
#include "link/LinkInstanceId.h"
#include "link/LinkSocket.h"

#include <chrono>
#include <cstdlib>

UdpMidiSender::UdpMidiSender()
    : juce::Thread ("UdpMidiSender")
{
    for (auto& p : receiverPorts) p = 0;
    for (auto& id : receiverIds) id = 0;
    for (auto& row : slotMap) for (auto& s : row) s = -1;
    for (auto& t : harmonicTargets) t = -1;
    for (auto& t : drumTargets) t = -1;
    for (auto& c : channelColours) c = 0;
    lastKnownPorts.fill (0);

    hello.type = (std::uint8_t) LinkMessageType::generatorHello;
    instanceId = makeInstanceId();
    hello.id = instanceId.load();

    dropRandom.setSeedRandomly();

    for (int port = LinkPorts::generatorInitialFirst; port <= LinkPorts::generatorInitialLast; ++port)
    {
        auto socket = LinkSocket::make();

        if (bindLoopbackSocket (*socket, port))
        {
            receiveSocket = std::move (socket);
            initialPort = port;
            hello.port = port;
            break;
        }
    }

    receiveBuffer.resize ((size_t) LinkLimits::peerReadBytes);

    dropPercentage = KovoTestSwitches::dropNoteOffPercent();
}

UdpMidiSender::~UdpMidiSender()
{
    // The thread never blocks on a socket, so it is joined before anything it uses goes away.
    if (isThreadRunning())
    {
        signalThreadShouldExit();
        stopThread (1000);
    }

    sendSocket->shutdown();

    if (receiveSocket != nullptr)
        receiveSocket->shutdown();
}

//==============================================================================
void UdpMidiSender::queueNoteOn (int receiverIndex, std::uint8_t note, std::uint8_t velocity,
                                 int channel, int lane, int durationMs) noexcept
{
    queueNote (LinkMessageType::noteOn, receiverIndex, note, velocity, channel, lane, durationMs > 0 ? durationMs : 0);
}

void UdpMidiSender::queueNoteOff (int receiverIndex, std::uint8_t note, int channel, int lane) noexcept
{
    queueNote (LinkMessageType::noteOff, receiverIndex, note, 0, channel, lane, 0);
}

void UdpMidiSender::queueNote (LinkMessageType kind, int receiverIndex, std::uint8_t note, std::uint8_t velocity,
                               int channel, int lane, int durationMs) noexcept
{
    if (receiverIndex < 0 || receiverIndex >= receiverCount || channel < 0 || channel >= channelCount)
        return;

    const auto scope = noteFifo.write (1);

    if (scope.blockSize1 + scope.blockSize2 < 1)
        return;

    auto& e = noteStorage[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
    e.kind = (std::uint8_t) kind;
    e.receiverIndex = (std::uint8_t) receiverIndex;
    e.note = note;
    e.velocity = velocity;
    e.channel = (std::uint8_t) channel;
    e.lane = (std::uint8_t) ((lane >= 0 && lane <= 5) ? lane : LinkValues::kitLane);
    e.durationMs = durationMs;
}

//==============================================================================
void UdpMidiSender::setReceiverRouting (const std::array<int, 6>& harmonic, const std::array<int, 6>& drum)
{
    // Out-of-range indices would address outside the receiver tables: they mean "none".
    auto sane = [] (int index) { return (index >= 0 && index < receiverCount) ? index : -1; };

    for (size_t c = 0; c < (size_t) channelCount; ++c)
    {
        harmonicTargets[c] = sane (harmonic[c]);
        drumTargets[c] = sane (drum[c]);
    }

    routingEverSet = true;
    sendRouting();
}

void UdpMidiSender::sendRouting()
{
    mismatchCount = 0;

    auto idAt = [this] (int index) -> std::uint32_t
    {
        return (index >= 0 && index < receiverCount) ? receiverIds[(size_t) index].load() : 0u;
    };

    std::array<std::uint32_t, 6> harmonic {}, kit {};

    for (size_t c = 0; c < (size_t) channelCount; ++c)
    {
        harmonic[c] = idAt (harmonicTargets[c].load());
        kit[c] = idAt (drumTargets[c].load());
    }

    const auto bytes = GeneratorRouting::build (instanceId.load(), harmonic, kit);
    sendDatagram (LinkPorts::coordinator, bytes.data(), (int) bytes.size());
}

void UdpMidiSender::setChannelColours (const std::array<std::uint32_t, 6>& argb) noexcept
{
    for (size_t c = 0; c < (size_t) channelCount; ++c)
        channelColours[c] = argb[c];

    coloursSet = true;
}

void UdpMidiSender::sendChannelColours()
{
    std::array<std::uint32_t, 6> colours {};

    for (size_t c = 0; c < (size_t) channelCount; ++c)
        colours[c] = channelColours[c].load();

    const auto bytes = GeneratorColours::build (instanceId.load(), colours);
    sendDatagram (LinkPorts::coordinator, bytes.data(), (int) bytes.size());
}

void UdpMidiSender::restoreInstanceId (std::uint32_t id) noexcept
{
    if (idReRolled.load() || id == 0)
        return;

    instanceId = id;
}

UdpMidiSender::LinkStatus UdpMidiSender::getLinkStatus() const
{
    const juce::SpinLock::ScopedLockType lock (statusLock);
    return status;
}

int UdpMidiSender::findGeneratorSequence (std::uint32_t id) const
{
    const juce::SpinLock::ScopedLockType lock (statusLock);
    for (const auto& g : status.generators)
        if (g.id == id)
            return g.seq;
    return 0;
}

//==============================================================================
std::uint32_t UdpMidiSender::makeInstanceId()
{
    return LinkInstanceId::make();
}

void UdpMidiSender::sendHello (const LinkHelloRecord& record, juce::DatagramSocket& socket)
{
    if (record.stop)
        return;

    const auto bytes = record.build();
    socket.write (LinkSocket::loopbackAddress, LinkPorts::coordinator, bytes.data(), (int) bytes.size());
}

bool UdpMidiSender::rateLimit500ms (LinkHelloRecord& record)
{
    return rateLimit500ms (record, (std::int64_t) monotonicMs());
}

bool UdpMidiSender::rateLimit500ms (LinkHelloRecord& record, std::int64_t nowMs) noexcept
{
    if (nowMs - record.lastHelloMs < LinkTiming::helloPeriodMs)
        return false;

    record.lastHelloMs = nowMs;
    return true;
}

int UdpMidiSender::receiverIndexForRoute (float route) noexcept
{
    if (! (route >= 1.0f))
        return -1;

    return juce::jmin ((int) route, receiverCount) - 1;
}

double UdpMidiSender::monotonicMs() noexcept
{
    using namespace std::chrono;
    return duration<double, std::milli> (steady_clock::now().time_since_epoch()).count();
}

double UdpMidiSender::nowMs() const noexcept
{
    if (auto clock = clockSource.load())
        return clock();
    return monotonicMs();
}

//==============================================================================
void UdpMidiSender::run()
{
    while (! threadShouldExit())
    {
        if (rateLimit500ms (hello, (std::int64_t) nowMs()) && receiveSocket != nullptr)
        {
            hello.id = instanceId.load();
            hello.seq = assignedSequence.load();
            sendHello (hello, *receiveSocket);
        }

        readDatagrams();
        checkCoordinatorLost();
        sendQueuedNotes();
        linkPassCount.fetch_add (1);
    }
}

void UdpMidiSender::readDatagrams()
{
    while (receiveSocket != nullptr && receiveSocket->getRawSocketHandle() >= 0
           && receiveSocket->waitUntilReady (true, 0) == 1)
    {
        juce::String senderAddress;
        int senderPort = 0;
        const int n = receiveSocket->read (receiveBuffer.data(), (int) receiveBuffer.size(), false,
                                           senderAddress, senderPort);

        if (n <= 0)
            break;

        switch (GeneratorLinkReader::read (receiveBuffer.data(), n, senderAddress, instanceId.load(), incoming))
        {
            case GeneratorLinkMessage::Kind::assignment:
                handleAssignment (incoming.assignment);
                break;

            case GeneratorLinkMessage::Kind::roster:
                handleRoster (incoming.roster);
                break;

            case GeneratorLinkMessage::Kind::invalidRoster:
                ++invalidRosterCount;
                break;

            case GeneratorLinkMessage::Kind::idConflict:
                instanceId = makeInstanceId();
                hello.id = instanceId.load();
                idReRolled = true;
                break;

            case GeneratorLinkMessage::Kind::poolExhausted:
                poolExhausted = true;
                break;

            case GeneratorLinkMessage::Kind::ignored:
                break;
        }
    }
}

void UdpMidiSender::handleAssignment (const GeneratorAssignment& assignment)
{
    poolExhausted = false;
    assignedSequence = assignment.seq;

    if (! LinkPorts::isGeneratorPort (assignment.port))
        return;

    auto socket = LinkSocket::make();

    // Fails when this generator already holds the port; the old socket and port then stay.
    if (! bindLoopbackSocket (*socket, assignment.port))
        return;

    if (receiveSocket != nullptr)
        receiveSocket->shutdown();

    receiveSocket = std::move (socket);
    assignedPort = assignment.port;
    hello.port = assignment.port;
}

void UdpMidiSender::handleRoster (Roster& roster)
{
    const bool wasSeen = coordinatorSeen.exchange (true);
    const auto now = nowMs();
    lastRosterMs = now;

    clearRosterTables();

    const auto ownId = instanceId.load();
    int active = 0;

    for (const auto& entry : roster.receivers)
    {
        if (entry.active)
            ++active;

        if (entry.seq < 1 || entry.seq > receiverCount)
            continue;

        const auto index = (size_t) (entry.seq - 1);
        receiverIds[index] = entry.id;

        if (! entry.active)
            continue;

        receiverPorts[index] = entry.port;
        lastKnownPorts[index] = entry.port;

        for (int s = 0; s < LinkLimits::slotsPerReceiver; ++s)
        {
            const auto& slot = entry.slots[(size_t) s];

            if (slot.generatorId == ownId && slot.channel >= 0 && slot.channel < channelCount)
                slotMap[index][(size_t) slot.channel] = s;
        }
    }

    {
        LinkStatus fresh;
        fresh.coordinatorId = roster.coordinatorId;
        fresh.receivers = roster.receivers;
        fresh.generators = roster.generators;

        const juce::SpinLock::ScopedLockType lock (statusLock);
        std::swap (status, fresh);
    }

    const bool resend = ! wasSeen || active != lastActiveReceiverCount;

    if (resend && routingEverSet.load())
        sendRouting();

    if (resend && coloursSet.load())
        sendChannelColours();

    lastActiveReceiverCount = active;

    if (! routingEverSet.load())
        return;

    if (! rosterMismatchesRouting())
    {
        mismatchCount = 0;
        return;
    }

    if (++mismatchCount >= LinkTiming::routingResendMismatches
        && (! mismatchResent || now - lastMismatchResendMs >= LinkTiming::routingResendMinMs))
    {
        lastMismatchResendMs = now;
        mismatchResent = true;
        sendRouting();
    }
}

bool UdpMidiSender::rosterMismatchesRouting() const noexcept
{
    for (int i = 0; i < receiverCount; ++i)
    {
        if (receiverPorts[(size_t) i].load() == 0 || receiverIds[(size_t) i].load() == 0)
            continue;

        for (size_t c = 0; c < (size_t) channelCount; ++c)
        {
            const bool routedHere = harmonicTargets[c].load() == i || drumTargets[c].load() == i;
            const bool slotHere = slotMap[(size_t) i][c].load() >= 0;

            if (routedHere != slotHere)
                return true;
        }
    }

    return false;
}

void UdpMidiSender::checkCoordinatorLost()
{
    if (! coordinatorSeen.load() || lastRosterMs <= 0.0
        || nowMs() - lastRosterMs <= LinkTiming::coordinatorLostMs)
        return;

    coordinatorSeen = false;
    lastRosterMs = 0.0;
    lastActiveReceiverCount = 0;

    LinkStatus empty;
    {
        const juce::SpinLock::ScopedLockType lock (statusLock);
        std::swap (status, empty);
    }

    clearRosterTables();
}

void UdpMidiSender::clearRosterTables() noexcept
{
    for (size_t i = 0; i < (size_t) receiverCount; ++i)
    {
        receiverPorts[i] = 0;
        receiverIds[i] = 0;

        for (auto& s : slotMap[i])
            s = -1;
    }
}

void UdpMidiSender::sendQueuedNotes()
{
    const int ready = noteFifo.getNumReady();

    if (ready == 0)
    {
        juce::Thread::sleep (LinkTiming::senderIdleSleepMs);
        return;
    }

    const auto scope = noteFifo.read (ready);

    for (int i = 0; i < scope.blockSize1; ++i)
        sendNote (noteStorage[(size_t) (scope.startIndex1 + i)]);

    for (int i = 0; i < scope.blockSize2; ++i)
        sendNote (noteStorage[(size_t) (scope.startIndex2 + i)]);
}

void UdpMidiSender::sendNote (const LinkNoteEvent& e)
{
    const bool isOn = e.kind == (std::uint8_t) LinkMessageType::noteOn;

    if (! isOn && dropPercentage > 0 && dropRandom.nextInt (100) < dropPercentage)
    {
        droppedNoteOffCount.fetch_add (1);
        return;
    }

    const auto index = (size_t) e.receiverIndex;
    int port = receiverPorts[index].load();

    if (port == 0)
    {
        if (isOn)
            return;

        port = lastKnownPorts[index];
    }

    // Ports come from received rosters: notes go to receivers' assigned ports and nowhere else.
    if (! LinkPorts::isReceiverPort (port))
        return;

    const int slot = slotMap[index][e.channel].load();

    if (isOn)
    {
        if (slot < 0)
            return;

        const auto bytes = NoteOn::build (e.note, e.velocity, slot, e.lane, e.channel, e.durationMs);
        sendDatagram (port, bytes.data(), (int) bytes.size());
    }
    else
    {
        const auto bytes = NoteOff::build (e.note, slot < 0 ? LinkValues::noSlot : slot, e.lane, e.channel);
        sendDatagram (port, bytes.data(), (int) bytes.size());
    }
}

void UdpMidiSender::sendDatagram (int port, const std::uint8_t* data, int size)
{
    const juce::SpinLock::ScopedLockType lock (sendLock);
    sendSocket->write (LinkSocket::loopbackAddress, port, data, size);
}
