#include "ProcessorTestHost.h"
#include "support/RunMessagesUntil.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace processor_test;

namespace
{
struct KitCall
{
    int slot, channel, field;
    bool operator== (const KitCall& o) const { return slot == o.slot && channel == o.channel && field == o.field; }
};

TEST (ProcessorSetters, KitDataIsClampedIndexCheckedAndReported)
{
    auto p = makeProcessor();
    std::vector<KitCall> calls;
    p->onKitDataChanged = [&] (int s, int c, int f) { calls.push_back ({ s, c, f }); };

    struct NoteRow { int slot, channel, note; int want; bool stored; };
    const NoteRow notes[] = {
        { 0, 0, 200, 127, true }, { 1, 3, -5, 0, true }, { 2, 5, 64, 64, true },
        { 3, 0, 50, 0, false }, { -1, 0, 50, 0, false }, { 0, 6, 50, 0, false }, { 0, -1, 50, 0, false },
    };
    for (const auto& r : notes)
    {
        calls.clear();
        p->setKitNote (r.slot, r.channel, r.note);
        EXPECT_EQ (p->getKitNote (r.slot, r.channel), r.want) << r.slot << "/" << r.channel;
        EXPECT_EQ (calls.size(), r.stored ? 1u : 0u);
        if (r.stored)
        {
            EXPECT_EQ (calls[0], (KitCall { r.slot, r.channel, 0 }));
        }
    }

    struct LengthRow { int slot, channel, code; int want; };
    const LengthRow lengths[] = { { 0, 0, 40, 35 }, { 1, 2, -3, 0 }, { 2, 1, 15, 15 }, { 0, 6, 15, 3 }, { 3, 0, 15, 3 } };
    for (const auto& r : lengths)
    {
        p->setKitLength (r.slot, r.channel, r.code);
        EXPECT_EQ (p->getKitLength (r.slot, r.channel), r.want) << r.slot << "/" << r.channel;
    }
    EXPECT_EQ (p->getKitLength (1, 3), 3); // untouched default "16N"
    EXPECT_EQ (p->getKitNote (2, 4), 39);  // untouched default

    // Slot 0 is kit 2; kit 1's switch follows only its parameter.
    calls.clear();
    p->setKitNoteOff (0, 2, true);
    EXPECT_TRUE (p->isKitNoteOff (1, 2));
    EXPECT_FALSE (p->isKitNoteOff (0, 2));
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0], (KitCall { 0, 2, 1 }));
    setParameter (*p, "kit1_hh_note_off", 1.0f);
    EXPECT_TRUE (p->isKitNoteOff (0, 2));
    EXPECT_FALSE (p->isKitNoteOff (2, 2));
    p->setKitNoteOff (3, 2, true);
    EXPECT_EQ (calls.size(), 1u);
}

TEST (ProcessorSetters, RefreshRequestsFromSettersAndParameters)
{
    auto p = makeProcessor();
    // A fresh generator asks for one refresh so that its first block plays at the defaults.
    EXPECT_TRUE (p->isEngineRefreshRequested());
    Host host (*p);
    host.block();
    EXPECT_FALSE (p->isEngineRefreshRequested());

    struct Row { const char* what; std::function<void (TessarinKovoProcessor&)> change; bool refresh; };
    const Row rows[] = {
        { "kit note", [] (auto& q) { q.setKitNote (0, 0, 40); }, true },
        { "kit length", [] (auto& q) { q.setKitLength (0, 0, 5); }, false },
        { "kit note-off", [] (auto& q) { q.setKitNoteOff (0, 0, true); }, false },
        { "chaos type", [] (auto& q) { q.setChaosType (1); }, true },
        { "swing grid", [] (auto& q) { q.setSwingGrid (2); }, false },
        { "linear grid", [] (auto& q) { q.setLinearGrid (4); }, false },
        { "internal tempo", [] (auto& q) { q.setInternalClockBpm (100.0f); }, true },
        { "linear priority", [] (auto& q) { setParameter (q, "linear_priority_sn", 3.0f); }, true },
        { "density", [] (auto& q) { setParameter (q, "density_sd", 10.0f); }, true },
        { "harmonic shape", [] (auto& q) { setParameter (q, "bd_harmonic_shape", 4.0f); }, true },
        { "swing (not listened)", [] (auto& q) { setParameter (q, "sn_swing", 20.0f); }, false },
        { "clock ratio (not listened)", [] (auto& q) { setParameter (q, "hh_clock_ratio", 3.0f); }, false },
        { "harmonic hold (not listened)", [] (auto& q) { setParameter (q, "harmonic_hold", 1.0f); }, false },
    };
    for (const auto& r : rows)
    {
        host.block();
        ASSERT_FALSE (p->isEngineRefreshRequested());
        r.change (*p);
        EXPECT_EQ (p->isEngineRefreshRequested(), r.refresh) << r.what;
    }

    EXPECT_EQ ((p->setLinearGrid (9), p->getLinearGrid()), 5);
    EXPECT_EQ ((p->setLinearGrid (-2), p->getLinearGrid()), 0);
    EXPECT_EQ ((p->setSwingGrid (7), p->getSwingGrid()), 5);
    EXPECT_EQ ((p->setChaosType (1), p->getChaosType()), 1);
    EXPECT_EQ ((p->setChaosType (2), p->getChaosType()), 0);
    EXPECT_EQ ((p->setInternalClockBpm (500.0f), p->getInternalClockBpm()), 240.0f);
    EXPECT_EQ ((p->setMidiInputChannel (20), p->getMidiInputChannel()), 16);
    EXPECT_EQ ((p->setMidiInputChannel (-3), p->getMidiInputChannel()), 0);
}

