#include "foundation/EmbeddedResourceSet.h"
#include "generator/processor/TessarinKovoParameters.h"
#include "support/ParameterTreeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace
{
bool isKitScoped (const juce::String& id)
{
    return (id.startsWith ("kit") && id.endsWith ("_length")) || id.endsWith ("_note_off")
        || id.endsWith ("_output_pexa") || id.endsWith ("_output_ios") || id.startsWith ("drum_receiver_route_")
        || id == "active_kit";
}

// The id a preset file stores for a parameter id.
juce::String fileId (const juce::String& id)
{
    static const std::map<juce::String, juce::String> fixed {
        { "topographic_x", "map_x" }, { "topographic_y", "map_y" }, { "chaos", "master_chaos" },
        { "chaos_mode", "master_chaos_mode" }, { "master_linear_post_pre", "master_linear_prob_post" },
        { "master_linear_post_pre_mode", "master_linear_prob_post_mode" }, { "master_velocity_level", "master_level" },
        { "master_velocity_level_mode", "master_level_mode" }, { "density_sd", "sn_density" },
    };
    static const std::pair<const char*, const char*> suffixes[] = {
        { "_engine_probability", "_blend" }, { "_euclidean_steps", "_steps" }, { "_euclidean_pulses", "_pulses" },
        { "_euclidean_start", "_start" }, { "_clock_ratio", "_clock" }, { "_probability_pre", "_pre_prob" },
        { "_linear_bypass", "_ld_off" }, { "_mute_pre", "_pre_mute" }, { "_solo_pre", "_pre_solo" },
        { "_probability_post", "_post_prob" }, { "_solo_post", "_post_solo" }, { "_mute_post", "_post_mute" },
        { "_vel_value", "_level" }, { "_vel_randomize", "_level_rand" },
    };

    if (auto it = fixed.find (id); it != fixed.end())
        return it->second;
    if (id.startsWith ("density_"))
        return id.fromFirstOccurrenceOf ("density_", false, false) + "_density";
    if (id.startsWith ("linear_priority_"))
        return id.fromFirstOccurrenceOf ("linear_priority_", false, false) + "_priority";
    if (id.startsWith ("accent_bender_instrument_"))
        return id.fromFirstOccurrenceOf ("accent_bender_instrument_", false, false) + "_bender";
    if (id.startsWith ("accent_bender_slider_"))
        return "bender_" + id.fromFirstOccurrenceOf ("accent_bender_slider_", false, false);
    for (const auto& [from, to] : suffixes)
        if (id.endsWith (from))
            return id.dropLastCharacters ((int) std::strlen (from)) + to;
    return id;
}

// A parameter's default in the form preset files store it.
juce::String defaultText (juce::RangedAudioParameter& p)
{
    const auto id = p.getParameterID();
    const float value = p.convertFrom0to1 (p.getDefaultValue());

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&p))
    {
        const int index = juce::roundToInt (value);
        if (id.endsWith ("_harmonic_shape"))
            return choice->choices[index].toUpperCase().replaceCharacter (' ', '-');
        if (id.endsWith ("clock_ratio") || id.endsWith ("_harmonic_lock") || id.endsWith ("_harmonic_length")
            || id.endsWith ("euclidean_reset"))
            return choice->choices[index];
        if (id.startsWith ("linear_priority_"))
            return "PRIORITY " + juce::String (juce::jlimit (0, 5, index) + 1);
        if (id.endsWith ("_harmonic_octaves"))
            return juce::String (index + 1);
        if (id.endsWith ("_harmonic_transpose"))
            return juce::String (index - 4);
        return juce::String (index);
    }

    if (dynamic_cast<juce::AudioParameterBool*> (&p) != nullptr)
        return value >= 0.5f ? "1" : "0";
    if (dynamic_cast<juce::AudioParameterInt*> (&p) != nullptr)
        return juce::String (juce::roundToInt (value));
    return juce::String::formatted ("%.2f", value);
}

