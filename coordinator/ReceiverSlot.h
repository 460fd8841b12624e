#pragma once

#include <cstdint>

// Which generator channel one of a receiver's six slots carries. Both lanes of one generator
// channel routed to the same receiver share a slot.
struct ReceiverSlot
{
    std::uint32_t generatorId = 0;   // 0 = empty
    int channel = -1;                // 0..5, -1 when empty

    bool isEmpty() const noexcept  { return generatorId == 0; }
    bool operator== (const ReceiverSlot& o) const noexcept  { return generatorId == o.generatorId && channel == o.channel; }
    bool operator!= (const ReceiverSlot& o) const noexcept  { return ! operator== (o); }
};
