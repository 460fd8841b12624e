#include "coordinator/LumoProcessor.h"

#include "coordinator/LumoText.h"
#include "coordinator/ReplyBatch.h"
#include "link/LinkConstants.h"

#include <algorithm>

using LumoText::hex;
using LumoText::letterText;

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
    record->slots = restored != restoredBindings.end() ? restored->second : std::array<ReceiverSlot, 6> {};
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
