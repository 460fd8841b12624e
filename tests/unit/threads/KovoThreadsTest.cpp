// The generator driven from the threads a host uses at once. The host's thread saves and restores
// the state, the audio thread plays under automation, and the message thread loads presets, opens
// and closes the editor, opens pickers and picks, renames channels and changes the theme; or the
// message thread sets every parameter while automation arrives on the audio thread. Races show in
// the thread-sanitizer build, which runs these; in every build each thread finishes, the audio
// thread allocates nothing, and the state saved last reads back.
#include "generator/editor/SettingsOverlay.h"
#include "generator/editor/TessarinKovoEditor.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/presets/PresetManager.h"
#include "generator/tabs/HarmonicTabComponent.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/pickers/NoteSelectorOverlay.h"
#include "generator/tabs/pickers/OutputOverlay.h"
#include "support/AllocationCounter.h"
#include "unit/pickers/PickerFixture.h"
#include "unit/processor/ProcessorTestHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

juce::MemoryBlock save (TessarinKovoProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// Automation lanes as a host's: before each block a value for each, set on the audio thread.
struct Lanes
{
    explicit Lanes (TessarinKovoProcessor& p)
    {
        for (auto* id : { "active_kit", "density_bd", "topographic_x", "bd_harmonic_shape", "sn_chaos", "master_density" })
            if (auto* param = p.getParameterTree().getParameter (id))
                params.push_back (param);
    }

    void apply (int block)
    {
        for (size_t i = 0; i < params.size(); ++i)
        {
            auto* p = params[i];
            const int steps = p->getNumSteps();
            const float v = steps >= 2 && steps <= 64 ? (float) ((block + (int) i) % steps) / (float) (steps - 1)
                                                      : (float) ((block * (int) (i + 3)) % 101) / 100.0f;
            p->setValueNotifyingHost (v);
        }
    }

    std::vector<juce::RangedAudioParameter*> params;
};

// The audio thread: a block every half millisecond, automation before each, allocations counted.
struct AudioThread
{
    explicit AudioThread (TessarinKovoProcessor& p) : host (p, 48000.0, 256), lanes (p)
    {
        host.head.playing = true;
        host.head.bpm = 160.0;
        host.block();
        thread = std::thread ([this] {
            for (int b = 1; ! stop.load(); ++b)
            {
                std::size_t inBlock = 0;
                {
                    AllocationCounter counter;
                    lanes.apply (b);
                    inBlock = counter.count();
                }
                std::size_t inProcess = 0;
                host.block ({}, -1, inProcess);
                allocations += inBlock + inProcess;
                ++blocks;
                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }
        });
    }

    ~AudioThread() { finish(); }

    void finish()
    {
        stop.store (true);
        if (thread.joinable())
            thread.join();
    }

    processor_test::Host host;
    Lanes lanes;
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<std::size_t> allocations { 0 };
    std::thread thread;
};
} // namespace

TEST (KovoThreads, StateCallsFromTheHostThreadBesideTheEditorAndTheAudioThread)
{
    auto processor = processor_test::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    auto& p = *processor;
    ASSERT_FALSE (p.presetManager->entries.empty());

    // Two states that differ in what the state writer reads.
    const auto plain = save (p);
    p.presetManager->setCurrentPresetFile (p.presetManager->entries.back().file);
    p.setThemeName ("Light");
    p.setDrumNoteDisplay ("number");
    p.setHarmonicReceiverRoute (2, 9);
    p.setDrumReceiverRoute (1, 4);
    p.setHarmonicOutputPort (3, "KOVO 4");
    p.mappingManager->setInstrumentName (0, 1, "SNAP");
    const auto busy = save (p);
    p.setStateInformation (plain.getData(), (int) plain.getSize());

    AudioThread audio (p);
    std::atomic<bool> stopHost { false };
    std::atomic<int> restores { 0 };
    std::thread host ([&] {
        for (int i = 0; ! stopHost.load(); ++i)
        {
            auto saved = save (p);
            const auto& next = (i % 3) == 0 ? saved : ((i % 3) == 1 ? busy : plain);
            p.setStateInformation (next.getData(), (int) next.getSize());
            ++restores;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    for (int round = 0; round < 20; ++round)
    {
        if (editor == nullptr)
        {
            editor.reset (p.createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            editor->setVisible (true);
        }
        auto& e = dynamic_cast<TessarinKovoEditor&> (*editor);

        p.presetManager->loadNextPreset();
        pump (2);

        const int c = round % 6;
        e.openNoteSelectorOverlay (c, 0, e.kitTab->noteCells[0][(size_t) c].get());
        if (e.notePicker != nullptr)
            if (auto* cell = e.notePicker->findOctaveCell (1 + round % 5))
                pickers_test::click (*cell);
        pump (2);
        e.openHarmonicOutputOverlay (c, e.harmonicTab->outputCells[(size_t) c].get());
        if (e.outputPicker != nullptr && e.outputPicker->onPick)
            e.outputPicker->onPick (round % 5);
        e.closeAllPopups();
        pump (2);

        p.mappingManager->setInstrumentName (round % 4, c, "R" + juce::String (round));
        e.toggleSettings (true);
        if (e.settingsOverlay != nullptr)
            e.settingsOverlay->selectTheme (round % 2);
        e.toggleSettings (false);
        pump (3);

        if (round % 5 == 4)
        {
            p.editorBeingDeleted (editor.get());
            editor.reset();
            pump (2);
        }
    }

    stopHost.store (true);
    host.join();
    audio.finish();
    if (editor != nullptr)
    {
        p.editorBeingDeleted (editor.get());
        editor.reset();
    }
    pump (30);

    EXPECT_GT (restores.load(), 10);
    EXPECT_GT (audio.blocks.load(), 100);
    EXPECT_EQ (audio.allocations.load(), 0u) << "the audio thread allocates nothing, automation and editor included";

    // What the threads left reads back whole.
    const auto lastSaved = save (p);
    auto reread = processor_test::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    reread->setStateInformation (lastSaved.getData(), (int) lastSaved.getSize());
    const auto again = save (*reread);
    auto first = juce::AudioProcessor::getXmlFromBinary (lastSaved.getData(), (int) lastSaved.getSize());
    auto second = juce::AudioProcessor::getXmlFromBinary (again.getData(), (int) again.getSize());
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    for (auto* key : { "theme_name", "drum_note_display", "preset_name", "preset_category", "bd_harmonic_output_pexa" })
        EXPECT_EQ (first->getStringAttribute (key), second->getStringAttribute (key)) << key;
}

TEST (KovoThreads, EveryParameterFromTheMessageThreadWhileAutomationArrivesOnTheAudioThread)
{
    auto processor = processor_test::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    auto& p = *processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->setVisible (true);

    AudioThread audio (p);
    const auto& all = p.getParameters();
    juce::Random random (7);
    for (int sweep = 0; sweep < 12; ++sweep)
    {
        for (int i = 0; i < all.size(); ++i)
        {
            all[i]->setValueNotifyingHost (random.nextFloat());
            if (i % 25 == 0)
                pump (1);
        }
        pump (5);
    }
    audio.finish();
    pump (30);

    EXPECT_GT (audio.blocks.load(), 50);
    EXPECT_EQ (audio.allocations.load(), 0u);
    p.editorBeingDeleted (editor.get());
}
