#pragma once

#include <cstdint>

// A routing change of a generator that has not confirmed its registration yet; written to the
// event log once it does.
struct PendingConnectionEvent
{
    int index = 0;                     // 0..5 harmonic lane of channel index, 6..11 kit lane
    std::uint32_t oldReceiverId = 0;
    std::uint32_t newReceiverId = 0;
};
