// What one block report does to the editor: the order the processor's posted dispatch runs the
// editor's handlers in, which indicator each field lights and whether bright (its own colour) or
// dim (the tab's first brighter fill), the beat monitor gate, the ripple maths and the spheres pulse.
#include "KovoEditorRig.h"

#include "foundation/themes/KovoColourIds.h"
#include "generator/tabs/HarmonicTabComponent.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/LinearTabComponent.h"
#include "generator/tabs/PatternTabComponent.h"
#include "generator/tabs/VelocityTabComponent.h"
#include "generator/tabs/widgets/TriggerPad.h"
#include "generator/tabs/xy/XYPadComponent.h"
#include "support/ThemedDefaultLookAndFeel.h"

#include <gtest/gtest.h>

#include <string>

using kovo_editor_test::EditorRig;
using processor_test::setParameter;

namespace
{
enum class Lit
{
    dark,
    bright,
    dim
};

Lit litOf (const ActivityDot& dot, juce::Colour dimColour)
{
    if (dot.getLevel() <= 0.0f)
        return Lit::dark;
    if (dot.flashColour == dimColour && dot.solid)
        return Lit::dim;
    return dot.flashColour == dot.colour && ! dot.solid ? Lit::bright : Lit::dark;
}

const char* name (Lit l)
{
    return l == Lit::dark ? "dark" : l == Lit::bright ? "bright" : "dim";
}

// Wraps the installed callback so each call first records a tag.
template <typename Slot>
void tap (Slot& slot, char tag, std::string& order)
{
    auto original = slot.function();
    slot = [original, tag, &order] (auto... args) {
        order.push_back (tag);
        original (args...);
    };
}

ChannelActivity everything()
{
    ChannelActivity a;
    a.active = a.mapLevelHit = a.mapChaosHit = a.mapPlayed = a.euclidPresent = a.euclidPlayed = a.euclidAtStart = true;
    a.restarted = a.restartPlayed = true;
    a.preProbabilityTested = a.postProbabilityTested = a.muteTested = a.postMuteTested = a.soloTested = true;
    a.velocityTested = a.velocitySpreadTested = a.linearTested = a.played = a.harmonicFired = true;
    return a;
}
} // namespace

TEST (KovoEditorReports, OneBlockReachesTheHandlersInTheDocumentedOrder)
{
    EditorRig rig;
    auto& p = *rig.processor;
    std::string order;
    tap (p.onPatternStepActivity, 'P', order);
    tap (p.onEuclideanRestartActivity, 'E', order);
    tap (p.onPreProbabilityActivity, 'a', order);
    tap (p.onPostProbabilityActivity, 'b', order);
    tap (p.onPreMuteActivity, 'c', order);
    tap (p.onPostMuteActivity, 'd', order);
    tap (p.onSoloActivity, 's', order);
    tap (p.onLinearDrummingActivity, 'L', order);
    tap (p.onVelocityLevelActivity, 'V', order);
    tap (p.onVelocityActivity, 'v', order);
    tap (p.onHitPlayedActivity, 'K', order);
    tap (p.onHarmonicOutputActivity, 'O', order);
    tap (p.onHarmonicDrummingActivity, 'M', order);
    tap (p.onDrumHitActivity, 'H', order);

    BlockActivityReport r;
    r.bpm = 120.0;
    r.channels[0] = everything();
    r.channels[2] = everything();
    r.laneGrid[1][3] = 1;
    r.laneGrid[0][5] = 1;
    r.addHit (2, 100, 1.0, 120.0);
    r.addHit (0, 90, 1.25, 120.0);
    p.dispatchActivity (r);

    EXPECT_EQ (order, "PEabcdsLVvKO" "PEabcdsLVvKO" "MM" "HH");
    // The matrix cells come row by row; the hits in recording order.
    auto& h = *rig.editor->harmonicTab;
    EXPECT_GT (h.matrixLeds[0][5]->level, 0.0f);
    EXPECT_GT (h.matrixLeds[1][3]->level, 0.0f);
    EXPECT_GT (h.triggerLeds[0]->level, 0.0f);
    EXPECT_EQ (h.matrixLeds[3][1]->level, 0.0f);
}

