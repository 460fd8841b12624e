#include "PresetTestSupport.h"

#include "support/ParameterTreeHost.h"
#include "unit/foundation_data/ScratchFolder.h"

#include <gtest/gtest.h>

// The preset loader: older ids and value texts, the two load switches, the generator's own
// entries per build, author, description and tutorial step, and documents it refuses whole.
namespace
{
using namespace preset_test;
using processor_test::makeProcessor;
using processor_test::setParameter;

bool load (TessarinKovoProcessor& p, const std::unique_ptr<juce::XmlElement>& doc)
{
    return p.presetManager->applyPresetXml (doc.get());
}

TEST (PresetLoader, OlderIdsAndTexts)
{
    struct Case
    {
        const char* fileId;
        const char* value;
        const char* parameterId;
        float expected; // plain value; a choice index for choices
    };
    const Case cases[] = {
        { "map_x", "12", "topographic_x", 12 },
        { "topographic_y", "13", "topographic_y", 13 },
        { "bd_clock", "x1.5", "bd_clock_ratio", 12 },
        { "sn_clock", "7", "sn_clock_ratio", 10 },     // old index 7 is "/1.5"
        { "hh_clock", "X1", "hh_clock_ratio", 2 },      // old index 0 is "/8"
        { "bd_acc_clock", " /3 ", "bd_acc_clock_ratio", 7 },
        { "bd_harmonic_octaves", "1", "bd_harmonic_octaves", 0 },
        { "sn_harmonic_octaves", "0", "sn_harmonic_octaves", 0 },
        { "hh_harmonic_octaves", "99", "hh_harmonic_octaves", 7 },
        { "bd_harmonic_transpose", "-4", "bd_harmonic_transpose", 0 },
        { "sn_harmonic_transpose", "0", "sn_harmonic_transpose", 4 },
        { "hh_harmonic_transpose", "2.9", "hh_harmonic_transpose", 6 },
        { "bd_priority", "PRIORITY 3", "linear_priority_bd", 2 },
        { "sn_priority", "priority 3", "linear_priority_sn", 2 },
        { "hh_priority", "2", "linear_priority_hh", 2 },
        { "bd_harmonic_shape", "thumb-up", "bd_harmonic_shape", 26 },
        { "sn_harmonic_length", "8nd", "sn_harmonic_length", 28 },
        { "bd_euclidean_reset", "off", "bd_euclidean_reset", 0 },
        { "sn_euclidean_reset", "16", "sn_euclidean_reset", 5 },
        { "hh_harmonic_lock", "4NT", "hh_harmonic_lock", 16 },
        { "bd_swing", "abc", "bd_swing", 0 },            // not a number reads as 0
        { "sn_swing", "250", "sn_swing", 99 },           // clamped by the range
        { "bd_pre_mute", "1", "bd_mute_pre", 1 },
        { "master_level", "64", "master_velocity_level", 64 },
        { "sn_density", "33", "density_sd", 33 },
    };
    auto p = makeProcessor (vst3);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.fileId) + "=" + c.value);
        ASSERT_TRUE (load (*p, presetOf ({ { c.fileId, c.value } })));
        EXPECT_NEAR (plain (*p, c.parameterId), c.expected, 1.0e-4f);
    }
}

TEST (PresetLoader, UnrecognisedTextsChangeNothing)
{
    const std::pair<const char*, const char*> cases[] = {
        { "bd_clock", "x11" }, { "bd_clock", "18" }, { "bd_priority", "6" }, { "bd_priority", "PRIORITY 7" },
        { "bd_harmonic_shape", "THUMB UP" }, { "bd_harmonic_length", "3" }, { "bd_harmonic_lock", "pulse" },
        { "bd_euclidean_reset", "3" }, { "note_duration", "2" }, { "fill_type", "1" }, { "bd_clock_numerator", "3" },
        { "bd_note", "60" }, { "active_kit", "2" }, { "bd_note_off", "1" }, { "kit2_bd_length", "9" },
        { "beat_monitor", "0" }, { "bd_output_pexa", "5" }, { "receiver_route_bd", "4" },
    };
    auto p = makeProcessor (vst3);
    for (const auto& [id, value] : cases)
    {
        SCOPED_TRACE (juce::String (id) + "=" + value);
        const auto before = GeneratorSnapshot::of (*p);
        ASSERT_TRUE (load (*p, presetOf ({ { id, value } })));
        EXPECT_EQ (before.differences (GeneratorSnapshot::of (*p)), juce::StringArray());
    }
    EXPECT_FALSE (p->getKitNoteOff (0, 0));
    EXPECT_FALSE (p->isKitNoteOff (0, 0));
}

