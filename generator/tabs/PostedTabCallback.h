#pragma once

#include "foundation/threading/MessageThreadPickup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

// A processor callback a tab installs: it may fire on any thread (not the audio thread), so it
// keeps its arguments and leaves the call to the message thread, where nothing happens once the tab
// is gone. The pickup keeps one call at a time pending: calls made while it waits only add their
// arguments (each distinct set once, in the order they came), so a flood of restores costs the tab
// one call per turn. A tab removes it in its destructor only while the slot still holds its own, so
// a newer tab's callback survives. Made on the message thread, as the tab is.
template <typename Tab, typename... Args>
struct PostedTabCallback
{
    using Handler = void (Tab::*) (Args...);
    using Call = std::tuple<Args...>;

    class Queue
    {
    public:
        Queue (Tab& t, Handler h) : tab (&t), handler (h) {}

        void add (Call call)
        {
            {
                const std::lock_guard<std::mutex> sl (lock);
                if (std::find (calls.begin(), calls.end(), call) == calls.end())
                    calls.push_back (std::move (call));
            }
            pickup.post();
        }

    private:
        // A handler may replace the slot that holds this queue, deleting it: the loop touches only its own copies.
        void run()
        {
            std::vector<Call> taken;
            {
                const std::lock_guard<std::mutex> sl (lock);
                taken.swap (calls);
            }
            const auto target = tab;
            const auto h = handler;
            for (const auto& call : taken)
            {
                auto* t = target.getComponent();
                if (t == nullptr)
                    return;
                std::apply ([t, h] (auto... a) { (t->*h) (a...); }, call);
            }
        }

        const juce::Component::SafePointer<Tab> tab;
        const Handler handler;
        std::mutex lock;
        std::vector<Call> calls;
        MessageThreadPickup pickup { [this] { run(); } };
    };

    const Tab* owner = nullptr;
    std::shared_ptr<Queue> queue;

    static std::function<void (Args...)> make (Tab& t, Handler h)
    {
        return PostedTabCallback { &t, std::make_shared<Queue> (t, h) };
    }

    void operator() (Args... args) const { queue->add (Call { args... }); }

    static void clearIfOwnedBy (std::function<void (Args...)>& slot, const Tab* tabBeingDestroyed)
    {
        if (auto* installed = slot.template target<PostedTabCallback>(); installed != nullptr && installed->owner == tabBeingDestroyed)
            slot = nullptr;
    }
};
