#pragma once

#include "generator/engine/ChannelSet.h"
#include "generator/engine/timing/TransportPosition.h"

#include <cstdint>

class InternalClock;

// What the host's play head reported for a block, in plain values.
struct HostTransportInfo
{
    bool hasPlayHead = false;
    bool hasPosition = false; // the play head answered with a position
    bool hasBpm = false;
    double bpm = 0.0;
    bool playing = false;
    bool hasPpq = false;
    double ppq = 0.0;
    bool looping = false;
    bool hasLoopPoints = false;
    double loopStart = 0.0;
    double loopEnd = 0.0;
};

// The processor's transport record for the current block (audio thread only).
class TransportState
{
public:
    static constexpr int kNumChannels = ChannelSet::kNumChannels;
    static constexpr double kJumpThresholdBeats = 1.0 / 32.0;

    double bpm = 120.0;
    double ppq = 0.0;
    int numSamples = 0;
    bool playing = false;
    double sampleRate = 44100.0;
    bool lastPlaying = false;
    bool justStopped = false;
    bool channelResync[kNumChannels] = {};
    bool useInternalClock = false;
    InternalClock* internalClock = nullptr; // not owned
    bool loopSplitArmed = false;
    int splitSample = -1;
    double loopStartPpq = 0.0;
    double expectedPpqAfterWrap = 0.0;

    void setPlaying (bool isPlaying);
    void requestResyncAll();

    // The block-start update from the internal clock or the host (jump test and loop split).
    void update (int blockLength, const HostTransportInfo& host);

    TransportPosition position() const { return { ppq, bpm, playing, 0 }; }

private:
    int previousNumSamples = 0;
};
