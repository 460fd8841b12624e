#pragma once

#include <cstdint>

// One short MIDI message on its way from the audio thread to the own-port worker.
struct VirtualPortMessage
{
    std::int32_t port = 0;      // 0..5 "KOVO 1".."KOVO 6", 6 "DRUMS"
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    double blockTimeMs = 0.0;   // high-resolution millisecond counter of the producing block
    double eventTimeMs = 0.0;   // blockTimeMs + sample position in ms
};
