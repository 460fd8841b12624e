#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/processor/TessarinKovoProcessorParts.h"

#include "generator/processor/link/UdpMidiSender.h"


using namespace kovoProcessor;

void TessarinKovoProcessor::postActivity()
{
    // Lock-free hand-over; a full queue (message thread stalled) drops this block's report.
    const auto scope = reportFifo.write (1);
    if (scope.blockSize1 > 0)
        reportSlots[(size_t) scope.startIndex1] = report;
}

void TessarinKovoProcessor::dispatchPendingActivity()
{
    for (;;)
    {
        BlockActivityReport copy;
        {
            const auto scope = reportFifo.read (1);
            if (scope.blockSize1 == 0)
                return;
            copy = reportSlots[(size_t) scope.startIndex1];
        }
        dispatchActivity (copy);
    }
}

void TessarinKovoProcessor::dispatchActivity (const BlockActivityReport& r)
{
    const double tempo = r.bpm;
    for (int c = 0; c < kNumChannels; ++c)
    {
        const auto& e = r.channels[c];
        if (e.active && onPatternStepActivity)
            onPatternStepActivity (c, e.mapLevelHit, e.mapChaosHit, e.mapPlayed, e.euclidPresent, e.euclidPlayed, e.euclidAtStart, tempo);
        if (e.restarted && onEuclideanRestartActivity)
            onEuclideanRestartActivity (c, e.restartPlayed, tempo);
        if (e.preProbabilityTested && onPreProbabilityActivity)
            onPreProbabilityActivity (c, e.preProbabilityPassed, tempo);
        if (e.postProbabilityTested && onPostProbabilityActivity)
            onPostProbabilityActivity (c, e.postProbabilityPassed, tempo);
        if (e.muteTested && onPreMuteActivity)
            onPreMuteActivity (c, e.mutePassed, tempo);
        if (e.postMuteTested && onPostMuteActivity)
            onPostMuteActivity (c, e.postMutePassed, tempo);
        if (e.soloTested && onSoloActivity)
            onSoloActivity (c, e.soloPassed, tempo);
        if (e.linearTested && onLinearDrummingActivity)
            onLinearDrummingActivity (c, e.linearKept, e.linearWinner, tempo);
        if (e.velocityTested && onVelocityLevelActivity)
            onVelocityLevelActivity (c, e.levelNonZero, tempo);
        if (e.velocitySpreadTested && onVelocityActivity)
            onVelocityActivity (c, e.velocityNonZero, tempo);
        if (e.played && onHitPlayedActivity)
            onHitPlayedActivity (c, e.harmonicOnly, tempo);
        if (e.harmonicFired && onHarmonicOutputActivity)
            onHarmonicOutputActivity (c, e.harmonicRouted, tempo);
    }
    if (onHarmonicDrummingActivity)
        for (int i = 0; i < kNumChannels; ++i)
            for (int j = 0; j < kNumChannels; ++j)
                if (r.laneGrid[i][j] != 0)
                    onHarmonicDrummingActivity (i, j, tempo);
    if (onDrumHitActivity)
        for (int h = 0; h < r.hitCount && h < BlockActivityReport::kMaxHits; ++h)
            onDrumHitActivity (0, r.hits[h].velocity, r.hits[h].channel, 0, r.hits[h].beatPosition, tempo);
}

void TessarinKovoProcessor::runDeferredMessageThreadWork()
{
    // Started from here rather than from the audio thread, which must not create threads; a
    // generator that is never processed sends nothing.
    if (linkSender != nullptr && ! linkThreadStarted && processingStarted.load())
    {
        linkThreadStarted = true;
        if (! linkSender->isThreadRunning())
            linkSender->startThread (juce::Thread::Priority::highest);
    }
    if (activeKitRoutingPending.exchange (false))
        loadActiveKitRouting (true);
}

void TessarinKovoProcessor::notify (Notice kind, std::uint64_t bits)
{
    if (notices != nullptr)
        notices->of (kind).notify (bits);
}

std::uint64_t TessarinKovoProcessor::kitCellBit (int kitSlot, int channel, int field)
{
    if (! validKitSlot (kitSlot) || ! validChannel (channel) || field < 0 || field > 2)
        return 0;
    return std::uint64_t { 1 } << ((kitSlot * kNumChannels + channel) * 3 + field);
}
