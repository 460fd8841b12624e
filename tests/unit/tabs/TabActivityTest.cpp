// The processor's block reports reach the PATTERN and HARMONIC tabs' LEDs and dots the way the
// editor hands them on: which indicator each report field lights, in which colour, in the order
// the processor dispatches them, and nothing gated while the beat monitor is off.
#include "TabTestSupport.h"
#include "support/TestClock.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/tabs/HarmonicTabComponent.h"
#include "generator/tabs/PatternTabComponent.h"
#include "generator/tabs/TabHelpers.h"

#include <gtest/gtest.h>

#include <map>

using processor_test::setParameter;

namespace
{
struct PatternEvent
{
    int channel;
    bool a, b, mapChosen, euclid, euclidChosen, cycle;
};

struct Rig
{
    Rig() : processor (processor_test::makeProcessor (juce::AudioProcessor::wrapperType_VST3)), host (*processor)
    {
        pattern = std::make_unique<PatternTabComponent> (processor->getParameterTree(), *processor);
        harmonic = std::make_unique<HarmonicTabComponent> (processor->getParameterTree(), *processor);
        pattern->setBounds (0, 0, 1210, 448);
        harmonic->setBounds (0, 0, 1210, 448);

        // What the editor installs.
        processor->onPatternStepActivity = [this] (int c, bool a, bool b, bool mc, bool e, bool ec, bool cyc, double bpm)
        {
            order.push_back ('P');
            patternEvents.push_back ({ c, a, b, mc, e, ec, cyc });
            pattern->showPatternSources (c, a, b, mc, e, ec, cyc, bpm);
        };
        processor->onEuclideanRestartActivity = [this] (int c, bool passed, double bpm)
        {
            order.push_back ('E');
            restarts[c] = passed;
            pattern->showEuclidStart (c, passed, bpm);
        };
        processor->onHarmonicOutputActivity = [this] (int c, bool routed, double bpm)
        {
            order.push_back ('O');
            outputs[c] = routed;
            harmonic->showHarmonicOutput (c, routed, bpm);
        };
        processor->onHarmonicDrummingActivity = [this] (int row, int column, double bpm)
        {
            order.push_back ('M');
            matrixHits.push_back ({ row, column });
            harmonic->showMatrixHit (row, column, bpm);
        };
        processor->onDrumHitActivity = [this] (int, std::uint8_t, int c, int, double, double bpm)
        {
            order.push_back ('H');
            hits.push_back (c);
            pattern->leds[(size_t) c]->flash (bpm);
            harmonic->showDrumBeat (c, bpm);
        };
    }

    ~Rig()
    {
        processor->onPatternStepActivity = nullptr;
        processor->onEuclideanRestartActivity = nullptr;
        processor->onHarmonicOutputActivity = nullptr;
        processor->onHarmonicDrummingActivity = nullptr;
        processor->onDrumHitActivity = nullptr;
        pattern.reset();
        harmonic.reset();
    }

    void darkenEverything()
    {
        for (int r = 0; r < 6; ++r)
        {
            const auto row = (size_t) r;
            for (auto* dots : { &pattern->dotsAfterDensity, &pattern->dotsAfterChaos, &pattern->dotsAfterBlend,
                                &pattern->dotsAfterPulses, &pattern->dotsAfterStart, &pattern->resetDots })
                (*dots)[row]->envelope.level = 0.0f;
            pattern->leds[row]->envelope.level = 0.0f;
            harmonic->drumBeatLeds[row]->envelope.level = 0.0f;
            harmonic->outputActivityDots[row]->envelope.level = 0.0f;
            harmonic->triggerLeds[row]->level = 0.0f;
            for (auto& led : harmonic->matrixLeds[row])
                led->level = 0.0f;
        }
        order.clear();
        patternEvents.clear();
        restarts.clear();
        outputs.clear();
        matrixHits.clear();
        hits.clear();
    }

    // One block and the report it posted.
    void step()
    {
        darkenEverything();
        host.block();
        processor->dispatchPendingActivity();
    }

    TestClock clock; // the flashes hold still between blocks
    tabs_test::ScopedSchemeLookAndFeel lnf;
    std::unique_ptr<TessarinKovoProcessor> processor;
    processor_test::Host host;
    std::unique_ptr<PatternTabComponent> pattern;
    std::unique_ptr<HarmonicTabComponent> harmonic;

