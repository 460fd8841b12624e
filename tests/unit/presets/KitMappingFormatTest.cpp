#include "unit/presets/MappingRig.h"

#include "core/bindings/filesystem/DataRoot.h"
#include "foundation/content/EmbeddedResourceSet.h"

#include <gtest/gtest.h>

// Kit-mapping files: what the reader takes from every version and legacy form, and what the writer
// gives back.
namespace
{
using namespace mapping_test;
using Wrapper = juce::AudioProcessor::WrapperType;

juce::String fixture (const char* name)
{
    const auto file = juce::File (TESSARIN_SOURCE_DIR).getChildFile ("tests/fixtures/mappings").getChildFile (name);
    EXPECT_TRUE (file.existsAsFile()) << name;
    return file.loadFileAsString();
}

juce::String id (int kit, int c, const char* suffix) { return "kit" + juce::String (kit) + "_" + channelIds[c] + suffix; }

// Marks every kit value so that a test sees what the reader rewrote.
void prefill (MappingRig& rig)
{
    for (int s = 0; s < 3; ++s)
        for (int c = 0; c < 6; ++c)
        {
            rig.kit.notes[s][c] = 99;
            rig.kit.lengths[s][c] = 7;
        }
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 6; ++c)
            rig.kit.routes[k][c] = 5;
}

juce::String writtenText (const MidiMappingManager& m)
{
    return m.createMappingXml()->toString();
}

TEST (KitMappingFormat, WithoutVersionNotesAreNormalisedAndNamesStayDefault)
{
    MappingRig rig;
    prefill (rig);
    rig.manager.setInstrumentName (1, 1, "OLD");
    ASSERT_TRUE (rig.apply (fixture ("no-version-normalised.xml")));

    EXPECT_EQ (rig.value ("bd_note"), 64.0f);   // 0.5 x 127, snapped by the parameter
    EXPECT_EQ (rig.value ("sn_note"), 32.0f);   // 0.25 x 127
    EXPECT_EQ (rig.value ("hh_note"), 42.0f);   // untouched default
    EXPECT_EQ (rig.kit.notes[0][0], 63);        // bd_note_kit2: 63.5 truncated
    EXPECT_EQ (rig.kit.notes[1][0], 127);
    EXPECT_EQ (rig.kit.notes[2][0], 63);        // KIT 4 falls back to the truncated KIT 1 note
    EXPECT_EQ (rig.kit.notes[0][1], 31);
    EXPECT_EQ (rig.kit.notes[0][2], 0);         // no KIT 1 element: the remembered note is 0

    // No note-off elements at all: the channels that fell back switch note-off on, the others stay.
    for (int s = 0; s < 3; ++s)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ (rig.kit.noteOffs[s][c], ! (c == 0 && s < 2)) << s << "/" << c;

    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 6; ++c)
        {
            EXPECT_EQ (rig.manager.getInstrumentNameOfKit (k, c), MidiMappingManager::defaultInstrumentName (c));
            EXPECT_EQ (rig.kit.routes[k][c], 0) << "a file without routes clears them";
        }

    EXPECT_EQ (rig.kit.lengths[0][0], 7) << "no lengths in the file";
    EXPECT_EQ (rig.kit.outputsApplied, 1);
    EXPECT_EQ (rig.manager.author, "Old Author");
    EXPECT_EQ (rig.manager.description, "Written by an early release.");
    EXPECT_FALSE (rig.manager.modified.load());
}

