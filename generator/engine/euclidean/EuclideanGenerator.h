#pragma once

#include "generator/engine/ChannelSet.h"

#include <cstdint>

// One channel's Euclidean pattern and its restart bookkeeping.
struct EuclideanChannel
{
    std::uint8_t steps = 16;          // 2..32
    std::uint8_t pulses = 4;          // 0..steps
    std::uint8_t start = 1;           // 1..steps: the first pulse moves to step start - 1
    std::uint8_t pattern[32] = {};    // 1 = the step plays; entries from steps on are 0
    bool dirty = true;                // rebuild before use
    std::uint8_t lastStep = 255;      // 255 = none
    std::int64_t cycleCount = -1;     // completed reset cycles since baseBar; -1 = not started
    std::int32_t resetBars = -1;      // period in force; 0 = none; -1 = not yet set
    std::int32_t pendingResetBars = -1; // waiting for the next bar line; -1 = none
    std::int64_t baseBar = 0;
    std::int64_t lastBar = -1;
    std::int32_t lastResetSample = -1; // sample of the current block where the pattern restarted
};

void makeEuclideanPattern (std::uint8_t* pattern, int length, std::uint8_t steps, std::uint8_t pulses);
void rotateEuclideanPattern (std::uint8_t* pattern, int length, std::uint8_t start, std::uint8_t steps);

// Bars of the "euclidean_reset" choice index (0 = no periodic restart); 0 outside 0..7.
int euclideanResetBars (int index);

// The six channels' Euclidean generators. The engine refresh writes steps, pulses and start (and
// sets dirty); the channel's block calls process() per segment and resetChannel() on restarts.
// Audio thread only.
class EuclideanGenerator
{
public:
    static constexpr int kNumChannels = ChannelSet::kNumChannels;

    explicit EuclideanGenerator (double sampleRate = 44100.0) : sampleRate (sampleRate) {}

    void setSampleRate (double rate) noexcept { sampleRate = rate; }
    double getSampleRate() const noexcept { return sampleRate; }

    void rebuildPattern (int c) noexcept;
    void resetChannel (int c) noexcept;

    // Writes the sample offsets of the channel's hits; returns their count (at most capacity).
    int process (int c, int* out, int capacity, int sampleCount, double ppq, double bpm, bool playing,
                 int resetBars, double barLength) noexcept;

    // Applies the channel's parameter values (steps clamped to 2..32, pulses and start limited).
    void applySettings (int c, float stepsValue, float pulsesValue, float startValue) noexcept;

    EuclideanChannel channels[kNumChannels];

private:
    double sampleRate;
};