TEST (ProcessorSetters, ReceiverRoutes)
{
    auto p = makeProcessor();
    std::vector<int> harmonicCalls, drumCalls;
    p->onHarmonicReceiverRouteChanged = [&] (int c) { harmonicCalls.push_back (c); };
    p->onDrumRouteChanged = [&] (int c) { drumCalls.push_back (c); }; // the other spelling of the same callback

    p->setHarmonicReceiverRoute (1, 40);
    EXPECT_EQ (p->getHarmonicReceiverRoute (1), 36.0f);
    p->setHarmonicReceiverRoute (1, 36); // unchanged: nothing fires
    p->setHarmonicReceiverRoute (6, 3);
    p->setHarmonicReceiverRoute (-1, 3);
    EXPECT_EQ (harmonicCalls, std::vector<int> ({ 1 }));
    EXPECT_EQ (p->getHarmonicReceiverRoute (6), 0.0f);

    setParameter (*p, "active_kit", 2.0f);
    p->setDrumReceiverRoute (0, 3);
    EXPECT_EQ (p->getDrumReceiverRoute (0), 3.0f);
    EXPECT_EQ (p->getKitDrumReceiverRoute (2, 0), 3);
    for (int kit : { 0, 1, 3 })
        EXPECT_EQ (p->getKitDrumReceiverRoute (kit, 0), 0) << kit;
    p->setDrumReceiverRoute (0, 3);
    p->setDrumReceiverRoute (0, -4);
    EXPECT_EQ (p->getDrumReceiverRoute (0), 0.0f);
    EXPECT_EQ (drumCalls, std::vector<int> ({ 0, 0 }));
    EXPECT_EQ (p->getDrumReceiverRoute (9), 0.0f);
}

TEST (ProcessorSetters, StartRoutesByBuildAndTestSwitch)
{
    struct Row { const char* what; juce::AudioProcessor::WrapperType type; const char* env; float harmonic; float drum; };
    const Row rows[] = {
        { "plug-in", juce::AudioProcessor::wrapperType_VST3, nullptr, 0.0f, 0.0f },
        { "plug-in, switch 0", juce::AudioProcessor::wrapperType_VST3, "0", 0.0f, 0.0f },
        { "plug-in, switch 1", juce::AudioProcessor::wrapperType_VST3, "1", 6.0f, 0.0f },
        // Read by the switches' own parser: a sign, and a value beyond the integer range.
        { "plug-in, switch +2", juce::AudioProcessor::wrapperType_VST3, "+2", 6.0f, 0.0f },
        { "plug-in, switch 99999999999999999999", juce::AudioProcessor::wrapperType_VST3, "99999999999999999999", 6.0f, 0.0f },
        { "plug-in, switch abc", juce::AudioProcessor::wrapperType_VST3, "abc", 0.0f, 0.0f },
        { "standalone", juce::AudioProcessor::wrapperType_Standalone, nullptr, 2.0f, 1.0f },
        { "standalone, switch 1", juce::AudioProcessor::wrapperType_Standalone, "1", 6.0f, 1.0f },
    };
    for (const auto& r : rows)
    {
        if (r.env != nullptr)
            setenv ("TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS", r.env, 1);
        else
            unsetenv ("TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS");
        auto p = makeProcessor (r.type);
        for (int c = 0; c < 6; ++c)
        {
            EXPECT_EQ (p->getHarmonicReceiverRoute (c), r.harmonic) << r.what;
            EXPECT_EQ (p->getDrumReceiverRoute (c), r.drum) << r.what;
            EXPECT_EQ (p->getKitDrumReceiverRoute (3, c), (int) r.drum) << r.what;
        }
        EXPECT_EQ (p->internalClockSync.load(), r.type == juce::AudioProcessor::wrapperType_Standalone ? 0.0f : 1.0f);
    }
    unsetenv ("TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS");
}

