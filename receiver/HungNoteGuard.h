#pragma once

#include "receiver/ReceiverRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Ends notes whose note-off never arrived: each guarded note-on pushes the note's deadline out to
// its duration plus a margin; a note still held past its deadline is ended by the owner. Owned and
// used by the receiver's link thread only.
class HungNoteGuard
{
public:
    static constexpr int numNotes = 128;
    static constexpr double minimumMarginMs = 100.0;

    // A note-on with a duration (ms, 0 = none) arms the guard; an off (or velocity 0) releases one hold.
    void noteOn (int note, int velocity, std::uint32_t durationMs, double nowMs) noexcept;
    void noteOff (int note) noexcept;

    // Calls onExpired (note) for every held note whose deadline has passed, and forgets it.
    template <typename Callback>
    void expire (double nowMs, Callback&& onExpired)
    {
        for (int n = 0; n < numNotes; ++n)
        {
            auto& s = slots[(std::size_t) n];
            if (s.holdCount > 0 && s.deadline < nowMs)
            {
                s = {};
                onExpired (n);
            }
        }
    }

    void clear() noexcept;

    const HeldNoteSlot& slot (int note) const noexcept { return slots[(std::size_t) (note & 0x7f)]; }

    static double marginFor (std::uint32_t durationMs) noexcept;

private:
    std::array<HeldNoteSlot, numNotes> slots {};
};
