#pragma once

#include "generator/engine/ChannelSet.h"

#include <atomic>

// Raw value pointers of the parameters the drum side reads on the audio thread. The processor fills
// them once (the parameter tree's raw values, and its own atomics for the kit values of kits 2..4);
// a null pointer stands for a missing parameter and its reader falls back to the documented default.
struct DrumParameterPointers
{
    using Value = const std::atomic<float>*;
    static constexpr int kNumChannels = ChannelSet::kNumChannels;
    static constexpr int kNumKits = 4;

    struct Channel
    {
        Value density = nullptr;            // "density_bd", "density_sd", ... in channel order
        Value chaos = nullptr;              // "<ch>_chaos"
        Value engineProbability = nullptr;  // "<ch>_engine_probability" (blend)
        Value probabilityPre = nullptr;
        Value probabilityPost = nullptr;
        Value velValue = nullptr;
        Value velRandomize = nullptr;
        Value mutePre = nullptr;
        Value mutePost = nullptr;
        Value soloPost = nullptr;
        Value linearBypass = nullptr;
        Value linearPriority = nullptr;     // "linear_priority_<ch>"
        Value euclideanSteps = nullptr;
        Value euclideanPulses = nullptr;
        Value euclideanStart = nullptr;
        Value euclideanReset = nullptr;     // choice index
        Value clockRatio = nullptr;         // choice index
        Value shift = nullptr;
        Value humanize = nullptr;
        Value swing = nullptr;
    };

    Channel channels[kNumChannels];

    // "accent_bender_instrument_bd", "_bd_acc", "_sn", "_sn_acc", "_hh", "_hh_acc" (this order).
    Value benderSwitch[kNumChannels] = {};
    // "accent_bender_slider_1n", "_2n", "_4n", "_4nt", "_8n".
    Value benderSlider[5] = {};

    Value masterDensity = nullptr;            // "master_density"
    Value masterChaos = nullptr;              // "chaos"
    Value masterBlend = nullptr;              // "master_blend"
    Value masterProbabilityPre = nullptr;     // "master_linear_prob_pre"
    Value masterProbabilityPost = nullptr;    // "master_linear_post_pre"
    Value masterVelocityLevel = nullptr;      // "master_velocity_level"
    Value masterMode[6] = {};                 // the six "_mode" switches, in the same order

    Value mapX = nullptr;                     // "topographic_x"
    Value mapY = nullptr;                     // "topographic_y"
    Value activeKit = nullptr;                // "active_kit"

    // [kit][channel]: kit 1 from the parameters, kits 2..4 from the processor's kit values.
    Value kitNote[kNumKits][kNumChannels] = {};
    Value kitNoteOff[kNumKits][kNumChannels] = {};
    Value kitLength[kNumKits][kNumChannels] = {};
};
