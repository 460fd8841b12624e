#include "generator/processor/TessarinKovoProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
enum class Kind { Int, Float, Bool, Choice };

struct Expected
{
    juce::String id;
    juce::String name;
    Kind kind;
    float lo = 0, hi = 1, step = 0, def = 0;
    juce::StringArray choices;
};

const char* const ids[6] = { "bd", "sn", "hh", "bd_acc", "sn_acc", "hh_acc" };
const char* const labels[6] = { "BD", "SN", "HH", "BD'", "SN'", "HH'" };

juce::StringArray noteLengths()
{
    const char* bases[12] = { "128N", "64N", "32N", "16N", "8N", "4N", "2N", "1B", "2B", "4B", "8B", "16B" };
    juce::StringArray out;
    for (const char* suffix : { "", "T", "D" })
        for (auto* b : bases)
            out.add (juce::String (b) + suffix);
    return out;
}

juce::StringArray lockNames()
{
    const char* bases[11] = { "64N", "32N", "16N", "8N", "4N", "2N", "1B", "2B", "4B", "8B", "16B" };
    juce::StringArray out { "PULSE" };
    for (const char* suffix : { "", "T", "D" })
        for (auto* b : bases)
            out.add (juce::String (b) + suffix);
    return out;
}

// The parameter set as the product documents it, built independently of the code under test.
std::vector<Expected> expectedParameters()
{
    std::vector<Expected> e;
    auto i = [&] (juce::String id, juce::String name, int lo, int hi, int def) { e.push_back ({ id, name, Kind::Int, (float) lo, (float) hi, 1, (float) def, {} }); };
    auto f = [&] (juce::String id, juce::String name, float lo, float hi, float step, float def) { e.push_back ({ id, name, Kind::Float, lo, hi, step, def, {} }); };
    auto b = [&] (juce::String id, juce::String name, bool def) { e.push_back ({ id, name, Kind::Bool, 0, 1, 1, def ? 1.0f : 0.0f, {} }); };
    auto c = [&] (juce::String id, juce::String name, juce::StringArray choices, int def) { e.push_back ({ id, name, Kind::Choice, 0, (float) (choices.size() - 1), 1, (float) def, choices }); };
    auto each = [&] (auto fn) { for (int ch = 0; ch < 6; ++ch) fn (juce::String (ids[ch]), juce::String (labels[ch]), ch); };

    i ("topographic_x", "Map X", 0, 255, 45);
    i ("topographic_y", "Map Y", 0, 255, 220);
    i ("master_density", "Master Density", 0, 255, 128);
    b ("master_density_mode", "Master Density Mode", true);
    i ("chaos", "Master Chaos", 0, 127, 0);
    b ("chaos_mode", "Master Chaos Mode", true);
    f ("master_blend", "Master Blend", 0, 1, 0, 0.5f);
    b ("master_blend_mode", "Master Blend Mode", true);
    f ("master_linear_prob_pre", "Master Linear Prob Pre", 0, 100, 1, 100);
    b ("master_linear_prob_pre_mode", "Master Linear Prob Pre Mode", true);
    f ("master_linear_post_pre", "Master Linear Prob Post", 0, 100, 1, 100);
    b ("master_linear_post_pre_mode", "Master Linear Prob Post Mode", true);
    i ("master_velocity_level", "Master Velocity Level", 1, 127, 127);
    b ("master_velocity_level_mode", "Master Velocity Level Mode", true);

    const char* densityIds[6] = { "density_bd", "density_sd", "density_hh", "density_bd_acc", "density_sn_acc", "density_hh_acc" };
    const char* densityNames[6] = { "BD Density", "SD Density", "HH Density", "BD' Density", "SN' Density", "HH' Density" };
    const int densityDefaults[6] = { 210, 60, 255, 0, 0, 0 };
    for (int ch = 0; ch < 6; ++ch)
        i (densityIds[ch], densityNames[ch], 0, 255, densityDefaults[ch]);

    each ([&] (auto id, auto label, int) { i (id + "_chaos", label + " Chaos", 0, 127, 0); });
    each ([&] (auto id, auto label, int) { f (id + "_engine_probability", label + " Blend", 0, 1, 0, 0); });
    each ([&] (auto id, auto label, int) { i (id + "_euclidean_steps", label + " Steps", 2, 32, 16); });
    each ([&] (auto id, auto label, int) { i (id + "_euclidean_pulses", label + " Pulses", 0, 32, 4); });
    each ([&] (auto id, auto label, int) { i (id + "_euclidean_start", label + " Start On", 1, 32, 1); });
    each ([&] (auto id, auto label, int) { f (id + "_swing", label + " Swing", -99, 99, 0.1f, 0); });
    each ([&] (auto id, auto label, int) { f (id + "_shift", label + " Shift", 0, 126, 0.1f, 63); });
    each ([&] (auto id, auto label, int) { f (id + "_humanize", label + " Humanize", 0, 127, 0.1f, 0); });
    const juce::StringArray ratios { "/10", "/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2.5", "/2", "/1.5", "x1",
                                     "x1.5", "x2", "x2.5", "x3", "x4", "x5", "x6", "x7", "x8", "x9", "x10" };
    each ([&] (auto id, auto label, int) { c (id + "_clock_ratio", label + " Clock Ratio", ratios, 11); });
    each ([&] (auto id, auto label, int) { f (id + "_probability_pre", label + " Probability Pre", 0, 100, 1, 100); });
    each ([&] (auto id, auto label, int) { b (id + "_linear_bypass", label + " Linear Bypass", false); });
    each ([&] (auto id, auto label, int) { b (id + "_mute_pre", label + " Mute Pre", false); });
    each ([&] (auto id, auto label, int) { b (id + "_solo_pre", label + " Solo Pre", false); });
    const juce::StringArray priorities { "Priority 1", "Priority 2", "Priority 3", "Priority 4", "Priority 5", "Priority 6" };
    each ([&] (auto id, auto label, int) { c ("linear_priority_" + id, label + " Linear Drumming", priorities, 0); });
    each ([&] (auto id, auto label, int) { f (id + "_probability_post", label + " Probability Post", 0, 100, 1, 100); });
    each ([&] (auto id, auto label, int) { b (id + "_mute_post", label + " Mute Post", false); });
    each ([&] (auto id, auto label, int) { b (id + "_solo_post", label + " Solo", false); });
    each ([&] (auto id, auto label, int) { i (id + "_vel_value", label + " Velocity", 0, 127, 120); });
    each ([&] (auto id, auto label, int) { f (id + "_vel_randomize", label + " Velocity Random", 0, 100, 0, 0); });
    each ([&] (auto id, auto label, int) { b ("accent_bender_instrument_" + id, label + " Bender", true); });
    for (auto* s : { "1n", "2n", "4n", "4nt", "8n" })
        f ("accent_bender_slider_" + juce::String (s), "Bender " + juce::String (s), -1, 1, 0.01f, 0);
    each ([&] (auto id, auto label, int) { c (id + "_euclidean_reset", label + " Euclidean Reset", { "OFF", "1", "2", "4", "8", "16", "32", "64" }, 0); });
    const int notes[6] = { 36, 38, 42, 44, 39, 48 };
    each ([&] (auto id, auto label, int ch) { i (id + "_note", label + " MIDI Note", 0, 127, notes[ch]); });
    each ([&] (auto id, auto label, int) { c ("kit1_" + id + "_length", label + " Note Length", noteLengths(), 3); });
    each ([&] (auto id, auto label, int) { b ("kit1_" + id + "_note_off", label + " Note Off", false); });
    c ("active_kit", "Active KIT", { "KIT 1", "KIT 2", "KIT 3", "KIT 4" }, 0);
    // The 51 shape names belong to the shape table; only their count and ends are pinned below.
    each ([&] (auto id, auto label, int) { e.push_back ({ id + "_harmonic_shape", label + " Harmonic Shape", Kind::Choice, 0, 50, 1, 0, {} }); });
    each ([&] (auto id, auto label, int) { f (id + "_harmonic_strum_time", label + " Harmonic Strum Time", -1, 1, 0.001f, 0); });
    each ([&] (auto id, auto label, int) { c (id + "_harmonic_lock", label + " Harmonic Lock", lockNames(), 6); });
    each ([&] (auto id, auto label, int) { c (id + "_harmonic_transpose", label + " Octave Transpose", { "-4", "-3", "-2", "-1", "OFF", "+1", "+2", "+3", "+4" }, 4); });
    each ([&] (auto id, auto label, int) { c (id + "_harmonic_octaves", label + " Octave Range", { "OFF", "2", "3", "4", "5", "6", "7", "8" }, 0); });
    each ([&] (auto id, auto label, int) { i (id + "_harmonic_matrix", label + " Harmonic Drumming", 0, 63, 0); });
    each ([&] (auto id, auto label, int) { c (id + "_harmonic_length", label + " Harmonic Length", noteLengths(), 3); });
    b ("harmonic_hold", "Harmonic Hold", false);
    return e;
}

