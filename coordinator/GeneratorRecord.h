#pragma once

#include <cstdint>

// One generator the coordinator has registered; freed records keep their port for reuse.
struct GeneratorRecord
{
    std::uint32_t id = 0;        // 0 = free
    int seq = 0;                 // 1..6, 0 = none (shown as '?')
    int port = 0;                // 19648..19653, kept when freed
    int lastHelloPort = 0;
    std::int64_t lastSeenMs = 0;
    bool active = false;

    bool isFree() const noexcept  { return id == 0; }
};
