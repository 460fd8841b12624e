#include "generator/processor/TessarinKovoParameters.h"

#include "generator/engine/ChannelSet.h"
#include "generator/engine/harmonic/HarmonicShape.h"
#include "generator/engine/timing/ClockRatioTable.h"
#include "generator/engine/timing/NoteLengths.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

// Adds parameters in order, giving each the next version hint.
class LayoutBuilder
{
public:
    explicit LayoutBuilder (Layout& target) : layout (target) {}

    void addInt (const juce::String& id, const juce::String& name, int lo, int hi, int def)
    {
        layout.add (std::make_unique<juce::AudioParameterInt> (next (id), name, lo, hi, def));
    }

    void addFloat (const juce::String& id, const juce::String& name, float lo, float hi, float step, float def)
    {
        layout.add (std::make_unique<juce::AudioParameterFloat> (next (id), name,
                                                                 juce::NormalisableRange<float> (lo, hi, step), def));
    }

    void addBool (const juce::String& id, const juce::String& name, bool def)
    {
        layout.add (std::make_unique<juce::AudioParameterBool> (next (id), name, def));
    }

    void addChoice (const juce::String& id, const juce::String& name, const juce::StringArray& choices, int def)
    {
        layout.add (std::make_unique<juce::AudioParameterChoice> (next (id), name, choices, def));
    }

private:
    juce::ParameterID next (const juce::String& id) { return { id, ++position }; }

    Layout& layout;
    int position = 0;
};

juce::String perChannelId (int c, const char* suffix)
{
    return TessarinKovoParameters::channelPrefix (c) + suffix;
}

juce::String perChannelName (int c, const char* suffix)
{
    return TessarinKovoParameters::channelLabel (c) + suffix;
}
} // namespace

juce::String TessarinKovoParameters::channelPrefix (int channel)
{
    return juce::String (ChannelSet::channelId (channel)) + "_";
}

juce::String TessarinKovoParameters::channelLabel (int channel)
{
    return ChannelSet::channelLabel (channel);
}

juce::String TessarinKovoParameters::densityId (int channel)
{
    return channel == 1 ? juce::String ("density_sd") : "density_" + juce::String (ChannelSet::channelId (channel));
}

juce::String TessarinKovoParameters::kitParameterId (int kit, int channel, int kind)
{
    const char* suffix = kind == 0 ? "_note" : (kind == 1 ? "_note_off" : "_length");
    const juce::String id (ChannelSet::channelId (channel));
    if (kit == 1 && kind == 0)
        return id + suffix;
    return "kit" + juce::String (kit) + "_" + id + suffix;
}

juce::String TessarinKovoParameters::channelNameKey (int kit, int channel)
{
    return "kit" + juce::String (kit) + "_" + juce::String (ChannelSet::channelId (channel)) + "_name";
}

juce::StringArray TessarinKovoParameters::clockRatioChoices()
{
    juce::StringArray names;
    for (int i = 0; i < kClockRatioCount; ++i)
        names.add (clockRatioName (i));
    return names;
}

juce::StringArray TessarinKovoParameters::transposeChoices()
{
    juce::StringArray names;
    for (int octaves = -4; octaves <= 4; ++octaves)
        names.add (octaves == 0 ? juce::String ("OFF") : (octaves > 0 ? "+" : "") + juce::String (octaves));
    return names;
}

juce::StringArray TessarinKovoParameters::octaveRangeChoices()
{
    juce::StringArray names;
    for (int octaves = 1; octaves <= 8; ++octaves)
        names.add (octaves == 1 ? juce::String ("OFF") : juce::String (octaves));
    return names;
}

juce::StringArray TessarinKovoParameters::euclideanResetChoices()
{
    return { "OFF", "1", "2", "4", "8", "16", "32", "64" };
}

juce::StringArray TessarinKovoParameters::linearPriorityChoices()
{
    juce::StringArray names;
    for (int i = 1; i <= 6; ++i)
        names.add ("Priority " + juce::String (i));
    return names;
}

juce::StringArray TessarinKovoParameters::activeKitChoices()
{
    juce::StringArray names;
    for (int kit = 1; kit <= kNumKits; ++kit)
        names.add ("KIT " + juce::String (kit));
    return names;
}

