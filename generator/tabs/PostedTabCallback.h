#pragma once

#include "generator/tabs/TabHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

// A processor callback a tab installs: it may fire on any thread (not the audio thread), so it
// keeps its arguments and posts the call to the message thread, where nothing happens once the tab
// is gone. One post at a time: calls made while it waits only add their arguments (each distinct
// set once, in the order they came), so a flood of restores costs the tab one call per turn. A tab
// removes it in its destructor only while the slot still holds its own, so a newer tab's callback
// survives.
template <typename Tab, typename... Args>
struct PostedTabCallback
{
    using Handler = void (Tab::*) (Args...);
    using Call = std::tuple<Args...>;

    struct Queue
    {
        std::mutex lock;
        std::vector<Call> calls;
        bool posted = false;
    };

    juce::Component::SafePointer<Tab> tab;
    const Tab* owner = nullptr;
    Handler handler = nullptr;
    std::shared_ptr<Queue> queue;

    static std::function<void (Args...)> make (Tab& t, Handler h)
    {
        return PostedTabCallback { &t, &t, h, std::make_shared<Queue>() };
    }

    void operator() (Args... args) const
    {
        {
            const std::lock_guard<std::mutex> sl (queue->lock);
            const Call call { args... };
            if (std::find (queue->calls.begin(), queue->calls.end(), call) == queue->calls.end())
                queue->calls.push_back (call);
            if (std::exchange (queue->posted, true))
                return;
        }
        TabHelpers::postWhileAlive (tab, [h = handler, q = queue] (Tab& t) {
            std::vector<Call> calls;
            {
                const std::lock_guard<std::mutex> sl (q->lock);
                calls.swap (q->calls);
                q->posted = false;
            }
            juce::Component::SafePointer<Tab> alive (&t);
            for (const auto& call : calls)
            {
                if (alive == nullptr)
                    return;
                std::apply ([&t, h] (auto... a) { (t.*h) (a...); }, call);
            }
        });
    }

    static void clearIfOwnedBy (std::function<void (Args...)>& slot, const Tab* tabBeingDestroyed)
    {
        if (auto* installed = slot.template target<PostedTabCallback>(); installed != nullptr && installed->owner == tabBeingDestroyed)
            slot = nullptr;
    }
};