TEST (ProcessorParameterTree, EveryParameterInOrderWithItsVersionHintRangeAndDefault)
{
    TessarinKovoProcessor processor { TessarinKovoProcessor::BuildOptions { false } };
    const auto expected = expectedParameters();
    const auto& params = processor.getParameters();
    ASSERT_EQ (expected.size(), 213u);
    ASSERT_EQ (params.size(), 213);
    EXPECT_EQ (processor.getParameterTree().state.getType().toString(), "TessarinKovo");

    for (size_t k = 0; k < expected.size(); ++k)
    {
        const auto& want = expected[k];
        SCOPED_TRACE (want.id);
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[(int) k]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->paramID, want.id);
        EXPECT_EQ (ranged->getVersionHint(), (int) k + 1);
        EXPECT_EQ (ranged->getName (200), want.name);
        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, want.lo);
        EXPECT_FLOAT_EQ (range.end, want.hi);
        EXPECT_FLOAT_EQ (range.skew, 1.0f);
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (ranged->getDefaultValue()), want.def);
        switch (want.kind)
        {
            case Kind::Int: EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (ranged), nullptr); break;
            case Kind::Bool: EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (ranged), nullptr); break;
            case Kind::Float:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (ranged), nullptr);
                EXPECT_FLOAT_EQ (range.interval, want.step);
                break;
            case Kind::Choice:
            {
                auto* choice = dynamic_cast<juce::AudioParameterChoice*> (ranged);
                ASSERT_NE (choice, nullptr);
                if (! want.choices.isEmpty())
                {
                    EXPECT_EQ (choice->choices, want.choices);
                }
                break;
            }
        }
        // The raw value the engines read starts at the default.
        EXPECT_FLOAT_EQ (processor.getParameterTree().getRawParameterValue (want.id)->load(), want.def);
    }
}