TEST (ProcessorReactions, HarmonicSettingsFollowTheirParameters)
{
    auto p = makeProcessor();
    auto& state = p->getHarmonicStepState (2);
    EXPECT_EQ (p->getHarmonicLockCode (2), 6); // "2N"
    EXPECT_TRUE (p->isHarmonicLockOn (2));

    struct Row { const char* what; float lock; int code; bool on; bool heldCleared; bool timeReset; };
    const Row rows[] = {
        { "6 to 7 replaces the code and resets the time", 7.0f, 7, true, false, true },
        { "7 to 0 turns the lock off", 0.0f, 0, false, true, true },
        { "0 to 12 turns it on again", 12.0f, 12, true, true, true },
        { "12 to 12 changes nothing", 12.0f, 12, true, false, false },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.what);
        state.heldValid = 1;
        state.lockStepTime = 3.0;
        setParameter (*p, "hh_harmonic_lock", r.lock);
        EXPECT_EQ (p->getHarmonicLockCode (2), r.code);
        EXPECT_EQ (p->isHarmonicLockOn (2), r.on);
        // The step record belongs to the audio thread: the operations wait for the next block start.
        EXPECT_EQ (state.heldValid, 1);
        p->applyHarmonicStateRequests();
        EXPECT_EQ (state.heldValid == 0, r.heldCleared);
        EXPECT_EQ (state.lockStepTime == -1.0, r.timeReset);
    }

    setParameter (*p, "hh_harmonic_octaves", 7.0f);
    setParameter (*p, "hh_harmonic_transpose", 0.0f);
    setParameter (*p, "hh_harmonic_shape", 12.0f);
    EXPECT_EQ (p->getHarmonicOctaveCount (2), 8);
    EXPECT_EQ (p->getHarmonicTranspose (2), -4);
    EXPECT_EQ (p->getHarmonicShapeIndex (2), 12);
    EXPECT_NE (state.shape, 12);
    p->applyHarmonicStateRequests();
    EXPECT_EQ (state.shape, 12);
    EXPECT_EQ (p->getHarmonicShapeIndex (1), 0); // other channels untouched
}

TEST (ProcessorCallbacks, OffThreadCallsArePostedAndDieWithTheProcessor)
{
    auto p = makeProcessor();
    std::vector<KitCall> calls;
    bool onMessageThread = false;
    p->onKitDataChanged = [&] (int s, int c, int f) {
        calls.push_back ({ s, c, f });
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    };
    std::thread ([&] { p->setKitLength (1, 4, 9); }).join();
    EXPECT_TRUE (calls.empty());
    ASSERT_TRUE (runMessagesUntil ([&] { return ! calls.empty(); }));
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0], (KitCall { 1, 4, 2 }));
    EXPECT_TRUE (onMessageThread);

    // A posted call does nothing once its processor is gone.
    calls.clear();
    std::thread ([&] { p->setKitNote (0, 1, 50); }).join();
    p.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (calls.empty());
}

TEST (ProcessorCallbacks, SettingsCallbacksArePostedWithTheirValue)
{
    auto p = makeProcessor();
    std::vector<int> selections, tabs;
    p->onMasterSliderSelectionChanged = [&] (int i) { selections.push_back (i); };
    p->onSecondPanelTabStateChanged = [&] (int t) { tabs.push_back (t); };
    p->setMasterSliderSelect (9);
    p->setSecondPanelTabState (-2);
    p->setSecondPanelTabState (4);
    EXPECT_TRUE (selections.empty()); // posted, not called at once
    // A callback cleared after posting still runs once from its copy.
    p->onSecondPanelTabStateChanged = nullptr;
    EXPECT_TRUE (runMessagesUntil ([&] { return ! selections.empty(); }));
    EXPECT_EQ (selections, std::vector<int> ({ 9 })); // the unclamped index
    EXPECT_EQ (tabs, std::vector<int> ({ 0, 4 }));    // the clamped tab
    EXPECT_EQ (p->getMasterSliderSelect(), 5);
    EXPECT_EQ (p->getSecondPanelTabState(), 4);
    EXPECT_EQ (p->getSecondPanelLastTab(), 4);
}

TEST (ProcessorCallbacks, InstalledFlagsFollowTheCallbacks)
{
    auto p = makeProcessor();
    EXPECT_FALSE (p->onSoloActivity.isInstalled());
    p->onSoloActivity = [] (int, bool, double) {};
    EXPECT_TRUE (p->onSoloActivity.isInstalled());
    p->onSoloActivity = nullptr;
    EXPECT_FALSE (p->onSoloActivity.isInstalled());
    p->onSoloActivity = std::function<void (int, bool, double)>();
    EXPECT_FALSE (p->onSoloActivity.isInstalled());
    p->onMidiInputChanged = [] {}; // the other spelling of the same callback
    EXPECT_TRUE (p->onMidiInputDevicesChanged.isInstalled());
}

