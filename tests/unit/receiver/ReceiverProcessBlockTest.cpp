#include "receiver/ReceiverProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class TestPlayHead final : public juce::AudioPlayHead
{
public:
    bool playing = false;
    double seconds = 0.0;
    bool hasSeconds = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        if (hasSeconds)
            info.setTimeInSeconds (seconds);
        return info;
    }
};

using Bytes = std::vector<std::vector<int>>;

// One block; returns every emitted message with its sample position prepended.
Bytes runBlock (ReceiverProcessor& p, juce::MidiBuffer midi = {}, float fill = 0.5f)
{
    juce::AudioBuffer<float> audio (2, 256);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (audio.getWritePointer (c), fill, 256);
    p.processBlock (audio, midi);
    EXPECT_EQ (audio.getMagnitude (0, 256), 0.0f);

    Bytes out;
    for (const auto meta : midi)
    {
        std::vector<int> e { meta.samplePosition };
        for (int i = 0; i < meta.numBytes; ++i)
            e.push_back (meta.data[i]);
        out.push_back (e);
    }
    return out;
}

const Bytes panic { { 0, 0xB0, 0x78, 0x00 }, { 0, 0xB0, 0x7B, 0x00 } };

TEST (ReceiverBlock, IsSilentAndSwallowsHostMidi)
{
    ReceiverProcessor p;
    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 3);
    in.addEvent (juce::MidiMessage::controllerEvent (2, 7, 90), 10);
    EXPECT_TRUE (runBlock (p, in).empty());
}

TEST (ReceiverBlock, TransportStopSendsOnePanicOnChannelOne)
{
    ReceiverProcessor p;
    TestPlayHead head;
    p.setPlayHead (&head);

    head.seconds = 3.0;
    EXPECT_TRUE (runBlock (p).empty());   // stopped from the start: nothing to stop
    EXPECT_FALSE (p.takeTransportStarted());

    head.playing = true;
    head.seconds = 4.0;
    EXPECT_TRUE (runBlock (p).empty());
    EXPECT_TRUE (p.isPlaying());
    EXPECT_TRUE (p.takeTransportStarted());
    EXPECT_FALSE (p.takeTransportStarted());
    EXPECT_TRUE (runBlock (p).empty());

    head.playing = false;
    head.seconds = 12.0;
    EXPECT_EQ (runBlock (p), panic);
    EXPECT_EQ (p.getPanicCount(), 1);
    EXPECT_EQ (p.getPanicReason(), PanicReason::transportStopped);
    EXPECT_EQ (p.getPanicTimeSeconds(), 12.0);
    EXPECT_EQ (p.getHostTimeSeconds(), 12.0);

    // Once per stop.
    EXPECT_TRUE (runBlock (p).empty());
    EXPECT_EQ (p.getPanicCount(), 1);

    head.playing = true;
    runBlock (p);
    head.playing = false;
    EXPECT_EQ (runBlock (p), panic);
    EXPECT_EQ (p.getPanicCount(), 2);
}

TEST (ReceiverBlock, APositionWithoutSecondsKeepsTheLastTime)
{
    ReceiverProcessor p;
    TestPlayHead head;
    p.setPlayHead (&head);
    head.seconds = 7.5;
    runBlock (p);
    head.hasSeconds = false;
    head.playing = true;
    runBlock (p);
    EXPECT_EQ (p.getHostTimeSeconds(), 7.5);
    EXPECT_TRUE (p.isPlaying());
}

TEST (ReceiverBlock, WithoutAPlayHeadNothingFollowsTheTransport)
{
    ReceiverProcessor p;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (runBlock (p).empty());
    EXPECT_EQ (p.getHostTimeSeconds(), 0.0);
    EXPECT_FALSE (p.isPlaying());
    EXPECT_EQ (p.getPanicCount(), 0);
}

TEST (ReceiverBlock, IdentityOfAnInstrumentWithMidiInAndOut)
{
    ReceiverProcessor p;
    EXPECT_EQ (p.getName(), "Tessarin Pexa");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_FALSE (p.supportsMPE());
    EXPECT_FALSE (p.supportsDoublePrecisionProcessing());
    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), "Tessarin Pexa");
    EXPECT_EQ (p.getStatus(), ReceiverStatus::looking);
    EXPECT_EQ (p.getLinkState(), ReceiverLinkState::unlinked);
}
} // namespace
