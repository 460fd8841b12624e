#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

// Work that other threads ask of the message thread, run once however often it is asked for while
// it waits.
//
// mark() is one atomic store: nothing allocated, nothing locked, so the audio thread may call it
// (a parameter listener under host automation); one timer shared by every pickup runs the marked
// work on its next turn. post() is for threads that may allocate (the host's state thread, the
// message thread itself): it also queues one posted call, so the work runs at the message loop's
// next turn, and queues none while one is already waiting.
//
// Made, run and destroyed on the message thread.
class MessageThreadPickup
{
public:
    explicit MessageThreadPickup (std::function<void()> work);
    ~MessageThreadPickup();

    MessageThreadPickup (const MessageThreadPickup&) = delete;
    MessageThreadPickup& operator= (const MessageThreadPickup&) = delete;

    void mark() noexcept;
    void post();
    bool isPending() const noexcept;

    // Message thread: runs the work now when it is marked; cancel() forgets the mark instead.
    void runIfPending();
    void cancel() noexcept;

    // How often the shared timer looks for marked work.
    static constexpr int intervalMs = 10;

private:
    struct Shared;
    class Clock;

    std::function<void()> work;
    std::shared_ptr<Shared> shared;
};
