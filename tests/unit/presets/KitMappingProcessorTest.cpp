#include "core/bindings/filesystem/DataRoot.h"
#include "generator/engine/timing/NoteLengths.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/processor/routing/KovoOutputRouter.h"
#include "unit/presets/MappingRig.h"
#include "unit/processor/ProcessorTestHost.h"

#include <gtest/gtest.h>

// A kit mapping applied through the hooks the generator processor installs.
namespace
{
using mapping_test::channelIds;
using mapping_test::pumpMessages;
using Wrapper = juce::AudioProcessor::WrapperType;

int noteOf (int kit, int c) { return 30 + kit * 6 + c; }
int lengthOf (int kit, int c) { return (kit * 7 + c * 5) % 36; }
bool noteOffOf (int kit, int c) { return (kit + c) % 2 == 1; }
int routeOf (int kit, int c) { return (kit * 6 + c + 3) % 37; }
int channelOf (int kit, int c) { return 1 + (kit * 6 + c) % 16; }
juce::String portOf (int kit, int c) { return "Synth " + juce::String (kit) + juce::String (c); }

// Every kit channel with its own note, length, note-off, route, port and MIDI channel.
juce::File writeDistinctMapping()
{
    juce::XmlElement xml ("KitMapping");
    xml.setAttribute ("presetVersion", "3.0");
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 6; ++c)
        {
            const auto key = "kit" + juce::String (k + 1) + "_" + channelIds[c];
            xml.createNewChildElement (key + "_note")->setAttribute ("value", MidiMappingManager::midiNoteToName (noteOf (k, c)));
            xml.createNewChildElement (key + "_length")->setAttribute ("value", noteLengthName (lengthOf (k, c)));
            xml.createNewChildElement (key + "_note_off")->setAttribute ("value", noteOffOf (k, c) ? "1" : "0");
            xml.createNewChildElement (key + "_output_pexa")->setAttribute ("value", routeOf (k, c));
            xml.createNewChildElement (key + "_output_standalone_port")->setAttribute ("value", portOf (k, c));
            xml.createNewChildElement (key + "_output_standalone_midi_channel")->setAttribute ("value", channelOf (k, c));
        }
    xml.createNewChildElement ("active_kit")->setAttribute ("value", 1);
    auto* pad = xml.createNewChildElement ("pad_velocity");
    pad->setAttribute ("mode", 0);
    pad->setAttribute ("fixed", 77);
    pad->setAttribute ("min", 20);
    pad->setAttribute ("max", 90);

    const auto file = core::bindings::filesystem::getUserKitMappingsFolder().getChildFile ("Distinct.xml");
    EXPECT_TRUE (xml.writeTo (file));
    return file;
}

float param (TessarinKovoProcessor& p, const juce::String& id) { return p.getParameterTree().getRawParameterValue (id)->load(); }

TEST (KitMappingProcessor, MappingSetsExactlyWhatTheFileSays)
{
    for (auto type : { Wrapper::wrapperType_VST3, Wrapper::wrapperType_Standalone })
    {
        const bool standalone = type == Wrapper::wrapperType_Standalone;
        SCOPED_TRACE (standalone ? "standalone" : "plug-in");
        auto p = processor_test::makeProcessor (type);
        int kitCallbacks = 0, padCallbacks = 0;
        p->onKitDataChanged = [&] (int, int, int) { ++kitCallbacks; };
        p->onPadVelocityChanged = [&] { ++padCallbacks; };

        const auto file = writeDistinctMapping();
        ASSERT_TRUE (p->mappingManager->loadMappingFile (file));
        pumpMessages();

        auto& router = p->getOutputRouter();
        for (int c = 0; c < 6; ++c)
        {
            EXPECT_EQ (param (*p, channelIds[c] + juce::String ("_note")), (float) noteOf (0, c));
            EXPECT_EQ (param (*p, "kit1_" + juce::String (channelIds[c]) + "_length"), (float) lengthOf (0, c));
            EXPECT_EQ (p->isKitNoteOff (0, c), noteOffOf (0, c));
            for (int s = 0; s < 3; ++s)
            {
                EXPECT_EQ (p->getKitNote (s, c), noteOf (s + 1, c));
                EXPECT_EQ (p->getKitLength (s, c), lengthOf (s + 1, c));
                EXPECT_EQ (p->getKitNoteOff (s, c), noteOffOf (s + 1, c));
            }
            for (int k = 0; k < 4; ++k)
            {
                if (standalone)
                {
                    EXPECT_EQ (router.getKitDrumOutputPort (k, c), portOf (k, c));
                    EXPECT_EQ (router.getKitDrumMidiChannel (k, c), channelOf (k, c));
                }
                else
                {
                    EXPECT_EQ (p->getKitDrumReceiverRoute (k, c), routeOf (k, c));
                }
            }
            // The active kit's routing is live at once.
            if (standalone)
                EXPECT_EQ (router.getDrumOutputPort (c), portOf (1, c));
            else
                EXPECT_EQ (router.getDrumReceiverRoute (c), routeOf (1, c));
        }
        EXPECT_EQ (param (*p, "active_kit"), 1.0f);
        EXPECT_EQ (p->padVelocityMode.load(), 0);
        EXPECT_EQ (p->padVelocityFixed.load(), 77);
        EXPECT_EQ (p->padVelocityMin.load(), 20);
        EXPECT_EQ (p->padVelocityMax.load(), 90);
        EXPECT_EQ (kitCallbacks, 3 * 18) << "notes, lengths and note-offs of KITs 2..4 reach the editor";
        EXPECT_EQ (padCallbacks, 1);

        // Saved back from the processor, the mapping is the same file again.
        auto copy = processor_test::makeProcessor (type);
        const auto saved = p->mappingManager->createMappingXml();
        ASSERT_TRUE (copy->mappingManager->applyMappingXml (saved.get()));
        EXPECT_EQ (copy->mappingManager->createMappingXml()->toString(), saved->toString());
    }
}

TEST (KitMappingProcessor, RestoredMappingNameResolvesThroughTheLibrary)
{
    const auto user = core::bindings::filesystem::getUserKitMappingsFolder();
    const auto factory = core::bindings::filesystem::getFactoryKitMappingsFolder();
    const auto deep = user.getChildFile ("Drums/Deep Kit.xml");
    deep.getParentDirectory().createDirectory();
    deep.replaceWithText ("<KitMapping presetVersion='3.0'/>");

    const struct { const char* name; juce::File expected; } cases[] = {
        { "General MIDI 8", factory.getChildFile ("[Factory] General MIDI/General MIDI 8.xml") },
        { "Deep Kit", deep },
        { "Not Listed", user.getChildFile ("Not Listed.xml") },
        { "..", juce::File() },
        { "", juce::File() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto p = processor_test::makeProcessor (Wrapper::wrapperType_VST3);
        p->mappingManager->rescanMappings();
        p->mappingManager->setCurrentMappingFile (user.getChildFile ("Before.xml"));
        juce::XmlElement xml ("TessarinKovo");
        xml.setAttribute ("midi_mapping_name", c.name);
        xml.setAttribute ("midi_mapping_modified", "1");
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        p->setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_EQ (p->mappingManager->getCurrentMappingFile(), c.expected);
        EXPECT_TRUE (p->mappingManager->modified.load());
        EXPECT_TRUE (p->mappingManager->suppressModified.load());
        pumpMessages();
        EXPECT_FALSE (p->mappingManager->suppressModified.load());
    }
}
} // namespace
