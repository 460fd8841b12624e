// The interface's pad and harmonic triggers reach the audio thread through a queue of fixed size:
// taken in order, the audio side allocates nothing and never waits, and a full queue drops what
// does not fit and counts it.
#include "generator/processor/TriggerQueue.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
struct Trigger
{
    int channel = 0;
    int serial = 0;
};
} // namespace

TEST (TriggerQueue, TakesTriggersInOrderAndDropsWhatDoesNotFit)
{
    using Queue = TriggerQueue<Trigger, 8>;
    Queue queue;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (queue.push ({ i % 6, i }), i < Queue::maxPending) << i;
    EXPECT_EQ (queue.getDroppedCount(), (std::uint64_t) (12 - Queue::maxPending));

    std::vector<int> taken;
    queue.drain ([&taken] (const Trigger& t) { taken.push_back (t.serial); });
    EXPECT_EQ (taken, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6 }));

    // Around the ring's end, still in order.
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE (queue.push ({ 0, round * 10 + i }));
        std::vector<int> got;
        got.reserve (8);
        AllocationCounter counter;
        queue.drain ([&got] (const Trigger& t) { got.push_back (t.serial); });
        EXPECT_EQ (counter.count(), 0u);
        EXPECT_EQ (got, (std::vector<int> { round * 10, round * 10 + 1, round * 10 + 2, round * 10 + 3, round * 10 + 4 }));
    }
}

TEST (TriggerQueue, TheAudioSideNeitherAllocatesNorWaitsWhileTheInterfacePushes)
{
    TriggerQueue<Trigger> queue;
    std::atomic<bool> stop { false };
    std::atomic<int> pushed { 0 };
    // Two interface threads (a pad press and a harmonic trigger) push at once.
    std::vector<std::thread> pushers;
    for (int p = 0; p < 2; ++p)
        pushers.emplace_back ([&, p] {
            for (int i = 0; ! stop.load(); ++i)
                if (queue.push ({ p, i }))
                    ++pushed;
        });

    int taken = 0;
    int lastSerial[2] = { -1, -1 };
    bool inOrder = true;
    std::size_t allocations = 0;
    for (int block = 0; block < 2000; ++block)
    {
        AllocationCounter counter;
        queue.drain ([&] (const Trigger& t) {
            inOrder = inOrder && t.serial > lastSerial[t.channel];
            lastSerial[t.channel] = t.serial;
            ++taken;
        });
        allocations += counter.count();
        std::this_thread::yield();
    }
    stop.store (true);
    for (auto& t : pushers)
        t.join();
    queue.drain ([&] (const Trigger&) { ++taken; });

    EXPECT_EQ (allocations, 0u);
    EXPECT_TRUE (inOrder) << "each thread's triggers arrive in the order it pushed them";
    EXPECT_EQ (taken, pushed.load()) << "every trigger the queue took was delivered once";
}
