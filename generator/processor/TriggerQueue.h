#pragma once

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

// A spin lock on a 32-bit flag: compare-and-swap up to 20 times, then yield between tries.
class TriggerSpinLock
{
public:
    void lock() noexcept
    {
        for (int i = 0; i < 20; ++i)
            if (tryLock())
                return;
        while (! tryLock())
            std::this_thread::yield();
    }

    void unlock() noexcept { flag.store (0, std::memory_order_release); }

private:
    bool tryLock() noexcept
    {
        int expected = 0;
        return flag.compare_exchange_strong (expected, 1, std::memory_order_acquire);
    }

    std::atomic<int> flag { 0 };
};

// Triggers queued by the interface and swapped out by the audio thread once per block; the audio
// side never allocates (the two vectors trade storage).
template <typename Trigger>
class TriggerQueue
{
public:
    explicit TriggerQueue (std::size_t reserved = 32)
    {
        queue.reserve (reserved);
        swapBuffer.reserve (reserved);
    }

    void push (const Trigger& t)
    {
        lock.lock();
        queue.push_back (t);
        lock.unlock();
    }

    // Audio thread: takes everything queued so far and hands each entry to fn in order.
    template <typename Fn>
    void drain (Fn&& fn)
    {
        lock.lock();
        std::swap (queue, swapBuffer);
        lock.unlock();
        for (const auto& t : swapBuffer)
            fn (t);
        swapBuffer.clear();
    }

private:
    TriggerSpinLock lock;
    std::vector<Trigger> queue;
    std::vector<Trigger> swapBuffer;
};
