#include "generator/presets/MidiMappingManager.h"
#include "support/HeadlessHostProcess.h"
#include "support/HostStateFile.h"
#include "unit/processor/ProcessorTestHost.h"

#include <gtest/gtest.h>

#include <set>

// A kit mapping applied through the processor's hooks changes the drum notes the built VST3 bundle
// plays: the mapped state goes into the bundle in the headless host, which then plays two bars.
namespace
{
juce::String quoted (const juce::File& f) { return "\"" + f.getFullPathName() + "\""; }

std::set<int> notesPlayed (const juce::String& setup)
{
    HeadlessHostProcess host;
    const juce::String script = "tempo 120\nblock 512\n" + setup + "play\nrun 375\nstop\nrun 4\nquit\n";
    EXPECT_TRUE (host.start (TESSARIN_KOVO_VST3, script));
    EXPECT_TRUE (host.endsCleanly (120000));

    std::set<int> notes;
    for (const auto& e : host.midiEvents())
        if (e.bytes.size() == 3 && (e.bytes[0] & 0xf0) == 0x90 && e.bytes[2] > 0)
            notes.insert (e.bytes[1]);
    return notes;
}
} // namespace

TEST (KitMappingBundle, AMappedStatePlaysTheMappedNotes)
{
    juce::TemporaryFile base (".state"), mapped (".state");
    HeadlessHostProcess saver;
    ASSERT_TRUE (saver.start (TESSARIN_KOVO_VST3, "save " + quoted (base.getFile()) + "\nquit\n"));
    ASSERT_TRUE (saver.endsCleanly (120000));
    HostStateFile state;
    ASSERT_TRUE (state.read (base.getFile()));

    // The pad controller puts the six channels of KIT 1 on C3 .. F3 and those of KIT 2 on F#3 .. B3.
    auto p = processor_test::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    ASSERT_TRUE (p->mappingManager->loadMappingByName ("Pad Controller 4x4 C3", "[Factory] Hardware"));
    juce::MemoryBlock block;
    p->getStateInformation (block);
    const auto doc = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (doc, nullptr);
    EXPECT_EQ (doc->getStringAttribute ("midi_mapping_name"), "Pad Controller 4x4 C3");
    ASSERT_TRUE (state.write (*doc, mapped.getFile()));

    EXPECT_EQ (notesPlayed ({}), (std::set<int> { 36, 38, 39, 42, 44, 48 })) << "the defaults, for contrast";
    EXPECT_EQ (notesPlayed ("load " + quoted (mapped.getFile()) + "\n"), (std::set<int> { 60, 61, 62, 63, 64, 65 }));
    EXPECT_EQ (notesPlayed ("load " + quoted (mapped.getFile()) + "\nparam \"Active KIT\" 0.33333334\n"),
               (std::set<int> { 66, 67, 68, 69, 70, 71 }));
}