TEST (FoundationDataInitPreset, HoldsEveryPresetParameterAtItsDefaultInWriterOrder)
{
    ParameterTreeHost host;
    juce::AudioProcessorValueTreeState tree (host, nullptr, "TessarinKovo", TessarinKovoParameters::createLayout());

    juce::StringArray expectedIds, expectedValues;
    for (auto* parameter : host.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        const auto id = ranged->getParameterID();
        if (id.endsWith ("_note") || isKitScoped (id) || id == "beat_monitor" || id == "master_limit_tick")
            continue;
        expectedIds.add (fileId (id));
        expectedValues.add (defaultText (*ranged));
    }

    // The generator's own settings close the parameter list: master slider, grids, chaos type.
    for (const auto& [id, value] : { std::pair<const char*, const char*> { "master_slider_main", "2" },
                                     { "linear_grid", "16N" }, { "swing_grid", "16N" }, { "chaos_type", "KOVO" } })
    {
        expectedIds.add (id);
        expectedValues.add (value);
    }

    int size = 0;
    const char* data = getNamedPresetResource ("Factory_Init_xml", size);
    ASSERT_NE (data, nullptr);
    const auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("version"), "2.0.0");
    EXPECT_EQ (xml->getStringAttribute ("presetVersion"), "2.0");
    EXPECT_EQ (xml->getStringAttribute ("bpm"), "120");
    EXPECT_FALSE (xml->hasAttribute ("tutorialTab"));

    juce::StringArray ids, values;
    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
    {
        ids.add (param->getStringAttribute ("id"));
        values.add (param->getStringAttribute ("value"));
    }

    ASSERT_EQ (ids, expectedIds);
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ (values[i], expectedValues[i]) << ids[i];
}
// Whether a stored value is one the preset reader turns back into a legal parameter value.
bool isLegalText (juce::RangedAudioParameter& p, const juce::String& text)
{
    const auto id = p.getParameterID();
    const auto number = [&] (double lo, double hi) {
        return text.containsOnly ("-0123456789.") && text.isNotEmpty() && text.getDoubleValue() >= lo
            && text.getDoubleValue() <= hi;
    };

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&p))
    {
        if (id.endsWith ("_harmonic_shape"))
        {
            for (const auto& name : choice->choices)
                if (name.toUpperCase().replaceCharacter (' ', '-') == text)
                    return true;
            return false;
        }
        if (id.endsWith ("clock_ratio") || id.endsWith ("_harmonic_lock") || id.endsWith ("_harmonic_length")
            || id.endsWith ("euclidean_reset"))
            return choice->choices.contains (text);
        if (id.startsWith ("linear_priority_"))
            return juce::StringArray ({ "PRIORITY 1", "PRIORITY 2", "PRIORITY 3", "PRIORITY 4", "PRIORITY 5", "PRIORITY 6" })
                .contains (text);
        if (id.endsWith ("_harmonic_octaves"))
            return number (1, choice->choices.size()) && ! text.contains (".");
        if (id.endsWith ("_harmonic_transpose"))
            return number (-4, 4) && ! text.contains (".");
        return number (0, choice->choices.size() - 1);
    }

    if (dynamic_cast<juce::AudioParameterBool*> (&p) != nullptr)
        return text == "0" || text == "1";

    const auto range = p.getNormalisableRange();
    if (dynamic_cast<juce::AudioParameterInt*> (&p) != nullptr)
        return number (range.start, range.end) && ! text.contains (".");
    return number (range.start, range.end) && text.fromLastOccurrenceOf (".", false, false).length() == 2;
}

TEST (FoundationDataInitPreset, EveryFactoryPresetStoresLegalValues)
{
    ParameterTreeHost host;
    juce::AudioProcessorValueTreeState tree (host, nullptr, "TessarinKovo", TessarinKovoParameters::createLayout());

    std::map<juce::String, juce::RangedAudioParameter*> byFileId;
    for (auto* parameter : host.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            byFileId[fileId (ranged->getParameterID())] = ranged;

    const std::map<juce::String, juce::StringArray> generatorEntries {
        { "master_slider_main", { "0", "1", "2", "3", "4", "5" } },
        { "linear_grid", { "64N", "32N", "16N", "8N", "4N", "MIN" } },
        { "swing_grid", { "32NT", "32N", "16NT", "16N", "8NT", "8N" } },
        { "chaos_type", { "HARDWARE", "KOVO" } },
    };

    const auto& set = getFactoryPresetResources();
    for (int i = 0; i < set.count; ++i)
    {
        SCOPED_TRACE (set.originalFilenames[i]);
        int size = 0;
        const char* data = set.lookup (set.symbolNames[i], size);
        const auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("author"), "Tessarin Audio");
        EXPECT_TRUE (xml->getChildByName ("Description") != nullptr);

        int params = 0;
        for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        {
            ++params;
            const auto id = param->getStringAttribute ("id");
            const auto value = param->getStringAttribute ("value");

            if (auto g = generatorEntries.find (id); g != generatorEntries.end())
                EXPECT_TRUE (g->second.contains (value)) << id << " = " << value;
            else if (auto p = byFileId.find (id); p != byFileId.end())
                EXPECT_TRUE (isLegalText (*p->second, value)) << id << " = " << value;
            else
                ADD_FAILURE() << "unknown id " << id;
        }
        EXPECT_EQ (params, 198);
    }
}
} // namespace
