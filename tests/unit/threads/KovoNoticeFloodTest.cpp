// State restores on the host's thread, far faster than the message thread runs: each kind of
// notification the editor hears waits as one posted call at a time, so the message thread pays
// one call per kind (per kit cell, per channel) for the whole flood, and the call delivers what
// the last restore left.
#include "generator/presets/MidiMappingManager.h"
#include "generator/presets/PresetManager.h"
#include "generator/tabs/PostedTabCallback.h"
#include "support/Eventually.h"
#include "unit/processor/ProcessorTestHost.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <tuple>

namespace
{
void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

// Runs the message loop until everything posted before this call has run.
bool runPostedCalls()
{
    auto done = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([done] { done->store (true); });
    return eventually ([&] { pump (1); return done->load(); }, 10000, 0);
}

juce::MemoryBlock save (TessarinKovoProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

struct NameCounter final : MidiMappingManager::InstrumentNameListener
{
    void instrumentNamesChanged() override { ++calls; }
    int calls = 0;
};
} // namespace

TEST (KovoNoticeFlood, RestoresFromAHostThreadCostTheMessageThreadOneCallPerKind)
{
    auto p = processor_test::makeProcessor (juce::AudioProcessor::wrapperType_VST3);

    // Two states that differ in every value a restore reports.
    const auto plain = save (*p);
    p->setThemeName ("Light");
    for (int slot = 0; slot < 3; ++slot)
        for (int c = 0; c < 6; ++c)
        {
            p->setKitNote (slot, c, 50 + slot * 6 + c);
            p->setKitLength (slot, c, 4);
            p->setKitNoteOff (slot, c, true);
        }
    for (int c = 0; c < 6; ++c)
        p->setHarmonicReceiverRoute (c, c + 1);
    p->xyMapAnimationMode.store (1);
    p->mappingManager->setInstrumentName (1, 2, "CLAP");
    const auto busy = save (*p);

    int restored = 0, themes = 0, xy = 0, padVelocities = 0, presets = 0;
    juce::String lastTheme;
    std::map<std::tuple<int, int, int>, int> kitCells;
    std::map<int, int> harmonicRoutes;
    p->onStateRestored = [&] { ++restored; };
    p->onThemeChanged = [&] (const juce::String& name) { ++themes; lastTheme = name; };
    p->onXyAnimationModeChanged = [&] (int) { ++xy; };
    p->onPadVelocityChanged = [&] { ++padVelocities; };
    p->onKitDataChanged = [&] (int slot, int c, int field) { ++kitCells[{ slot, c, field }]; };
    p->onHarmonicReceiverRouteChanged = [&] (int c) { ++harmonicRoutes[c]; };
    p->presetManager->onPresetChanged = [&] { ++presets; };
    NameCounter names;
    p->mappingManager->addInstrumentNameListener (&names);

    constexpr int restores = 200;
    std::thread host ([&] {
        for (int i = 0; i < restores; ++i)
        {
            const auto& state = (i % 2) == 0 ? plain : busy;
            p->setStateInformation (state.getData(), (int) state.getSize());
        }
    });
    host.join();
    ASSERT_TRUE (runPostedCalls());

    EXPECT_EQ (restored, 1);
    EXPECT_EQ (themes, 1);
    EXPECT_EQ (lastTheme, "Light") << "the call reads what the last restore left";
    EXPECT_EQ (xy, 1);
    EXPECT_EQ (padVelocities, 1);
    EXPECT_EQ (presets, 1);
    EXPECT_EQ (names.calls, 1);
    EXPECT_EQ (kitCells.size(), 54u);
    for (const auto& [cell, calls] : kitCells)
        EXPECT_EQ (calls, 1) << std::get<0> (cell) << " " << std::get<1> (cell) << " " << std::get<2> (cell);
    EXPECT_EQ (harmonicRoutes.size(), 6u);
    for (const auto& [channel, calls] : harmonicRoutes)
        EXPECT_EQ (calls, 1) << channel;
    EXPECT_EQ (p->getThemeName(), "Light");

    // The restoring marks end with the flood: a later edit counts again.
    EXPECT_FALSE (p->presetManager->suppressModified.load());
    EXPECT_FALSE (p->mappingManager->restoring.load());
    p->mappingManager->removeInstrumentNameListener (&names);
}

namespace
{
struct Receiver final : juce::Component
{
    void changed (int channel, int field) { calls.emplace_back (channel, field); }
    std::vector<std::pair<int, int>> calls;
};
} // namespace

TEST (KovoNoticeFlood, ATabsCallbackRunsEachDistinctCallOnceInItsOrder)
{
    auto tab = std::make_unique<Receiver>();
    auto callback = PostedTabCallback<Receiver, int, int>::make (*tab, &Receiver::changed);
    std::thread ([&] {
        for (int i = 0; i < 300; ++i)
        {
            callback (i % 3, 0);
            callback (5, 1);
        }
    }).join();
    ASSERT_TRUE (runPostedCalls());
    EXPECT_EQ (tab->calls, (std::vector<std::pair<int, int>> { { 0, 0 }, { 5, 1 }, { 1, 0 }, { 2, 0 } }));

    // A call queued for a tab that is gone finds nothing; the next tab's callback starts afresh.
    callback (4, 4);
    tab.reset();
    ASSERT_TRUE (runPostedCalls());
    auto next = std::make_unique<Receiver>();
    auto nextCallback = PostedTabCallback<Receiver, int, int>::make (*next, &Receiver::changed);
    nextCallback (1, 1);
    ASSERT_TRUE (runPostedCalls());
    EXPECT_EQ (next->calls, (std::vector<std::pair<int, int>> { { 1, 1 } }));
}
