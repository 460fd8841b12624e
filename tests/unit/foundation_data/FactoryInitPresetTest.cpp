#include "foundation/content/EmbeddedResourceSet.h"
#include "generator/presets/format/PresetKeys.h"
#include "generator/presets/format/PresetValueForms.h"
#include "support/ParameterTreeHost.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
TEST (FoundationDataInitPreset, HoldsEveryPresetParameterAtItsDefaultInWriterOrder)
{
    GeneratorParameterTree generator;
    auto& host = generator.host;

    juce::StringArray expectedIds, expectedValues;
    for (auto* parameter : host.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        const auto id = ranged->getParameterID();
        if (! isStoredPresetParameter (id))
            continue;
        expectedIds.add (toPresetKey (id));
        expectedValues.add (presetValueText (*ranged, id).value_or ("<no value>"));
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
    GeneratorParameterTree generator;
    auto& host = generator.host;

    std::map<juce::String, juce::RangedAudioParameter*> byFileId;
    for (auto* parameter : host.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            byFileId[toPresetKey (ranged->getParameterID())] = ranged;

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
