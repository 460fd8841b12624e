#include "coordinator/LumoProcessor.h"

#include "coordinator/LumoText.h"
#include "link/LinkConstants.h"

#include <algorithm>

namespace
{
const char* const channelNames[6] = { "BD ", "SN ", "HH ", "BD'", "SN'", "HH'" };
} // namespace

using LumoText::hex;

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
