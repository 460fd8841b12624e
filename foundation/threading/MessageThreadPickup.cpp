#include "foundation/threading/MessageThreadPickup.h"

#include <algorithm>
#include <vector>

// What a posted call may still reach once its pickup is gone.
struct MessageThreadPickup::Shared
{
    std::atomic<bool> pending { false };
    std::atomic<bool> queued { false };
    MessageThreadPickup* owner = nullptr; // message thread
};

// The one timer of every pickup in the process: made with the first pickup, deleted with the last.
// Work that deletes pickups (its own included) may run from its walk.
class MessageThreadPickup::Clock final : private juce::Timer
{
public:
    static void attach (MessageThreadPickup& pickup)
    {
        const juce::ScopedLock sl (lock());
        if (instance == nullptr)
            instance = new Clock();
        instance->pickups.push_back (&pickup);
    }

    static void detach (MessageThreadPickup& pickup)
    {
        const juce::ScopedLock sl (lock());
        if (instance == nullptr)
            return;
        auto& list = instance->pickups;
        if (const auto it = std::find (list.begin(), list.end(), &pickup); it != list.end())
            *it = nullptr;
        if (! instance->walking)
            instance->compact();
    }

private:
    Clock() { startTimer (intervalMs); }

    static juce::CriticalSection& lock()
    {
        static juce::CriticalSection section;
        return section;
    }

    // Under the lock; deletes the clock once no pickup is left.
    void compact()
    {
        pickups.erase (std::remove (pickups.begin(), pickups.end(), nullptr), pickups.end());
        if (pickups.empty())
        {
            instance = nullptr;
            delete this;
        }
    }

    void timerCallback() override
    {
        const juce::ScopedLock sl (lock());
        walking = true;
        // Removed pickups are skipped; the lock is let go only while marked work runs.
        for (size_t i = 0; i < pickups.size(); ++i)
        {
            auto* pickup = pickups[i];
            if (pickup == nullptr || ! pickup->isPending())
                continue;
            const juce::ScopedUnlock ul (lock());
            pickup->runIfPending();
        }
        walking = false;
        compact();
    }

    static inline Clock* instance = nullptr;
    std::vector<MessageThreadPickup*> pickups;
    bool walking = false;
};

MessageThreadPickup::MessageThreadPickup (std::function<void()> workToRun)
    : work (std::move (workToRun)), shared (std::make_shared<Shared>())
{
    shared->owner = this;
    Clock::attach (*this);
}

MessageThreadPickup::~MessageThreadPickup()
{
    Clock::detach (*this);
    shared->owner = nullptr;
}

void MessageThreadPickup::mark() noexcept
{
    shared->pending.store (true, std::memory_order_release);
}

void MessageThreadPickup::post()
{
    mark();
    if (shared->queued.exchange (true))
        return;
    const auto reach = shared;
    if (! juce::MessageManager::callAsync ([reach] {
            reach->queued.store (false);
            if (reach->owner != nullptr)
                reach->owner->runIfPending();
        }))
        shared->queued.store (false);
}

void MessageThreadPickup::cancel() noexcept
{
    shared->pending.store (false, std::memory_order_release);
}

bool MessageThreadPickup::isPending() const noexcept
{
    return shared->pending.load (std::memory_order_acquire);
}

void MessageThreadPickup::runIfPending()
{
    if (shared->pending.exchange (false, std::memory_order_acq_rel) && work)
        work();
}
