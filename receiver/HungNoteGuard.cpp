#include "receiver/HungNoteGuard.h"

#include <algorithm>

double HungNoteGuard::marginFor (std::uint32_t durationMs) noexcept
{
    return std::max ((double) durationMs * 0.25, minimumMarginMs);
}

void HungNoteGuard::noteOn (int note, int velocity, std::uint32_t durationMs, double nowMs) noexcept
{
    if (note < 0 || note >= numNotes)
        return;

    if (velocity == 0)
    {
        noteOff (note);
        return;
    }

    // Notes without a duration cannot be timed out.
    if (durationMs == 0)
        return;

    auto& s = slots[(std::size_t) note];
    if (s.holdCount < 255)
        ++s.holdCount;
    s.deadline = std::max (s.deadline, nowMs + (double) durationMs + marginFor (durationMs));
}

void HungNoteGuard::noteOff (int note) noexcept
{
    if (note < 0 || note >= numNotes)
        return;

    auto& s = slots[(std::size_t) note];
    if (s.holdCount > 0 && --s.holdCount == 0)
        s.deadline = 0.0;
}

void HungNoteGuard::clear() noexcept
{
    slots.fill ({});
}
