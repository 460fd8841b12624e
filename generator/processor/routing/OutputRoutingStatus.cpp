#include "generator/processor/routing/OutputRoutingStatus.h"

#include <algorithm>

namespace
{
    enum class LinkCondition { standalone, refused, noCoordinator, noReceivers, linked };

    LinkCondition conditionOf (const GeneratorRoutingHost& processor)
    {
        if (processor.isStandaloneBuild())
            return LinkCondition::standalone;

        if (processor.isLinkRefused())
            return LinkCondition::refused;

        const auto status = processor.getLinkStatus();

        if (status.coordinatorId == 0)
            return LinkCondition::noCoordinator;

        if (status.receivers.empty())
            return LinkCondition::noReceivers;

        return LinkCondition::linked;
    }

    const juce::String& tooManyInstancesDetail()
    {
        static const juce::String text ("A maximum of 6 Tessarin Kovo instances can be loaded in the DAW.");
        return text;
    }

    void fillPlainChoices (OutputRoutingStatus& s)
    {
        s.labels.clearQuick();
        s.labels.add ("OFF");

        for (int i = 1; i <= 36; ++i)
            s.labels.add (juce::String (i));

        s.unavailable.clear();

        for (int i = 1; i <= 36; ++i)
            s.unavailable.insert (i);
    }

    void fitRange (OutputRoutingCell& cell, const juce::StringArray& names)
    {
        const int maximum = std::max (names.size() - 1, 1);

        if (cell.getRouteMaximum() != maximum)
            cell.setRouteRange (maximum);
    }
}

OutputRoutingStatus::OutputRoutingStatus (GeneratorRoutingHost& p, const std::array<OutputRoutingCell*, 6>& c, Config&& cfg)
    : processor (p), cells (c), config (std::move (cfg))
{
}

std::unique_ptr<OutputRoutingStatus> makeOutputRoutingStatus (GeneratorRoutingHost& processor,
                                                             const std::array<OutputRoutingCell*, 6>& cells,
                                                             OutputRoutingStatus::Config&& config)
{
    auto status = std::make_unique<OutputRoutingStatus> (processor, cells, std::move (config));

    // A moved-from std::function or String is not guaranteed empty; the caller's copy is.
    config.routeForChannel = nullptr;
    config.onStatus = nullptr;
    config.coordinatorMissingHint.clear();
    config.receiverMissingHint.clear();
    return status;
}

void refreshRoutingStatus (OutputRoutingStatus& s)
{
    if (s.processor.isStandaloneBuild())
        return;

    if (++s.tickCounter < OutputRoutingStatus::refreshEveryTicks)
        return;

    s.tickCounter = 0;

    const auto status = s.processor.getLinkStatus();

    if (! s.processor.isLinkRefused() && status.coordinatorId != 0 && ! status.receivers.empty())
    {
        const std::uint32_t ownId = s.processor.getLinkInstanceId();

        fillPlainChoices (s);

        for (const auto& entry : status.receivers)
        {
            if (entry.seq < 1 || entry.seq > 36)
                continue;

            const bool carriesUs = std::any_of (entry.slots.begin(), entry.slots.end(),
                                                [ownId] (const RosterSlot& slot) { return slot.generatorId == ownId; });

            if (entry.emptySlots >= 1 || carriesUs)
                s.unavailable.erase (entry.seq);
            else
                s.labels.set (entry.seq, "F");
        }

        for (int c = 0; c < 6; ++c)
        {
            auto* cell = s.cells[(size_t) c];

            if (cell == nullptr)
                continue;

            fitRange (*cell, s.labels);
            const int v = s.config.routeForChannel != nullptr ? s.config.routeForChannel (c) : 0;
            cell->setRouteValue (v);
            cell->setChoiceNames (s.labels);
            cell->repaintCell();

            const bool reachable = v < s.labels.size() && s.unavailable.count (v) == 0;
            cell->setCellColour (reachable ? s.processor.getChannelColour (c) : s.processor.getFillColour());
            cell->repaintCell();
        }
    }
    else
    {
        applyUnlinkedRoutingState (s);
    }

    if (s.config.onStatus != nullptr)
    {
        const bool warning = routingStatusIsWarning (s);
        s.config.onStatus (routingStatusText (s), warning, routingStatusDetail (s));
    }
}

void applyUnlinkedRoutingState (OutputRoutingStatus& s)
{
    fillPlainChoices (s);

    for (auto* cell : s.cells)
    {
        if (cell == nullptr)
            continue;

        fitRange (*cell, s.labels);
        cell->setRouteValue (0);
        cell->setChoiceNames (s.labels);
        cell->repaintCell();
        cell->setCellColour (s.processor.getFillColour());
        cell->repaintCell();
    }
}

juce::String routingStatusText (const OutputRoutingStatus& s)
{
    switch (conditionOf (s.processor))
    {
        case LinkCondition::standalone:    return {};
        case LinkCondition::refused:       return "TOO MANY KOVO INSTANCES";
        case LinkCondition::noCoordinator: return "LUMO PLUGIN IS MISSING";
        case LinkCondition::noReceivers:   return "PEXA PLUGIN IS MISSING";
        case LinkCondition::linked:        return "TO PEXA PLUGIN";
    }

    return {};
}

bool routingStatusIsWarning (const OutputRoutingStatus& s)
{
    const auto c = conditionOf (s.processor);
    return c == LinkCondition::refused || c == LinkCondition::noCoordinator || c == LinkCondition::noReceivers;
}

juce::String routingStatusDetail (const OutputRoutingStatus& s)
{
    switch (conditionOf (s.processor))
    {
        case LinkCondition::refused:       return tooManyInstancesDetail();
        case LinkCondition::noCoordinator: return s.config.coordinatorMissingHint;
        case LinkCondition::noReceivers:   return s.config.receiverMissingHint;
        case LinkCondition::standalone:
        case LinkCondition::linked:        return {};
    }

    return {};
}
