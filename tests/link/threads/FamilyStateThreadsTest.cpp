// A coordinator, a generator and a receiver on the real link in this process, each run from the
// threads a host gives it: audio threads play blocks, a host thread saves and restores all three
// states over and over, and the message thread keeps their editors open, closing and reopening
// them. Races show in the thread-sanitizer build; in every build the three stay linked and every
// thread finishes.
#include "coordinator/LumoProcessor.h"
#include "receiver/ReceiverProcessor.h"
#include "support/Eventually.h"
#include "unit/processor/ProcessorTestHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

juce::MemoryBlock save (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

struct SecondsHead final : juce::AudioPlayHead
{
    std::atomic<juce::int64> samples { 0 };

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setTimeInSeconds ((double) samples.load() / 48000.0);
        return info;
    }
};

// Blocks of one processor on a thread of its own until stopped.
struct Player
{
    Player (juce::AudioProcessor& p, std::function<void()> beforeBlock = {})
        : processor (p), before (std::move (beforeBlock))
    {
        audio.setSize (2, 256);
        midi.ensureSize (8192);
        thread = std::thread ([this] {
            while (! stop.load())
            {
                if (before)
                    before();
                midi.clear();
                processor.processBlock (audio, midi);
                ++blocks;
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });
    }

    ~Player() { finish(); }

    void finish()
    {
        stop.store (true);
        if (thread.joinable())
            thread.join();
    }

    juce::AudioProcessor& processor;
    std::function<void()> before;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};
} // namespace

TEST (FamilyStateThreads, StatesSavedAndRestoredOnAHostThreadWhileAllThreePlayWithTheirEditors)
{
    LumoProcessor coordinator;
    coordinator.prepareToPlay (48000.0, 256);
    ASSERT_EQ (coordinator.getStatus(), LumoProcessor::statusReady) << "port 19610 is taken";

    SecondsHead receiverHead;
    ReceiverProcessor receiver;
    receiver.setPlayHead (&receiverHead);
    receiver.prepareToPlay (48000.0, 256);

    std::unique_ptr<TessarinKovoProcessor> generator;
    {
        processor_test::ScopedWrapperType vst3 (juce::AudioProcessor::wrapperType_VST3);
        generator = std::make_unique<TessarinKovoProcessor>();
    }
    processor_test::PlayHead generatorHead;
    generatorHead.playing = true;
    generator->setPlayHead (&generatorHead);
    generator->prepareToPlay (48000.0, 256);

    Player lumoAudio (coordinator);
    Player pexaAudio (receiver, [&] { receiverHead.samples += 256; });
    Player kovoAudio (*generator, [&] { generatorHead.advance (256); });

    const auto linked = [&] { return receiver.getSlot() > 0 && coordinator.getActiveGeneratorCount() == 1; };
    ASSERT_TRUE (eventually ([&] { pump (5); return linked(); }, 20000, 0));
    generator->setDrumReceiverRoute (0, receiver.getSlot());
    generator->setHarmonicReceiverRoute (0, receiver.getSlot());

    std::atomic<bool> stopHost { false };
    std::atomic<int> rounds { 0 };
    std::thread host ([&] {
        while (! stopHost.load())
        {
            for (juce::AudioProcessor* p : { (juce::AudioProcessor*) &coordinator, (juce::AudioProcessor*) &receiver,
                                             (juce::AudioProcessor*) generator.get() })
            {
                const auto state = save (*p);
                p->setStateInformation (state.getData(), (int) state.getSize());
            }
            ++rounds;
            std::this_thread::sleep_for (std::chrono::milliseconds (3));
        }
    });

    for (int round = 0; round < 6; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editors[] = { std::unique_ptr<juce::AudioProcessorEditor> (coordinator.createEditorIfNeeded()),
                                                                  std::unique_ptr<juce::AudioProcessorEditor> (receiver.createEditorIfNeeded()),
                                                                  std::unique_ptr<juce::AudioProcessorEditor> (generator->createEditorIfNeeded()) };
        for (auto& e : editors)
        {
            ASSERT_NE (e, nullptr);
            e->setVisible (true);
        }
        pump (60);
        for (auto& e : editors)
        {
            e->getAudioProcessor()->editorBeingDeleted (e.get());
            e.reset();
        }
        pump (5);
    }

    stopHost.store (true);
    host.join();
    for (auto* player : { &kovoAudio, &pexaAudio, &lumoAudio })
        player->finish();
    pump (30);

    EXPECT_GT (rounds.load(), 10);
    EXPECT_GT (kovoAudio.blocks.load(), 50);
    EXPECT_TRUE (linked()) << "restoring their own states keeps the three linked";
    generator->setPlayHead (nullptr);
    receiver.setPlayHead (nullptr);
}
