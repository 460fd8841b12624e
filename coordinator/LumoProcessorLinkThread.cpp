#include "coordinator/LumoProcessor.h"

#include "coordinator/ReplyBatch.h"
#include "link/CoordinatorLinkReader.h"
#include "link/LinkConstants.h"

#include <chrono>

std::int64_t LumoProcessor::linkNowMs() const noexcept
{
    if (auto clock = linkClock.load())
        return clock();

    // Intervals are measured on a monotonic clock, so a wall-clock change cannot expire peers.
    return std::chrono::duration_cast<std::chrono::milliseconds> (
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

void LumoProcessor::run()
{
    if (threadShouldExit())
        return;

    for (;;)
    {
        checkPeers();

        const auto now = linkNowMs();

        if (now - lastRosterMs.load() > LinkTiming::rosterPeriodMs - 1)
        {
            lastRosterMs.exchange (now);
            broadcastRoster();
        }

        const int ready = listenSocket->waitUntilReady (true, LinkTiming::coordinatorWaitMs);

        if (ready < 0)
            return;

        if (ready > 0)
        {
            std::uint8_t buffer[LinkLimits::coordinatorReadBytes];
            juce::String senderAddress;
            int senderPort = 0;
            const int n = listenSocket->read (buffer, (int) sizeof (buffer), false, senderAddress, senderPort);

            if (n < 0)
                return;

            handleDatagram (buffer, n, senderAddress, senderPort);
        }

        linkPassCount.fetch_add (1);

        if (threadShouldExit())
            return;
    }
}

void LumoProcessor::handleDatagram (const std::uint8_t* data, int size, const juce::String& senderAddress, int senderPort)
{
    CoordinatorLinkMessage message;
    const auto kind = CoordinatorLinkReader::read (data, size, senderAddress, senderPort, message);

    if (kind == CoordinatorLinkMessage::Kind::ignored)
        return;

    // Id 0 names no instance: it would match a free record or an empty slot.
    if (message.id == 0)
        return;

    const auto now = linkNowMs();
    ReplyBatch batch (*replySocket);

    switch (kind)
    {
        case CoordinatorLinkMessage::Kind::receiverHello:
            handleReceiverHello (batch, message.id, message.port, message.hint, senderPort, now);
            break;
        case CoordinatorLinkMessage::Kind::generatorHello:
            handleGeneratorHello (batch, message.id, message.port, message.hint, senderPort, now);
            break;
        case CoordinatorLinkMessage::Kind::routing:
            handleRouting (message.routing);
            break;
        case CoordinatorLinkMessage::Kind::colours:
            handleColours (message.colours);
            break;
        case CoordinatorLinkMessage::Kind::ignored:
            break;
    }
}
