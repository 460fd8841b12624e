// The editor opened and closed a hundred times while the processor plays on an audio thread and a
// host thread keeps restoring the state: every report and restore reaches only a live editor.
// Run it in a Debug or sanitiser build to see leaks and use-after-free as failures.
#include "KovoEditorRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using kovo_editor_test::EditorRig;

TEST (KovoEditorLifetime, OpensAndClosesAHundredTimesWhilePlayingAndRestoring)
{
    auto processor = processor_test::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    auto& p = *processor;

    // Busy states: a theme change, the second panel and a master slider to rebuild.
    p.setThemeName ("Light");
    p.secondPanelTabState.store (4.0f);
    juce::MemoryBlock dualLight;
    p.getStateInformation (dualLight);
    p.setThemeName ("Dark");
    p.secondPanelTabState.store (0.0f);
    p.masterSliderSelect.store (5.0f);
    juce::MemoryBlock singleDark;
    p.getStateInformation (singleDark);

    processor_test::Host host (p, 48000.0, 256);
    host.head.playing = true;
    host.head.bpm = 174.0;
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, restores { 0 };

    std::thread audio ([&] {
        while (! stop.load())
        {
            host.block();
            ++blocks;
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    });
    std::thread restorer ([&] {
        for (int i = 0; ! stop.load(); ++i)
        {
            const auto& state = (i % 2) == 0 ? dualLight : singleDark;
            p.setStateInformation (state.getData(), (int) state.getSize());
            ++restores;
            std::this_thread::sleep_for (std::chrono::milliseconds (7));
        }
    });

    for (int round = 0; round < 100; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        EditorRig::pump (8 + round % 5);
        p.editorBeingDeleted (editor.get());
        editor.reset();
        EditorRig::pump (round % 3);
    }

    stop.store (true);
    audio.join();
    restorer.join();
    EditorRig::pump (50); // posts left over from the last restores find no editor

    EXPECT_GT (blocks.load(), 100);
    EXPECT_GT (restores.load(), 20);
    EXPECT_EQ (p.getActiveEditor(), nullptr);
    EXPECT_FALSE (p.onDrumHitActivity.isInstalled());
}
