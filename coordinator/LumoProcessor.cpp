#include "coordinator/LumoProcessor.h"

#include "coordinator/LumoEditor.h"
#include "coordinator/ReplyBatch.h"
#include "core/bindings/filesystem/BoundedXmlReader.h"
#include "core/bindings/filesystem/DocumentLimits.h"
#include "link/CoordinatorLinkReader.h"
#include "link/LinkConstants.h"
#include "link/LinkInstanceId.h"
#include "link/LinkSocket.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace
{
const char* const channelNames[6] = { "BD ", "SN ", "HH ", "BD'", "SN'", "HH'" };
const char* const versionText = "2.0.0";

juce::String hex (std::uint32_t id)
{
    return juce::String::toHexString (id);
}

juce::String letterText (int seq)
{
    return juce::String::charToString ((juce::juce_wchar) LinkValues::generatorLetter (seq));
}

std::array<ReceiverSlot, 6> emptySlots()
{
    return {};
}

bool mapHoldsNumber (const std::map<std::uint32_t, int>& map, int number)
{
    for (const auto& entry : map)
        if (entry.second == number)
            return true;
    return false;
}
} // namespace

LumoProcessor::LumoProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      juce::Thread ("KovoLumo"),
      coordinatorId (LinkInstanceId::make()),
      colourScheme (ColorScheme::builtInDark()),
      nextGeneratorPort (LinkPorts::generatorFirst)
{
}

LumoProcessor::~LumoProcessor()
{
    if (running.load())
    {
        signalThreadShouldExit();
        // Makes the thread's socket wait return at once.
        listenSocket->shutdown();
        stopThread (1000);
    }
}

//==============================================================================
void LumoProcessor::prepareToPlay (double, int)
{
    if (listenSocket != nullptr)
        return;

    startMs.store (juce::Time::getMillisecondCounterHiRes());
    listenSocket = LinkSocket::make();

    // The socket is kept after a failed bind, so no later call tries again.
    if (! bindCoordinatorPort (*listenSocket))
    {
        status.store (statusSecondInstance);
        addDiagnosticLine ("LUMO BIND FAILED on port " + juce::String (LinkPorts::coordinator));
        return;
    }

    running.store (true);
    status.store (statusReady);
    addDiagnosticLine ("LUMO v" + juce::String (versionText) + " started, port " + juce::String (LinkPorts::coordinator));
    addEventRow ("LUMO STARTED v" + juce::String (versionText));
    startThread (juce::Thread::Priority::normal);
}

bool LumoProcessor::bindCoordinatorPort (juce::DatagramSocket& socket)
{
    for (int attempt = 0;; ++attempt)
    {
        errno = 0;
        if (bindLoopbackSocket (socket, LinkPorts::coordinator))
            return true;
        if (errno != EADDRINUSE || attempt >= LinkTiming::coordinatorBindRetries)
            return false;
        juce::Thread::sleep (LinkTiming::coordinatorBindRetryMs);
    }
}

void LumoProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (! buffer.hasBeenCleared())
        buffer.clear();
    midi.clear();
}

juce::AudioProcessorEditor* LumoProcessor::createEditor()
{
    return new LumoEditor (*this);
}

bool LumoProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet().isDisabled()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

