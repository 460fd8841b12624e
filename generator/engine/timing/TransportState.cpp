#include "generator/engine/timing/TransportState.h"

#include "generator/engine/timing/InternalClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
bool approximatelyEqual (double a, double b)
{
    const double diff = std::abs (a - b);
    return diff < std::numeric_limits<double>::min()
        || diff <= std::numeric_limits<double>::epsilon() * std::max (std::abs (a), std::abs (b));
}
} // namespace

void TransportState::requestResyncAll()
{
    for (auto& flag : channelResync)
        flag = true;
}

void TransportState::setPlaying (bool isPlaying)
{
    if (lastPlaying && ! isPlaying)
    {
        justStopped = true;
        requestResyncAll();
    }
    else if (! lastPlaying && isPlaying)
    {
        requestResyncAll();
    }
    lastPlaying = isPlaying;
    playing = isPlaying;
}

void TransportState::update (int blockLength, const HostTransportInfo& host)
{
    // The jump test predicts this block's start from what the previous block covered.
    previousNumSamples = numSamples;
    numSamples = blockLength;
    justStopped = false;
    const bool wrapPending = loopSplitArmed && splitSample >= 0;
    splitSample = -1;

    if (useInternalClock && internalClock != nullptr)
    {
        internalClock->advance (blockLength);
        const auto reading = internalClock->read();
        setPlaying (reading.running);
        bpm = reading.bpm;
        ppq = reading.position;
        return;
    }

    if (! host.hasPlayHead)
    {
        playing = true;
        return;
    }
    if (! host.hasPosition)
        return;

    if (host.hasBpm && ! approximatelyEqual (host.bpm, bpm))
        bpm = host.bpm;
    setPlaying (host.playing);

    if (host.hasPpq)
    {
        if (playing && ppq != 0.0 && previousNumSamples != 0)
        {
            const double expected = wrapPending
                ? expectedPpqAfterWrap
                : ppq + previousNumSamples * bpm / (sampleRate * 60.0);
            if (std::abs (host.ppq - expected) > kJumpThresholdBeats)
                requestResyncAll();
        }
        ppq = host.ppq;
    }

    if (loopSplitArmed && playing && host.looping && host.hasLoopPoints && host.hasPpq
        && host.loopEnd > host.loopStart && bpm > 0.0 && sampleRate > 0.0)
    {
        const double b = bpm / (sampleRate * 60.0);
        if (std::isfinite (b) && b > 0.0)
        {
            const double v = std::ceil ((host.loopEnd - ppq) / b - 0.000001);
            if (v > 0.0 && v < (double) numSamples)
            {
                splitSample = (int) v;
                loopStartPpq = host.loopStart;
                expectedPpqAfterWrap = host.loopStart + (numSamples - splitSample) * b;
            }
        }
    }
}
