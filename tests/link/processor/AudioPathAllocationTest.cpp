// A coordinator, a generator and a receiver in this process on the real link, notes flowing from
// the generator's drum and harmonic lanes to the receiver: once running, no block of any of them
// touches the heap.
#include "coordinator/LumoProcessor.h"
#include "receiver/ReceiverProcessor.h"
#include "support/AllocationCounter.h"
#include "unit/processor/ProcessorTestHost.h"

#include <gtest/gtest.h>

namespace
{
using namespace processor_test;

struct SecondsHead final : juce::AudioPlayHead
{
    juce::int64 samples = 0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setTimeInSeconds ((double) samples / 48000.0);
        return info;
    }
};

// One block of a processor with a buffer kept from block to block, as a host keeps its own;
// returns the allocations made inside processBlock.
struct Block
{
    explicit Block (juce::AudioProcessor& p) : processor (p)
    {
        audio.setSize (2, 512);
        midi.ensureSize (8192);
    }

    std::size_t run()
    {
        midi.clear();
        AllocationCounter counter;
        processor.processBlock (audio, midi);
        return counter.count();
    }

    int noteOns() const
    {
        int n = 0;
        for (const auto meta : midi)
            n += meta.getMessage().isNoteOn() ? 1 : 0;
        return n;
    }

    juce::AudioProcessor& processor;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
};

TEST (AudioPathAllocation, NoBlockAllocatesWhileTheLinkPlays)
{
    LumoProcessor coordinator;
    coordinator.prepareToPlay (48000.0, 512);
    ASSERT_EQ (coordinator.getStatus(), LumoProcessor::statusReady) << "port 19610 is taken";

    SecondsHead receiverHead;
    ReceiverProcessor receiver;
    receiver.setPlayHead (&receiverHead);
    receiver.prepareToPlay (48000.0, 512);

    std::unique_ptr<TessarinKovoProcessor> generator;
    {
        ScopedWrapperType vst3 (juce::AudioProcessor::wrapperType_VST3);
        generator = std::make_unique<TessarinKovoProcessor>();
    }
    ASSERT_NE (generator->getLinkSender(), nullptr);
    Host host (*generator);
    setParameter (*generator, "bd_harmonic_matrix", 63.0f);
    for (auto* id : { "density_bd", "density_sd", "density_bd_acc" })
        setParameter (*generator, id, 220.0f);
    generator->onDrumHitActivity = [] (int, std::uint8_t, int, int, double, double) {};
    generator->onPatternStepActivity = [] (int, bool, bool, bool, bool, bool, bool, double) {};
    host.head.playing = true;
    host.head.looping = true;
    host.head.loopEnd = 8.0;

    Block lumoBlock (coordinator), pexaBlock (receiver);
    int receiverNoteOns = 0;
    std::size_t generatorAllocations = 0, coordinatorAllocations = 0, receiverAllocations = 0;
    auto runAll = [&] (bool count)
    {
        const auto l = lumoBlock.run();
        std::size_t g = 0;
        host.block ({}, -1, g);
        const auto r = pexaBlock.run();
        receiverHead.samples += 512;
        receiverNoteOns += pexaBlock.noteOns();
        if (count)
        {
            coordinatorAllocations += l;
            generatorAllocations += g;
            receiverAllocations += r;
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    };

    // A held chord for the harmonic lane; BD's kit and harmonic lanes and SN's kit lane go to the receiver.
    host.block ({ { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
                  { 0, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100) } });
    const auto linked = [&] { return receiver.getSlot() > 0 && receiver.getStatus() == ReceiverStatus::normal
                                         && coordinator.getActiveGeneratorCount() == 1; };
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 20000.0;
    while (! linked() && juce::Time::getMillisecondCounterHiRes() < deadline)
        runAll (false);
    ASSERT_TRUE (linked());
    generator->setDrumReceiverRoute (0, receiver.getSlot());
    generator->setDrumReceiverRoute (1, receiver.getSlot());
    generator->setHarmonicReceiverRoute (0, receiver.getSlot());
    receiverNoteOns = 0;
    while (receiverNoteOns < 20 && juce::Time::getMillisecondCounterHiRes() < deadline)
        runAll (false);
    ASSERT_GE (receiverNoteOns, 20) << "the receiver plays what the generator routes to it";

    receiverNoteOns = 0;
    for (int i = 0; i < 600; ++i)
        runAll (true);
    EXPECT_GT (receiverNoteOns, 20);
    EXPECT_EQ (generatorAllocations, 0u);
    EXPECT_EQ (coordinatorAllocations, 0u);
    EXPECT_EQ (receiverAllocations, 0u);
}
} // namespace
