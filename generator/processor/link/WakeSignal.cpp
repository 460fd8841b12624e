#include "generator/processor/link/WakeSignal.h"

#if JUCE_LINUX
 #include <cerrno>
 #include <ctime>

WakeSignal::WakeSignal()
{
    sem_init (&semaphore, 0, 0);
}

WakeSignal::~WakeSignal()
{
    sem_destroy (&semaphore);
}

void WakeSignal::signal() noexcept
{
    sem_post (&semaphore);
}

bool WakeSignal::wait (int timeoutMs) noexcept
{
    timespec deadline {};
    clock_gettime (CLOCK_MONOTONIC, &deadline);
    const long long ns = (long long) deadline.tv_nsec + (long long) juce::jmax (0, timeoutMs) * 1000000LL;
    deadline.tv_sec += (time_t) (ns / 1000000000LL);
    deadline.tv_nsec = (long) (ns % 1000000000LL);

    int result;
    do
        result = sem_clockwait (&semaphore, CLOCK_MONOTONIC, &deadline);
    while (result != 0 && errno == EINTR);

    if (result != 0)
        return false;

    while (sem_trywait (&semaphore) == 0)
    {
    }
    return true;
}

#else

WakeSignal::WakeSignal() = default;
WakeSignal::~WakeSignal() = default;

void WakeSignal::signal() noexcept
{
    event.signal();
}

bool WakeSignal::wait (int timeoutMs) noexcept
{
    return event.wait ((double) timeoutMs);
}

#endif
