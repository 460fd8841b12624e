// Output routing status: the 15-call cadence, the cells' names and colours, and the status texts.
#include "generator/processor/routing/OutputRoutingStatus.h"
#include "tests/unit/link/FakeRoutingHost.h"

#include <gtest/gtest.h>

namespace
{
    struct Reported
    {
        int calls = 0;
        juce::String text, detail;
        bool warning = false;
    };

    struct Fixture
    {
        FakeRoutingHost host;
        std::array<FakeCell, 6> cellStore;
        std::array<int, 6> routes {};
        Reported reported;
        std::unique_ptr<OutputRoutingStatus> status;

        explicit Fixture (bool withCallback = true)
        {
            std::array<OutputRoutingCell*, 6> cells {};
            for (size_t c = 0; c < 6; ++c)
                cells[c] = &cellStore[c];
            cells[4] = nullptr;   // a missing cell is skipped

            OutputRoutingStatus::Config config;
            config.routeForChannel = [this] (int c) { return routes[(size_t) c]; };
            config.coordinatorMissingHint = "start the coordinator";
            config.receiverMissingHint = "add a receiver";

            if (withCallback)
                config.onStatus = [this] (const juce::String& t, const bool& w, const juce::String& d)
                {
                    ++reported.calls;
                    reported.text = t;
                    reported.warning = w;
                    reported.detail = d;
                };

            status = makeOutputRoutingStatus (host, cells, std::move (config));
        }

        void refresh (int times = 15)
        {
            for (int i = 0; i < times; ++i)
                refreshRoutingStatus (*status);
        }

        RosterReceiverEntry& entry (int index)  { return host.status.receivers[(size_t) index]; }
    };

    constexpr juce::uint32 fill = 0xFF222222u;
    juce::uint32 channelColour (int c)  { return 0xFF000010u + (juce::uint32) c; }
}

TEST (LinkRoutingStatus, ActsOnEveryFifteenthCall)
{
    Fixture f;
    f.host.setReceivers (0xC0, { { 1, 0xAA } });

    f.refresh (14);
    EXPECT_EQ (f.reported.calls, 0);
    EXPECT_EQ (f.cellStore[0].repaints, 0);
    EXPECT_TRUE (f.status->labels.isEmpty());

    f.refresh (1);
    EXPECT_EQ (f.reported.calls, 1);
    EXPECT_EQ (f.status->labels.size(), 37);
    EXPECT_EQ (f.cellStore[0].repaints, 2);
    EXPECT_EQ (f.cellStore[4].repaints, 0);   // the null cell's slot

    f.refresh (14);
    EXPECT_EQ (f.reported.calls, 1);
    f.refresh (1);
    EXPECT_EQ (f.reported.calls, 2);
}

TEST (LinkRoutingStatus, StatusByLinkCondition)
{
    struct Case
    {
        const char* name;
        bool standalone, refused;
        std::uint32_t coordinatorId;
        bool withReceiver;
        const char* text;
        bool warning;
        const char* detail;
    };

    const Case cases[] = {
        { "standalone", true, false, 0xC0, true, "", false, "" },
        { "refused", false, true, 0xC0, true, "TOO MANY KOVO INSTANCES", true,
          "A maximum of 6 Tessarin Kovo instances can be loaded in the DAW." },
        { "refused, no coordinator", false, true, 0, false, "TOO MANY KOVO INSTANCES", true,
          "A maximum of 6 Tessarin Kovo instances can be loaded in the DAW." },
        { "no coordinator", false, false, 0, false, "LUMO PLUGIN IS MISSING", true, "start the coordinator" },
        { "no receiver", false, false, 0xC0, false, "PEXA PLUGIN IS MISSING", true, "add a receiver" },
        { "linked", false, false, 0xC0, true, "TO PEXA PLUGIN", false, "" },
    };

    for (const auto& c : cases)
    {
        Fixture f;
        f.host.standalone = c.standalone;
        f.host.refused = c.refused;
        f.host.setReceivers (c.coordinatorId, c.withReceiver ? std::vector<std::pair<int, std::uint32_t>> { { 2, 0xAA } }
                                                             : std::vector<std::pair<int, std::uint32_t>> {});

        EXPECT_EQ (routingStatusText (*f.status), juce::String (c.text)) << c.name;
        EXPECT_EQ (routingStatusIsWarning (*f.status), c.warning) << c.name;
        EXPECT_EQ (routingStatusDetail (*f.status), juce::String (c.detail)) << c.name;

        f.refresh();

        if (c.standalone)
        {
            // The cells keep what the tab wrote; nothing is reported.
            EXPECT_EQ (f.reported.calls, 0) << c.name;
            EXPECT_EQ (f.cellStore[0].value, -1) << c.name;
            EXPECT_TRUE (f.status->labels.isEmpty()) << c.name;
            continue;
        }

        EXPECT_EQ (f.reported.calls, 1) << c.name;
        EXPECT_EQ (f.reported.text, juce::String (c.text)) << c.name;
        EXPECT_EQ (f.reported.warning, c.warning) << c.name;
        EXPECT_EQ (f.reported.detail, juce::String (c.detail)) << c.name;
    }
}

