#pragma once

#include <juce_core/juce_core.h>

#if JUCE_LINUX
 #include <semaphore.h>
#endif

// Wakes one waiting worker. signal() takes no lock and never blocks, so the audio thread may call it;
// wait() returns after a signal or the timeout and consumes every signal given so far.
class WakeSignal
{
public:
    WakeSignal();
    ~WakeSignal();

    void signal() noexcept;
    bool wait (int timeoutMs) noexcept;

private:
#if JUCE_LINUX
    sem_t semaphore;
#else
    juce::WaitableEvent event;
#endif

    JUCE_DECLARE_NON_COPYABLE (WakeSignal)
};
