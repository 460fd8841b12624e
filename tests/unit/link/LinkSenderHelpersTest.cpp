// The sender's pure rules: hello pacing and route-to-index mapping.
#include "generator/processor/link/UdpMidiSender.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (LinkSenderHelpers, HelloPacing)
{
    struct Step { std::int64_t now; bool allowed; std::int64_t stored; };
    const Step steps[] = {
        { 10000, true, 10000 },    // first hello
        { 10499, false, 10000 },
        { 10500, true, 10500 },    // exactly 500 ms later
        { 10900, false, 10500 },
        { 9000, false, 10500 },    // a clock that went back waits until it has passed the stored time
        { 11000, true, 11000 },
    };

    LinkHelloRecord record;

    for (const auto& s : steps)
    {
        EXPECT_EQ (UdpMidiSender::rateLimit500ms (record, s.now), s.allowed) << s.now;
        EXPECT_EQ (record.lastHelloMs, s.stored) << s.now;
    }
}

TEST (LinkSenderHelpers, RouteToReceiverIndex)
{
    const std::pair<float, int> cases[] = {
        { 0.0f, -1 }, { -3.0f, -1 }, { 0.5f, -1 }, { 1.0f, 0 }, { 1.9f, 0 }, { 17.0f, 16 },
        { 36.0f, 35 }, { 37.0f, 35 }, { 1000.0f, 35 }, { std::nanf (""), -1 },
    };

    for (auto [route, index] : cases)
        EXPECT_EQ (UdpMidiSender::receiverIndexForRoute (route), index) << route;
}
