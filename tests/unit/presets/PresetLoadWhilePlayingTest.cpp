#include "PresetTestSupport.h"
#include "support/AssertionsFailTests.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

// Presets loaded on the message thread while an audio thread plays: every note that starts also
// ends, drum and harmonic alike, and the library never does its work on the audio thread.
namespace
{
using namespace preset_test;
using processor_test::countHungNotes;
using processor_test::Event;
using processor_test::Host;
using processor_test::makeProcessor;

TEST (PresetLoadWhilePlaying, NoHungNoteAcrossLoads)
{
    ::setenv ("TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS", "1", 1); // harmonic notes show on the host bus
    auto p = makeProcessor (vst3);
    ::unsetenv ("TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS");
    auto& presets = *p->presetManager;
    std::vector<juce::File> files;
    for (const auto& e : presets.entries)
        files.push_back (e.file);
    ASSERT_EQ (files.size(), 272u) << "the factory set alone";

    std::atomic<bool> playing { true }, finished { false };
    std::vector<Event> events;
    // The player presses the chord again now and then: a load's resync forgets the keys held.
    std::thread audio ([&] {
        Host host (*p, 48000.0, 256);
        host.head.playing = true;
        std::vector<std::pair<int, juce::MidiMessage>> chord, release;
        for (int note : { 60, 64, 67 })
        {
            release.push_back ({ 0, juce::MidiMessage::noteOff (1, note) });
            chord.push_back ({ 1, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) });
        }
        auto pressAgain = release;
        pressAgain.insert (pressAgain.end(), chord.begin(), chord.end());
        for (int b = 0; playing.load(); ++b)
            for (auto& e : host.block (b % 64 == 0 ? pressAgain : std::vector<std::pair<int, juce::MidiMessage>>()))
                events.push_back (e);
        host.head.playing = false;
        for (int i = 0; i < 400; ++i)
            for (auto& e : host.block (i == 0 ? release : std::vector<std::pair<int, juce::MidiMessage>>()))
                events.push_back (e);
        finished = true;
    });

    for (size_t i = 0; i < files.size(); i += 3)
    {
        EXPECT_TRUE (presets.loadPresetFile (files[i])) << files[i].getFullPathName();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    playing = false;
    while (! finished.load())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    audio.join();

    int drums = 0, harmonic = 0;
    for (const auto& e : events)
        if (e.message.isNoteOn())
            ++(e.message.getChannel() == 10 ? drums : harmonic);
    EXPECT_GT (drums, 100);
    EXPECT_GT (harmonic, 0) << "the harmonic presets played the held chord";
    EXPECT_EQ (countHungNotes (events), 0);
}

// The same without threads: long chord notes sound from a held chord when something forgets the
// keys between two blocks; then the chord is pressed again, released, and the transport stops.
TEST (PresetLoadWhilePlaying, NoHungNoteWhenTheHeldChordIsForgotten)
{
    // Each interruption returns the MIDI of any block it runs itself.
    using Interrupt = std::function<std::vector<Event> (TessarinKovoProcessor&, Host&, const juce::MemoryBlock&)>;
    struct Row { const char* what; Interrupt interrupt; };
    const Row rows[] = {
        { "resync requested", [] (TessarinKovoProcessor& p, Host&, const juce::MemoryBlock&) {
              p.requestResync();
              return std::vector<Event>();
          } },
        { "preset loaded", [] (TessarinKovoProcessor& p, Host&, const juce::MemoryBlock&) {
              auto& presets = *p.presetManager;
              bool loaded = false;
              for (const auto& e : presets.entries)
                  if (e.file.getFileNameWithoutExtension() == "Slow Strum Down")
                      loaded = presets.loadPresetFile (e.file);
              EXPECT_TRUE (loaded);
              return std::vector<Event>();
          } },
        { "state restored", [] (TessarinKovoProcessor& p, Host&, const juce::MemoryBlock& state) {
              p.setStateInformation (state.getData(), (int) state.getSize());
              return std::vector<Event>();
          } },
        { "transport stopped", [] (TessarinKovoProcessor&, Host& host, const juce::MemoryBlock&) {
              host.head.playing = false;
              auto out = host.block();
              host.head.playing = true;
              return out;
          } },
    };
    std::vector<std::pair<int, juce::MidiMessage>> chord, release;
    for (int note : { 60, 64, 67 })
    {
        chord.push_back ({ 0, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) });
        release.push_back ({ 0, juce::MidiMessage::noteOff (1, note) });
    }

    for (const auto& row : rows)
    {
        ::setenv ("TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS", "1", 1);
        auto p = makeProcessor (vst3);
        ::unsetenv ("TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS");
        Host host (*p, 48000.0, 256);
        for (auto* c : { "bd", "sn", "hh" })
        {
            processor_test::setParameter (*p, juce::String (c) + "_harmonic_matrix", 7.0f);
            processor_test::setParameter (*p, juce::String (c) + "_harmonic_length", 8.0f); // "2B"
        }
        juce::MemoryBlock state;
        p->getStateInformation (state);

        std::vector<Event> events;
        auto run = [&] (int blocks, const std::vector<std::pair<int, juce::MidiMessage>>& first) {
            for (int i = 0; i < blocks; ++i)
                for (auto& e : host.block (i == 0 ? first : std::vector<std::pair<int, juce::MidiMessage>>()))
                    events.push_back (e);
        };
        host.head.playing = true;
        run (200, chord);
        ASSERT_GT (countHungNotes (events), 0) << row.what << ": chord notes sound when the keys are forgotten";
        for (auto& e : row.interrupt (*p, host, state))
            events.push_back (e);
        run (200, {});
        run (200, chord);
        run (100, release);
        host.head.playing = false;
        run (4, {});
        EXPECT_EQ (countHungNotes (events), 0) << row.what;
    }
}

TEST (PresetLoadWhilePlaying, LibraryRefusesTheAudioThread)
{
    auto p = makeProcessor (vst3);
    auto& presets = *p->presetManager;
    const auto before = GeneratorSnapshot::of (*p);
    std::atomic<int> accepted { 0 };
    const AssertionsFailTests::Expected misuse ("CorePresetManager.cpp");
    std::thread other ([&] {
        accepted += presets.loadPresetByName ("A Boom", "[Factory] Complex") ? 1 : 0;
        accepted += presets.loadNextPreset() ? 1 : 0;
        accepted += presets.applyPresetXml (presetOf ({ { "map_x", "3" } }).get()) ? 1 : 0;
        std::vector<std::unique_ptr<juce::XmlElement>> docs;
        docs.push_back (presetOf ({ { "map_x", "4" } }));
        juce::Random r (1);
        presets.applyRandomMix (docs, r);
    });
    other.join();
    EXPECT_EQ (accepted.load(), 0);
    EXPECT_EQ (before.differences (GeneratorSnapshot::of (*p)), juce::StringArray());
}
} // namespace