TEST (ProcessorParameterTree, ShapeChoicesAndIrregularIdentifiers)
{
    TessarinKovoProcessor processor { TessarinKovoProcessor::BuildOptions { false } };
    auto& tree = processor.getParameterTree();
    auto* shape = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter ("sn_harmonic_shape"));
    ASSERT_NE (shape, nullptr);
    ASSERT_EQ (shape->choices.size(), 51);
    EXPECT_EQ (shape->choices[0], "CHORD");
    EXPECT_EQ (shape->choices[1], "STRUM");
    EXPECT_EQ (shape->choices[15], "AS PLAYED");
    EXPECT_EQ (shape->choices[50], "OFF");

    for (auto* present : { "density_sd", "master_linear_post_pre", "chaos", "kit1_bd_length", "kit1_hh_acc_note_off",
                           "linear_priority_sn_acc", "accent_bender_instrument_hh_acc", "bd_note" })
        EXPECT_NE (tree.getParameter (present), nullptr) << present;
    for (auto* absent : { "density_sn", "master_linear_prob_post", "master_chaos", "kit1_bd_note", "kit2_bd_note",
                          "bd_linear_priority", "sn_solo_post_x" })
        EXPECT_EQ (tree.getParameter (absent), nullptr) << absent;
}

TEST (ProcessorKeyHelpers, KitKeysChannelNamesAndPrefixes)
{
    struct Row { int kit, channel, kind; const char* want; };
    const Row rows[] = {
        { 1, 0, 0, "bd_note" }, { 1, 0, 1, "kit1_bd_note_off" }, { 1, 0, 2, "kit1_bd_length" },
        { 2, 3, 0, "kit2_bd_acc_note" }, { 3, 1, 0, "kit3_sn_note" }, { 2, 5, 2, "kit2_hh_acc_length" },
        { 4, 2, 7, "kit4_hh_length" }, { 12, 4, 1, "kit12_sn_acc_note_off" },
    };
    for (const auto& r : rows)
        EXPECT_EQ (TessarinKovoProcessor::makeKitParameterId (r.kit, r.channel, r.kind), juce::String (r.want));

    EXPECT_EQ (TessarinKovoProcessor::makeChannelNameKey (1, 3), "kit1_bd_acc_name");
    EXPECT_EQ (TessarinKovoProcessor::makeChannelNameKey (4, 1), "kit4_sn_name");
    EXPECT_EQ (TessarinKovoProcessor::makeChannelPrefix (5), "hh_acc_");
    EXPECT_EQ (TessarinKovoProcessor::channelLabel (3), "BD'");
    EXPECT_TRUE (TessarinKovoProcessor::isHardwareChaosName ("HARDWARE"));
    EXPECT_FALSE (TessarinKovoProcessor::isHardwareChaosName ("hardware"));
    EXPECT_FALSE (TessarinKovoProcessor::isHardwareChaosName ("HARDWARE "));
}

TEST (ProcessorIdentity, NameBusesAndLayouts)
{
    TessarinKovoProcessor processor { TessarinKovoProcessor::BuildOptions { false } };
    EXPECT_EQ (processor.getName(), "Tessarin Kovo");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "Tessarin Kovo");
    EXPECT_EQ (processor.getBusCount (true), 0);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());

    struct Row { const char* what; juce::AudioProcessor::BusesLayout layout; bool ok; };
    juce::AudioProcessor::BusesLayout stereo, mono, surround, none, stereoWithInput;
    stereo.outputBuses.add (juce::AudioChannelSet::stereo());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    surround.outputBuses.add (juce::AudioChannelSet::create5point1());
    stereoWithInput.outputBuses.add (juce::AudioChannelSet::stereo());
    stereoWithInput.inputBuses.add (juce::AudioChannelSet::mono());
    const Row rows[] = { { "stereo", stereo, true }, { "mono", mono, false }, { "5.1", surround, false },
                         { "no output", none, false }, { "inputs are not examined", stereoWithInput, true } };
    for (const auto& r : rows)
        EXPECT_EQ (processor.isBusesLayoutSupported (r.layout), r.ok) << r.what;
}
} // namespace
