#include "generator/presets/format/PresetKeys.h"

#include "generator/engine/ChannelSet.h"

#include <map>

namespace
{
std::vector<std::pair<juce::String, juce::String>> buildRenames()
{
    std::vector<std::pair<juce::String, juce::String>> t {
        { "topographic_x", "map_x" },
        { "topographic_y", "map_y" },
        { "chaos", "master_chaos" },
        { "chaos_mode", "master_chaos_mode" },
        { "master_linear_post_pre", "master_linear_prob_post" },
        { "master_linear_post_pre_mode", "master_linear_prob_post_mode" },
        { "master_velocity_level", "master_level" },
        { "master_velocity_level_mode", "master_level_mode" },
        { "master_sliders_toggle", "master_slider_main" },
        { "density_bd", "bd_density" },
        { "density_sd", "sn_density" },
        { "density_hh", "hh_density" },
        { "density_bd_acc", "bd_acc_density" },
        { "density_sn_acc", "sn_acc_density" },
        { "density_hh_acc", "hh_acc_density" },
    };

    // parameter suffix -> file suffix, both after "<ch>_"
    static const char* const perChannel[][2] = {
        { "engine_probability", "blend" },  { "euclidean_steps", "steps" },   { "euclidean_pulses", "pulses" },
        { "euclidean_start", "start" },     { "clock_ratio", "clock" },       { "probability_pre", "pre_prob" },
        { "linear_bypass", "ld_off" },      { "mute_pre", "pre_mute" },       { "solo_pre", "pre_solo" },
    };
    static const char* const afterPriority[][2] = {
        { "probability_post", "post_prob" }, { "solo_post", "post_solo" },     { "mute_post", "post_mute" },
        { "vel_value", "level" },            { "vel_randomize", "level_rand" },
    };

    auto addFamily = [&t] (const char* paramSuffix, const char* fileSuffix) {
        for (int c = 0; c < ChannelSet::kNumChannels; ++c)
        {
            const juce::String ch (ChannelSet::channelId (c));
            t.emplace_back (ch + "_" + paramSuffix, ch + "_" + fileSuffix);
        }
    };
    for (const auto& pair : perChannel)
        addFamily (pair[0], pair[1]);
    for (int c = 0; c < ChannelSet::kNumChannels; ++c)
    {
        const juce::String ch (ChannelSet::channelId (c));
        t.emplace_back ("linear_priority_" + ch, ch + "_priority");
    }
    for (const auto& pair : afterPriority)
        addFamily (pair[0], pair[1]);
    for (int c = 0; c < ChannelSet::kNumChannels; ++c)
    {
        const juce::String ch (ChannelSet::channelId (c));
        t.emplace_back ("accent_bender_instrument_" + ch, ch + "_bender");
    }
    for (const char* slider : { "1n", "2n", "4n", "4nt", "8n" })
        t.emplace_back ("accent_bender_slider_" + juce::String (slider), "bender_" + juce::String (slider));
    for (int c = 0; c < ChannelSet::kNumChannels; ++c)
    {
        const juce::String ch (ChannelSet::channelId (c));
        t.emplace_back ("kit1_" + ch + "_note_off", ch + "_note_off");
    }
    return t;
}

using KeyMap = std::map<juce::String, juce::String>;

KeyMap buildMap (bool fileToParameter)
{
    KeyMap m;
    for (const auto& [param, file] : parameterKeyRenames())
        m.emplace (fileToParameter ? file : param, fileToParameter ? param : file);
    return m;
}

const KeyMap& forwardMap()
{
    static const KeyMap map = buildMap (false);
    return map;
}

const KeyMap& reverseMap()
{
    static const KeyMap map = buildMap (true);
    return map;
}

juce::String lookUp (const KeyMap& map, const juce::String& id)
{
    const auto it = map.find (id);
    return it != map.end() ? it->second : id;
}
} // namespace

const std::vector<std::pair<juce::String, juce::String>>& parameterKeyRenames()
{
    static const auto table = buildRenames();
    return table;
}

juce::String toPresetKey (const juce::String& parameterId)
{
    return lookUp (forwardMap(), parameterId);
}

juce::String fromPresetKey (const juce::String& fileId)
{
    return lookUp (reverseMap(), fileId);
}

bool isKitScopedKey (const juce::String& id)
{
    return (id.startsWith ("kit") && id.endsWith ("_length"))
        || id.endsWith ("_note_off") || id.endsWith ("_output_pexa") || id.endsWith ("_output_ios")
        || id.startsWith ("drum_receiver_route_") || id == "active_kit";
}

bool isKitOrNoteKey (const juce::String& id)
{
    return id.endsWith ("_note") || isKitScopedKey (id);
}

bool isStoredPresetParameter (const juce::String& parameterId)
{
    return ! isKitOrNoteKey (parameterId) && parameterId != "beat_monitor" && parameterId != "master_limit_tick";
}

bool isHarmonicGroupKey (const juce::String& id)
{
    for (const char* suffix : { "_harmonic_matrix", "_harmonic_length", "_harmonic_shape", "_harmonic_octaves",
                                "_harmonic_lock", "_harmonic_transpose", "_harmonic_strum_time" })
        if (id.endsWith (suffix))
            return true;
    return id == "harmonic_hold" || id.contains ("_harmonic_output_");
}
