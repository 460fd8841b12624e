#include "PresetTestSupport.h"

#include "generator/presets/format/PresetKeys.h"
#include "unit/foundation_data/ScratchFolder.h"

#include <gtest/gtest.h>

#include <set>

// The preset writer: root attributes, the value form of every kind of parameter, the file ids,
// what is never written, the generator's own entries per build, and exact round trips of the
// whole parameter tree through a file on disk.
namespace
{
using namespace preset_test;
using processor_test::makeProcessor;
using processor_test::setParameter;

// Every parameter and every preset-held setting of the generator at random values.
void randomise (TessarinKovoProcessor& p, juce::Random& r)
{
    for (auto* base : p.getParameters())
        if (auto* rp = dynamic_cast<juce::RangedAudioParameter*> (base))
            rp->setValueNotifyingHost (r.nextFloat());
    p.setMasterSliderSelection (r.nextInt (6));
    p.setLinearGrid (r.nextInt (6));
    p.setSwingGrid (r.nextInt (6));
    p.setChaosType (r.nextInt (2));
    p.setInternalClockBpm ((float) (40 + r.nextInt (201)));
    static const char* const ports[] = { "OFF", "KOVO 1", "KOVO 4", "DRUMS", "Some Synth" };
    for (int c = 0; c < 6; ++c)
    {
        if (p.isStandalone())
        {
            p.setHarmonicOutputPort (c, ports[r.nextInt (5)]);
            p.setHarmonicMidiChannel (c, 1 + r.nextInt (16));
        }
        else
            p.setHarmonicReceiverRoute (c, r.nextInt (37));
    }
}

void setAll (TessarinKovoProcessor& p, float normalised)
{
    for (auto* base : p.getParameters())
        if (auto* rp = dynamic_cast<juce::RangedAudioParameter*> (base))
            rp->setValueNotifyingHost (normalised);
}

// Writes the generator to a file, scrambles it, reads the file back: stored values come back
// exactly, the kit's own values keep what they had before the load.
void expectRoundTrip (TessarinKovoProcessor& p, std::function<void()> setUp, juce::Random& r)
{
    ScratchFolder scratch;
    setUp();
    const auto written = GeneratorSnapshot::of (p);
    const auto file = scratch.file ("Trip.xml");
    ASSERT_TRUE (PresetFile::write (*p.presetManager->createPresetXml(), file));

    randomise (p, r);
    const auto scrambled = GeneratorSnapshot::of (p);
    ASSERT_TRUE (p.presetManager->loadPresetFile (file));
    const auto loaded = GeneratorSnapshot::of (p);

    int stored = 0, kept = 0;
    for (const auto& [id, value] : loaded.parameters)
    {
        if (isStoredPresetParameter (id))
        {
            ++stored;
            EXPECT_EQ (value, written.parameters.at (id)) << id;
        }
        else
        {
            ++kept;
            EXPECT_EQ (value, scrambled.parameters.at (id)) << id << " is the kit's, not the preset's";
        }
    }
    EXPECT_EQ (stored + kept, 213);
    EXPECT_EQ (kept, 19);
    EXPECT_EQ (loaded.masterSlider, written.masterSlider);
    EXPECT_EQ (loaded.linearGrid, written.linearGrid);
    EXPECT_EQ (loaded.swingGrid, written.swingGrid);
    EXPECT_EQ (loaded.chaosType, written.chaosType);
    EXPECT_EQ (loaded.outputs, written.outputs);
    if (p.isStandalone())
        EXPECT_EQ (loaded.tempo, (float) (int) written.tempo);
    else
        EXPECT_EQ (loaded.tempo, scrambled.tempo) << "the plug-ins follow the host's tempo";
}

TEST (PresetWriter, EveryParameterRoundTripsExactly)
{
    for (auto type : { vst3, standalone })
    {
        SCOPED_TRACE (type == vst3 ? "plug-in" : "standalone");
        auto p = makeProcessor (type);
        juce::Random r (type == vst3 ? 17 : 71);
        for (int i = 0; i < 8; ++i)
            expectRoundTrip (*p, [&] { randomise (*p, r); }, r);
        expectRoundTrip (*p, [&] { setAll (*p, 0.0f); }, r);
        expectRoundTrip (*p, [&] { setAll (*p, 1.0f); }, r);
    }
}

TEST (PresetWriter, RootAndDescription)
{
    auto p = makeProcessor (vst3);
    auto& presets = *p->presetManager;
    p->setInternalClockBpm (127.9f);

    auto bare = presets.createPresetXml();
    EXPECT_TRUE (bare->hasTagName ("TessarinKovo"));
    ASSERT_EQ (bare->getNumAttributes(), 3);
    EXPECT_EQ (bare->getAttributeName (0), "version");
    EXPECT_EQ (bare->getAttributeValue (0), "2.0.0");
    EXPECT_EQ (bare->getAttributeName (1), "presetVersion");
    EXPECT_EQ (bare->getAttributeValue (1), "2.0");
    EXPECT_EQ (bare->getAttributeName (2), "bpm");
    EXPECT_EQ (bare->getAttributeValue (2), "127");
    EXPECT_EQ (bare->getChildByName ("Description"), nullptr);

    presets.author = "Ana";
    presets.description = juce::String::repeatedString ("ab", 750);
    auto full = presets.createPresetXml();
    EXPECT_EQ (full->getAttributeName (3), "author");
    EXPECT_EQ (full->getStringAttribute ("author"), "Ana");
    ASSERT_NE (full->getChildByName ("Description"), nullptr);
    EXPECT_EQ (full->getChildByName ("Description")->getAllSubText(), presets.description.substring (0, 1000));
    EXPECT_EQ (full->getChildElement (0)->getTagName(), "Description");
    EXPECT_EQ (full->getChildElement (1)->getTagName(), "PARAM");
}

TEST (PresetWriter, ValueForms)
{
    auto p = makeProcessor (vst3);
    setParameter (*p, "topographic_x", 77);
    setParameter (*p, "linear_priority_sn_acc", 2);
    setParameter (*p, "hh_harmonic_octaves", 0);
    setParameter (*p, "sn_harmonic_octaves", 7);
    setParameter (*p, "bd_harmonic_transpose", 4);
    setParameter (*p, "sn_harmonic_transpose", 0);
    setParameter (*p, "bd_harmonic_shape", 26);
    setParameter (*p, "sn_harmonic_shape", 2);
    setParameter (*p, "hh_harmonic_shape", 50);
    setParameter (*p, "bd_harmonic_strum_time", -0.001f);
    setParameter (*p, "sn_harmonic_strum_time", 0.125f);
    setParameter (*p, "master_blend", 0.5f);
    setParameter (*p, "master_blend_mode", 0);
    setParameter (*p, "bd_engine_probability", 1.0f / 3.0f);
    setParameter (*p, "hh_swing", -12.3f);
    setParameter (*p, "sn_clock_ratio", 12);
    setParameter (*p, "bd_euclidean_reset", 3);
    setParameter (*p, "bd_harmonic_lock", 0);
    setParameter (*p, "sn_harmonic_length", 13);
    setParameter (*p, "hh_probability_pre", 100);
    setParameter (*p, "sn_mute_post", 1);
    p->setChaosType (0);
    const auto doc = p->presetManager->createPresetXml();

    const std::pair<const char*, const char*> expected[] = {
        { "map_x", "77" },
        { "map_y", "220" },
        { "master_blend", "0.50" },
        { "master_blend_mode", "0" },
        { "sn_acc_priority", "PRIORITY 3" },
        { "bd_priority", "PRIORITY 1" },
        { "hh_harmonic_octaves", "1" },
        { "sn_harmonic_octaves", "8" },
        { "bd_harmonic_transpose", "0" },
        { "sn_harmonic_transpose", "-4" },
        { "bd_harmonic_shape", "THUMB-UP" },
        { "sn_harmonic_shape", "UP" },
        { "hh_harmonic_shape", "OFF" },
        { "bd_harmonic_strum_time", "-0.001" }, // more places where two would lose the value
        { "sn_harmonic_strum_time", "0.125" },
        { "bd_blend", "0.33333334" },
        { "hh_swing", "-12.30" },
        { "sn_clock", "x1.5" },
        { "bd_clock", "x1" },
        { "bd_euclidean_reset", "4" },
        { "sn_euclidean_reset", "OFF" },
        { "bd_harmonic_lock", "PULSE" },
        { "sn_harmonic_length", "64NT" },
        { "hh_pre_prob", "100.00" },
        { "sn_post_mute", "1" },
        { "sn_density", "60" },
        { "chaos_type", "KOVO" },
        { "master_slider_main", "2" },
        { "linear_grid", "16N" },
        { "swing_grid", "16N" },
        { "bd_harmonic_output_pexa", "0" },
    };
    for (const auto& [id, value] : expected)
        EXPECT_EQ (valueIn (*doc, id), value) << id;

    // Never in a preset: kit notes, lengths and note-offs, drum routes, the active kit, and the
    // parameter ids that files spell differently.
    for (auto* id : { "bd_note", "kit1_bd_length", "kit2_bd_length", "kit1_bd_note_off", "bd_note_off", "active_kit",
                      "bd_output_pexa", "drum_receiver_route_bd", "topographic_x", "density_sd", "beat_monitor",
                      "master_limit_tick", "bd_harmonic_output_standalone_port" })
        EXPECT_EQ (valueIn (*doc, id), "<none>") << id;

    std::set<juce::String> ids;
    for (auto* e : doc->getChildWithTagNameIterator ("PARAM"))
        EXPECT_TRUE (ids.insert (e->getStringAttribute ("id")).second) << "written twice: " << e->getStringAttribute ("id");
    EXPECT_EQ (ids.size(), 194u + 4u + 6u);
}

TEST (PresetWriter, OrderFollowsTheParameterTree)
{
    auto p = makeProcessor (vst3);
    const auto doc = p->presetManager->createPresetXml();
    juce::StringArray ids;
    for (auto* e : doc->getChildWithTagNameIterator ("PARAM"))
        ids.add (e->getStringAttribute ("id"));
    EXPECT_EQ (ids[0], "map_x");
    EXPECT_EQ (ids[13], "master_level_mode");
    EXPECT_EQ (ids[14], "bd_density");
    EXPECT_EQ (ids.indexOf ("hh_acc_bender") + 1, ids.indexOf ("bender_1n"));
    EXPECT_EQ (ids.indexOf ("hh_acc_euclidean_reset") + 1, ids.indexOf ("bd_harmonic_shape"));
    EXPECT_EQ (ids.indexOf ("harmonic_hold") + 1, ids.indexOf ("master_slider_main"));
    EXPECT_EQ (ids.joinIntoString (",").fromFirstOccurrenceOf ("harmonic_hold,", false, false),
               "master_slider_main,linear_grid,swing_grid,chaos_type,bd_harmonic_output_pexa,sn_harmonic_output_pexa,"
               "hh_harmonic_output_pexa,bd_acc_harmonic_output_pexa,sn_acc_harmonic_output_pexa,hh_acc_harmonic_output_pexa");
}

TEST (PresetWriter, EachBuildWritesItsOwnOutputsAndPassesTheOthersOn)
{
    auto plugin = makeProcessor (vst3);
    plugin->setHarmonicReceiverRoute (0, 3);
    const auto pluginDoc = plugin->presetManager->createPresetXml();

    auto app = makeProcessor (standalone);
    app->setHarmonicOutputPort (1, "DRUMS");
    ASSERT_TRUE (app->presetManager->applyPresetXml (pluginDoc.get()));
    const auto appDoc = app->presetManager->createPresetXml();
    EXPECT_EQ (valueIn (*appDoc, "sn_harmonic_output_standalone_port"), "DRUMS");
    EXPECT_EQ (valueIn (*appDoc, "sn_harmonic_output_standalone_midi_channel"), "1");
    EXPECT_EQ (valueIn (*appDoc, "bd_harmonic_output_pexa"), "3") << "the plug-in's route is carried through";

    ASSERT_TRUE (plugin->presetManager->applyPresetXml (appDoc.get()));
    const auto backDoc = plugin->presetManager->createPresetXml();
    EXPECT_EQ (valueIn (*backDoc, "bd_harmonic_output_pexa"), "3");
    EXPECT_EQ (valueIn (*backDoc, "sn_harmonic_output_standalone_port"), "DRUMS");
    EXPECT_EQ (valueIn (*backDoc, "sn_harmonic_output_standalone_midi_channel"), "1");
    EXPECT_EQ (valueIn (*backDoc, "bd_harmonic_output_standalone_port"), "KOVO 2");
}

TEST (PresetWriter, TextFormatOnDisk)
{
    ScratchFolder scratch;
    auto p = makeProcessor (vst3);
    p->presetManager->author = "A <&> \"B\"";
    const auto file = scratch.file ("Out.xml");
    ASSERT_TRUE (PresetFile::write (*p->presetManager->createPresetXml(), file));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text.substring (0, 80);
    EXPECT_TRUE (text.contains ("\r\n  <PARAM id=\"map_x\" value=\"45\"/>\r\n"));
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    auto back = PresetFile::read (file);
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getStringAttribute ("author"), "A <&> \"B\"");
    EXPECT_TRUE (back->isEquivalentTo (p->presetManager->createPresetXml().get(), false));
}

TEST (PresetWriter, RenameTableIsExactBothWays)
{
    const auto& table = parameterKeyRenames();
    EXPECT_EQ (table.size(), 122u);
    std::set<juce::String> from, to;
    for (const auto& [param, file] : table)
    {
        EXPECT_TRUE (from.insert (param).second) << param;
        EXPECT_TRUE (to.insert (file).second) << file;
        EXPECT_EQ (toPresetKey (param), file);
        EXPECT_EQ (fromPresetKey (file), param);
    }
    EXPECT_EQ (toPresetKey ("density_sd"), "sn_density");
    EXPECT_EQ (toPresetKey ("bd_swing"), "bd_swing");
    EXPECT_EQ (fromPresetKey ("bd_swing"), "bd_swing");
    EXPECT_EQ (fromPresetKey ("topographic_x"), "topographic_x");
}
} // namespace
