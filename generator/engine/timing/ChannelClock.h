#pragma once

#include "generator/engine/timing/TransportPosition.h"

#include <cstdint>

// Time base of one channel: clock ratio, swing and early shift applied to the position the pattern
// engines read. Shifts are counted in ticks of 1/1920 beat.
constexpr int kTicksPerBeat = 1920;
constexpr int kShiftTableSize = 63;
constexpr float kNoShift = 63.0f;

struct ChannelClock
{
    int ratioIndex = 11;          // "x1"
    float swing = 0.0f;           // -99..99
    double swingStepBeats = 0.25; // swing grid length
    float shift = kNoShift;       // raw "shift" value 0..126; 63 = none

    void setRatioIndex (int i);
    // The ratio factor for multiplying indices, its inverse for dividing ones.
    float tempoMultiplier() const;
};

struct StepTiming
{
    double scaledPpq = 0.0;
    double scaledBpm = 120.0;
    bool playing = false;
    std::uint32_t spare = 0;
    double position = 0.0;      // scaledPpq with swing and early shift
    int skipSamples = 0;        // samples at the segment start that lie before position 0
    double startPosition = 0.0; // position at the first sample after skipSamples
    double barLengthScaled = 4.0;
};

float clampSwing (float swing);
double applySwing (const ChannelClock& clock, double ppq, float tempoMultiplier);
StepTiming stepTime (const ChannelClock& clock, TransportPosition transport, double sampleRate, int sampleCount);

// Swing step of grid 0..5 (1/12, 1/8, 1/6, 1/4, 1/3, 1/2 beat); the index is clamped.
double swingGridStepBeats (int gridIndex);

// Table entries k = 0..62 (clamped): early 945 - 15k, late 15 (k + 1).
int earlyShiftTicks (int k);
int lateShiftTicks (int k);
// Ticks the engines run ahead for a shift value; 0 from 62.95 on.
double earlyShiftTicksForShift (float shift);
// Ticks of late delay for a shift value; 0 up to 63.05, then rising 15 ticks per unit to 945 at 126.
double lateShiftTicksForShift (float shift);
