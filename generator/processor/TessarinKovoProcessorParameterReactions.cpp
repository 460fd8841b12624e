#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/processor/TessarinKovoProcessorParts.h"

#include "generator/engine/ChannelSet.h"
#include "generator/engine/NoteDestination.h"
#include "generator/engine/harmonic/HarmonicGenerator.h"
#include "generator/processor/TessarinKovoParameters.h"

#include <algorithm>
#include <set>

using namespace kovoProcessor;

void TessarinKovoProcessor::cacheParameterPointers()
{
    auto raw = [this] (const juce::String& id) -> const std::atomic<float>* { return parameters.getRawParameterValue (id); };
    auto& p = drums->params;
    for (int c = 0; c < kNumChannels; ++c)
    {
        const auto prefix = makeChannelPrefix (c);
        auto& ch = p.channels[c];
        ch.density = raw (TessarinKovoParameters::densityId (c));
        ch.chaos = raw (prefix + "chaos");
        ch.engineProbability = raw (prefix + "engine_probability");
        ch.probabilityPre = raw (prefix + "probability_pre");
        ch.probabilityPost = raw (prefix + "probability_post");
        ch.velValue = raw (prefix + "vel_value");
        ch.velRandomize = raw (prefix + "vel_randomize");
        ch.mutePre = raw (prefix + "mute_pre");
        ch.mutePost = raw (prefix + "mute_post");
        ch.soloPost = raw (prefix + "solo_post");
        ch.linearBypass = raw (prefix + "linear_bypass");
        ch.linearPriority = raw ("linear_priority_" + juce::String (ChannelSet::channelId (c)));
        ch.euclideanSteps = raw (prefix + "euclidean_steps");
        ch.euclideanPulses = raw (prefix + "euclidean_pulses");
        ch.euclideanStart = raw (prefix + "euclidean_start");
        ch.euclideanReset = raw (prefix + "euclidean_reset");
        ch.clockRatio = raw (prefix + "clock_ratio");
        ch.shift = raw (prefix + "shift");
        ch.humanize = raw (prefix + "humanize");
        ch.swing = raw (prefix + "swing");
    }
    static const char* const benderOrder[kNumChannels] = { "bd", "bd_acc", "sn", "sn_acc", "hh", "hh_acc" };
    for (int i = 0; i < kNumChannels; ++i)
        p.benderSwitch[i] = raw ("accent_bender_instrument_" + juce::String (benderOrder[i]));
    static const char* const sliders[5] = { "1n", "2n", "4n", "4nt", "8n" };
    for (int k = 0; k < 5; ++k)
        p.benderSlider[k] = raw ("accent_bender_slider_" + juce::String (sliders[k]));

    p.masterDensity = raw ("master_density");
    p.masterChaos = raw ("chaos");
    p.masterBlend = raw ("master_blend");
    p.masterProbabilityPre = raw ("master_linear_prob_pre");
    p.masterProbabilityPost = raw ("master_linear_post_pre");
    p.masterVelocityLevel = raw ("master_velocity_level");
    static const char* const modes[6] = { "master_density_mode", "chaos_mode", "master_blend_mode",
                                          "master_linear_prob_pre_mode", "master_linear_post_pre_mode",
                                          "master_velocity_level_mode" };
    for (int k = 0; k < 6; ++k)
        p.masterMode[k] = raw (modes[k]);
    p.mapX = raw ("topographic_x");
    p.mapY = raw ("topographic_y");
    p.activeKit = raw ("active_kit");

    for (int c = 0; c < kNumChannels; ++c)
    {
        p.kitNote[0][c] = raw (makeKitParameterId (1, c, 0));
        p.kitNoteOff[0][c] = raw (makeKitParameterId (1, c, 1));
        p.kitLength[0][c] = raw (makeKitParameterId (1, c, 2));
        for (int s = 0; s < kNumKits - 1; ++s)
        {
            p.kitNote[s + 1][c] = &kitNotes[s][c];
            p.kitNoteOff[s + 1][c] = &kitNoteOffs[s][c];
            p.kitLength[s + 1][c] = &kitLengths[s][c];
        }
    }
}