TEST (KovoEditorReports, GateDotsFlashBrightWhenPassedAndDimWhenBlocked)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& p = *rig.processor;
    auto& lin = *e.linearTab;
    auto& vel = *e.velocityTab;
    const auto linDim = lin.findColour (KovoColourIds::fillBrighterColourId);
    const auto velDim = vel.findColour (KovoColourIds::fillBrighterColourId);

    BlockActivityReport r;
    r.bpm = 100.0;
    auto& passed = r.channels[1];
    passed.preProbabilityTested = passed.preProbabilityPassed = true;
    passed.postProbabilityTested = passed.postProbabilityPassed = true;
    passed.muteTested = passed.mutePassed = true;
    passed.postMuteTested = passed.postMutePassed = true;
    passed.soloTested = passed.soloPassed = true;
    passed.velocityTested = passed.levelNonZero = true;
    passed.velocitySpreadTested = passed.velocityNonZero = true;
    auto& blocked = r.channels[4];
    blocked.preProbabilityTested = blocked.postProbabilityTested = blocked.muteTested = true;
    blocked.postMuteTested = blocked.soloTested = blocked.velocityTested = blocked.velocitySpreadTested = true;
    p.dispatchActivity (r);

    struct Row
    {
        const char* what;
        const ActivityDot& passedDot;
        const ActivityDot& blockedDot;
        juce::Colour dim;
        Lit whenPassed;
    };
    const Row rows[] = {
        { "pre probability", *lin.probPreDots[1], *lin.probPreDots[4], linDim, Lit::bright },
        { "post probability", *lin.probPostDots[1], *lin.probPostDots[4], linDim, Lit::bright },
        { "pre mute", *lin.mutePreDots[1], *lin.mutePreDots[4], linDim, Lit::dark },
        { "post mute", *lin.mutePostDots[1], *lin.mutePostDots[4], linDim, Lit::dark },
        { "solo", *lin.soloDots[1], *lin.soloDots[4], linDim, Lit::bright },
        { "velocity level", *vel.levelDots[1], *vel.levelDots[4], velDim, Lit::bright },
        { "velocity gate", *vel.randomDots[1], *vel.randomDots[4], velDim, Lit::bright },
    };
    for (const auto& row : rows)
    {
        EXPECT_STREQ (name (litOf (row.passedDot, row.dim)), name (row.whenPassed)) << row.what;
        EXPECT_STREQ (name (litOf (row.blockedDot, row.dim)), name (Lit::dim)) << row.what;
    }
    EXPECT_STREQ (name (litOf (*lin.probPreDots[0], linDim)), "dark"); // an unreported channel
}

TEST (KovoEditorReports, LinearPriorityFlashesTheOwnOrTheWinnersColumn)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& lin = *e.linearTab;
    lin.priority = { 2, 0, 5, 1, 4, 3 };

    e.handleLinearPriority (0, true, -1, 120.0); // played: row 0 at its own column 2
    EXPECT_GT (lin.priorityLeds[0][2]->level, 0.0f);
    EXPECT_FALSE (lin.priorityLeds[0][2]->useCustomColour);

    e.handleLinearPriority (3, false, 2, 120.0); // lost to channel 2: row 3 at channel 2's column 5
    auto& led = *lin.priorityLeds[3][5];
    EXPECT_EQ (led.level, 1.0f);
    EXPECT_TRUE (led.useCustomColour);
    EXPECT_EQ (led.customColour, led.findColour (KovoColourIds::fillBrighterColourId));
    EXPECT_DOUBLE_EQ (led.periodMs, 125.0); // 15000 / 120
    EXPECT_DOUBLE_EQ (led.holdMs, 75.0);
    EXPECT_DOUBLE_EQ (led.fadeMs, 50.0);
    EXPECT_TRUE (led.isTimerRunning());

    lin.priority[1] = 7; // a winner whose column is out of range shows nothing
    e.handleLinearPriority (4, false, 1, 120.0);
    e.handleLinearPriority (4, false, 9, 120.0);
    for (auto& l : lin.priorityLeds[4])
        EXPECT_EQ (l->level, 0.0f);
}

