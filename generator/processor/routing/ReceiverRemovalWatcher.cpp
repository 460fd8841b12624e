#include "generator/processor/routing/ReceiverRemovalWatcher.h"

#include <algorithm>

namespace
{
    // A stored route as a sequence number 1..36, or 0 when it names none.
    int routedSequence (float route) noexcept
    {
        const int r = (int) route;
        return r > 0 ? std::min (r, 36) : 0;
    }
}

ReceiverRemovalWatcher::ReceiverRemovalWatcher (GeneratorRoutingHost& h) : host (h) {}

ReceiverRemovalWatcher::~ReceiverRemovalWatcher()
{
    stopTimer();
}

void ReceiverRemovalWatcher::timerCallback()
{
    const auto status = host.getLinkStatus();

    if (status.coordinatorId == 0 || host.isLinkRefused())
    {
        primed = false;
        return;
    }

    std::array<std::uint32_t, 37> current {};
    std::vector<std::uint32_t> present;
    present.reserve (36);
    bool hasReceivers = false;

    for (const auto& entry : status.receivers)
    {
        if (entry.seq >= 1 && entry.seq <= 36)
        {
            current[(size_t) entry.seq] = entry.id;
            hasReceivers = true;
        }

        if (entry.id != 0 && present.size() < 36)
            present.push_back (entry.id);
    }

    if (! primed)
        waiting = true;

    if (waiting)
    {
        if (! hasReceivers)
        {
            // Rosters without receivers right after the coordinator appeared clear nothing.
            previous = current;
            primed = true;
            return;
        }

        waiting = false;
    }

    for (int s = 1; s <= 36; ++s)
    {
        const auto id = previous[(size_t) s];

        // Gone, not merely renumbered: its id is nowhere in the roster any more.
        if (id != 0 && id != current[(size_t) s] && std::find (present.begin(), present.end(), id) == present.end())
            clearRoutesTo (s);
    }

    previous = current;
    primed = true;
}

void ReceiverRemovalWatcher::clearRoutesTo (int seq)
{
    for (int c = 0; c < 6; ++c)
    {
        if (routedSequence (host.getHarmonicReceiverRoute (c)) == seq)
            host.setHarmonicReceiverRoute (c, 0);

        if (routedSequence (host.getDrumReceiverRoute (c)) == seq)
            host.setDrumReceiverRoute (c, 0);
    }
}
