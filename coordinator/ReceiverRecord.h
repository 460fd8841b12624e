#pragma once

#include "coordinator/ReceiverSlot.h"

#include <array>
#include <cstdint>

// One receiver the coordinator has registered. Records are never removed: a freed record (id 0)
// keeps its port and is handed to the next new receiver.
struct ReceiverRecord
{
    std::uint32_t id = 0;        // 0 = free
    int seq = 0;                 // 1..36, 0 when free
    int port = 0;                // assigned port, kept when freed
    int lastHelloPort = 0;
    std::int64_t lastSeenMs = 0; // link clock of the last accepted hello, 0 when free
    bool active = false;
    std::array<ReceiverSlot, 6> slots {};

    bool isFree() const noexcept  { return id == 0; }
};
