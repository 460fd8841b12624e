// Work handed to the message thread without posting from the thread that asks for it: marks from
// any thread run the work once on the message thread and allocate nothing, posts queue one call at
// a time, and the work of a pickup that is gone never runs.
#include "foundation/threading/MessageThreadPickup.h"
#include "support/AllocationCounter.h"
#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace
{
void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

// Runs the message loop until everything posted before this call has run.
bool runPostedCalls()
{
    auto done = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([done] { done->store (true); });
    return eventually ([&] { pump (1); return done->load(); }, 5000, 0);
}

struct Counted
{
    int runs = 0;
    bool onMessageThread = true;
    MessageThreadPickup pickup { [this] {
        ++runs;
        onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
    } };
};

std::size_t allocationsOnAnotherThread (const std::function<void()>& fn)
{
    std::size_t n = 0;
    std::thread ([&] {
        AllocationCounter counter;
        fn();
        n = counter.count();
    }).join();
    return n;
}
} // namespace

TEST (MessageThreadPickup, MarksFromAnotherThreadRunTheWorkOnceWithoutAllocating)
{
    Counted c;
    EXPECT_EQ (allocationsOnAnotherThread ([&] {
                   for (int i = 0; i < 1000; ++i)
                       c.pickup.mark();
               }),
               0u);
    EXPECT_EQ (c.runs, 0) << "nothing runs on the marking thread";
    EXPECT_TRUE (c.pickup.isPending());

    ASSERT_TRUE (eventually ([&] { pump (2); return c.runs > 0; }));
    EXPECT_EQ (c.runs, 1);
    EXPECT_TRUE (c.onMessageThread);
    EXPECT_FALSE (c.pickup.isPending()) << "the thousand marks were one";
}

TEST (MessageThreadPickup, PostsFromAFloodQueueOneCallAtATime)
{
    Counted c;
    const auto one = allocationsOnAnotherThread ([&] { c.pickup.post(); });
    ASSERT_TRUE (runPostedCalls());
    ASSERT_EQ (c.runs, 1);
    ASSERT_GT (one, 0u) << "a post allocates its message";

    // While the first waits, the other posts queue nothing more.
    EXPECT_EQ (allocationsOnAnotherThread ([&] {
                   for (int i = 0; i < 500; ++i)
                       c.pickup.post();
               }),
               one);
    ASSERT_TRUE (runPostedCalls());
    EXPECT_EQ (c.runs, 2);
    EXPECT_FALSE (c.pickup.isPending());

    // On the message thread the work runs at once when asked; a cancelled mark does not run it.
    c.pickup.mark();
    c.pickup.runIfPending();
    EXPECT_EQ (c.runs, 3);
    c.pickup.mark();
    c.pickup.cancel();
    EXPECT_FALSE (c.pickup.isPending());
}

TEST (MessageThreadPickup, WorkOfAPickupThatIsGoneNeverRuns)
{
    std::atomic<int> runs { 0 };
    auto pickup = std::make_unique<MessageThreadPickup> ([&runs] { ++runs; });
    std::thread ([&] {
        pickup->post();
        pickup->mark();
    }).join();
    pickup.reset();
    ASSERT_TRUE (runPostedCalls());
    EXPECT_EQ (runs.load(), 0);

    // Work run from the timer's walk that deletes its own pickup and another one.
    auto other = std::make_unique<MessageThreadPickup> ([&runs] { runs += 10; });
    std::unique_ptr<MessageThreadPickup> self;
    self = std::make_unique<MessageThreadPickup> ([&] {
        ++runs;
        other.reset();
        self.reset();
    });
    self->mark();
    ASSERT_TRUE (eventually ([&] { pump (2); return self == nullptr; }));
    EXPECT_EQ (runs.load(), 1);
    EXPECT_EQ (other, nullptr);
}