TEST (KitMappingFormat, VersionFourReadsNoteNamesButNoInstrumentNames)
{
    MappingRig rig;
    prefill (rig);
    ASSERT_TRUE (rig.apply (fixture ("version4-names-ignored.xml")));

    EXPECT_EQ (rig.manager.getInstrumentNameOfKit (0, 0), "BD");
    EXPECT_EQ (rig.value ("bd_note"), 38.0f);
    EXPECT_EQ (rig.kit.notes[0][0], 37);
    EXPECT_EQ (rig.kit.notes[1][1], 40); // sn_note_kit3
    EXPECT_EQ (rig.kit.notes[0][1], 0);

    EXPECT_EQ (rig.value ("kit1_bd_length"), 4.0f);
    EXPECT_EQ (rig.kit.lengths[0][0], 15); // "16nt"
    EXPECT_EQ (rig.kit.lengths[1][0], 4);  // "17N" falls back to KIT 1's length from this file
    EXPECT_EQ (rig.kit.lengths[1][1], 7);  // KIT 1 had none for SN: nothing changes

    EXPECT_EQ (rig.value ("kit1_sn_note_off"), 1.0f);
    for (int s = 0; s < 3; ++s)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ (rig.kit.noteOffs[s][c], c == 1 || (s == 2 && c == 2)) << s << "/" << c;

    EXPECT_EQ (rig.kit.pad, (std::array<int, 4> { 2, 120, 100, 127 }));
    EXPECT_EQ (rig.value ("active_kit"), 3.0f);
}

TEST (KitMappingFormat, VersionFiveInstrumentNamesAndLegacyPorts)
{
    const struct { Wrapper type; bool standalone; } builds[] = {
        { Wrapper::wrapperType_VST3, false },
        { Wrapper::wrapperType_Standalone, true },
    };
    for (const auto& b : builds)
    {
        SCOPED_TRACE (b.standalone ? "standalone" : "plug-in");
        MappingRig rig (b.type);
        ASSERT_TRUE (rig.apply (fixture ("version5-instrument-names.xml")));

        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ (rig.manager.getInstrumentNameOfKit (k, 0), "KICK");
            EXPECT_EQ (rig.manager.getInstrumentNameOfKit (k, 1), "SN");
            EXPECT_EQ (rig.manager.getInstrumentNameOfKit (k, 2), "HAT");
        }

        using Kept = std::vector<std::pair<juce::String, juce::String>>;
        if (b.standalone)
        {
            for (int k = 0; k < 4; ++k)
            {
                EXPECT_EQ (rig.kit.ports[k][0], "DRUMS");
                EXPECT_EQ (rig.kit.channels[k][0], 3);
                EXPECT_EQ (rig.kit.ports[k][1], "KOVO 1");
                EXPECT_EQ (rig.kit.channels[k][1], 16);
                EXPECT_EQ (rig.kit.ports[k][2], "KOVO 1");
                EXPECT_EQ (rig.kit.channels[k][2], 10);
                EXPECT_EQ (rig.kit.channels[k][3], 10);
            }
            EXPECT_EQ (rig.manager.passThroughElements,
                       (Kept { { "kit1_hh_acc_output_ios", "4" }, { "kit2_bd_output_pexa", "7" } }));
        }
        else
        {
            EXPECT_EQ (rig.kit.routes[1][0], 7);
            EXPECT_EQ (rig.kit.routes[0][0], 0);
            EXPECT_EQ (rig.manager.passThroughElements, (Kept { { "kit1_hh_acc_output_ios", "4" } }));
        }
    }
}

