#pragma once

#include <cstdint>

// The notes one harmonic step produces: 6 slots x 8 octaves at most.
struct HarmonicNoteList
{
    static constexpr int capacity = 48;

    struct Entry
    {
        std::uint8_t note = 0;
        std::uint8_t slot = 0;
        std::int64_t delay = 0; // samples
    };

    Entry entries[capacity];
    std::int32_t count = 0;
    std::uint8_t slotMask = 0; // bit k = slot k produced a note

    void clear() noexcept
    {
        count = 0;
        slotMask = 0;
    }

    bool add (int note, int slot, std::int64_t delay) noexcept
    {
        if (count >= capacity)
            return false;
        entries[count++] = { (std::uint8_t) note, (std::uint8_t) slot, delay };
        return true;
    }
};
