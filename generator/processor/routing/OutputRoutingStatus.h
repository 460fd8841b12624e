#pragma once

#include "generator/processor/routing/GeneratorRoutingHost.h"
#include "generator/processor/routing/OutputRoutingCell.h"

#include <array>
#include <functional>
#include <memory>
#include <set>

// Turns the link status into what a tab's six output cells show (names, unavailable receivers,
// colours) and into a status text, warning flag and detail. Owned by the HARMONIC and KIT tabs;
// message thread only.
class OutputRoutingStatus
{
public:
    struct Config
    {
        std::function<int (int channel)> routeForChannel;   // the route shown in cell c (0 off, 1..36)
        juce::String coordinatorMissingHint;
        juce::String receiverMissingHint;
        std::function<void (const juce::String& status, const bool& warning, const juce::String& detail)> onStatus;
    };

    OutputRoutingStatus (GeneratorRoutingHost& processor, const std::array<OutputRoutingCell*, 6>& cells, Config&& config);

    GeneratorRoutingHost& processor;
    std::array<OutputRoutingCell*, 6> cells;   // a null cell skips its channel
    Config config;
    juce::StringArray labels;                  // after a refresh: "OFF", "1".."36"
    std::set<int> unavailable;                 // sequence numbers that cannot be chosen now
    int tickCounter = 0;

    static constexpr int refreshEveryTicks = 15;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputRoutingStatus)
};

// The Config's callables and texts are moved in, leaving the source empty.
std::unique_ptr<OutputRoutingStatus> makeOutputRoutingStatus (GeneratorRoutingHost& processor,
                                                             const std::array<OutputRoutingCell*, 6>& cells,
                                                             OutputRoutingStatus::Config&& config);

// Called by the owning tab on every timer tick; acts on every 15th call (none in the standalone build).
void refreshRoutingStatus (OutputRoutingStatus& status);

// The cells while there is no usable roster: every cell OFF in Fill; the routes stay as they are.
void applyUnlinkedRoutingState (OutputRoutingStatus& status);

juce::String routingStatusText (const OutputRoutingStatus& status);
bool routingStatusIsWarning (const OutputRoutingStatus& status);
juce::String routingStatusDetail (const OutputRoutingStatus& status);