TEST (PresetLoader, GeneratorSettings)
{
    struct Case
    {
        const char* id;
        const char* value;
        std::function<int (TessarinKovoProcessor&)> read;
        int expected;
    };
    auto linear = [] (TessarinKovoProcessor& p) { return p.getLinearGrid(); };
    auto swing = [] (TessarinKovoProcessor& p) { return p.getSwingGrid(); };
    const Case cases[] = {
        { "linear_grid", "MIN", linear, 5 },
        { "linear_grid", "4", linear, 4 },
        { "linear_grid", "5", linear, 2 },   // ignored
        { "linear_grid", "min", linear, 2 }, // ignored
        { "swing_grid", " 8NT ", swing, 4 },
        { "swing_grid", "8nt", swing, 3 },   // ignored
        { "swing_grid", "", swing, 3 },
        { "master_slider_main", "4.8", [] (TessarinKovoProcessor& p) { return p.getMasterSliderSelect(); }, 4 },
        { "master_slider_main", "9", [] (TessarinKovoProcessor& p) { return p.getMasterSliderSelect(); }, 5 },
        { "chaos_type", "HARDWARE", [] (TessarinKovoProcessor& p) { return p.getChaosType(); }, 1 },
        { "chaos_type", "hardware", [] (TessarinKovoProcessor& p) { return p.getChaosType(); }, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + "=" + c.value);
        auto p = makeProcessor (vst3);
        ASSERT_TRUE (load (*p, presetOf ({ { c.id, c.value } })));
        EXPECT_EQ (c.read (*p), c.expected);
    }
}

TEST (PresetLoader, ChaosTypeFallsBackOnlyWithTheSequenceSwitch)
{
    auto p = makeProcessor (vst3);
    p->setChaosType (1);
    ASSERT_TRUE (load (*p, presetOf ({ { "bd_steps", "5" } })));
    EXPECT_EQ (p->getChaosType(), 0) << "a preset without chaos type plays the generator's own";

    p->setChaosType (1);
    p->loadSequenceEnabled.store (0);
    ASSERT_TRUE (load (*p, presetOf ({ { "bd_steps", "5" } })));
    EXPECT_EQ (p->getChaosType(), 1);
}