TEST (LinkRoutingStatus, UnlinkedCellsShowOffInFillWithoutTouchingRoutes)
{
    for (const bool refused : { true, false })
    {
        Fixture f;
        f.host.refused = refused;
        f.host.setReceivers (refused ? 0xC0 : 0, refused ? std::vector<std::pair<int, std::uint32_t>> { { 1, 0xAA } }
                                                         : std::vector<std::pair<int, std::uint32_t>> {});
        f.routes = { 1, 2, 3, 4, 5, 6 };
        f.refresh();

        for (int c : { 0, 1, 2, 3, 5 })
        {
            const auto& cell = f.cellStore[(size_t) c];
            EXPECT_EQ (cell.value, 0) << c;
            EXPECT_EQ (cell.colour, fill) << c;
            EXPECT_EQ (cell.maximum, 36) << c;
            EXPECT_EQ (cell.names[0], "OFF");
            EXPECT_EQ (cell.names[36], "36");
        }

        EXPECT_EQ (f.status->unavailable.size(), 36u);
        EXPECT_EQ (f.routes[0], 1);
        EXPECT_EQ (f.host.calls, "");
    }
}

TEST (LinkRoutingStatus, FullReceiversAndColours)
{
    Fixture f;
    f.host.setReceivers (0xC0, { { 1, 0xA1 }, { 2, 0xA2 }, { 5, 0xA5 } });

    // Receiver 2 has no empty slot and carries someone else only: full.
    f.entry (1).emptySlots = 0;
    for (auto& s : f.entry (1).slots)
        s = { 0x77, 0 };

    // Receiver 5 has no empty slot but one of its slots carries this generator.
    f.entry (2).emptySlots = 0;
    for (auto& s : f.entry (2).slots)
        s = { 0x77, 1 };
    f.entry (2).slots[3] = { f.host.ownId, 2 };

    //          BD  SN  HH  BD' (null) HH'
    f.routes = { 1,  2,  5,  3,  0,     0 };
    f.refresh();

    EXPECT_EQ (f.status->labels[1], "1");
    EXPECT_EQ (f.status->labels[2], "F");
    EXPECT_EQ (f.status->labels[3], "3");
    EXPECT_EQ (f.status->labels[5], "5");
    EXPECT_EQ (f.status->unavailable, (std::set<int> { 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                                        21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36 }));

    struct Expect { int channel; int value; juce::uint32 colour; };
    const Expect expected[] = {
        { 0, 1, channelColour (0) },   // free receiver
        { 1, 2, fill },                // full receiver
        { 2, 5, channelColour (2) },   // full, but it carries this generator
        { 3, 3, fill },                // no such receiver
        { 5, 0, channelColour (5) },   // OFF is always choosable
    };

    for (const auto& e : expected)
    {
        const auto& cell = f.cellStore[(size_t) e.channel];
        EXPECT_EQ (cell.value, e.value) << e.channel;
        EXPECT_EQ (cell.colour, e.colour) << e.channel;
        EXPECT_EQ (cell.names, f.status->labels) << e.channel;
    }

    // Once receiver 2 takes this generator it shows its number and the channel colour.
    f.entry (1).slots[0] = { f.host.ownId, 1 };
    f.refresh();
    EXPECT_EQ (f.status->labels[2], "2");
    EXPECT_EQ (f.cellStore[1].colour, channelColour (1));
}

TEST (LinkRoutingStatus, RangeIsSetOnlyWhenItDiffers)
{
    Fixture f;
    f.host.setReceivers (0xC0, { { 1, 0xA1 } });
    f.cellStore[0].maximum = 10;
    f.refresh();
    EXPECT_EQ (f.cellStore[0].maximum, 36);
    EXPECT_EQ (f.cellStore[0].rangeSets, 1);
    EXPECT_EQ (f.cellStore[1].rangeSets, 0);

    f.refresh();
    EXPECT_EQ (f.cellStore[0].rangeSets, 1);
}

TEST (LinkRoutingStatus, ConfigIsMovedInAndCallbackMayBeEmpty)
{
    FakeRoutingHost host;
    host.setReceivers (0xC0, { { 1, 0xA1 } });
    FakeCell cell;
    OutputRoutingStatus::Config config;
    config.routeForChannel = [] (int) { return 1; };
    config.coordinatorMissingHint = "hint";

    auto status = makeOutputRoutingStatus (host, { &cell, nullptr, nullptr, nullptr, nullptr, nullptr }, std::move (config));
    EXPECT_FALSE ((bool) config.routeForChannel);
    EXPECT_TRUE (config.coordinatorMissingHint.isEmpty());
    EXPECT_EQ (status->config.coordinatorMissingHint, "hint");
    EXPECT_EQ (status->tickCounter, 0);

    for (int i = 0; i < 15; ++i)
        refreshRoutingStatus (*status);

    EXPECT_EQ (cell.value, 1);
    EXPECT_EQ (cell.colour, channelColour (0));
}
