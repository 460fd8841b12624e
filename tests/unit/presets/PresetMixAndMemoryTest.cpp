#include "PresetTestSupport.h"

#include "generator/presets/format/PresetKeys.h"
#include "generator/processor/state/GlobalSettings.h"

#include <gtest/gtest.h>

// The random mix of several presets, and the standalone program's memory of its last preset.
namespace
{
using namespace preset_test;
using processor_test::makeProcessor;
using processor_test::setParameter;

using Documents = std::vector<std::unique_ptr<juce::XmlElement>>;

Documents documents (std::unique_ptr<juce::XmlElement> a, std::unique_ptr<juce::XmlElement> b = {})
{
    Documents out;
    out.push_back (std::move (a));
    if (b != nullptr)
        out.push_back (std::move (b));
    return out;
}

TEST (PresetMix, OnePresetSetsItsParametersButNoSettings)
{
    auto source = makeProcessor (vst3);
    juce::Random r (5);
    for (auto* base : source->getParameters())
        if (auto* rp = dynamic_cast<juce::RangedAudioParameter*> (base))
            rp->setValueNotifyingHost (r.nextFloat());
    source->setLinearGrid (5);
    source->setChaosType (1);
    source->setMasterSliderSelection (4);
    source->setHarmonicReceiverRoute (2, 9);
    auto docs = documents (source->presetManager->createPresetXml());

    auto p = makeProcessor (vst3);
    auto& presets = *p->presetManager;
    presets.modified = true;
    presets.author = "Kept";
    const auto before = GeneratorSnapshot::of (*p);
    juce::Random mixRandom (1);
    presets.applyRandomMix (docs, mixRandom);
    const auto after = GeneratorSnapshot::of (*p);
    const auto wanted = GeneratorSnapshot::of (*source);

    for (const auto& [id, value] : after.parameters)
        EXPECT_EQ (value, isKitOrNoteKey (id) ? before.parameters.at (id) : wanted.parameters.at (id)) << id;
    EXPECT_EQ (after.linearGrid, before.linearGrid);
    EXPECT_EQ (after.chaosType, before.chaosType);
    EXPECT_EQ (after.masterSlider, before.masterSlider);
    EXPECT_EQ (after.outputs, before.outputs);
    EXPECT_TRUE (after.modified) << "the mix leaves the mark to its caller";
    EXPECT_EQ (after.author, "Kept");
}

TEST (PresetMix, OneDrawPerParameterAndAMissingEntryKeepsItsValue)
{
    auto p = makeProcessor (vst3);
    setParameter (*p, "bd_euclidean_steps", 20);
    setParameter (*p, "sn_euclidean_steps", 21);
    auto docs = documents (presetOf ({ { "bd_steps", "5" } }), presetOf ({ { "bd_steps", "6" }, { "sn_steps", "7" } }));

    // The mix draws once for every parameter it may change, in parameter order; the same seed
    // replayed here tells which document each parameter got.
    int eligible = 0, bdIndex = -1, snIndex = -1;
    for (auto* base : p->getParameters())
        if (auto* rp = dynamic_cast<juce::RangedAudioParameter*> (base); rp != nullptr && ! isKitOrNoteKey (rp->getParameterID()))
        {
            if (rp->getParameterID() == "bd_euclidean_steps")
                bdIndex = eligible;
            if (rp->getParameterID() == "sn_euclidean_steps")
                snIndex = eligible;
            ++eligible;
        }
    EXPECT_EQ (eligible, 194);

    for (int seed = 0; seed < 12; ++seed)
    {
        SCOPED_TRACE (seed);
        juce::Random replay (seed);
        std::vector<int> draws;
        for (int i = 0; i < eligible; ++i)
            draws.push_back (replay.nextInt (2));

        setParameter (*p, "bd_euclidean_steps", 20);
        setParameter (*p, "sn_euclidean_steps", 21);
        juce::Random random (seed);
        p->presetManager->applyRandomMix (docs, random);
        EXPECT_EQ (plain (*p, "bd_euclidean_steps"), draws[(size_t) bdIndex] == 0 ? 5.0f : 6.0f);
        EXPECT_EQ (plain (*p, "sn_euclidean_steps"), draws[(size_t) snIndex] == 0 ? 21.0f : 7.0f);
        EXPECT_EQ (random.nextInt (1000), replay.nextInt (1000)) << "exactly one draw per parameter";
    }
}

TEST (PresetMix, NeverTouchesKitSettings)
{
    auto p = makeProcessor (vst3);
    auto docs = documents (presetOf ({ { "bd_note", "61" }, { "kit1_bd_length", "9" }, { "bd_note_off", "1" }, { "active_kit", "3" },
                                       { "bd_output_pexa", "4" }, { "drum_receiver_route_bd", "4" }, { "bd_clock", "x2" } }));
    const auto before = GeneratorSnapshot::of (*p);
    juce::Random random (3);
    p->presetManager->applyRandomMix (docs, random);
    auto differences = before.differences (GeneratorSnapshot::of (*p));
    EXPECT_EQ (differences.size(), 1) << differences.joinIntoString ("\n");
    EXPECT_TRUE (differences[0].startsWith ("bd_clock_ratio"));
}

juce::String onDisk (const char* key)
{
    auto xml = juce::parseXML (GlobalSettings::makeOptions().getDefaultFile());
    if (xml == nullptr)
        return "<no file>";
    for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
        if (e->getStringAttribute ("name") == key)
            return e->getStringAttribute ("val");
    return "<no key>";
}

TEST (PresetMemory, StandaloneRemembersEveryLoadAtOnce)
{
    auto app = makeProcessor (standalone);
    auto& presets = *app->presetManager;
    EXPECT_EQ (onDisk ("last_preset_name"), "[Factory] Init") << "the start-up load counts";
    const auto fat = presets.getUserPresetsFolder().getChildFile ("Drums/Fat.xml");
    ASSERT_TRUE (fat.getParentDirectory().createDirectory());
    ASSERT_TRUE (PresetFile::write (*presets.createPresetXml(), fat));
    presets.rescanPresets();

    ASSERT_TRUE (presets.loadPresetByName ("Fat", "Drums"));
    EXPECT_EQ (onDisk ("last_preset_name"), "Fat");
    EXPECT_EQ (onDisk ("last_preset_category"), "Drums");

    // A restart reopens it.
    app.reset();
    auto again = makeProcessor (standalone);
    EXPECT_EQ (again->presetManager->getCurrentFile(), fat);
}

TEST (PresetMemory, PluginsRememberNothing)
{
    auto plugin = makeProcessor (vst3);
    ASSERT_TRUE (plugin->presetManager->loadPresetByName ("A Boom", "[Factory] Complex"));
    EXPECT_EQ (onDisk ("last_preset_name"), "<no file>");
}
} // namespace
