#pragma once

#include <atomic>
#include <cstdint>

// A millisecond clock for the link threads (coordinator, receiver, link sender) that stands still
// until the test moves it, so every timing rule of the link is exact. Static, because the
// products take their link clock as a plain function.
//
//     LinkTestClock::reset();
//     receiver = std::make_unique<ReceiverProcessor> (&LinkTestClock::read);
//     lumo->setLinkClock (&LinkTestClock::readWhole);
//     sender->setClock (&LinkTestClock::read);
//     LinkTestClock::advance (1501);    // then wait for the thread to act on it
struct LinkTestClock
{
    static constexpr double start = 1.0e6;

    static double read()                { return ms.load(); }
    static std::int64_t readWhole()     { return (std::int64_t) ms.load(); }
    static void advance (double delta)  { ms.store (ms.load() + delta); }
    static void reset()                 { ms.store (start); }

private:
    static inline std::atomic<double> ms { start };
};
