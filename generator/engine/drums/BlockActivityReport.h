#pragma once

#include "generator/engine/ChannelSet.h"

#include <cstdint>

// What one channel did in a block, for the editor's indicators. Written by the audio thread only for
// the events whose editor callback is installed (see ActivityListeners).
struct ChannelActivity
{
    bool active = false; // a map or Euclidean hit at some sample
    bool mapLevelHit = false;
    bool mapChaosHit = false;
    bool mapPlayed = false;
    bool euclidPresent = false;
    bool euclidPlayed = false;
    bool euclidAtStart = false;
    bool restarted = false;
    bool restartPlayed = false;
    bool preProbabilityTested = false;
    bool preProbabilityPassed = false;
    bool postProbabilityTested = false;
    bool postProbabilityPassed = false;
    bool muteTested = false; // pre
    bool mutePassed = false;
    bool postMuteTested = false;
    bool postMutePassed = false;
    bool soloTested = false;
    bool soloPassed = false;
    bool velocityTested = false;
    bool levelNonZero = false;
    bool velocitySpreadTested = false; // the random spread, beside the level above
    bool velocityNonZero = false;
    bool linearTested = false;
    bool linearKept = false;
    int linearWinner = -1;
    bool played = false;
    bool harmonicOnly = false;
    bool harmonicFired = false;
    bool harmonicRouted = false;
};

// Which activity callbacks the editor has installed, sampled once per block by the processor.
struct ActivityListeners
{
    bool drumHit = false;
    bool hitPlayed = false;
    bool harmonicDrumming = false;
    bool harmonicOutput = false;
    bool patternStep = false;
    bool euclideanRestart = false;
    bool preProbability = false;
    bool postProbability = false;
    bool preMute = false;
    bool postMute = false;
    bool solo = false;
    bool linearDrumming = false;
    bool velocityLevel = false;
    bool velocity = false;

    bool any() const
    {
        return drumHit || hitPlayed || harmonicDrumming || harmonicOutput || patternStep || euclideanRestart
            || preProbability || postProbability || preMute || postMute || solo || linearDrumming
            || velocityLevel || velocity;
    }
};

// The per-block activity record; copied by value to the message thread.
struct BlockActivityReport
{
    static constexpr int kNumChannels = ChannelSet::kNumChannels;
    static constexpr int kMaxHits = 32;

    struct Hit
    {
        int channel = 0;
        std::uint8_t velocity = 0;
        double beatPosition = 0.0; // transport position of the block start
    };

    ChannelActivity channels[kNumChannels];
    std::uint8_t laneGrid[kNumChannels][kNumChannels] = {}; // drum channel x harmonic lane
    Hit hits[kMaxHits];
    int hitCount = 0;
    double bpm = 0.0; // tempo at the last recorded event
    bool pending = false;

    void reset() { *this = BlockActivityReport {}; }

    // Appends a played hit; false when the block already holds 32.
    bool addHit (int channel, std::uint8_t velocity, double beatPosition, double tempo)
    {
        if (hitCount >= kMaxHits)
            return false;
        hits[hitCount++] = { channel, velocity, beatPosition };
        bpm = tempo;
        pending = true;
        return true;
    }

    void touch (double tempo)
    {
        bpm = tempo;
        pending = true;
    }
};
