#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Runs the message loop (posted calls, timers, asynchronous updates) in short turns until the
// condition holds or the time is up; true as soon as it holds. For what a timer or a posted call
// brings about: the time only bounds a failure, so keep it generous.
inline bool runMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}