//==============================================================================
std::int64_t LumoProcessor::linkNowMs() const noexcept
{
    if (auto clock = linkClock.load())
        return clock();

    // Intervals are measured on a monotonic clock, so a wall-clock change cannot expire peers.
    return std::chrono::duration_cast<std::chrono::milliseconds> (
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

void LumoProcessor::run()
{
    if (threadShouldExit())
        return;

    for (;;)
    {
        checkPeers();

        const auto now = linkNowMs();

        if (now - lastRosterMs.load() > LinkTiming::rosterPeriodMs - 1)
        {
            lastRosterMs.exchange (now);
            broadcastRoster();
        }

        const int ready = listenSocket->waitUntilReady (true, LinkTiming::coordinatorWaitMs);

        if (ready < 0)
            return;

        if (ready > 0)
        {
            std::uint8_t buffer[LinkLimits::coordinatorReadBytes];
            juce::String senderAddress;
            int senderPort = 0;
            const int n = listenSocket->read (buffer, (int) sizeof (buffer), false, senderAddress, senderPort);

            if (n < 0)
                return;

            handleDatagram (buffer, n, senderAddress, senderPort);
        }

        linkPassCount.fetch_add (1);

        if (threadShouldExit())
            return;
    }
}

//==============================================================================
void LumoProcessor::handleDatagram (const std::uint8_t* data, int size, const juce::String& senderAddress, int senderPort)
{
    CoordinatorLinkMessage message;
    const auto kind = CoordinatorLinkReader::read (data, size, senderAddress, senderPort, message);

    if (kind == CoordinatorLinkMessage::Kind::ignored)
        return;

    // Id 0 names no instance: it would match a free record or an empty slot.
    if (message.id == 0)
        return;

    const auto now = linkNowMs();
    ReplyBatch batch (*replySocket);

    switch (kind)
    {
        case CoordinatorLinkMessage::Kind::receiverHello:
            handleReceiverHello (batch, message.id, message.port, message.hint, senderPort, now);
            break;
        case CoordinatorLinkMessage::Kind::generatorHello:
            handleGeneratorHello (batch, message.id, message.port, message.hint, senderPort, now);
            break;
        case CoordinatorLinkMessage::Kind::routing:
            handleRouting (message.routing);
            break;
        case CoordinatorLinkMessage::Kind::colours:
            handleColours (message.colours);
            break;
        case CoordinatorLinkMessage::Kind::ignored:
            break;
    }
}

//==============================================================================
int LumoProcessor::allocateSequence (std::map<std::uint32_t, int>& map, int max, std::uint32_t id, int hint)
{
    if (id == 0)
        return 0;

    if (auto it = map.find (id); it != map.end())
        return it->second;

    std::vector<bool> used ((size_t) max + 1, false);

    for (const auto& entry : map)
        if (entry.second >= 1 && entry.second <= max)
            used[(size_t) entry.second] = true;

    if (hint >= 1 && hint <= max && ! used[(size_t) hint])
    {
        map[id] = hint;
        return hint;
    }

    for (int n = 1; n <= max; ++n)
    {
        if (! used[(size_t) n])
        {
            map[id] = n;
            return n;
        }
    }

    return 0;
}

ReceiverRecord* LumoProcessor::findReceiver (std::uint32_t id)
{
    for (auto& r : receivers)
        if (r.id == id)
            return &r;
    return nullptr;
}

const ReceiverRecord* LumoProcessor::findReceiver (std::uint32_t id) const
{
    return const_cast<LumoProcessor*> (this)->findReceiver (id);
}

GeneratorRecord* LumoProcessor::findGenerator (std::uint32_t id)
{
    for (auto& g : generators)
        if (g.id == id)
            return &g;
    return nullptr;
}

const GeneratorRecord* LumoProcessor::findGenerator (std::uint32_t id) const
{
    return const_cast<LumoProcessor*> (this)->findGenerator (id);
}

void LumoProcessor::handleReceiverHello (ReplyBatch& batch, std::uint32_t id, int p, int hint, int s, std::int64_t now)
{
    const std::lock_guard<std::mutex> lock (tableLock);

    if (auto* r = findReceiver (id))
    {
        if (r->active && r->port > 0 && p != r->port && p != r->lastHelloPort)
        {
            batch.queue (s, IdConflict::build (id));
            addDiagnosticLine ("UUID conflict (PEXA): uuid=" + hex (id) + " from port " + juce::String (s)
                               + " (already on " + juce::String (r->port) + ")");
            return;
        }

        r->lastSeenMs = now;
        r->active = true;
        r->lastHelloPort = p;

        if (unconfirmedReceivers.erase (id) > 0)
            addEventRow (formatEventRow ("PEXA", juce::String (r->seq), "REGISTERED"));

        if (p != r->port && r->port > 0)
        {
            batch.queue (p, ReceiverAssignment::build (id, r->port, r->seq));
            addDiagnosticLine ("PEXA re-assignment: uuid=" + hex (id) + " port=" + juce::String (r->port)
                               + " seq=" + juce::String (r->seq) + " (re-sent to " + juce::String (p) + ")");
        }
        return;
    }

    const int seq = allocateSequence (receiverSeqMap, LinkLimits::maxReceivers, id, hint);

    ReceiverRecord* record = nullptr;
    int port = 0;

    for (auto& r : receivers)
    {
        if (r.isFree() && r.port > 0)
        {
            record = &r;
            port = r.port;
            break;
        }
    }

    auto portTaken = [this] (int candidate)
    {
        return std::any_of (receivers.begin(), receivers.end(), [candidate] (const ReceiverRecord& r) { return r.port == candidate; });
    };

    if (record == nullptr)
    {
        if (LinkPorts::isReceiverPort (p) && ! portTaken (p))
            port = p;
        else
            for (int candidate = LinkPorts::receiverFirst; candidate <= LinkPorts::receiverLast && port == 0; ++candidate)
                if (! portTaken (candidate))
                    port = candidate;
    }

    if (seq == 0 || port == 0)
    {
        batch.queue (p, PoolExhausted::build (id, LinkValues::poolReceivers));
        addDiagnosticLine ("PEXA pool exhausted: uuid=" + hex (id));

        if (! receiverPoolWarned)
        {
            addEventRow ("TOO MANY PEXA LOADED - 36 MAX");
            receiverPoolWarned = true;
        }
        return;
    }

    if (record == nullptr)
    {
        receivers.emplace_back();
        record = &receivers.back();
        record->port = port;
    }

    record->id = id;
    record->seq = seq;
    const auto restored = restoredBindings.find (id);
    record->slots = restored != restoredBindings.end() ? restored->second : emptySlots();
    record->lastHelloPort = p;
    record->lastSeenMs = now;
    record->active = true;

    batch.queue (p, ReceiverAssignment::build (id, port, seq));
    unconfirmedReceivers.insert (id);
    addDiagnosticLine ("PEXA registered: uuid=" + hex (id) + " port=" + juce::String (port) + " seq=" + juce::String (seq));
}

void LumoProcessor::handleGeneratorHello (ReplyBatch& batch, std::uint32_t id, int p, int hint, int s, std::int64_t now)
{
    const std::lock_guard<std::mutex> lock (tableLock);

    if (auto* g = findGenerator (id))
    {
        if (g->active && g->port > 0 && p != g->port && p != g->lastHelloPort)
        {
            batch.queue (s, IdConflict::build (id));
            addDiagnosticLine ("UUID conflict (KOVO): uuid=" + hex (id) + " from port " + juce::String (s)
                               + " (already on " + juce::String (g->port) + ")");
            return;
        }

        g->lastSeenMs = now;
        g->active = true;
        g->lastHelloPort = p;

        if (unconfirmedGenerators.erase (id) > 0)
        {
            const char letter = LinkValues::generatorLetter (g->seq);
            addEventRow (formatEventRow ("KOVO", letterText (g->seq), "REGISTERED"));

            // Rows of a generator without a number would all read "?"; they stay queued.
            if (g->seq != 0)
                flushPendingConnectionEvents (id, letter);
        }

        if (p != g->port && g->port > 0)
        {
            batch.queue (p, GeneratorAssignment::build (id, g->seq, g->port));
            addDiagnosticLine ("KOVO re-assignment: uuid=" + hex (id) + " seq=" + juce::String (g->seq)
                               + " port=" + juce::String (g->port));
        }
        return;
    }

    GeneratorRecord* record = nullptr;

    for (auto& g : generators)
    {
        if (g.isFree() && g.port > 0)
        {
            record = &g;
            break;
        }
    }

    if (record == nullptr)
    {
        if (nextGeneratorPort > LinkPorts::generatorLast)
        {
            batch.queue (p, PoolExhausted::build (id, LinkValues::poolGenerators));

            if (! generatorPoolWarned)
            {
                addDiagnosticLine ("KOVO pool exhausted: uuid=" + hex (id));
                addEventRow ("TOO MANY KOVO LOADED - 6 MAX");
                generatorPoolWarned = true;
            }
            return;
        }

        generators.emplace_back();
        record = &generators.back();
        record->port = nextGeneratorPort++;
    }

    record->id = id;
    record->seq = allocateSequence (generatorSeqMap, LinkLimits::maxGenerators, id, hint);
    record->lastHelloPort = p;
    record->lastSeenMs = now;
    record->active = true;

    batch.queue (p, GeneratorAssignment::build (id, record->seq, record->port));
    unconfirmedGenerators.insert (id);
    addDiagnosticLine ("KOVO registered: uuid=" + hex (id) + " seq=" + juce::String (record->seq)
                       + " port=" + juce::String (record->port));
}

//==============================================================================
template <typename Map>
bool LumoProcessor::mayAddUnregistered (const Map& map, std::uint32_t generatorId) const
{
    if (map.count (generatorId) > 0 || findGenerator (generatorId) != nullptr)
        return true;

    int unregistered = 0;

    for (const auto& entry : map)
        if (findGenerator (entry.first) == nullptr)
            ++unregistered;

    return unregistered < maxUnregisteredEntries;
}

void LumoProcessor::handleRouting (const GeneratorRouting& message)
{
    const std::lock_guard<std::mutex> lock (tableLock);
    const auto g = message.generatorId;

    if (! mayAddUnregistered (routing, g))
        return;

    std::array<std::uint32_t, 12> targets {};
    std::copy (message.harmonic.begin(), message.harmonic.end(), targets.begin());
    std::copy (message.kit.begin(), message.kit.end(), targets.begin() + 6);

    for (auto& r : receivers)
        for (auto& slot : r.slots)
            if (slot.generatorId == g)
                slot = {};

    // Harmonic lanes claim slots before kit lanes, channel 0 first.
    auto line = "KOVO routing: uuid=" + hex (g);

    for (int c = 0; c < 6; ++c)
        line += bindRoutingTarget (g, c, targets[(size_t) c], "h");

    for (int c = 0; c < 6; ++c)
        line += bindRoutingTarget (g, c, targets[(size_t) (6 + c)], "d");

    const auto* record = findGenerator (g);
    const int seq = record != nullptr ? record->seq : 0;
    const char letter = LinkValues::generatorLetter (seq);
    const bool confirmed = seq != 0 && unconfirmedGenerators.count (g) == 0;

    auto& old = routing[g];

    for (int i = 0; i < 12; ++i)
    {
        if (old[(size_t) i] == targets[(size_t) i])
            continue;

        if (! confirmed)
        {
            auto& queue = pendingConnectionEvents[g];

            if ((int) queue.size() >= maxPendingEventsPerGenerator)
                queue.erase (queue.begin());

            queue.push_back ({ i, old[(size_t) i], targets[(size_t) i] });
        }
        else
        {
            writeConnectionRows (letter, i, old[(size_t) i], targets[(size_t) i]);
        }
    }

    old = targets;
    lastRosterMs.store (0);

    // Last, so that the line reports a routing already in place, its rows written.
    addDiagnosticLine (line);
}

juce::String LumoProcessor::bindRoutingTarget (std::uint32_t g, int c, std::uint32_t t, const char* prefix)
{
    auto text = " " + juce::String (prefix) + juce::String (c);

    if (t == 0)
        return text + "->none";

    auto* r = findReceiver (t);

    if (r == nullptr)
        return text + "->lost(uuid=" + hex (t) + ")";

    const ReceiverSlot wanted { g, c };

    for (const auto& slot : r->slots)
        if (slot == wanted)
            return text + "->shared";

    for (auto& slot : r->slots)
    {
        if (slot.isEmpty())
        {
            slot = wanted;
            return text + "->uuid=" + hex (t);
        }
    }

    return text + "->full";
}

void LumoProcessor::handleColours (const GeneratorColours& message)
{
    const std::lock_guard<std::mutex> lock (tableLock);

    if (mayAddUnregistered (generatorColours, message.generatorId))
        generatorColours[message.generatorId] = message.colours;
}

juce::String LumoProcessor::receiverNumberText (std::uint32_t receiverId) const
{
    for (const auto& r : receivers)
        if (r.id == receiverId && r.seq > 0)
            return juce::String (r.seq);
    return "?";
}

void LumoProcessor::writeConnectionRows (char letter, int index, std::uint32_t oldReceiver, std::uint32_t newReceiver)
{
    const auto label = juce::String::charToString ((juce::juce_wchar) letter) + ":" + (index < 6 ? "HAR" : "KIT")
                     + ":" + channelNames[index % 6];

    if (oldReceiver != 0)
        addEventRow (formatEventRow ("KOVO", label, "DISCONNECTED", "PEXA", receiverNumberText (oldReceiver)));

    if (newReceiver != 0)
        addEventRow (formatEventRow ("KOVO", label, "CONNECTED", "PEXA", receiverNumberText (newReceiver)));
}

void LumoProcessor::flushPendingConnectionEvents (std::uint32_t generatorId, char letter)
{
    auto it = pendingConnectionEvents.find (generatorId);

    if (it == pendingConnectionEvents.end())
        return;

    for (const auto& e : it->second)
        writeConnectionRows (letter, e.index, e.oldReceiverId, e.newReceiverId);

    pendingConnectionEvents.erase (it);
}

std::vector<RosterConnection> LumoProcessor::buildConnections (std::uint32_t receiverId) const
{
    std::vector<RosterConnection> connections;

    for (const auto& g : generators)
    {
        if (! g.active || g.seq <= 0)
            continue;

        const auto lanes = routing.find (g.id);

        if (lanes == routing.end())
            continue;

        const auto colours = generatorColours.find (g.id);

        for (int i = 0; i < 12; ++i)
        {
            if (lanes->second[(size_t) i] != receiverId)
                continue;

            RosterConnection c;
            c.letter = (std::uint8_t) LinkValues::generatorLetter (g.seq);
            c.lane = i < 6 ? LinkValues::laneHarmonic : LinkValues::laneKit;
            c.channel = (std::uint8_t) (i % 6 + 1);
            c.colour = colours != generatorColours.end() ? colours->second[(size_t) (i % 6)] : 0u;
            connections.push_back (c);
        }
    }

    std::stable_sort (connections.begin(), connections.end(),
                      [] (const RosterConnection& a, const RosterConnection& b) { return a.sortsBefore (b); });
    return connections;
}

void LumoProcessor::broadcastRoster()
{
    Roster roster;
    std::vector<int> targets;

    {
        const std::lock_guard<std::mutex> lock (tableLock);
        roster.coordinatorId = coordinatorId.load();

        for (const auto& r : receivers)
        {
            if (r.isFree())
                continue;

            RosterReceiverEntry entry;
            entry.id = r.id;
            entry.seq = r.seq;
            entry.port = r.port;
            entry.active = r.active;
            entry.emptySlots = 0;

            for (size_t s = 0; s < r.slots.size(); ++s)
            {
                entry.slots[s] = { r.slots[s].generatorId, r.slots[s].channel };
                if (r.slots[s].isEmpty())
                    ++entry.emptySlots;
            }

            entry.connections = buildConnections (r.id);

            if ((int) entry.connections.size() > LinkLimits::maxConnectionsPerEntry)
                entry.connections.resize ((size_t) LinkLimits::maxConnectionsPerEntry);

            roster.receivers.push_back (std::move (entry));
        }

        std::stable_sort (roster.receivers.begin(), roster.receivers.end(),
                          [] (const RosterReceiverEntry& a, const RosterReceiverEntry& b)
                          { return a.seq != b.seq ? a.seq < b.seq : a.id < b.id; });

        for (const auto& g : generators)
            roster.generators.push_back ({ g.id, g.seq, g.port });

        for (const auto& g : generators)
            if (g.active && g.port > 0)
                targets.push_back (g.port);

        for (const auto& r : receivers)
            if (r.active && r.port > 0)
                targets.push_back (r.port);
    }

    std::vector<std::uint8_t> bytes;

    if (! Roster::write (roster, bytes))
        return;

    for (const int port : targets)
    {
        if (replySocket->write (LinkSocket::loopbackAddress, port, bytes.data(), (int) bytes.size()) < 0)
        {
            ++broadcastFailureCount;

            if (! broadcastFailureLogged.exchange (true))
                addDiagnosticLine ("BROADCAST SEND REFUSED: " + juce::String ((int) bytes.size()) + " bytes to port "
                                   + juce::String (port) + " (further refusals counted, not logged)");
        }
    }
}

PatchbaySnapshot LumoProcessor::makePatchbaySnapshot() const
{
    PatchbaySnapshot snapshot;
    const std::lock_guard<std::mutex> lock (tableLock);

    for (const auto& r : receivers)
    {
        if (! r.active || r.seq <= 0)
            continue;

        snapshot.receiverSeqs.push_back (r.seq);

        for (const auto& c : buildConnections (r.id))
        {
            PatchCable cable;
            cable.letter = (char) c.letter;
            cable.lane = (char) c.lane;
            cable.channel = c.channel;
            cable.receiverSeq = r.seq;
            cable.colour = c.colour;
            snapshot.cables.push_back (cable);
        }
    }

    std::sort (snapshot.receiverSeqs.begin(), snapshot.receiverSeqs.end());
    std::stable_sort (snapshot.cables.begin(), snapshot.cables.end(),
                      [] (const PatchCable& a, const PatchCable& b) { return a.sortsBefore (b); });
    return snapshot;
}

//==============================================================================
bool LumoProcessor::isLoopbackPortFree (int port)
{
    return bindLoopbackSocket (*LinkSocket::make(), port);
}

void LumoProcessor::checkPeers()
{
    const auto now = linkNowMs();
    const std::lock_guard<std::mutex> lock (tableLock);

    const bool tick = now - lastReclaimMs > LinkTiming::reclaimTickMs - 1;

    if (tick)
        lastReclaimMs = now;

    // Lines and rows are written once the pass has made its changes and published its counts, so
    // whoever reads one finds what it reports already done.
    std::vector<juce::String> lines, rows;
    int activeCount = 0;

    for (auto& r : receivers)
    {
        if (r.active && r.lastSeenMs > 0 && now - r.lastSeenMs > LinkTiming::peerSilenceMs)
        {
            r.active = false;
            lines.push_back ("PEXA timeout: uuid=" + hex (r.id) + " seq=" + juce::String (r.seq) + " port=" + juce::String (r.port));

            if (r.port > 0 && unconfirmedReceivers.count (r.id) == 0 && ! isLoopbackPortFree (r.port))
                rows.push_back (formatEventRow ("PEXA", juce::String (r.seq), "UNRESPONSIVE"));
        }

        if (tick && ! r.active && r.id != 0 && r.port > 0 && isLoopbackPortFree (r.port))
        {
            lines.push_back ("PEXA reclaimed: port " + juce::String (r.port) + " seq=" + juce::String (r.seq) + " uuid=" + hex (r.id));
            const bool neverConfirmed = unconfirmedReceivers.erase (r.id) > 0;
            rows.push_back (formatEventRow ("PEXA", juce::String (r.seq), neverConfirmed ? "UNUSED" : "RELEASED"));
            receiverPoolWarned = false;
            receiverSeqMap.erase (r.id);
            r.id = 0;
            r.seq = 0;
            r.active = false;
            r.lastSeenMs = 0;
            r.slots = emptySlots();
        }

        if (r.active)
            ++activeCount;
    }

    activeReceiverCount.store (activeCount);
    activeCount = 0;

    for (auto& g : generators)
    {
        if (g.active && g.lastSeenMs > 0 && now - g.lastSeenMs > LinkTiming::peerSilenceMs)
        {
            g.active = false;
            lines.push_back ("KOVO timeout: uuid=" + hex (g.id) + " seq=" + juce::String (g.seq) + " port=" + juce::String (g.port));

            if (g.port > 0 && unconfirmedGenerators.count (g.id) == 0 && ! isLoopbackPortFree (g.port))
                rows.push_back (formatEventRow ("KOVO", letterText (g.seq), "UNRESPONSIVE"));

            for (auto& r : receivers)
                for (auto& slot : r.slots)
                    if (slot.generatorId == g.id)
                        slot = {};
        }

        if (tick && ! g.active && g.id != 0 && g.port > 0 && isLoopbackPortFree (g.port))
        {
            lines.push_back ("KOVO reclaimed: port " + juce::String (g.port) + " seq=" + juce::String (g.seq) + " uuid=" + hex (g.id));
            const bool neverConfirmed = unconfirmedGenerators.erase (g.id) > 0;
            rows.push_back (formatEventRow ("KOVO", letterText (g.seq), neverConfirmed ? "UNUSED" : "RELEASED"));
            generatorPoolWarned = false;
            generatorSeqMap.erase (g.id);
            routing.erase (g.id);
            pendingConnectionEvents.erase (g.id);

            const auto freedId = g.id;
            g.id = 0;
            g.seq = 0;
            g.active = false;
            g.lastSeenMs = 0;

            // The freed id's colours are kept, but count towards the bound on ids without a record.
            if (generatorColours.count (freedId) > 0)
            {
                int unregistered = 0;
                for (const auto& entry : generatorColours)
                    if (findGenerator (entry.first) == nullptr)
                        ++unregistered;
                if (unregistered > maxUnregisteredEntries)
                    generatorColours.erase (freedId);
            }
        }

        if (g.active)
            ++activeCount;
    }

    activeGeneratorCount.store (activeCount);

    for (const auto& row : rows)
        addEventRow (row);
    for (const auto& line : lines)
        addDiagnosticLine (line);
}

//==============================================================================
void LumoProcessor::addDiagnosticLine (const juce::String& message)
{
    const double seconds = (juce::Time::getMillisecondCounterHiRes() - startMs.load()) / 1000.0;
    auto line = "[" + juce::String (seconds, 1) + "s] " + message;

    const juce::SpinLock::ScopedLockType lock (diagnosticLock);

    if ((int) diagnosticLines.size() >= maxDiagnosticLines)
        diagnosticLines.erase (diagnosticLines.begin());

    diagnosticLines.push_back (std::move (line));
}

juce::String LumoProcessor::getDiagnosticsText() const
{
    juce::String text;
    const juce::SpinLock::ScopedLockType lock (diagnosticLock);

    for (const auto& line : diagnosticLines)
        text << line << "\n";

    return text;
}

void LumoProcessor::addEventRow (const juce::String& text)
{
    const auto time = juce::Time::getCurrentTime();
    auto row = time.formatted ("%H:%M:%S") + ":" + juce::String (time.getMilliseconds()).paddedLeft ('0', 3) + "  " + text;

    {
        const juce::SpinLock::ScopedLockType lock (eventLock);

        if ((int) eventRows.size() >= maxEventRows)
            eventRows.erase (eventRows.begin());

        eventRows.push_back (std::move (row));
    }

    // After the lock: a reader that sees the new version finds the row in place.
    ++eventVersion;
}

std::vector<juce::String> LumoProcessor::copyEventRows() const
{
    const juce::SpinLock::ScopedLockType lock (eventLock);
    return eventRows;
}

juce::String LumoProcessor::formatEventRow (const juce::String& kind, const juce::String& id, const juce::String& statusText,
                                            const juce::String& peerKind, const juce::String& peerId)
{
    return (kind.paddedRight (' ', 3) + "  " + id.paddedRight (' ', 9) + "  " + statusText.paddedRight (' ', 12)
            + "  " + peerKind.paddedRight (' ', 3) + "  " + peerId.paddedRight (' ', 3))
        .trimEnd();
}

//==============================================================================
void LumoProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    juce::XmlElement xml ("KovoLumoState");
    xml.setAttribute ("lumoUuid", hex (coordinatorId.load()));

    {
        const std::lock_guard<std::mutex> lock (tableLock);

        int i = 0;
        for (const auto& [id, seq] : receiverSeqMap)
        {
            const auto prefix = "recv_" + juce::String (i);
            xml.setAttribute (prefix + "_uuid", juce::String (id));
            xml.setAttribute (prefix + "_seq", juce::String (seq));

            const std::array<ReceiverSlot, 6>* bindings = nullptr;

            if (const auto* record = findReceiver (id))
                bindings = &record->slots;
            else if (auto restored = restoredBindings.find (id); restored != restoredBindings.end())
                bindings = &restored->second;

            if (bindings != nullptr)
            {
                for (int j = 0; j < 6; ++j)
                {
                    const auto& slot = (*bindings)[(size_t) j];
                    xml.setAttribute (prefix + "_slot_" + juce::String (j) + "_kovoUuid", juce::String (slot.generatorId));
                    xml.setAttribute (prefix + "_slot_" + juce::String (j) + "_ch", juce::String (slot.channel));
                }
            }
            ++i;
        }
        xml.setAttribute ("recv_count", juce::String (i));

        i = 0;
        for (const auto& [id, seq] : generatorSeqMap)
        {
            xml.setAttribute ("kovo_" + juce::String (i) + "_uuid", juce::String (id));
            xml.setAttribute ("kovo_" + juce::String (i) + "_seq", juce::String (seq));
            ++i;
        }
        xml.setAttribute ("kovo_count", juce::String (i));
    }

    xml.setAttribute ("editorHeight", juce::String (editorHeight.load()));
    copyXmlToBinary (xml, destination);
}

namespace
{
std::uint32_t parseSavedId (const juce::XmlElement& xml, const juce::String& name)
{
    return (std::uint32_t) (juce::uint64) xml.getStringAttribute (name).getLargeIntValue();
}
} // namespace

void LumoProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 9)
        return;

    using namespace core::bindings::filesystem;
    const auto xml = BoundedXmlReader::parsePluginState (data, sizeInBytes, DocumentLimits::pluginStateBytes);

    if (xml == nullptr || ! xml->hasTagName ("KovoLumoState"))
        return;

    if (const auto restoredId = (std::uint32_t) xml->getStringAttribute ("lumoUuid").getHexValue32(); restoredId != 0)
        coordinatorId.store (restoredId);

    editorHeight.store (xml->getIntAttribute ("editorHeight", 0));

    int receiverBindings = 0, generatorBindings = 0, liveReceivers = 0, liveGenerators = 0;

    {
        const std::lock_guard<std::mutex> lock (tableLock);
        receiverSeqMap.clear();
        restoredBindings.clear();
        generatorSeqMap.clear();

        // Counts and numbers from outside are range-checked: a valid state never holds more
        // entries than numbers exist.
        const int receiverCount = juce::jlimit (0, LinkLimits::maxReceivers, xml->getIntAttribute ("recv_count", 0));

        for (int i = 0; i < receiverCount; ++i)
        {
            const auto prefix = "recv_" + juce::String (i);
            const auto id = parseSavedId (*xml, prefix + "_uuid");

            if (id == 0)
                continue;

            const int number = xml->getIntAttribute (prefix + "_seq", 0);

            if (number >= 1 && number <= LinkLimits::maxReceivers)
                receiverSeqMap[id] = number;

            std::array<ReceiverSlot, 6> slots {};
            bool anySlot = false;

            for (int j = 0; j < 6; ++j)
            {
                const auto slotPrefix = prefix + "_slot_" + juce::String (j);
                const auto generatorId = parseSavedId (*xml, slotPrefix + "_kovoUuid");
                const int channel = xml->getIntAttribute (slotPrefix + "_ch", -1);

                if (generatorId != 0 && channel >= 0 && channel < LinkLimits::channels)
                {
                    slots[(size_t) j] = { generatorId, channel };
                    anySlot = true;
                }
            }

            if (anySlot)
                restoredBindings[id] = slots;
        }

        if (xml->hasAttribute ("kovo_count"))
        {
            const int generatorCount = juce::jlimit (0, LinkLimits::maxGenerators, xml->getIntAttribute ("kovo_count", 0));

            for (int i = 0; i < generatorCount; ++i)
            {
                const auto id = parseSavedId (*xml, "kovo_" + juce::String (i) + "_uuid");
                const int number = xml->getIntAttribute ("kovo_" + juce::String (i) + "_seq", 0);

                if (id != 0 && number >= 1 && number <= LinkLimits::maxGenerators)
                    generatorSeqMap[id] = number;
            }
        }

        for (const auto& r : receivers)
            if (! r.isFree())
                ++liveReceivers;

        for (const auto& g : generators)
            if (! g.isFree())
                ++liveGenerators;

        int renumbered = reconcileAfterRestore (generators, generatorSeqMap, LinkLimits::maxGenerators, true);
        renumbered += reconcileAfterRestore (receivers, receiverSeqMap, LinkLimits::maxReceivers, false);

        if (renumbered > 0)
            lastRosterMs.store (0);

        receiverBindings = (int) receiverSeqMap.size();
        generatorBindings = (int) generatorSeqMap.size();
    }

    addDiagnosticLine ("LUMO state restored: pexa bindings=" + juce::String (receiverBindings)
                       + " kovo bindings=" + juce::String (generatorBindings)
                       + " live pexa=" + juce::String (liveReceivers)
                       + " live kovo=" + juce::String (liveGenerators));
}