void TessarinKovoProcessor::attachParameterListeners()
{
    std::set<juce::String> listened;
    auto listen = [this, &listened] (const juce::String& id, ParameterReaction::Kind kind = ParameterReaction::refresh, int channel = 0) {
        if (listened.insert (id).second)
            reactions.push_back (std::make_unique<ParameterReaction> (*this, id, kind, channel));
    };
    listen ("topographic_x");
    listen ("topographic_y");
    for (int c = 0; c < kNumChannels; ++c)
        listen (TessarinKovoParameters::densityId (c));
    listen ("chaos");
    listen ("chaos_mode");
    for (int c = 0; c < kNumChannels; ++c)
        listen (makeChannelPrefix (c) + "chaos");

    for (int c = 0; c < kNumChannels; ++c)
        listen (makeKitParameterId (1, c, 0));
    for (int c = 0; c < kNumChannels; ++c)
    {
        const auto id = makeKitParameterId (1, c, 1);
        listen (id, ParameterReaction::kit1NoteOffSwitch, c);
        kit1NoteOff[c].store (readOr (parameters.getRawParameterValue (id), 0.0f) > 0.5f ? 1 : 0);
    }

    static const char* const perChannel[] = { "chaos", "vel_value", "vel_randomize", "probability_pre", "probability_post",
                                              "mute_pre", "mute_post", "solo_post", "shift", "humanize",
                                              "euclidean_steps", "euclidean_pulses", "euclidean_start", "engine_probability" };
    for (int c = 0; c < kNumChannels; ++c)
        for (auto* suffix : perChannel)
            listen (makeChannelPrefix (c) + suffix);
    for (int c = 0; c < kNumChannels; ++c)
        listen ("linear_priority_" + juce::String (ChannelSet::channelId (c)), ParameterReaction::linearPriority);
    for (int c = 0; c < kNumChannels; ++c)
        listen ("accent_bender_instrument_" + juce::String (ChannelSet::channelId (c)));
    for (auto* s : { "1n", "2n", "4n", "4nt", "8n" })
        listen ("accent_bender_slider_" + juce::String (s));
    for (auto* id : { "master_density", "master_density_mode", "chaos", "chaos_mode", "master_blend", "master_blend_mode",
                      "master_linear_prob_pre", "master_linear_prob_pre_mode", "master_linear_post_pre",
                      "master_linear_post_pre_mode", "master_velocity_level", "master_velocity_level_mode" })
        listen (id);

    for (int c = 0; c < kNumChannels; ++c)
    {
        const auto prefix = makeChannelPrefix (c);
        harmonicMatrixValue[c] = parameters.getRawParameterValue (prefix + "harmonic_matrix");
        harmonicLengthValue[c] = parameters.getRawParameterValue (prefix + "harmonic_length");
        harmonicStrumValue[c] = parameters.getRawParameterValue (prefix + "harmonic_strum_time");
    }
    harmonicHoldValue = parameters.getRawParameterValue ("harmonic_hold");
    activeKitValue = parameters.getRawParameterValue ("active_kit");
    listen ("active_kit", ParameterReaction::activeKitChange);

    for (int c = 0; c < kNumChannels; ++c)
    {
        const auto prefix = makeChannelPrefix (c);
        listen (prefix + "harmonic_shape", ParameterReaction::harmonicShapeChoice, c);
        listen (prefix + "harmonic_octaves", ParameterReaction::harmonicOctavesChoice, c);
        listen (prefix + "harmonic_transpose", ParameterReaction::harmonicTransposeChoice, c);
        const auto* shape = parameters.getRawParameterValue (prefix + "harmonic_shape");
        const auto* octaves = parameters.getRawParameterValue (prefix + "harmonic_octaves");
        const auto* transpose = parameters.getRawParameterValue (prefix + "harmonic_transpose");
        harmonicShape[c].store (shape != nullptr ? std::clamp ((int) shape->load(), 0, 50) : 0);
        harmonicOctaves[c].store (octaves != nullptr ? std::clamp ((int) octaves->load() + 1, 1, 8) : 1);
        harmonicTranspose[c].store (transpose != nullptr ? std::clamp ((int) transpose->load() - 4, -4, 4) : 0);
        setHarmonicShape (harmonicStates[c], harmonicShape[c].load());

        listen (prefix + "harmonic_lock", ParameterReaction::harmonicLockChoice, c);
        const auto* lock = parameters.getRawParameterValue (prefix + "harmonic_lock");
        const int code = lock != nullptr ? std::clamp ((int) lock->load(), 0, 33) : 0;
        harmonicLockCode[c].store (code);
        harmonicLockOn[c].store (code != 0 ? 1 : 0);
    }
}

void TessarinKovoProcessor::growParameterListenerLists()
{
    // The framework's listener list of each parameter makes its iteration storage on the first
    // walk after a listener joined, on whichever thread walks it first: host automation would do
    // that on the audio thread. One walk here, with a listener that does nothing and leaves again,
    // makes it before any real listener is there to be called.
    struct Nobody final : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String&, float) override {}
    } nobody;
    for (auto* param : getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (param))
        {
            parameters.addParameterListener (withId->paramID, &nobody);
            param->sendValueChangedMessageToListeners (param->getValue());
            parameters.removeParameterListener (withId->paramID, &nobody);
        }
}

void TessarinKovoProcessor::detachParameterListeners()
{
    reactions.clear();
}

void TessarinKovoProcessor::react (int kind, int c, float value)
{
    engineRefreshRequest.store (true);

    switch (kind)
    {
        case ParameterReaction::activeKitChange:
            kitChangeRequest.store (true);
            activeKitRoutingPending.store (true);
            return;
        case ParameterReaction::linearPriority:
            drums->requestLinearSettingsUpdate();
            return;
        case ParameterReaction::kit1NoteOffSwitch:
            kit1NoteOff[c].store (value > 0.5f ? 1 : 0);
            return;
        case ParameterReaction::harmonicShapeChoice:
        {
            const int shape = std::clamp ((int) value, 0, 50);
            harmonicShape[c].store (shape);
            pendingShape[c].store (shape);
            return;
        }
        case ParameterReaction::harmonicOctavesChoice:
            harmonicOctaves[c].store (std::clamp ((int) value + 1, 1, 8));
            return;
        case ParameterReaction::harmonicLockChoice:
        {
            int code = (int) value;
            const bool lockOn = code >= 0 && std::min (code, 33) != 0;
            if (lockOn)
            {
                code = std::min (code, 33);
                if (code != harmonicLockCode[c].load())
                {
                    harmonicLockCode[c].store (code);
                    pendingTimeReset[c].store (1);
                }
            }
            if ((harmonicLockOn[c].load() != 0) != lockOn)
                pendingHeldStepClear[c].store (1);
            harmonicLockOn[c].store (lockOn ? 1 : 0);
            if (! lockOn)
            {
                harmonicLockCode[c].store (0);
                pendingTimeReset[c].store (1);
            }
            return;
        }
        case ParameterReaction::harmonicTransposeChoice:
            harmonicTranspose[c].store (std::clamp ((int) value - 4, -4, 4));
            return;
        default:
            return;
    }
}
