#pragma once

#include <cstdint>

// Scheduler kinds of the generator's notes; the sink routes each by its kind.
enum NoteDestination : std::uint8_t
{
    harmonicNote = 0,   // standalone: (harmonic port code << 8) | MIDI channel; plug-ins: receiver slot
    hostDrumNote = 1,   // target = drum channel 0..5
    drumOutputNote = 2, // standalone: (drum port code << 8) | MIDI channel
    drumsPortNote = 3,  // standalone "DRUMS" port, target 0
    linkDrumNote = 4,   // plug-ins: receiver slot 0..35
    droppedNote = 5
};

// Runtime identity of a port inside note targets.
namespace PortCode
{
constexpr int notRouted = -1;
constexpr int firstOwnPort = 0;  // "KOVO 1" .. "KOVO 6" are 0..5
constexpr int drumsPort = 6;
constexpr int firstExternal = 16; // 16 + n: the n-th external device name seen
} // namespace PortCode
