#pragma once

#include "generator/tabs/TabHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A processor callback a tab installs: it may fire on any thread, so it copies its arguments and
// posts the call to the message thread, where nothing happens once the tab is gone. A tab removes
// it in its destructor only while the slot still holds its own, so a newer tab's callback survives.
template <typename Tab, typename... Args>
struct PostedTabCallback
{
    using Handler = void (Tab::*) (Args...);

    juce::Component::SafePointer<Tab> tab;
    const Tab* owner = nullptr;
    Handler handler = nullptr;

    static std::function<void (Args...)> make (Tab& t, Handler h) { return PostedTabCallback { &t, &t, h }; }

    void operator() (Args... args) const
    {
        TabHelpers::postWhileAlive (tab, [h = handler, args...] (Tab& t) { (t.*h) (args...); });
    }

    static void clearIfOwnedBy (std::function<void (Args...)>& slot, const Tab* tabBeingDestroyed)
    {
        if (auto* installed = slot.template target<PostedTabCallback>(); installed != nullptr && installed->owner == tabBeingDestroyed)
            slot = nullptr;
    }
};