TEST (KitMappingFormat, PerKitOutputsAndElementNamesIgnoringCase)
{
    using Kept = std::vector<std::pair<juce::String, juce::String>>;
    {
        MappingRig rig (Wrapper::wrapperType_Standalone);
        ASSERT_TRUE (rig.apply (fixture ("per-kit-outputs.xml")));
        EXPECT_EQ (rig.value ("bd_note"), 42.0f) << "the first element of a name counts";
        EXPECT_EQ (rig.manager.getInstrumentNameOfKit (0, 0), "LONGKICK9") << "names from files are kept whole";
        EXPECT_EQ (rig.manager.getInstrumentNameOfKit (2, 1), "SN");
        EXPECT_EQ (rig.kit.ports[0][0], "Ext Synth");
        EXPECT_EQ (rig.kit.channels[0][0], 1);
        EXPECT_EQ (rig.kit.ports[1][1], "KOVO 1");
        EXPECT_EQ (rig.kit.channels[1][1], 12);
        EXPECT_EQ (rig.kit.ports[3][5], "KOVO 1");
        EXPECT_EQ (rig.kit.channels[3][5], 10);
        EXPECT_EQ (rig.manager.passThroughElements,
                   (Kept { { "kit1_bd_output_pexa", "36" }, { "kit3_hh_output_ios_midi_channel", "2" } }));

        // KITs 2..4 take KIT 1's notes and, without any note-off element, switch note-off on.
        for (int s = 0; s < 3; ++s)
            for (int c = 0; c < 6; ++c)
            {
                EXPECT_EQ (rig.kit.notes[s][c], c == 0 ? 42 : 0);
                EXPECT_TRUE (rig.kit.noteOffs[s][c]);
            }
    }
    {
        MappingRig rig (Wrapper::wrapperType_VST3);
        ASSERT_TRUE (rig.apply (fixture ("per-kit-outputs.xml")));
        EXPECT_EQ (rig.kit.routes[0][0], 36);
        EXPECT_EQ (rig.manager.passThroughElements,
                   (Kept { { "kit1_bd_output_standalone_port", "Ext Synth" },
                           { "kit1_bd_output_standalone_midi_channel", "0" },
                           { "kit2_sn_output_standalone_port", "" },
                           { "kit2_sn_output_standalone_midi_channel", "12" },
                           { "kit3_hh_output_ios_midi_channel", "2" } }));

        // The next save carries the other builds' elements unchanged.
        const auto saved = rig.manager.createMappingXml();
        EXPECT_EQ (saved->getChildByName ("kit1_bd_output_standalone_port")->getStringAttribute ("value"), "Ext Synth");
        EXPECT_EQ (saved->getChildByName ("kit3_hh_output_ios_midi_channel")->getStringAttribute ("value"), "2");
        EXPECT_EQ (saved->getChildByName ("kit1_bd_output_pexa")->getStringAttribute ("value"), "36");
    }
}

