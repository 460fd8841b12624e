#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Polls a condition until it holds or the time is up; true as soon as it holds. For state that
// nothing announces (a count, a log line, a status): the deadline only bounds a failure, so keep
// it generous, and never let a fixed sleep decide a result instead.
//
//     ASSERT_TRUE (eventually ([&] { return lumo->getActiveReceiverCount() == 2; }));
// A condition that costs something to evaluate (reading a host's output) can be polled less often.
inline bool eventually (const std::function<bool()>& condition, int timeoutMs = 5000, int pollMs = 2)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (pollMs));
    }
    return true;
}
