#pragma once

#include "generator/engine/ChannelSet.h"
#include "generator/engine/drums/DrumParameterPointers.h"

#include <atomic>
#include <cstdint>

// The effective per-channel values after the master controls, recomputed once per block on the
// audio thread (before generation) and readable from any thread.
class MasterModifiers
{
public:
    static constexpr int kNumChannels = ChannelSet::kNumChannels;

    MasterModifiers();

    void update (const DrumParameterPointers& params) noexcept;

    int density (int c) const noexcept { return valid (c) ? effectiveDensity[c].load() : 0; }
    int chaos (int c) const noexcept { return valid (c) ? effectiveChaos[c].load() : 0; }
    float blend (int c) const noexcept { return valid (c) ? effectiveBlend[c].load() : 0.0f; }
    float probabilityPre (int c) const noexcept { return valid (c) ? effectivePre[c].load() : 100.0f; }
    float probabilityPost (int c) const noexcept { return valid (c) ? effectivePost[c].load() : 100.0f; }
    int velocity (int c) const noexcept { return valid (c) ? effectiveVelocity[c].load() : 120; }
    bool mutePre (int c) const noexcept { return valid (c) && mutePreOn[c].load() != 0; }
    bool mutePost (int c) const noexcept { return valid (c) && mutePostOn[c].load() != 0; }
    bool soloPost (int c) const noexcept { return valid (c) && soloPostOn[c].load() != 0; }
    bool anySolo() const noexcept { return anySoloOn.load() != 0; }

private:
    static bool valid (int c) noexcept { return c >= 0 && c < kNumChannels; }

    std::atomic<int> effectiveDensity[kNumChannels];
    std::atomic<int> effectiveChaos[kNumChannels];
    std::atomic<float> effectiveBlend[kNumChannels];
    std::atomic<float> effectivePre[kNumChannels];
    std::atomic<float> effectivePost[kNumChannels];
    std::atomic<int> effectiveVelocity[kNumChannels];
    std::atomic<std::uint8_t> mutePreOn[kNumChannels];
    std::atomic<std::uint8_t> mutePostOn[kNumChannels];
    std::atomic<std::uint8_t> soloPostOn[kNumChannels];
    std::atomic<std::uint8_t> anySoloOn { 0 };
};
