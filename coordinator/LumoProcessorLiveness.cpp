#include "coordinator/LumoProcessor.h"

#include "coordinator/LumoText.h"
#include "link/LinkConstants.h"

using LumoText::hex;
using LumoText::letterText;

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
            r.slots = {};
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
