#include "generator/processor/CoalescedNotice.h"

CoalescedNotice::CoalescedNotice (Timing t, std::function<void (std::uint64_t)> deliverBits)
    : timing (t), deliver (std::move (deliverBits))
{
}

void CoalescedNotice::notify (std::uint64_t bits)
{
    if (bits == 0)
        return;
    if (timing == Timing::atOnceOnMessageThread && juce::MessageManager::existsAndIsCurrentThread())
    {
        deliver (bits);
        return;
    }
    pendingBits.fetch_or (bits);
    pickup.post();
}

void CoalescedNotice::deliverTaken()
{
    if (const auto bits = pendingBits.exchange (0); bits != 0)
        deliver (bits);
}