TEST (PresetLoader, LoadSwitches)
{
    struct Case
    {
        const char* label;
        bool sequence, arp;
        bool stepsLoads, shapeLoads, holdLoads, gridLoads, routeLoads;
    };
    const Case cases[] = {
        { "both on", true, true, true, true, true, true, true },
        { "sequence only", true, false, true, false, false, true, false },
        { "harmonic only", false, true, false, true, true, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto p = makeProcessor (vst3);
        p->loadSequenceEnabled.store (c.sequence ? 1 : 0);
        p->loadArpEnabled.store (c.arp ? 1 : 0);
        p->presetManager->modified = true;
        ASSERT_TRUE (load (*p, presetOf ({ { "bd_steps", "5" }, { "bd_harmonic_shape", "DOWN" }, { "harmonic_hold", "1" },
                                           { "linear_grid", "MIN" }, { "bd_harmonic_output_pexa", "7" } },
                                         { { "author", "Someone" }, { "tutorialTab", "kit" } })));
        EXPECT_EQ (plain (*p, "bd_euclidean_steps") == 5.0f, c.stepsLoads);
        EXPECT_EQ (plain (*p, "bd_harmonic_shape") == 3.0f, c.shapeLoads);
        EXPECT_EQ (plain (*p, "harmonic_hold") == 1.0f, c.holdLoads);
        EXPECT_EQ (p->getLinearGrid() == 5, c.gridLoads);
        EXPECT_EQ (p->getHarmonicReceiverRoute (0) == 7.0f, c.routeLoads);
        // Whatever the switches, the annotation and tutorial step load and the mark clears.
        EXPECT_EQ (p->presetManager->author, "Someone");
        EXPECT_EQ (p->presetManager->tutorialTab, 3);
        EXPECT_FALSE (p->presetManager->modified.load());
        EXPECT_TRUE (p->isResyncRequested());
    }
}

TEST (PresetLoader, HarmonicOutputsPerBuild)
{
    const auto doc = presetOf ({ { "bd_harmonic_output_standalone_port", "DRUMS" },
                                 { "sn_harmonic_output_standalone_midi_channel", "20" },
                                 { "hh_harmonic_output_standalone_midi_channel", "-3" },
                                 { "bd_harmonic_output_pexa", "3" },
                                 { "sn_harmonic_output_pexa", "99" },
                                 { "sn_harmonic_output_pexa", "5" }, // the first one counts
                                 { "hh_harmonic_output_ios", "2" } },
                               { { "bpm", "300" } });

    auto app = makeProcessor (standalone);
    ASSERT_TRUE (load (*app, doc));
    EXPECT_EQ (app->getHarmonicOutputPort (0), "DRUMS");
    EXPECT_EQ (app->getHarmonicMidiChannel (0), 1);
    EXPECT_EQ (app->getHarmonicMidiChannel (1), 16);
    EXPECT_EQ (app->getHarmonicMidiChannel (2), 1);
    EXPECT_EQ (app->getInternalClockBpm(), 240.0f);
    juce::StringArray kept;
    for (const auto& e : app->presetManager->passThroughParams)
        kept.add (e.id + "=" + e.value);
    EXPECT_EQ (kept, juce::StringArray ({ "bd_harmonic_output_pexa=3", "sn_harmonic_output_pexa=99", "hh_harmonic_output_ios=2" }));

    auto plugin = makeProcessor (vst3);
    ASSERT_TRUE (load (*plugin, doc));
    EXPECT_EQ (plugin->getHarmonicReceiverRoute (0), 3.0f);
    EXPECT_EQ (plugin->getHarmonicReceiverRoute (1), 36.0f);
    EXPECT_EQ (plugin->getInternalClockBpm(), 120.0f) << "the plug-ins ignore the tempo";
    kept.clear();
    for (const auto& e : plugin->presetManager->passThroughParams)
        kept.add (e.id + "=" + e.value);
    EXPECT_EQ (kept, juce::StringArray ({ "bd_harmonic_output_standalone_port=DRUMS", "sn_harmonic_output_standalone_midi_channel=20",
                                          "hh_harmonic_output_ios=2", "hh_harmonic_output_standalone_midi_channel=-3" }));

    // With the harmonic switch off the earlier outputs and their pass-through stay.
    plugin->loadArpEnabled.store (0);
    ASSERT_TRUE (load (*plugin, presetOf ({ { "bd_harmonic_output_pexa", "9" } })));
    EXPECT_EQ (plugin->getHarmonicReceiverRoute (0), 3.0f);
    EXPECT_EQ (plugin->presetManager->passThroughParams.size(), 4u);

    const std::pair<const char*, float> tempos[] = { { "12", 40.0f }, { "133.9", 133.0f }, { "fast", 40.0f } };
    for (const auto& [text, expected] : tempos)
    {
        ASSERT_TRUE (load (*app, presetOf ({ { "map_x", "1" } }, { { "bpm", text } })));
        EXPECT_EQ (app->getInternalClockBpm(), expected) << text;
    }
}

TEST (PresetLoader, AnnotationAndTutorialStep)
{
    auto p = makeProcessor (vst3);
    auto& presets = *p->presetManager;

    auto doc = presetOf ({ { "map_x", "1" } }, { { "author", "Me" }, { "tutorialTab", "Linear" }, { "tutorialX", "0.7" },
                                                 { "tutorialTipSide", "right" } });
    doc->createNewChildElement ("description")->addTextElement (juce::String::repeatedString ("x", 1200));
    doc->createNewChildElement ("Description")->addTextElement ("second");
    ASSERT_TRUE (load (*p, doc));
    EXPECT_EQ (presets.author, "Me");
    EXPECT_EQ (presets.description, juce::String::repeatedString ("x", 1000));
    EXPECT_EQ (presets.tutorialTab, 1);
    EXPECT_EQ (presets.tutorialX, 0.7f);
    EXPECT_EQ (presets.tutorialY, 0.2f);
    EXPECT_EQ (presets.tutorialTipSide, "right");

    ASSERT_TRUE (load (*p, presetOf ({ { "map_x", "1" } }, { { "tutorialTab", "kit" } })));
    EXPECT_EQ (presets.tutorialTab, 3);
    EXPECT_EQ (presets.tutorialX, 0.5f);
    EXPECT_EQ (presets.tutorialW, 0.3f);
    EXPECT_EQ (presets.tutorialH, 0.4f);
    EXPECT_EQ (presets.tutorialTipY, 0.3f);
    EXPECT_EQ (presets.tutorialTipSide, "left");
    EXPECT_TRUE (presets.author.isEmpty());
    EXPECT_TRUE (presets.description.isEmpty());

    ASSERT_TRUE (load (*p, presetOf ({ { "map_x", "1" } }, { { "tutorialTab", "SOMEWHERE" } })));
    EXPECT_EQ (presets.tutorialTab, 0);
    ASSERT_TRUE (load (*p, presetOf ({ { "map_x", "1" } })));
    EXPECT_EQ (presets.tutorialTab, -1);
}

TEST (PresetLoader, AnyRootWithPresetEntriesLoadsFully)
{
    auto p = makeProcessor (vst3);
    ASSERT_TRUE (load (*p, presetOf ({ { "map_x", "3" }, { "bd_acc_density", "44" }, { "hh_acc_steps", "7" } }, {},
                                     "TessarinKovoLite")));
    EXPECT_EQ (plain (*p, "topographic_x"), 3.0f);
    EXPECT_EQ (plain (*p, "density_bd_acc"), 44.0f);
    EXPECT_EQ (plain (*p, "hh_acc_euclidean_steps"), 7.0f);
    ASSERT_TRUE (load (*p, presetOf ({ { "map_y", "9" } }, {}, "Anything")));
    EXPECT_EQ (plain (*p, "topographic_y"), 9.0f);
}

TEST (PresetLoader, DuplicateEntriesLaterWins)
{
    auto p = makeProcessor (vst3);
    ASSERT_TRUE (load (*p, presetOf ({ { "map_x", "3" }, { "topographic_x", "4" }, { "bd_steps", "9" }, { "bd_steps", "10" } })));
    EXPECT_EQ (plain (*p, "topographic_x"), 4.0f);
    EXPECT_EQ (plain (*p, "bd_euclidean_steps"), 10.0f);
}

// Documents that are damaged, not presets, or hold values no preset can hold: refused whole,
// whatever comes before the bad part.
TEST (PresetLoader, HostileDocumentsChangeNothing)
{
    ScratchFolder scratch;
    const char* const good = "<PARAM id=\"map_x\" value=\"200\"/><PARAM id=\"linear_grid\" value=\"MIN\"/>";
    auto wrap = [good] (const juce::String& inner, const juce::String& attributes = {}) {
        return "<?xml version=\"1.0\"?><TessarinKovo" + attributes + ">" + juce::String (good) + inner + "</TessarinKovo>";
    };
    const std::pair<const char*, juce::String> cases[] = {
        { "truncated", wrap ("").dropLastCharacters (20) },
        { "not XML", "PK\x03\x04 binary" },
        { "empty", "" },
        { "theme instead of a preset", "<TessarinKovoTheme><Colour id=\"Background\" value=\"ff000000\"/></TessarinKovoTheme>" },
        { "no entries", "<TessarinKovo version=\"2.0.0\" author=\"x\"/>" },
        { "external entity", "<!DOCTYPE TessarinKovo [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + wrap ("<PARAM id=\"bd_steps\" value=\"&x;\"/>") },
        { "internal entity", "<!DOCTYPE TessarinKovo [<!ENTITY x \"5\">]>" + wrap ("<PARAM id=\"bd_steps\" value=\"&x;\"/>") },
        { "NaN", wrap ("<PARAM id=\"bd_swing\" value=\"nan\"/>") },
        { "infinite", wrap ("<PARAM id=\"bd_swing\" value=\"-inf\"/>") },
        { "overflowing", wrap ("<PARAM id=\"bd_swing\" value=\"1e309\"/>") },
        { "huge", wrap ("<PARAM id=\"bd_steps\" value=\"99999999999999999999\"/>") },
        { "huge octave", wrap ("<PARAM id=\"bd_harmonic_octaves\" value=\"1e12\"/>") },
        { "huge master slider", wrap ("<PARAM id=\"master_slider_main\" value=\"-1e30\"/>") },
        { "huge route", wrap ("<PARAM id=\"bd_harmonic_output_pexa\" value=\"4294967296\"/>") },
        { "NaN tutorial placement", wrap ("", " tutorialTab=\"KIT\" tutorialX=\"nan\"") },
    };

    auto p = makeProcessor (vst3);
    auto& presets = *p->presetManager;
    presets.author = "Before";
    presets.modified = true;
    const auto current = scratch.write ("Current.xml", "<TessarinKovo><PARAM id=\"map_y\" value=\"1\"/></TessarinKovo>");
    presets.setCurrentPresetFile (current);
    int changes = 0;
    presets.onPresetChanged = [&] { ++changes; };

    for (const auto& [label, text] : cases)
    {
        SCOPED_TRACE (label);
        const auto file = scratch.write (juce::String (label) + ".xml", text);
        const auto before = GeneratorSnapshot::of (*p);
        EXPECT_FALSE (presets.loadPresetFile (file));
        EXPECT_EQ (before.differences (GeneratorSnapshot::of (*p)), juce::StringArray());
        EXPECT_EQ (presets.getCurrentFile(), current);
    }
    EXPECT_EQ (changes, 0);

    // Values a preset can hold but a parameter cannot are clamped, as ever.
    ASSERT_TRUE (presets.loadPresetFile (scratch.write ("Large.xml", wrap ("<PARAM id=\"bd_steps\" value=\"1e6\"/>"))));
    EXPECT_EQ (plain (*p, "bd_euclidean_steps"), 32.0f);
    EXPECT_EQ (plain (*p, "topographic_x"), 200.0f);
}

TEST (PresetLoader, NullAndOtherProcessors)
{
    auto p = makeProcessor (vst3);
    EXPECT_FALSE (p->presetManager->applyPresetXml (nullptr));

    // Any processor with the generator's parameters: parameters load, generator settings do not.
    GeneratorParameterTree host;
    ScratchFolder scratch;
    PresetManager presets (host.host, host.tree, { scratch.file ("U"), scratch.file ("F"), scratch.file ("L"), scratch.file ("C") }, nullptr);

    ASSERT_TRUE (presets.applyPresetXml (presetOf ({ { "map_x", "9" }, { "linear_grid", "MIN" }, { "master_slider_main", "x" } },
                                                   { { "bpm", "nan" } }).get()));
    EXPECT_EQ (host.tree.getParameter ("topographic_x")->convertFrom0to1 (host.tree.getParameter ("topographic_x")->getValue()), 9.0f);
    const auto doc = presets.createPresetXml();
    EXPECT_FALSE (doc->hasAttribute ("bpm"));
    EXPECT_EQ (valueIn (*doc, "linear_grid"), "<none>");
    EXPECT_EQ (valueIn (*doc, "map_x"), "9");
}
} // namespace