    std::string order;
    std::vector<PatternEvent> patternEvents;
    std::map<int, bool> restarts;
    std::map<int, bool> outputs;
    std::vector<std::pair<int, int>> matrixHits;
    std::vector<int> hits;
};

bool lit (const ActivityDot& d) { return d.getLevel() > 0.0f; }
} // namespace

TEST (TabActivity, BlockReportsLightTheIndicatorsTheyName)
{
    Rig rig;
    auto& p = *rig.processor;
    for (int c = 0; c < 6; ++c)
    {
        setParameter (p, juce::String (TabHelpers::channelId (c)) + "_engine_probability", 0.5f);
        setParameter (p, juce::String (TabHelpers::channelId (c)) + "_euclidean_pulses", 5.0f);
        setParameter (p, juce::String (TabHelpers::channelId (c)) + "_euclidean_reset", 1.0f);
    }
    setParameter (p, "master_density", 200.0f);
    setParameter (p, "bd_harmonic_matrix", 3.0f);
    p.setHarmonicReceiverRoute (0, 1);
    rig.host.block ({ { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90) }, { 0, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90) } });
    rig.host.head.playing = true;

    const auto dim = rig.pattern->findColour (KovoColourIds::fillBrighterColourId, false);
    int sourceEvents = 0, restartEvents = 0, matrixEvents = 0, hitEvents = 0, outputEvents = 0;
    for (int block = 0; block < 400; ++block)
    {
        rig.step();
        sourceEvents += (int) rig.patternEvents.size();
        restartEvents += (int) rig.restarts.size();
        matrixEvents += (int) rig.matrixHits.size();
        hitEvents += (int) rig.hits.size();
        outputEvents += (int) rig.outputs.size();
        for (int c = 0; c < 6; ++c)
        {
            EXPECT_EQ (lit (*rig.harmonic->outputActivityDots[(size_t) c]), rig.outputs.count (c) != 0) << "block " << block;
        }

        // Channel reports first, then matrix hits, then played hits.
        const auto firstMatrix = rig.order.find ('M');
        const auto firstHit = rig.order.find ('H');
        if (firstMatrix != std::string::npos)
        {
            EXPECT_EQ (rig.order.find_first_of ("PEO", firstMatrix), std::string::npos) << rig.order;
        }
        if (firstHit != std::string::npos)
        {
            EXPECT_EQ (rig.order.find_first_of ("PEOM", firstHit), std::string::npos) << rig.order;
        }

        // The last report of a channel decides each dot's colour.
        std::map<int, PatternEvent> last;
        for (const auto& e : rig.patternEvents)
            last[e.channel] = e;
        for (int c = 0; c < 6; ++c)
        {
            const auto row = (size_t) c;
            auto& t = *rig.pattern;
            const auto own = t.dotsAfterDensity[row]->colour;
            bool a = false, b = false, euclid = false, cycle = false, blend = false;
            for (const auto& e : rig.patternEvents)
                if (e.channel == c)
                {
                    a = a || e.a;
                    b = b || e.b;
                    euclid = euclid || e.euclid;
                    cycle = cycle || (e.euclid && e.cycle);
                    blend = blend || ((e.a || e.b) && e.mapChosen) || (e.euclid && e.euclidChosen);
                }
            EXPECT_EQ (lit (*t.dotsAfterDensity[row]), a) << "block " << block << " channel " << c;
            EXPECT_EQ (lit (*t.dotsAfterChaos[row]), b) << "block " << block << " channel " << c;
            EXPECT_EQ (lit (*t.dotsAfterPulses[row]), euclid) << "block " << block << " channel " << c;
            EXPECT_EQ (lit (*t.dotsAfterStart[row]), cycle) << "block " << block << " channel " << c;
            EXPECT_EQ (lit (*t.dotsAfterBlend[row]), blend) << "block " << block << " channel " << c;
            if (last.count (c) != 0 && last[c].a)
            {
                EXPECT_EQ (t.dotsAfterDensity[row]->flashColour, last[c].mapChosen ? own : dim);
            }
            if (last.count (c) != 0 && last[c].euclid)
            {
                EXPECT_EQ (t.dotsAfterPulses[row]->flashColour, last[c].euclidChosen ? own : dim);
            }
            EXPECT_EQ (lit (*t.resetDots[row]), rig.restarts.count (c) != 0);
            if (rig.restarts.count (c) != 0)
            {
                EXPECT_EQ (t.resetDots[row]->flashColour, rig.restarts[c] ? own : dim);
            }

            const bool hit = std::find (rig.hits.begin(), rig.hits.end(), c) != rig.hits.end();
            EXPECT_EQ (t.leds[row]->getLevel() > 0.0f, hit);
            EXPECT_EQ (rig.harmonic->drumBeatLeds[row]->getLevel() > 0.0f, hit);
        }
        for (const auto& [row, column] : rig.matrixHits)
        {
            EXPECT_GT (rig.harmonic->matrixLeds[(size_t) row][(size_t) column]->level, 0.0f);
            EXPECT_GT (rig.harmonic->triggerLeds[(size_t) row]->level, 0.0f);
        }
    }
    EXPECT_GT (sourceEvents, 0);
    EXPECT_GT (restartEvents, 0);
    EXPECT_GT (matrixEvents, 0);
    EXPECT_GT (hitEvents, 0);
    EXPECT_GT (outputEvents, 0);
}

