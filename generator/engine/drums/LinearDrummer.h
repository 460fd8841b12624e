#pragma once

#include "generator/engine/ChannelSet.h"
#include "generator/engine/drums/DrumHit.h"

#include <cstdint>

// Linear drumming: among coinciding hits only the highest-priority channel plays, and each kept hit
// blocks lower-priority channels for a grid length. Windows live on the processor's running sample
// count, so they reach across blocks. Audio thread only; process() allocates nothing.
class LinearDrummer
{
public:
    static constexpr int kNumChannels = ChannelSet::kNumChannels;
    static constexpr int kMaxHits = 1536;
    static constexpr int kGroupSpanSamples = 64;
    static constexpr int kFixedWindowSamples = 65;

    struct Window
    {
        std::int64_t start = -1;
        std::int64_t end = -1;
        bool active = false;
        int winner = -1;   // channel whose hit opened or last extended it
    };

    int grid = 2;                       // 0..5
    int priority[kNumChannels] = {};    // 0 = "Priority 1", the highest
    Window window[kNumChannels];
    double sampleRate = 44100.0;

    void resetWindows() noexcept;

    // Marks dropped hits. Hits beyond kMaxHits are left as they are.
    void process (DrumHit* hits, int count, std::int64_t blockStart, double bpm) noexcept;

    // Window length in samples for the current grid at the tempo (120 when not positive).
    std::int64_t windowLength (double bpm) const noexcept;

private:
    bool blocked (const DrumHit& hit, std::int64_t t) const noexcept;

    int order[kMaxHits] = {};
    int group[kMaxHits] = {};
};
