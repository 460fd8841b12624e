#pragma once

// A coordinator, one generator and two receivers in this process on real loopback UDP, each
// played by its own scripted play head; pump() runs their blocks and the message loop together.
#include "coordinator/LumoProcessor.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "receiver/ReceiverProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

namespace editors_gui_test
{
struct RunningPlayHead final : juce::AudioPlayHead
{
    double sampleRate = 48000.0;
    juce::int64 samples = 0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        const double seconds = (double) samples / sampleRate;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setTimeInSamples (samples);
        info.setTimeInSeconds (seconds);
        info.setPpqPosition (seconds * 2.0);
        info.setPpqPositionOfLastBarStart (std::floor (seconds * 2.0 / 4.0) * 4.0);
        return info;
    }
};

struct LiveLink
{
    static constexpr int blockSize = 512;

    LiveLink()
    {
        coordinator.prepareToPlay (48000.0, blockSize);

        for (size_t i = 0; i < receivers.size(); ++i)
        {
            receivers[i] = std::make_unique<ReceiverProcessor>();
            receivers[i]->setPlayHead (&receiverHeads[i]);
            receivers[i]->prepareToPlay (48000.0, blockSize);
        }

        generator = std::make_unique<TessarinKovoProcessor>();
        generator->setPlayHead (&generatorHead);
        generator->prepareToPlay (48000.0, blockSize);
    }

    ~LiveLink()
    {
        generator.reset();
        for (auto& r : receivers)
            r.reset();
    }

    // One block of every processor; note-ons each receiver played are counted.
    void runBlocks()
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        coordinator.processBlock (audio, midi);

        midi.clear();
        generator->processBlock (audio, midi);
        generatorHead.samples += blockSize;
        // BD notes offered to every receiver on the generator's own link endpoint, from the audio
        // thread as its blocks do: only a receiver that the roster gives a BD slot plays them.
        if (++blockCount % 4 == 0)
            if (auto* sender = generator->getLinkSender())
                for (int r = 0; r < 2; ++r)
                {
                    sender->queueNoteOn (receivers[(size_t) r]->getSlot() - 1, 36, 100, 0, -1, 20);
                    sender->queueNoteOff (receivers[(size_t) r]->getSlot() - 1, 36, 0, -1);
                }

        for (size_t i = 0; i < receivers.size(); ++i)
        {
            midi.clear();
            receivers[i]->processBlock (audio, midi);
            receiverHeads[i].samples += blockSize;

            for (const auto m : midi)
                if (m.getMessage().isNoteOn())
                    ++noteOns[i];
        }
    }

    // Blocks and messages for up to timeoutMs, until the condition holds.
    bool pump (int timeoutMs, const std::function<bool()>& done = {})
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            runBlocks();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

            if (done && done())
                return true;
        }

        return done ? done() : true;
    }

    bool allLinked()
    {
        for (auto& r : receivers)
            if (r->getSlot() <= 0 || r->getStatus() != ReceiverStatus::normal)
                return false;

        const auto status = generator->getLinkStatus();
        return status.coordinatorId != 0 && coordinator.getActiveGeneratorCount() == 1
            && coordinator.getActiveReceiverCount() == (int) receivers.size();
    }

    bool coordinatorShowsCable (int receiverSeq)
    {
        for (const auto& c : coordinator.makePatchbaySnapshot().cables)
            if (c.letter == 'A' && c.lane == 'K' && c.channel == 1 && c.receiverSeq == receiverSeq)
                return true;
        return false;
    }

    LumoProcessor coordinator;
    std::array<RunningPlayHead, 2> receiverHeads;
    std::array<std::unique_ptr<ReceiverProcessor>, 2> receivers;
    std::array<int, 2> noteOns {};
    int blockCount = 0;
    RunningPlayHead generatorHead;
    std::unique_ptr<TessarinKovoProcessor> generator;
};

inline void saveShot (juce::Component& c, const juce::String& name)
{
    const auto folder = juce::File (TESSARIN_ARTEFACT_DIR).getChildFile ("editors");
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (c.createComponentSnapshot (c.getLocalBounds()), out));
}
} // namespace editors_gui_test