juce::StringArray TessarinKovoParameters::harmonicShapeChoices()
{
    return HarmonicShape::names();
}

juce::AudioProcessorValueTreeState::ParameterLayout TessarinKovoParameters::createLayout()
{
    Layout layout;
    LayoutBuilder b (layout);

    b.addInt ("topographic_x", "Map X", 0, 255, 45);
    b.addInt ("topographic_y", "Map Y", 0, 255, 220);
    b.addInt ("master_density", "Master Density", 0, 255, 128);
    b.addBool ("master_density_mode", "Master Density Mode", true);
    b.addInt ("chaos", "Master Chaos", 0, 127, 0);
    b.addBool ("chaos_mode", "Master Chaos Mode", true);
    b.addFloat ("master_blend", "Master Blend", 0.0f, 1.0f, 0.0f, 0.5f);
    b.addBool ("master_blend_mode", "Master Blend Mode", true);
    b.addFloat ("master_linear_prob_pre", "Master Linear Prob Pre", 0.0f, 100.0f, 1.0f, 100.0f);
    b.addBool ("master_linear_prob_pre_mode", "Master Linear Prob Pre Mode", true);
    b.addFloat ("master_linear_post_pre", "Master Linear Prob Post", 0.0f, 100.0f, 1.0f, 100.0f);
    b.addBool ("master_linear_post_pre_mode", "Master Linear Prob Post Mode", true);
    b.addInt ("master_velocity_level", "Master Velocity Level", 1, 127, 127);
    b.addBool ("master_velocity_level_mode", "Master Velocity Level Mode", true);

    static const int densityDefaults[kNumChannels] = { 210, 60, 255, 0, 0, 0 };
    static const char* const densityNames[kNumChannels] = { "BD Density", "SD Density", "HH Density",
                                                            "BD' Density", "SN' Density", "HH' Density" };
    for (int c = 0; c < kNumChannels; ++c)
        b.addInt (densityId (c), densityNames[c], 0, 255, densityDefaults[c]);

    for (int c = 0; c < kNumChannels; ++c) b.addInt (perChannelId (c, "chaos"), perChannelName (c, " Chaos"), 0, 127, 0);
    for (int c = 0; c < kNumChannels; ++c) b.addFloat (perChannelId (c, "engine_probability"), perChannelName (c, " Blend"), 0.0f, 1.0f, 0.0f, 0.0f);
    for (int c = 0; c < kNumChannels; ++c) b.addInt (perChannelId (c, "euclidean_steps"), perChannelName (c, " Steps"), 2, 32, 16);
    for (int c = 0; c < kNumChannels; ++c) b.addInt (perChannelId (c, "euclidean_pulses"), perChannelName (c, " Pulses"), 0, 32, 4);
    for (int c = 0; c < kNumChannels; ++c) b.addInt (perChannelId (c, "euclidean_start"), perChannelName (c, " Start On"), 1, 32, 1);
    for (int c = 0; c < kNumChannels; ++c) b.addFloat (perChannelId (c, "swing"), perChannelName (c, " Swing"), -99.0f, 99.0f, 0.1f, 0.0f);
    for (int c = 0; c < kNumChannels; ++c) b.addFloat (perChannelId (c, "shift"), perChannelName (c, " Shift"), 0.0f, 126.0f, 0.1f, 63.0f);
    for (int c = 0; c < kNumChannels; ++c) b.addFloat (perChannelId (c, "humanize"), perChannelName (c, " Humanize"), 0.0f, 127.0f, 0.1f, 0.0f);
    for (int c = 0; c < kNumChannels; ++c) b.addChoice (perChannelId (c, "clock_ratio"), perChannelName (c, " Clock Ratio"), clockRatioChoices(), kNeutralClockRatioIndex);
    for (int c = 0; c < kNumChannels; ++c) b.addFloat (perChannelId (c, "probability_pre"), perChannelName (c, " Probability Pre"), 0.0f, 100.0f, 1.0f, 100.0f);
    for (int c = 0; c < kNumChannels; ++c) b.addBool (perChannelId (c, "linear_bypass"), perChannelName (c, " Linear Bypass"), false);
    for (int c = 0; c < kNumChannels; ++c) b.addBool (perChannelId (c, "mute_pre"), perChannelName (c, " Mute Pre"), false);
    for (int c = 0; c < kNumChannels; ++c) b.addBool (perChannelId (c, "solo_pre"), perChannelName (c, " Solo Pre"), false);
    for (int c = 0; c < kNumChannels; ++c)
        b.addChoice ("linear_priority_" + juce::String (ChannelSet::channelId (c)), perChannelName (c, " Linear Drumming"), linearPriorityChoices(), 0);
    for (int c = 0; c < kNumChannels; ++c) b.addFloat (perChannelId (c, "probability_post"), perChannelName (c, " Probability Post"), 0.0f, 100.0f, 1.0f, 100.0f);
    for (int c = 0; c < kNumChannels; ++c) b.addBool (perChannelId (c, "mute_post"), perChannelName (c, " Mute Post"), false);
    for (int c = 0; c < kNumChannels; ++c) b.addBool (perChannelId (c, "solo_post"), perChannelName (c, " Solo"), false);
    for (int c = 0; c < kNumChannels; ++c) b.addInt (perChannelId (c, "vel_value"), perChannelName (c, " Velocity"), 0, 127, 120);
    for (int c = 0; c < kNumChannels; ++c) b.addFloat (perChannelId (c, "vel_randomize"), perChannelName (c, " Velocity Random"), 0.0f, 100.0f, 0.0f, 0.0f);
    for (int c = 0; c < kNumChannels; ++c)
        b.addBool ("accent_bender_instrument_" + juce::String (ChannelSet::channelId (c)), perChannelName (c, " Bender"), true);

    static const char* const benderSliders[5] = { "1n", "2n", "4n", "4nt", "8n" };
    for (auto* s : benderSliders)
        b.addFloat ("accent_bender_slider_" + juce::String (s), "Bender " + juce::String (s), -1.0f, 1.0f, 0.01f, 0.0f);

    for (int c = 0; c < kNumChannels; ++c) b.addChoice (perChannelId (c, "euclidean_reset"), perChannelName (c, " Euclidean Reset"), euclideanResetChoices(), 0);

    static const int kitNotes[kNumChannels] = { 36, 38, 42, 44, 39, 48 };
    for (int c = 0; c < kNumChannels; ++c) b.addInt (kitParameterId (1, c, 0), perChannelName (c, " MIDI Note"), 0, 127, kitNotes[c]);
    for (int c = 0; c < kNumChannels; ++c) b.addChoice (kitParameterId (1, c, 2), perChannelName (c, " Note Length"), noteLengthNames(), kDefaultNoteLengthCode);
    for (int c = 0; c < kNumChannels; ++c) b.addBool (kitParameterId (1, c, 1), perChannelName (c, " Note Off"), false);

    b.addChoice ("active_kit", "Active KIT", activeKitChoices(), 0);

    for (int c = 0; c < kNumChannels; ++c) b.addChoice (perChannelId (c, "harmonic_shape"), perChannelName (c, " Harmonic Shape"), harmonicShapeChoices(), 0);
    for (int c = 0; c < kNumChannels; ++c) b.addFloat (perChannelId (c, "harmonic_strum_time"), perChannelName (c, " Harmonic Strum Time"), -1.0f, 1.0f, 0.001f, 0.0f);
    for (int c = 0; c < kNumChannels; ++c) b.addChoice (perChannelId (c, "harmonic_lock"), perChannelName (c, " Harmonic Lock"), harmonicLockNames(), 6);
    for (int c = 0; c < kNumChannels; ++c) b.addChoice (perChannelId (c, "harmonic_transpose"), perChannelName (c, " Octave Transpose"), transposeChoices(), 4);
    for (int c = 0; c < kNumChannels; ++c) b.addChoice (perChannelId (c, "harmonic_octaves"), perChannelName (c, " Octave Range"), octaveRangeChoices(), 0);
    for (int c = 0; c < kNumChannels; ++c) b.addInt (perChannelId (c, "harmonic_matrix"), perChannelName (c, " Harmonic Drumming"), 0, 63, 0);
    for (int c = 0; c < kNumChannels; ++c) b.addChoice (perChannelId (c, "harmonic_length"), perChannelName (c, " Harmonic Length"), noteLengthNames(), kDefaultNoteLengthCode);

    b.addBool ("harmonic_hold", "Harmonic Hold", false);
    return layout;
}