TEST (ProcessorCallbacks, ActivityDispatchOrder)
{
    auto p = makeProcessor();
    std::vector<juce::String> log;
    auto add = [&] (juce::String s) { log.push_back (s); };
    p->onPatternStepActivity = [&] (int c, bool a, bool b, bool m, bool e, bool ep, bool es, double bpm) { add ("pattern " + juce::String (c) + (a ? "A" : "") + (b ? "B" : "") + (m ? "M" : "") + (e ? "E" : "") + (ep ? "P" : "") + (es ? "S" : "") + " " + juce::String (bpm)); };
    p->onEuclideanRestartActivity = [&] (int c, bool v, double) { add ("restart " + juce::String (c) + (v ? "+" : "-")); };
    p->onPreProbabilityActivity = [&] (int c, bool v, double) { add ("pre " + juce::String (c) + (v ? "+" : "-")); };
    p->onPostProbabilityActivity = [&] (int c, bool v, double) { add ("post " + juce::String (c) + (v ? "+" : "-")); };
    p->onPreMuteActivity = [&] (int c, bool v, double) { add ("premute " + juce::String (c) + (v ? "+" : "-")); };
    p->onPostMuteActivity = [&] (int c, bool v, double) { add ("postmute " + juce::String (c) + (v ? "+" : "-")); };
    p->onSoloActivity = [&] (int c, bool v, double) { add ("solo " + juce::String (c) + (v ? "+" : "-")); };
    p->onLinearDrummingActivity = [&] (int c, bool k, int w, double) { add ("linear " + juce::String (c) + (k ? "+" : "-") + juce::String (w)); };
    p->onVelocityLevelActivity = [&] (int c, bool v, double) { add ("level " + juce::String (c) + (v ? "+" : "-")); };
    p->onVelocityActivity = [&] (int c, bool v, double) { add ("velocity " + juce::String (c) + (v ? "+" : "-")); };
    p->onHitPlayedActivity = [&] (int c, bool h, double) { add ("played " + juce::String (c) + (h ? "H" : "")); };
    p->onHarmonicOutputActivity = [&] (int c, bool r, double) { add ("harmonic " + juce::String (c) + (r ? "+" : "-")); };
    p->onHarmonicDrummingActivity = [&] (int d, int s, double) { add ("lane " + juce::String (d) + "/" + juce::String (s)); };
    p->onDrumHitActivity = [&] (int a, std::uint8_t v, int c, int b, double pos, double bpm) { add ("hit " + juce::String (a) + " " + juce::String (v) + " " + juce::String (c) + " " + juce::String (b) + " " + juce::String (pos) + " " + juce::String (bpm)); };

    BlockActivityReport r;
    r.bpm = 96.0;
    auto& e = r.channels[4];
    e.active = e.mapLevelHit = e.euclidPresent = e.euclidAtStart = true;
    e.restarted = true;
    e.preProbabilityTested = e.preProbabilityPassed = true;
    e.muteTested = true;
    e.postProbabilityTested = e.postProbabilityPassed = true;
    e.postMuteTested = e.postMutePassed = true;
    e.soloTested = e.soloPassed = true;
    e.linearTested = true;
    e.linearWinner = 1;
    e.velocityTested = e.levelNonZero = true;
    e.velocitySpreadTested = true;
    e.played = e.harmonicOnly = true;
    e.harmonicFired = true;
    r.channels[1].preProbabilityTested = true;
    r.laneGrid[3][5] = 1;
    r.laneGrid[0][2] = 1;
    r.addHit (5, 90, 7.5, 96.0);
    r.addHit (0, 40, 7.5, 96.0);
    p->dispatchActivity (r);

    const std::vector<juce::String> want = {
        "pre 1-",
        "pattern 4AES 96", "restart 4-", "pre 4+", "post 4+", "premute 4-", "postmute 4+", "solo 4+", "linear 4-1",
        "level 4+", "velocity 4-", "played 4H", "harmonic 4-",
        "lane 0/2", "lane 3/5",
        "hit 0 90 5 0 7.5 96", "hit 0 40 0 0 7.5 96",
    };
    EXPECT_EQ (log, want);

    // Uninstalled callbacks are skipped.
    log.clear();
    p->onPreProbabilityActivity = nullptr;
    p->onDrumHitActivity = nullptr;
    p->dispatchActivity (r);
    EXPECT_EQ (std::count_if (log.begin(), log.end(), [] (const juce::String& s) { return s.startsWith ("pre ") || s.startsWith ("hit"); }), 0);
}
} // namespace