TEST (KovoEditorReports, PriorityDimFlashPeriodFollowsTheTempoWithAFloor)
{
    const ThemedDefaultLookAndFeel theme; // the LED takes its flash colour from the theme
    PriorityLEDButton led;
    struct Case
    {
        double bpm, period;
    };
    for (auto c : { Case { 60.0, 250.0 }, Case { 150.0, 100.0 }, Case { 300.0, 100.0 }, Case { 0.0, 100.0 }, Case { -5.0, 100.0 } })
    {
        TessarinKovoEditor::priorityDimFlash (led, c.bpm);
        EXPECT_DOUBLE_EQ (led.periodMs, c.period) << c.bpm;
        EXPECT_DOUBLE_EQ (led.holdMs, c.period * 0.6) << c.bpm;
    }
}

TEST (KovoEditorReports, KitHitWithTheNoteOffFlagLightsTheNoteDotAndTheHarmonicStepLed)
{
    EditorRig rig;
    auto& e = rig.e();
    setParameter (*rig.processor, "active_kit", 2.0f);
    auto& kit = *e.kitTab;
    const auto dim = kit.findColour (KovoColourIds::fillBrighterColourId);

    e.handleKitHit (3, true, 120.0);
    EXPECT_STREQ (name (litOf (*kit.noteDots[2][3], dim)), "dim");
    EXPECT_STREQ (name (litOf (*kit.noteDots[0][3], dim)), "dark");
    EXPECT_GT (e.harmonicTab->drumBeatLeds[3]->getLevel(), 0.0f);

    e.handleKitHit (1, false, 120.0);
    EXPECT_STREQ (name (litOf (*kit.noteDots[2][1], dim)), "dark");
    EXPECT_EQ (e.harmonicTab->drumBeatLeds[1]->getLevel(), 0.0f);
}

TEST (KovoEditorReports, BeatMonitorOffKeepsOnlyStepLedsRipplesSpheresAndTheMatrix)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& p = *rig.processor;
    p.onBeatMonitorChanged (false);
    EXPECT_FALSE (e.patternTab->activityEnabled);
    EXPECT_FALSE (e.harmonicTab->beatMonitorEnabled);
    e.xyPad->setAnimationMode (1);

    BlockActivityReport r;
    r.bpm = 120.0;
    r.channels[0] = everything();
    r.laneGrid[0][0] = 1;
    r.addHit (0, 127, 0.0, 120.0);
    p.dispatchActivity (r);

    EXPECT_EQ (e.patternTab->dotsAfterDensity[0]->getLevel(), 0.0f);
    EXPECT_EQ (e.patternTab->resetDots[0]->getLevel(), 0.0f);
    EXPECT_EQ (e.linearTab->probPreDots[0]->getLevel(), 0.0f);
    EXPECT_EQ (e.velocityTab->levelDots[0]->getLevel(), 0.0f);
    EXPECT_EQ (e.kitTab->noteDots[0][0]->getLevel(), 0.0f);
    EXPECT_EQ (e.harmonicTab->outputActivityDots[0]->getLevel(), 0.0f);
    EXPECT_EQ (e.harmonicTab->drumBeatLeds[0]->getLevel(), 0.0f);
    EXPECT_EQ (e.linearTab->priorityLeds[0][0]->level, 0.0f);

    EXPECT_GT (e.patternTab->leds[0]->getLevel(), 0.0f);
    EXPECT_GT (e.velocityTab->rowLeds[0]->getLevel(), 0.0f);
    EXPECT_GT (e.linearTab->rowLeds[0]->getLevel(), 0.0f);
    EXPECT_GT (e.kitTab->rowLeds[0]->getLevel(), 0.0f);
    EXPECT_GT (e.harmonicTab->matrixLeds[0][0]->level, 0.0f);
    EXPECT_GT (e.kitTab->triggerPads[0]->getNoteLevel(), 0.0f); // the pad monitor is on by default
    EXPECT_EQ (e.kitTab->triggerPads[1]->getNoteLevel(), 0.0f);
    EXPECT_TRUE (e.xyPad->ripples->pointPool[0].active);
    EXPECT_FLOAT_EQ (e.xyPad->spheres->channelPulse[0].load(), 3.4f);
}

