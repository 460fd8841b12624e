// The HARMONIC tab's output cells and routing status on the real instance link: a plug-in
// generator, then a coordinator, then a receiver join on 127.0.0.1; the receiver then goes away.
#include "coordinator/LumoProcessor.h"
#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/HarmonicTabComponent.h"
#include "receiver/ReceiverProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
struct RunningHead final : juce::AudioPlayHead
{
    juce::int64 samples = 0;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setPpqPosition ((double) samples / 48000.0 * 2.0);
        return info;
    }
};

struct Status
{
    juce::String text;
    bool warning = false;
    juce::String detail;
};

struct LinkRig
{
    static constexpr int blockSize = 512;

    LinkRig()
    {
        applySchemeToLookAndFeel (lookAndFeel, ColorScheme::builtInDark());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        generator = std::make_unique<TessarinKovoProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        generator->setPlayHead (&generatorHead);
        generator->prepareToPlay (48000.0, blockSize);

        tab = std::make_unique<HarmonicTabComponent> (generator->getParameterTree(), *generator);
        tab->setBounds (0, 0, 1210, 448);
        tab->onRoutingStatus = [this] (const juce::String& s, bool w, const juce::String& d) { last = { s, w, d }; };
    }

    ~LinkRig()
    {
        tab.reset();
        receiver.reset();
        generator.reset();
        coordinator.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    void addCoordinator()
    {
        coordinator = std::make_unique<LumoProcessor>();
        coordinator->prepareToPlay (48000.0, blockSize);
    }

    void addReceiver()
    {
        receiver = std::make_unique<ReceiverProcessor>();
        receiver->setPlayHead (&receiverHead);
        receiver->prepareToPlay (48000.0, blockSize);
    }

    void runBlocks()
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        if (coordinator != nullptr)
            coordinator->processBlock (audio, midi);
        midi.clear();
        generator->processBlock (audio, midi);
        generatorHead.samples += blockSize;
        if (receiver != nullptr)
        {
            midi.clear();
            receiver->processBlock (audio, midi);
            receiverHead.samples += blockSize;
        }
    }

    // Blocks and the message loop (which runs the tab's timer) until done, or the time is up.
    bool pumpUntil (int timeoutMs, const std::function<bool()>& done)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            runBlocks();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
            if (done())
                return true;
        }
        return done();
    }

    bool statusIs (const char* text) const { return last.text == text; }
    juce::Colour channel (int row) const { return ColorScheme::getChannelColour (generator->getColourScheme(), row); }
    juce::Colour fill() const { return generator->getColourScheme().colour (ColorScheme::Fill); }
    OutputCellDisplay& cell (int row) const { return *tab->outputCells[(size_t) row]; }

    KovoLookAndFeel lookAndFeel;
    std::unique_ptr<LumoProcessor> coordinator;
    RunningHead generatorHead, receiverHead;
    std::unique_ptr<TessarinKovoProcessor> generator;
    std::unique_ptr<ReceiverProcessor> receiver;
    std::unique_ptr<HarmonicTabComponent> tab;
    Status last;
};
} // namespace

TEST (HarmonicRoutingLink, OutputCellsFollowCoordinatorAndReceiverComingAndGoing)
{
    LinkRig rig;
    rig.generator->setHarmonicReceiverRoute (0, 1);
    rig.generator->setHarmonicReceiverRoute (1, 2);

    ASSERT_TRUE (rig.pumpUntil (3000, [&] { return rig.statusIs ("LUMO PLUGIN IS MISSING"); }));
    EXPECT_TRUE (rig.last.warning);
    EXPECT_EQ (rig.last.detail, "Add a LUMO plugin on a separate track to enable sending MIDI notes to multiple tracks and instruments in your DAW.");
    for (int r = 0; r < 6; ++r)
    {
        EXPECT_EQ (rig.cell (r).getText(), "-") << r;
        EXPECT_EQ (rig.cell (r).textColour, rig.fill()) << r;
    }

    rig.addCoordinator();
    ASSERT_TRUE (rig.pumpUntil (5000, [&] { return rig.statusIs ("PEXA PLUGIN IS MISSING"); })) << rig.last.text;
    EXPECT_TRUE (rig.last.warning);
    EXPECT_EQ (rig.last.detail, "Add a PEXA plugin on a separate track to enable sending MIDI notes to the track and instrument.");
    EXPECT_EQ (rig.cell (0).getText(), "-");

    rig.addReceiver();
    ASSERT_TRUE (rig.pumpUntil (6000, [&] { return rig.statusIs ("TO PEXA PLUGIN") && rig.cell (0).getText() == "1"; }))
        << rig.last.text << " / " << rig.cell (0).getText();
    ASSERT_EQ (rig.receiver->getSlot(), 1);
    EXPECT_FALSE (rig.last.warning);
    EXPECT_EQ (rig.last.detail, "");
    EXPECT_EQ (rig.cell (0).textColour, rig.channel (0)) << "route 1 reaches the receiver";
    EXPECT_EQ (rig.cell (1).getText(), "2");
    EXPECT_EQ (rig.cell (1).textColour, rig.fill()) << "no receiver has sequence 2";
    EXPECT_EQ (rig.cell (2).getText(), "-");
    EXPECT_EQ (rig.cell (2).textColour, rig.channel (2));
    EXPECT_TRUE (rig.tab->isOutputUsable (0));
    EXPECT_FALSE (rig.tab->isOutputUsable (1));

    // A receiver gone silent is marked inactive after 1.5 s, reclaimed once its port is free and
    // left out of the next roster; the cells follow at their next refresh.
    rig.receiver.reset();
    const auto removedAt = juce::Time::getMillisecondCounterHiRes();
    // 1.5 s of silence, the reclaim, a roster and a refresh of the cells: well inside 6 s.
    ASSERT_TRUE (rig.pumpUntil (6000, [&] { return rig.statusIs ("PEXA PLUGIN IS MISSING"); })) << rig.last.text;
    RecordProperty ("removal_shown_after_ms", (int) (juce::Time::getMillisecondCounterHiRes() - removedAt));
    for (int r = 0; r < 6; ++r)
    {
        EXPECT_EQ (rig.cell (r).getText(), "-") << r;
        EXPECT_EQ (rig.cell (r).textColour, rig.fill()) << r;
    }
}
