#pragma once

#include <cstdint>

// The view of the transport that the engines read for one block (positions in beats).
struct TransportPosition
{
    double ppq = 0.0;
    double bpm = 120.0;
    bool playing = false;
    std::uint32_t spare = 0; // copied along unchanged
};