TEST (KovoEditorReports, NotePlayedSpawnsOneMarkAndThreeRingsOnTheChannelLane)
{
    EditorRig rig;
    auto& e = rig.e();
    e.xyPad->setAnimationMode (1);
    auto& rip = *e.xyPad->ripples;
    ASSERT_EQ (rip.getWidth(), 290);
    const float base = rip.baseSize;

    // Channel 1 (SN) on lane 1: half way down; beat 2.0 on the 16-step bar is step 8.
    e.handleNotePlayed (64, 1, 2.0, 120.0);
    const auto& mark = rip.pointPool[0];
    EXPECT_TRUE (mark.active);
    EXPECT_NEAR (mark.x, 0.08f * 290.0f + 0.84f * 290.0f * 8.0f / 15.0f, 1.0e-3f);
    EXPECT_NEAR (mark.y, 145.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (mark.holdTicks, 3.0f);
    EXPECT_FLOAT_EQ (mark.size, base * 0.5f);
    const float vn = 64.0f / 127.0f;
    for (int k = 0; k < 3; ++k)
    {
        const auto& ring = rip.ripplePool[(size_t) k];
        EXPECT_TRUE (ring.active) << k;
        EXPECT_FLOAT_EQ (ring.radius, base * 0.3f + 8.0f * (float) k);
        EXPECT_NEAR (ring.maxRadius, (0.7f * vn + 0.3f) * 0.5f * 290.0f, 1.0e-3f);
        EXPECT_NEAR (ring.alpha, (0.5f - 0.12f * (float) k) * (0.4f * vn + 0.6f), 1.0e-5f);
    }
    EXPECT_FALSE (rip.ripplePool[3].active);

    // Lane 4 is a vertical track at half the width.
    e.handleNotePlayed (127, 4, 0.0, 120.0);
    EXPECT_NEAR (rip.pointPool[1].x, 145.0f, 1.0e-3f);
    EXPECT_NEAR (rip.pointPool[1].y, 0.08f * 290.0f, 1.0e-3f);

    e.handleNotePlayed (127, 6, 0.0, 120.0); // no such channel
    EXPECT_FALSE (rip.pointPool[2].active);

    e.xyPad->setAnimationMode (2); // ripples off: nothing new
    e.handleNotePlayed (127, 0, 0.0, 120.0);
    EXPECT_FALSE (rip.pointPool[2].active);
}

TEST (KovoEditorReports, RipplePhaseFollowsTheEuclideanLoopWhileBlended)
{
    EditorRig rig;
    auto& tree = rig.processor->getParameterTree();
    struct Case
    {
        float blend;
        float steps;
        double beat;
        float phase;
    };
    const Case cases[] = {
        { 0.0f, 7.0f, 2.0, 8.0f / 15.0f },  // no blend: 16 steps
        { 0.5f, 7.0f, 2.0, 1.0f / 6.0f },   // step 8 mod 7 = 1 of 0..6
        { 0.5f, 2.0f, 0.25, 1.0f },         // two steps: 0 or 1
        { 0.0f, 7.0f, -0.25, 1.0f },        // before the start wraps to the last step
        { 1.0f, 32.0f, 7.75, 31.0f / 31.0f },
        { 0.0f, 16.0f, 1.0e300, 0.0f },     // a huge position is still a whole number of bars
    };
    for (const auto& c : cases)
    {
        setParameter (*rig.processor, "sn_engine_probability", c.blend);
        setParameter (*rig.processor, "sn_euclidean_steps", c.steps);
        EXPECT_NEAR (TessarinKovoEditor::ripplePhase (tree, 1, c.beat), c.phase, 1.0e-6f)
            << c.blend << " " << c.steps << " " << c.beat;
    }
}

TEST (KovoEditorReports, HandlersIgnoreChannelsOutsideTheSix)
{
    EditorRig rig;
    auto& e = rig.e();
    for (int c : { -1, 6, 1000 })
    {
        e.handleLinearGate (0, c, false, 120.0);
        e.handleVelocityLevel (c, false, 120.0);
        e.handleKitHit (c, true, 120.0);
        e.handleHarmonicOutput (c, true, 120.0);
        e.handleHarmonicMatrixHit (c, 0, 120.0);
        e.handleHarmonicMatrixHit (0, c, 120.0);
        e.handleNotePlayed (100, c, 0.0, 120.0);
        e.handlePatternSources (c, true, true, true, true, true, true, 120.0);
        e.handleLinearPriority (c, true, 0, 120.0);
    }
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ (e.patternTab->leds[(size_t) r]->getLevel(), 0.0f);
}
