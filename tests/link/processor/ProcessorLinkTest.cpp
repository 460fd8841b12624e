// The plug-in generator's notes over the instance link: real UDP on 127.0.0.1 with a fake
// coordinator and a fake receiver on the link's fixed ports.
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/processor/link/UdpMidiSender.h"
#include "link/LinkBytes.h"
#include "link/LinkMessages.h"
#include "link/Roster.h"
#include "support/Eventually.h"
#include "support/FakeLinkPeer.h"

#include <gtest/gtest.h>

namespace
{
constexpr int helloType = 0x11, noteOnType = 3, noteOffType = 4;
constexpr int receiverPort = 19614;

struct PlayHead final : juce::AudioPlayHead
{
    double ppq = 0.0;
    bool playing = true;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);
        return info;
    }
};

struct PluginGenerator
{
    PluginGenerator()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        processor = std::make_unique<TessarinKovoProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        processor->setPlayHead (&head);
        processor->prepareToPlay (48000.0, 512);
    }

    ~PluginGenerator() { processor->setPlayHead (nullptr); }

    // Returns the BD note-ons the block wrote to the host.
    int block (const juce::MidiBuffer& input = {})
    {
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi (input);
        processor->processBlock (audio, midi);
        int bd = 0;
        for (const auto meta : midi)
            bd += (meta.getMessage().isNoteOn() && meta.getMessage().getNoteNumber() == 36) ? 1 : 0;
        if (head.playing)
            head.ppq += 512.0 / 48000.0 * 2.0;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        return bd;
    }

    void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    std::uint32_t id() const { return processor->getLinkSender()->instanceId.load(); }

    // Waits until the link thread has made a whole pass from now: everything queued before is sent.
    void waitForLinkPass() const
    {
        const auto* sender = processor->getLinkSender();
        const int start = sender->getLinkPassCount();
        EXPECT_TRUE (eventually ([&] { return sender->getLinkPassCount() >= start + 2; }, 10000));
    }

    PlayHead head;
    std::unique_ptr<TessarinKovoProcessor> processor;
};

std::vector<std::uint8_t> rosterBytes (std::uint32_t generatorId)
{
    RosterReceiverEntry e;
    e.id = 0xAA03;
    e.seq = 3;
    e.port = receiverPort;
    e.active = true;
    e.slots[0] = { generatorId, 0 }; // BD
    e.slots[1] = { generatorId, 1 }; // SN
    e.emptySlots = 4;
    Roster r;
    r.coordinatorId = 0xC00D;
    r.receivers = { e };
    r.generators = { { generatorId, 1, 19648 } };
    std::vector<std::uint8_t> out;
    Roster::write (r, out);
    return out;
}

TEST (ProcessorLink, RoutedDrumHitsReachTheReceiverWithTheirKitLength)
{
    FakeLinkPeer coordinator (19610);
    FakeLinkPeer receiver (receiverPort);
    ASSERT_TRUE (coordinator.isBound() && receiver.isBound());

    PluginGenerator gen;
    ASSERT_NE (gen.processor->getLinkSender(), nullptr);
    coordinator.onlyFrom = gen.id();

    // A generator that is never processed says nothing.
    gen.pump (700);
    EXPECT_EQ (coordinator.ofType (helloType).size(), 0u);
    EXPECT_FALSE (gen.processor->isLinkThreadStarted());
    gen.head.playing = false;
    gen.block();
    EXPECT_TRUE (eventually ([&] { gen.pump (5); return gen.processor->isLinkThreadStarted(); }));
    ASSERT_TRUE (coordinator.waitForCount (helloType, 1));

    auto* sender = gen.processor->getLinkSender();
    gen.processor->setDrumReceiverRoute (0, 3); // BD to receiver 3 (index 2); SN stays at 0
    const auto port = sender->initialPort;
    coordinator.reply (port, rosterBytes (gen.id()));
    gen.waitForLinkPass();
    ASSERT_EQ (sender->getLinkStatus().receivers.size(), 1u);

    gen.head.playing = true;
    int hostBd = 0;
    for (int i = 0; i < 200; ++i) // about two bars
        hostBd += gen.block();
    gen.head.playing = false;
    gen.block();
    gen.waitForLinkPass();
    ASSERT_TRUE (receiver.collectDelivered());

    int bdOns = 0, bdOffs = 0;
    for (const auto& d : receiver.received())
    {
        ASSERT_GE (d.bytes.size(), 10u);
        EXPECT_EQ (d.bytes[9], 0) << "only BD is routed";
        if (d.type() == noteOnType)
        {
            ++bdOns;
            EXPECT_EQ (d.bytes[5], 36);
            EXPECT_EQ (d.bytes[7], 0);    // BD's slot at that receiver
            EXPECT_EQ (d.bytes[8], 255);  // a kit note
            EXPECT_EQ (LinkBytes::readU32 (d.bytes.data() + 10), 125u); // "16N" at 120 BPM
        }
        else if (d.type() == noteOffType)
            ++bdOffs;
    }
    EXPECT_GT (bdOns, 3);
    EXPECT_EQ (bdOns, hostBd) << "every BD hit played on the host bus also goes to the receiver";
    EXPECT_EQ (bdOffs, bdOns) << "every routed note ends by its own duration or the stop";

    // Route 0: nothing more is sent.
    receiver.clear();
    gen.processor->setDrumReceiverRoute (0, 0);
    gen.head.playing = true;
    for (int i = 0; i < 100; ++i)
        gen.block();
    gen.waitForLinkPass();
    ASSERT_TRUE (receiver.collectDelivered());
    EXPECT_EQ (receiver.ofType (noteOnType).size(), 0u);
}
} // namespace
