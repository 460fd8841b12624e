// The receiver-removal watcher over sequences of rosters.
#include "generator/processor/routing/ReceiverRemovalWatcher.h"
#include "tests/unit/link/FakeRoutingHost.h"

#include <gtest/gtest.h>

namespace
{
    struct Step
    {
        std::uint32_t coordinatorId;
        bool refused;
        std::vector<std::pair<int, std::uint32_t>> receivers;
    };

    const std::uint32_t coord = 0xC0;
    const std::uint32_t rx = 0xAA, ry = 0xBB;

    struct Scenario
    {
        const char* name;
        std::vector<Step> steps;
        std::array<float, 6> harmonic;
        std::array<float, 6> drum;
        const char* expectedCalls;
    };
}

TEST (LinkRemovalWatcher, ClearsRoutesOnlyOfReceiversThatLeft)
{
    const Scenario scenarios[] = {
        { "receiver 3 leaves: both BD routes cleared",
          { { coord, false, { { 3, rx }, { 4, ry } } }, { coord, false, { { 4, ry } } } },
          { 3, 0, 0, 0, 0, 0 }, { 3, 0, 0, 0, 0, 0 }, "h0=0 d0=0 " },
        { "only routes naming the gone receiver",
          { { coord, false, { { 3, rx }, { 4, ry } } }, { coord, false, { { 4, ry } } } },
          { 4, 3, 0, 0, 0, 3 }, { 0, 0, 3, 4, 0, 0 }, "h1=0 d2=0 h5=0 " },
        { "renumbered 3 -> 5: nothing cleared",
          { { coord, false, { { 3, rx } } }, { coord, false, { { 5, rx } } } },
          { 3, 0, 0, 0, 0, 0 }, { 5, 0, 0, 0, 0, 0 }, "" },
        { "replaced under the same number",
          { { coord, false, { { 3, rx } } }, { coord, false, { { 3, ry } } } },
          { 3, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0 }, "h0=0 " },
        { "first rosters without receivers clear nothing",
          { { coord, false, {} }, { coord, false, {} }, { coord, false, { { 3, rx } } } },
          { 3, 0, 0, 0, 0, 0 }, { 3, 0, 0, 0, 0, 0 }, "" },
        { "watching, then the roster empties: cleared",
          { { coord, false, { { 3, rx } } }, { coord, false, {} } },
          { 3, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0 }, "h0=0 " },
        { "coordinator restart, receiver back under another number: kept",
          { { coord, false, { { 3, rx } } }, { 0, false, {} }, { 0xC1, false, {} }, { 0xC1, false, { { 1, rx } } } },
          { 3, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0 }, "" },
        { "coordinator restart, receiver not back: cleared",
          { { coord, false, { { 3, rx } } }, { 0, false, {} }, { 0xC1, false, { { 1, ry } } } },
          { 3, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0 }, "h0=0 " },
        { "coordinator back with no receivers: old table forgotten",
          { { coord, false, { { 3, rx } } }, { 0, false, {} }, { 0xC1, false, {} }, { 0xC1, false, { { 1, ry } } } },
          { 3, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0, 0 }, "" },
        { "refused generator clears nothing",
          { { coord, false, { { 3, rx } } }, { coord, true, {} } },
          { 3, 0, 0, 0, 0, 0 }, { 3, 0, 0, 0, 0, 0 }, "" },
        { "routes truncated, above 36 count as 36, negatives ignored",
          { { coord, false, { { 3, rx }, { 36, ry } } }, { coord, false, {} } },
          { 3.9f, 37.0f, -3.0f, 0.5f, 0, 0 }, { 36, 0, 0, 0, 0, 0 }, "h0=0 d0=0 h1=0 " },
    };

    for (const auto& sc : scenarios)
    {
        FakeRoutingHost host;
        host.harmonic = sc.harmonic;
        host.drum = sc.drum;
        ReceiverRemovalWatcher watcher (host);

        for (const auto& step : sc.steps)
        {
            host.setReceivers (step.coordinatorId, step.receivers);
            host.refused = step.refused;
            watcher.timerCallback();
        }

        EXPECT_EQ (host.calls, sc.expectedCalls) << sc.name;
    }
}

TEST (LinkRemovalWatcher, StatesFollowTheCoordinator)
{
    FakeRoutingHost host;
    ReceiverRemovalWatcher watcher (host);
    EXPECT_FALSE (watcher.isPrimed());

    host.setReceivers (coord, {});
    watcher.timerCallback();
    EXPECT_TRUE (watcher.isPrimed());
    EXPECT_TRUE (watcher.isWaiting());

    host.setReceivers (coord, { { 2, rx } });
    watcher.timerCallback();
    EXPECT_TRUE (watcher.isPrimed());
    EXPECT_FALSE (watcher.isWaiting());

    host.setReceivers (0, {});
    watcher.timerCallback();
    EXPECT_FALSE (watcher.isPrimed());
}
