#pragma once

#include "foundation/threading/MessageThreadPickup.h"

#include <atomic>
#include <cstdint>
#include <functional>

// One kind of notification to the message thread, with at most one call of it pending. An event
// sets bits (a channel, a kit cell, or just "it happened"); while a call waits, new events only add
// their bits, and the call delivers every bit it finds when it runs. A flood of state restores
// then costs the message thread one call of each kind per turn, however many restores there were.
//
// Not for the audio thread: a post allocates.
class CoalescedNotice
{
public:
    enum class Timing
    {
        atOnceOnMessageThread, // an event on the message thread is delivered before notify returns
        alwaysPosted           // delivered at a later turn of the message loop, also from there
    };

    // Made on the message thread; deliver runs there.
    CoalescedNotice (Timing timing, std::function<void (std::uint64_t bits)> deliver);

    void notify (std::uint64_t bits = 1);

    // Message thread: delivers what is pending now.
    void deliverPending() { pickup.runIfPending(); }

private:
    void deliverTaken();

    const Timing timing;
    std::function<void (std::uint64_t)> deliver;
    std::atomic<std::uint64_t> pendingBits { 0 };
    MessageThreadPickup pickup { [this] { deliverTaken(); } };
};