template <typename Record>
int LumoProcessor::reconcileAfterRestore (std::vector<Record>& records, std::map<std::uint32_t, int>& map, int max, bool letters)
{
    const char* kind = letters ? "KOVO" : "PEXA";
    int renumbered = 0;
    std::vector<Record*> deferred;

    for (auto& record : records)
    {
        if (record.isFree())
            continue;

        if (auto it = map.find (record.id); it != map.end())
        {
            if (renumberAfterRestore (kind, letters, record.id, record.seq, it->second))
                ++renumbered;
        }
        else if (record.seq >= 1 && record.seq <= max && ! mapHoldsNumber (map, record.seq))
        {
            allocateSequence (map, max, record.id, record.seq);
        }
        else
        {
            deferred.push_back (&record);
        }
    }

    for (auto* record : deferred)
    {
        const int s = allocateSequence (map, max, record->id, 0);

        if (s == 0)
            addDiagnosticLine (juce::String (kind) + " pool full after state restore: uuid=" + hex (record->id)
                               + " keeps seq=" + juce::String (record->seq));
        else if (renumberAfterRestore (kind, letters, record->id, record->seq, s))
            ++renumbered;
    }

    return renumbered;
}

bool LumoProcessor::renumberAfterRestore (const char* kind, bool letters, std::uint32_t id, int& seq, int newSeq)
{
    if (newSeq == seq)
        return false;

    addDiagnosticLine (juce::String (kind) + " renumbered after state restore: uuid=" + hex (id)
                       + " seq=" + juce::String (seq) + "->" + juce::String (newSeq));

    const auto shown = [letters] (int n) { return letters ? letterText (n) : juce::String (n); };
    addEventRow (formatEventRow (kind, shown (seq) + "->" + shown (newSeq), "RENUMBERED"));

    seq = newSeq;
    return true;
}