TEST (KitMappingFormat, SmallDocumentsAndTheirFallbacks)
{
    const struct { const char* xml; std::function<void (MappingRig&)> check; } cases[] = {
        { "<midimapping presetVersion='1.0'><kit1_bd_note/></midimapping>",
          [] (MappingRig& r) { EXPECT_EQ (r.value ("bd_note"), 24.0f) << "a note without value is C0"; } },
        { "<KitMapping presetVersion='1.0'><kit1_bd_note value='X1'/><kit2_sn_note value='Db1'/></KitMapping>",
          [] (MappingRig& r) {
              EXPECT_EQ (r.value ("bd_note"), 0.0f);
              EXPECT_EQ (r.kit.notes[0][1], 26);
          } },
        { "<KitMapping presetVersion='3.0'><pad_velocity max='300' min='-4' fixed='x'/></KitMapping>",
          [] (MappingRig& r) { EXPECT_EQ (r.kit.pad, (std::array<int, 4> { 0, 1, 1, 127 })); } },
        { "<KitMapping version='1.0'><kit2_bd_note value='0.5'/><kit1_bd_note value='nan'/></KitMapping>",
          [] (MappingRig& r) {
              EXPECT_EQ (r.kit.notes[0][0], 63);
              EXPECT_EQ (r.value ("bd_note"), 0.0f);
          } },
        { "<KitMapping presetVersion='2.0'><Description>a<b>b</b>c</Description><kit4_hh_acc_name value=''/></KitMapping>",
          [] (MappingRig& r) {
              EXPECT_EQ (r.manager.description, "abc");
              EXPECT_EQ (r.manager.getInstrumentNameOfKit (3, 5), "");
              EXPECT_EQ (r.manager.author, "");
          } },
        { "<KitMapping presetVersion='2.0'><kit1_bd_note_off value='0'/><kit1_sn_note_off/></KitMapping>",
          [] (MappingRig& r) {
              EXPECT_EQ (r.value ("kit1_bd_note_off"), 0.0f);
              EXPECT_EQ (r.value ("kit1_sn_note_off"), 0.0f);
              EXPECT_EQ (r.value ("kit1_hh_note_off"), 1.0f) << "kept: no element for it";
              EXPECT_FALSE (r.kit.noteOffs[0][0]);
              EXPECT_TRUE (r.kit.noteOffs[1][2]) << "KIT 3 takes KIT 1's state";
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        MappingRig rig;
        rig.set ("kit1_hh_note_off", 1.0f);
        ASSERT_TRUE (rig.apply (c.xml));
        c.check (rig);
    }
}

TEST (KitMappingFormat, ForeignRootsAreRejectedAndChangeNothing)
{
    MappingRig rig;
    rig.manager.setInstrumentName (0, 0, "KEEP");
    rig.manager.author = "me";
    const auto before = writtenText (rig.manager);

    EXPECT_FALSE (rig.apply ("<Preset presetVersion='3.0'><kit1_bd_note value='C2'/><kit1_bd_name value='X'/></Preset>"));
    EXPECT_FALSE (rig.manager.applyMappingXml (nullptr));
    EXPECT_EQ (writtenText (rig.manager), before);
    EXPECT_EQ (rig.kit.outputsApplied, 0);
    EXPECT_TRUE (rig.manager.modified.load());
}

// Sets every kind of value the writer stores to something off its default.
void fillDistinct (MappingRig& rig)
{
    for (int c = 0; c < 6; ++c)
    {
        rig.set (channelIds[c] + juce::String ("_note"), (float) (60 + c));
        rig.set (id (1, c, "_length"), (float) (c * 5));
        rig.set (id (1, c, "_note_off"), c % 2 == 0 ? 1.0f : 0.0f);
    }
    for (int s = 0; s < 3; ++s)
        for (int c = 0; c < 6; ++c)
        {
            rig.kit.notes[s][c] = 20 + s * 10 + c;
            rig.kit.lengths[s][c] = (s * 6 + c) % 36;
            rig.kit.noteOffs[s][c] = (s + c) % 3 == 0;
        }
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 6; ++c)
        {
            rig.kit.ports[k][c] = "Port " + juce::String (k) + juce::String (c);
            rig.kit.channels[k][c] = 1 + (k * 6 + c) % 16;
            rig.kit.routes[k][c] = (k * 6 + c) % 37;
            rig.manager.setInstrumentName (k, c, "N" + juce::String (k) + juce::String (c));
        }
    rig.kit.pad = { 2, 90, 30, 110 };
    rig.set ("active_kit", 2.0f);
    rig.manager.author = "Tester";
    rig.manager.description = juce::String::repeatedString ("d", 1500);
}

TEST (KitMappingFormat, WhatIsWrittenReadsBackToTheSameValues)
{
    for (auto type : { Wrapper::wrapperType_VST3, Wrapper::wrapperType_Standalone })
    {
        SCOPED_TRACE ((int) type);
        MappingRig source (type);
        fillDistinct (source);
        // Each build writes its own outputs itself; the other build's element of the same name is kept.
        source.manager.passThroughElements = { { "kit1_bd_output_standalone_port", "Other" }, { "kit1_bd_output_pexa", "9" },
                                               { "kit2_hh_output_ios", "3" } };

        const auto xml = source.manager.createMappingXml();
        EXPECT_EQ (xml->getTagName(), "KitMapping");
        EXPECT_EQ (xml->getAttributeName (0), "presetVersion");
        EXPECT_EQ (xml->getStringAttribute ("presetVersion"), "3.0");
        EXPECT_EQ (xml->getChildByName ("Description")->getAllSubText().length(), 1000);
        EXPECT_EQ (writtenText (source.manager), xml->toString()) << "saving twice gives the same document";

        for (const char* name : { "kit1_bd_output_pexa", "kit1_bd_output_standalone_port", "kit2_hh_output_ios" })
        {
            int count = 0;
            for (auto* e : xml->getChildIterator())
                count += e->getTagName().equalsIgnoreCase (name) ? 1 : 0;
            EXPECT_EQ (count, 1) << name << ": never duplicated";
        }
        const bool standalone = type == Wrapper::wrapperType_Standalone;
        EXPECT_EQ (xml->getChildByName ("kit1_bd_output_pexa")->getStringAttribute ("value"), standalone ? "9" : "0");
        EXPECT_EQ (xml->getChildByName ("kit1_bd_output_standalone_port")->getStringAttribute ("value"), standalone ? "Port 00" : "Other");

        MappingRig target (type);
        ASSERT_TRUE (target.manager.applyMappingXml (xml.get()));
        EXPECT_EQ (writtenText (target.manager), xml->toString());

        for (int c = 0; c < 6; ++c)
        {
            EXPECT_EQ (target.value (channelIds[c] + juce::String ("_note")), (float) (60 + c));
            EXPECT_EQ (target.value (id (1, c, "_length")), (float) (c * 5));
            EXPECT_EQ (target.value (id (1, c, "_note_off")), c % 2 == 0 ? 1.0f : 0.0f);
        }
        for (int s = 0; s < 3; ++s)
            for (int c = 0; c < 6; ++c)
            {
                EXPECT_EQ (target.kit.notes[s][c], source.kit.notes[s][c]);
                EXPECT_EQ (target.kit.lengths[s][c], source.kit.lengths[s][c]);
                EXPECT_EQ (target.kit.noteOffs[s][c], source.kit.noteOffs[s][c]);
            }
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 6; ++c)
            {
                EXPECT_EQ (target.manager.getInstrumentNameOfKit (k, c), source.manager.getInstrumentNameOfKit (k, c));
                if (standalone)
                {
                    EXPECT_EQ (target.kit.ports[k][c], source.kit.ports[k][c]);
                    EXPECT_EQ (target.kit.channels[k][c], source.kit.channels[k][c]);
                }
                else
                {
                    EXPECT_EQ (target.kit.routes[k][c], source.kit.routes[k][c]);
                }
            }
        EXPECT_EQ (target.kit.pad, source.kit.pad);
        EXPECT_EQ (target.value ("active_kit"), 2.0f);
        EXPECT_EQ (target.manager.author, "Tester");
        EXPECT_EQ (target.manager.description, juce::String::repeatedString ("d", 1000));
    }

    MappingRig rig (Wrapper::wrapperType_VST3);
    rig.manager.passThroughElements = { { "KIT1_BD_OUTPUT_PEXA", "9" } };
    const auto xml = rig.manager.createMappingXml();
    int count = 0;
    for (auto* e : xml->getChildIterator())
        count += e->getTagName().equalsIgnoreCase ("kit1_bd_output_pexa") ? 1 : 0;
    EXPECT_EQ (count, 1) << "names compare ignoring case";
}

TEST (KitMappingFormat, EveryFactoryMappingLoadsAndGeneralMidiMapsKitOne)
{
    MappingRig rig;
    const auto entries = rig.manager.getMappingList();
    ASSERT_EQ ((int) entries.size(), 124);

    for (const auto& e : entries)
    {
        SCOPED_TRACE (e.file.getFullPathName());
        EXPECT_TRUE (e.category.startsWith ("[Factory] "));
        EXPECT_TRUE (rig.manager.loadMappingFile (e.file));
        EXPECT_EQ (rig.manager.getCurrentMappingFile(), e.file);
        EXPECT_TRUE (rig.manager.description.isNotEmpty());
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 6; ++c)
                EXPECT_EQ (rig.kit.routes[k][c], 0);
    }

    for (const auto* name : { "General MIDI 16", "General MIDI 8" })
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (rig.manager.loadMappingByName (name, "[Factory] General MIDI"));
        const float expected[6] = { 36, 38, 42, 35, 39, 46 };
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ (rig.value (channelIds[c] + juce::String ("_note")), expected[c]);
    }
}
} // namespace