TEST (TabActivity, BeatMonitorOffLightsNoGatedIndicator)
{
    Rig rig;
    auto& p = *rig.processor;
    setParameter (p, "bd_engine_probability", 0.5f);
    setParameter (p, "bd_euclidean_reset", 1.0f);
    setParameter (p, "bd_harmonic_matrix", 1.0f);
    p.setHarmonicReceiverRoute (0, 1);
    rig.host.block ({ { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90) } });
    rig.host.head.playing = true;
    rig.pattern->activityEnabled = false;
    rig.harmonic->beatMonitorEnabled = false;

    int hits = 0;
    for (int block = 0; block < 200; ++block)
    {
        rig.step();
        hits += (int) rig.hits.size();
        for (int r = 0; r < 6; ++r)
        {
            const auto row = (size_t) r;
            for (auto* dots : { &rig.pattern->dotsAfterDensity, &rig.pattern->dotsAfterChaos, &rig.pattern->dotsAfterBlend,
                                &rig.pattern->dotsAfterPulses, &rig.pattern->dotsAfterStart, &rig.pattern->resetDots })
                EXPECT_FALSE (lit (*(*dots)[row])) << "block " << block;
            EXPECT_FALSE (lit (*rig.harmonic->outputActivityDots[row]));
            EXPECT_EQ (rig.harmonic->drumBeatLeds[row]->getLevel(), 0.0f);
        }
        // Played hits still flash the step LEDs, and matrix hits their lights.
        for (int c : rig.hits)
            EXPECT_GT (rig.pattern->leds[(size_t) c]->getLevel(), 0.0f);
        for (const auto& [row, column] : rig.matrixHits)
            EXPECT_GT (rig.harmonic->matrixLeds[(size_t) row][(size_t) column]->level, 0.0f);
    }
    EXPECT_GT (hits, 0);
}

TEST (TabActivity, HarmonicOutputDotIsDimWhenNothingReceivesIt)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    TestClock clock;
    auto processor = processor_test::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    HarmonicTabComponent tab (processor->getParameterTree(), *processor);
    const auto dim = tab.findColour (KovoColourIds::fillBrighterColourId, false);
    auto& dot = *tab.outputActivityDots[2];

    struct Case
    {
        int route;
        bool played;
        bool bright;
    };
    const Case cases[] = { { 3, true, true }, { 3, false, false }, { 0, true, false } };
    for (const auto& c : cases)
    {
        processor->setHarmonicReceiverRoute (2, c.route);
        tab.showHarmonicOutput (2, c.played, 120.0);
        EXPECT_GT (dot.getLevel(), 0.0f);
        EXPECT_EQ (dot.flashColour, c.bright ? dot.colour : dim) << c.route << " " << c.played;
    }

    // Once the routing status has ruled routes out, a route to an unavailable receiver is dim.
    tab.routingStatus->labels = { "OFF", "1", "2", "3" };
    tab.routingStatus->unavailable = { 3 };
    processor->setHarmonicReceiverRoute (2, 3);
    tab.showHarmonicOutput (2, true, 120.0);
    EXPECT_EQ (dot.flashColour, dim);
    tab.routingStatus->unavailable.clear();
    tab.showHarmonicOutput (2, true, 120.0);
    EXPECT_EQ (dot.flashColour, dot.colour);
    processor->setHarmonicReceiverRoute (2, 5);
    tab.showHarmonicOutput (2, true, 120.0);
    EXPECT_EQ (dot.flashColour, dim) << "beyond the listed receivers";
}
