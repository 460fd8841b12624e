#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

// Triggers queued by the interface (any thread but the audio thread) and taken by the audio thread
// once per block, in order. The capacity is fixed: a push into a full queue drops its trigger and
// counts it. The audio side neither allocates nor waits; only the pushing threads share a lock,
// among themselves.
template <typename Trigger, int capacity = 256>
class TriggerQueue
{
public:
    // False when the queue was full and the trigger dropped.
    bool push (const Trigger& t)
    {
        const juce::SpinLock::ScopedLockType sl (pushLock);
        const auto scope = fifo.write (1);
        if (scope.blockSize1 + scope.blockSize2 == 0)
        {
            dropped.fetch_add (1, std::memory_order_relaxed);
            return false;
        }
        slots[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = t;
        return true;
    }

    // Audio thread: hands each trigger queued so far to fn, oldest first.
    template <typename Fn>
    void drain (Fn&& fn)
    {
        const auto scope = fifo.read (fifo.getNumReady());
        for (int i = 0; i < scope.blockSize1; ++i)
            fn (slots[(size_t) (scope.startIndex1 + i)]);
        for (int i = 0; i < scope.blockSize2; ++i)
            fn (slots[(size_t) (scope.startIndex2 + i)]);
    }

    // Triggers dropped because the audio thread had not taken the earlier ones yet.
    std::uint64_t getDroppedCount() const noexcept { return dropped.load (std::memory_order_relaxed); }

    // The most that can wait at once (one slot of the ring stays free).
    static constexpr int maxPending = capacity - 1;

private:
    juce::AbstractFifo fifo { capacity };
    std::array<Trigger, (size_t) capacity> slots {};
    juce::SpinLock pushLock;
    std::atomic<std::uint64_t> dropped { 0 };
};
