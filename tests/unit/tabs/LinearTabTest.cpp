// The LINEAR tab on a real processor: layout, the priority matrix by press, drag and double-click,
// the gate switches and their coupling, the knobs' marks from the timer, and what the processor
// plays when the tab changes priorities and gates; its square switch and bypass icon.
#include "TabOnProcessor.h"
#include "generator/tabs/LinearTabComponent.h"
#include "generator/tabs/TabHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

using tabs_test::click;
using editors_test::render;
using tabs_test::areaHasColour;
using tabs_test::GestureCounter;
using tabs_test::inkBounds;
using tabs_test::press;

namespace
{
using LinearTab = tabs_test::TabOnProcessor<LinearTabComponent>;

const juce::Identifier arc ("modArcProportion");
const juce::Identifier limitA ("masterLimitProportion");
const juce::Identifier limitB ("masterLimitProportion2");

int stageOf (LinearTab& t, int row)
{
    return LinearTabComponent::stageFromNormalised (t.tree().getParameter ("linear_priority_" + TabHelpers::channelId (row))->getValue());
}

int selectedLed (LinearTabComponent& tab, int row)
{
    int found = -1, count = 0;
    for (int s = 0; s < 6; ++s)
        if (tab.priorityLeds[(size_t) row][(size_t) s]->isSelected())
        {
            found = s;
            ++count;
        }
    return count == 1 ? found : -1;
}

struct ClickCounter : juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};

void dragOverlay (LinearTabComponent& tab, juce::Point<int> from, juce::Point<int> to, int steps)
{
    auto& overlay = tab.matrixOverlay;
    overlay.mouseDown (editors_test::mouseAt (overlay, (float) from.x, (float) from.y));
    for (int i = 1; i <= steps; ++i)
    {
        const auto p = from + (to - from) * i / steps;
        overlay.mouseDrag (editors_test::mouseAt (overlay, (float) p.x, (float) p.y));
    }
    overlay.mouseUp (editors_test::mouseAt (overlay, (float) to.x, (float) to.y));
}
} // namespace

TEST (LinearTab, LayoutOf860By780)
{
    LinearTab t;
    auto& tab = *t.tab;
    const std::pair<juce::Label*, int> headers[] = { { tab.channelHeader.get(), 0 }, { tab.probHeader1.get(), 1 },
                                                     { tab.mutePreHeader1.get(), 2 }, { tab.bypassHeader1.get(), 3 },
                                                     { tab.probHeader2.get(), 8 },    { tab.muteHeader2.get(), 9 },
                                                     { tab.soloHeader.get(), 10 },    { tab.ledHeader.get(), 11 } };
    for (const auto& [header, column] : headers)
        EXPECT_EQ (header->getBounds(), juce::Rectangle<int> (column * 71, 0, 71, 32)) << header->getName();
    EXPECT_EQ (tab.linearDrummingHeader->getBounds(), juce::Rectangle<int> (284, 0, 284, 32));
    EXPECT_EQ (tab.linearDrummingHeader->getText(), "LINEAR DRUMMING");
    EXPECT_EQ (tab.soloHeader->getName(), "soloHeader");
    EXPECT_EQ (tab.ledHeader->getText(), TabHelpers::getLastOnomatopoeia());

    for (int r = 0; r < 6; ++r)
    {
        const auto row = (size_t) r;
        const int top = 44 + 122 * r;
        EXPECT_EQ (tab.rowLabels[row]->getBounds(), juce::Rectangle<int> (0, top, 71, 122));
        EXPECT_EQ (tab.rowLabels[row]->getName(), "rowLabel" + juce::String (r));
        EXPECT_EQ (tab.probPreKnobs[row]->getBounds(), juce::Rectangle<int> (76, top + 30, 61, 61));
        EXPECT_EQ (tab.probPostKnobs[row]->getBounds(), juce::Rectangle<int> (573, top + 30, 61, 61));
        EXPECT_EQ (tab.mutePreSwitches[row]->getBounds(), juce::Rectangle<int> (150, top + 34, 54, 54));
        EXPECT_EQ (tab.bypassSwitches[row]->getBounds(), juce::Rectangle<int> (221, top + 34, 54, 54));
        EXPECT_EQ (tab.mutePostSwitches[row]->getBounds(), juce::Rectangle<int> (647, top + 34, 54, 54));
        EXPECT_EQ (tab.soloSwitches[row]->getBounds(), juce::Rectangle<int> (718, top + 34, 54, 54));
        EXPECT_EQ (tab.rowLeds[row]->getBounds(), juce::Rectangle<int> (781, top, 71, 122));
        const std::pair<ActivityDot*, int> dots[] = { { tab.probPreDots[row].get(), 2 }, { tab.probPostDots[row].get(), 9 },
                                                      { tab.mutePreDots[row].get(), 3 }, { tab.mutePostDots[row].get(), 10 },
                                                      { tab.soloDots[row].get(), 11 } };
        for (const auto& [dot, k] : dots)
            EXPECT_EQ (dot->getBounds(), juce::Rectangle<int> (k * 71 - 12, top + 52, 20, 20)) << "row " << r << " border " << k;
        for (int s = 0; s < 6; ++s)
            EXPECT_EQ (tab.priorityLeds[row][(size_t) s]->getBounds(), juce::Rectangle<int> (286 + 47 * s, top + 39, 43, 43));
    }
    EXPECT_EQ (tab.matrixOverlay.getBounds(), juce::Rectangle<int> (284, 44, 284, 732));
    EXPECT_EQ (tab.matrixOverlay.cellWidth, 47);
    EXPECT_EQ (tab.matrixOverlay.cellHeight, 122);

    tab.secondPanelMode = true;
    tab.resized();
    EXPECT_FALSE (tab.ledHeader->isVisible());
    for (auto& led : tab.rowLeds)
        EXPECT_FALSE (led->isVisible());
    EXPECT_EQ (tab.soloSwitches[5]->getBounds(), juce::Rectangle<int> (718, 44 + 610 + 34, 54, 54)) << "the rest stays";

    tab.setBounds (0, 0, 300, 120);
    EXPECT_EQ (tab.probHeader2->getBounds(), juce::Rectangle<int> (320, 0, 40, 11)) << "columns and rows keep 40 px";
    EXPECT_EQ (tab.rowLabels[1]->getBounds(), juce::Rectangle<int> (0, 57, 40, 40));
}

TEST (LinearTab, PriorityReadsAsTheNearestStage)
{
    const std::pair<float, int> table[] = { { 0.0f, 0 }, { 0.45f, 2 }, { 0.5f, 3 }, { 0.6f, 3 }, { 0.7f, 4 }, { 1.0f, 5 } };
    for (const auto& [normalised, stage] : table)
        EXPECT_EQ (LinearTabComponent::stageFromNormalised (normalised), stage) << normalised;
}

TEST (LinearTab, APressPicksOneCellAndASecondPressWritesNothing)
{
    LinearTab t;
    auto& tab = *t.tab;
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ (selectedLed (tab, r), 0) << "every priority starts at Priority 1";

    auto* hh = t.tree().getParameter ("linear_priority_hh");
    GestureCounter gestures (*hh);
    t.processor->linearPriorityDirty.store (0);
    press (tab.matrixOverlay, 4 * 47 + 10, 2 * 122 + 60);
    EXPECT_EQ (stageOf (t, 2), 4);
    EXPECT_EQ ((int) t.value ("linear_priority_hh"), 4);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (t.processor->linearPriorityDirty.load(), 1);
    EXPECT_EQ (selectedLed (tab, 2), 4);
    EXPECT_EQ (selectedLed (tab, 1), 0);

    t.processor->linearPriorityDirty.store (0);
    tabs_test::release (tab.matrixOverlay);
    press (tab.matrixOverlay, 4 * 47 + 20, 2 * 122 + 10);
    EXPECT_EQ (gestures.begins, 1) << "the selected cell again writes nothing";
    EXPECT_EQ (t.processor->linearPriorityDirty.load(), 0);

    // The LEDs take their own clicks where the overlay does not cover them.
    tab.priorityLeds[3][5]->mouseDown (editors_test::mouseAt (*tab.priorityLeds[3][5], 5, 5));
    EXPECT_EQ (stageOf (t, 3), 5);
}

TEST (LinearTab, ADragPaintsItsStageIntoEveryRowItCrossesOnce)
{
    LinearTab t;
    auto& tab = *t.tab;
    std::vector<std::unique_ptr<GestureCounter>> gestures;
    for (int r = 0; r < 6; ++r)
        gestures.push_back (std::make_unique<GestureCounter> (*t.tree().getParameter ("linear_priority_" + TabHelpers::channelId (r))));

    dragOverlay (tab, { 47 + 20, 10 }, { 47 + 25, 6 * 122 - 5 }, 40);
    for (int r = 0; r < 6; ++r)
    {
        EXPECT_EQ (stageOf (t, r), 1) << "row " << r;
        EXPECT_EQ (gestures[(size_t) r]->begins, 1) << "one write per cell, row " << r;
        EXPECT_EQ (selectedLed (tab, r), 1);
    }

    // Up to one cell above or left of the matrix still hits row or column 0; further out nothing.
    press (tab.matrixOverlay, 3 * 47 + 10, -100);
    EXPECT_EQ (stageOf (t, 0), 3);
    press (tab.matrixOverlay, -30, 122 + 10);
    EXPECT_EQ (stageOf (t, 1), 0);
    press (tab.matrixOverlay, 2 * 47, -130);
    EXPECT_EQ (stageOf (t, 0), 3);
    press (tab.matrixOverlay, 6 * 47 + 3, 10);
    EXPECT_EQ (stageOf (t, 0), 3) << "a seventh column does not exist";
}

TEST (LinearTab, ADoubleClickSetsTheStageInEveryRowAndWritesAllSix)
{
    LinearTab t;
    auto& tab = *t.tab;
    t.set ("linear_priority_sn", 3.0f);
    tab.timerCallback();
    std::vector<std::unique_ptr<GestureCounter>> gestures;
    for (int r = 0; r < 6; ++r)
        gestures.push_back (std::make_unique<GestureCounter> (*t.tree().getParameter ("linear_priority_" + TabHelpers::channelId (r))));

    t.processor->linearPriorityDirty.store (0);
    auto& overlay = tab.matrixOverlay;
    overlay.mouseDoubleClick (editors_test::mouseAt (overlay, 3 * 47 + 5, 4 * 122 + 5, editors_test::leftButton(), 2));
    for (int r = 0; r < 6; ++r)
    {
        EXPECT_EQ (stageOf (t, r), 3);
        EXPECT_EQ (gestures[(size_t) r]->begins, 1) << "written even when it held that stage, row " << r;
    }
    EXPECT_EQ (t.processor->linearPriorityDirty.load(), 1);
}

TEST (LinearTab, TheMatrixFollowsThePrioritiesFromOutside)
{
    LinearTab t;
    auto& tab = *t.tab;
    t.set ("linear_priority_bd_acc", 2.0f);
    EXPECT_EQ (selectedLed (tab, 3), 0) << "until the timer reads them";
    t.processor->linearPriorityDirty.store (0);
    tab.timerCallback();
    EXPECT_EQ (selectedLed (tab, 3), 2);
    EXPECT_EQ (tab.priority[3], 2);
    EXPECT_EQ (t.processor->linearPriorityDirty.load(), 0) << "reading sets no flag";
}

TEST (LinearTab, PostMuteAndSoloExcludeEachOtherPreMuteStaysFree)
{
    LinearTab t;
    auto& tab = *t.tab;
    click (*tab.mutePostSwitches[1]);
    EXPECT_EQ (t.value ("sn_mute_post"), 1.0f);
    EXPECT_TRUE (tab.mutePostSwitches[1]->isOn);

    click (*tab.soloSwitches[1]);
    EXPECT_EQ (t.value ("sn_solo_post"), 1.0f);
    EXPECT_EQ (t.value ("sn_mute_post"), 0.0f) << "SOLO on turns post MUTE off";
    EXPECT_FALSE (tab.mutePostSwitches[1]->isOn);

    click (*tab.mutePreSwitches[1]);
    EXPECT_EQ (t.value ("sn_mute_pre"), 1.0f);
    EXPECT_EQ (t.value ("sn_solo_post"), 1.0f) << "pre MUTE has no coupling";

    click (*tab.mutePostSwitches[1]);
    EXPECT_EQ (t.value ("sn_mute_post"), 1.0f);
    EXPECT_EQ (t.value ("sn_solo_post"), 0.0f);

    // From outside: the change that reaches the tab last stays on (the other switch goes off on
    // the message loop's next turn, outside the parameter's listener call).
    t.set ("hh_mute_post", 1.0f);
    t.set ("hh_solo_post", 1.0f);
    tabs_test::pumpMessages (20);
    EXPECT_EQ (t.value ("hh_solo_post"), 1.0f);
    EXPECT_EQ (t.value ("hh_mute_post"), 0.0f);
    EXPECT_TRUE (tab.soloSwitches[2]->isOn);
    EXPECT_FALSE (tab.mutePostSwitches[2]->isOn);
}

TEST (LinearTab, BypassWritesOneGestureAndFollowsWithoutWritingBack)
{
    LinearTab t;
    auto& tab = *t.tab;
    auto& bypass = *tab.bypassSwitches[4];
    auto* param = t.tree().getParameter ("sn_acc_linear_bypass");
    EXPECT_FALSE (bypass.isOn);
    EXPECT_EQ (bypass.toggle.getTitle(), param->getName (1024));

    GestureCounter gestures (*param);
    click (bypass);
    EXPECT_EQ (t.value ("sn_acc_linear_bypass"), 1.0f);
    EXPECT_TRUE (bypass.isOn);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    param->setValueNotifyingHost (0.0f);
    EXPECT_FALSE (bypass.toggle.getToggleState());
    EXPECT_FALSE (bypass.isOn);
    EXPECT_EQ (gestures.begins, 1) << "no write-back";
    EXPECT_EQ (gestures.changes, 2);
}

TEST (LinearTab, DoubleClickOrAltClickReturnsAProbabilityKnobTo100)
{
    LinearTab t;
    auto& knob = *t.tab->probPostKnobs[0];
    EXPECT_EQ (knob.getTitle(), t.tree().getParameter ("bd_probability_post")->getName (1024));
    knob.setValue (40.0, juce::sendNotificationSync);
    EXPECT_EQ (t.value ("bd_probability_post"), 40.0f);
    knob.mouseDoubleClick (editors_test::mouseAt (knob, 30, 30, editors_test::leftButton(), 2));
    EXPECT_EQ (t.value ("bd_probability_post"), 100.0f);

    knob.setValue (10.0, juce::sendNotificationSync);
    knob.mouseDown (editors_test::mouseAt (knob, 30, 30, editors_test::leftButton (juce::ModifierKeys::altModifier)));
    knob.mouseUp (editors_test::mouseAt (knob, 30, 30, editors_test::leftButton (juce::ModifierKeys::altModifier)));
    EXPECT_EQ (t.value ("bd_probability_post"), 100.0f);
}

TEST (LinearTab, TheTimerDrawsEffectiveProbabilitiesAndMasterLimitMarks)
{
    LinearTab t;
    processor_test::Host host (*t.processor);
    t.set ("sn_probability_pre", 50.0f);
    t.set ("master_linear_prob_pre", 80.0f);
    t.set ("master_linear_post_pre", 30.0f);
    host.block();

    auto& pre = *t.tab->probPreKnobs[1];
    auto& post = *t.tab->probPostKnobs[1];
    t.processor->masterLimitTick.store (0.0f);
    t.tab->timerCallback();
    EXPECT_NEAR ((double) pre.getProperties()[arc], 0.4, 1e-6) << "50 % of the knob under an 80 % master";
    EXPECT_NEAR ((double) post.getProperties()[arc], 0.3, 1e-6);
    EXPECT_FALSE (pre.getProperties().contains (limitA));

    t.processor->masterLimitTick.store (1.0f);
    t.tab->timerCallback();
    EXPECT_EQ ((double) pre.getProperties()[limitA], 0.0);
    EXPECT_NEAR ((double) pre.getProperties()[limitB], 0.8, 1e-6);
    EXPECT_NEAR ((double) post.getProperties()[limitB], 0.3, 1e-6);

    t.set ("master_linear_prob_pre_mode", 0.0f);
    host.block();
    t.tab->timerCallback();
    EXPECT_EQ ((double) pre.getProperties()[limitB], 1.0) << "a master that is switched off does not limit";
    EXPECT_NEAR ((double) pre.getProperties()[arc], 0.5, 1e-6);

    t.processor->masterLimitTick.store (0.0f);
    t.tab->timerCallback();
    EXPECT_FALSE (pre.getProperties().contains (limitA));
    EXPECT_FALSE (pre.getProperties().contains (limitB));
}

TEST (LinearTab, PrioritiesAndGatesSetInTheTabDecideWhichDrumPlays)
{
    LinearTab t;
    auto& tab = *t.tab;
    processor_test::Host host (*t.processor);
    host.head.playing = true;
    t.set ("density_sd", 0.0f);
    t.set ("density_bd", 255.0f);
    t.set ("density_hh", 255.0f);
    const int bd = (int) t.value ("bd_note");
    const int hh = (int) t.value ("hh_note");

    // Two bars from the start each time: the note-on positions of each drum, from the run's start.
    const auto play = [&host]
    {
        host.head.ppq = 0.0;
        const auto start = host.elapsed;
        std::map<int, std::set<juce::int64>> at;
        for (const auto& e : host.blocks (190))
            if (e.message.isNoteOn() && e.message.getChannel() == 10)
                at[e.message.getNoteNumber()].insert ((e.sample - start) / 64);
        return at;
    };
    const auto shared = [] (const std::set<juce::int64>& a, const std::set<juce::int64>& b)
    {
        std::vector<juce::int64> both;
        std::set_intersection (a.begin(), a.end(), b.begin(), b.end(), std::back_inserter (both));
        return both;
    };

    play();
    auto equal = play();
    const auto steps = shared (equal[bd], equal[hh]);
    ASSERT_GT (steps.size(), 8u) << "with equal priorities both drums sound on shared steps";

    // BD last, HH first: on the shared steps only HH sounds.
    press (tab.matrixOverlay, 5 * 47 + 5, 5);
    tabs_test::release (tab.matrixOverlay);
    play();
    auto hhFirst = play();
    for (auto step : steps)
    {
        EXPECT_EQ (hhFirst[bd].count (step), 0u) << "step " << step;
        EXPECT_EQ (hhFirst[hh].count (step), 1u) << "step " << step;
    }

    // The reverse.
    press (tab.matrixOverlay, 0 * 47 + 5, 5);
    press (tab.matrixOverlay, 5 * 47 + 5, 2 * 122 + 5);
    play();
    auto bdFirst = play();
    for (auto step : steps)
    {
        EXPECT_EQ (bdFirst[bd].count (step), 1u) << "step " << step;
        EXPECT_EQ (bdFirst[hh].count (step), 0u) << "step " << step;
    }

    // BYPASS takes HH out of the linear drumming: both sound again.
    click (*tab.bypassSwitches[2]);
    play();
    auto bypassed = play();
    EXPECT_EQ (shared (bypassed[bd], bypassed[hh]), steps);

    // Gates: pre MUTE silences HH; SOLO on BD silences the others.
    click (*tab.mutePreSwitches[2]);
    play();
    EXPECT_TRUE (play()[hh].empty());
    click (*tab.mutePreSwitches[2]);
    click (*tab.soloSwitches[0]);
    play();
    auto solo = play();
    EXPECT_EQ (solo[bd], bypassed[bd]);
    EXPECT_TRUE (solo[hh].empty());
}

TEST (LinearTab, ARowLedPreviewsItsDrumAndDrawsAWord)
{
    LinearTab t;
    processor_test::Host host (*t.processor);
    auto& led = *t.tab->rowLeds[5];
    led.mouseDown (editors_test::mouseAt (led, 30, 30));
    const auto hits = tabs_test::countNoteOns (host.blocks (2));
    EXPECT_EQ (hits.count ((int) t.value ("hh_acc_note")), 1u);
    EXPECT_TRUE (TabHelpers::onomatopoeiaList (5).contains (t.tab->ledHeader->getText()));
}

TEST (LinearToggleButton, TheSquareSitsCentredWithTwoPixelsOnEverySide)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    LinearToggleButton wide (LinearToggleButton::muteKind);
    wide.setSize (100, 30);
    EXPECT_EQ (inkBounds (render (wide)), juce::Rectangle<int> (37, 2, 26, 26)) << "a 26 px square at x 37 with its outline";

    LinearToggleButton tiny (LinearToggleButton::soloKind);
    tiny.setSize (3, 3);
    EXPECT_TRUE (inkBounds (render (tiny)).isEmpty()) << "a switch below 4 x 4 draws nothing";
    click (tiny);
    EXPECT_TRUE (tiny.toggle.getToggleState()) << "and still toggles";
    EXPECT_TRUE (tiny.isOn);
}

TEST (LinearToggleButton, AClickRunsTheToggleListenersAndOnClickBeforeItReturns)
{
    LinearToggleButton button (LinearToggleButton::bypassKind);
    button.setSize (40, 40);
    ClickCounter counter;
    button.toggle.addListener (&counter);
    bool onClickRan = false;
    button.toggle.onClick = [&] { onClickRan = button.toggle.getToggleState(); };

    press (button);
    EXPECT_EQ (counter.clicks, 1);
    EXPECT_TRUE (onClickRan);
    EXPECT_TRUE (button.isOn);

    button.toggle.setToggleState (false, juce::dontSendNotification);
    EXPECT_TRUE (button.isOn) << "a silent change leaves the drawn state to the owner";
    button.setOn (false);
    EXPECT_FALSE (button.isOn);
    button.toggle.removeListener (&counter);
}

TEST (LinearToggleButton, OnColourLettersAndTheBareSquare)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    const auto header = lnf.scheme.colour (ColorScheme::TextHeader);
    const auto channel = juce::Colour (0xffff2020);
    const std::pair<int, bool> cases[] = { { LinearToggleButton::muteKind, true }, { LinearToggleButton::soloKind, true },
                                           { LinearToggleButton::bypassKind, true }, { 3, false } };
    for (const auto& [kind, hasContent] : cases)
    {
        LinearToggleButton button (kind);
        button.colour = channel;
        button.setSize (60, 60);
        const auto centre = juce::Rectangle<int> (15, 15, 30, 30);
        EXPECT_EQ (areaHasColour (render (button), centre, header, 40), hasContent) << "kind " << kind << " off";
        EXPECT_FALSE (areaHasColour (render (button), { 0, 0, 60, 60 }, channel, 30)) << "off shows no channel colour";
        button.setOn (true);
        EXPECT_EQ (areaHasColour (render (button), centre, channel, 30), hasContent) << "kind " << kind << " on";
        EXPECT_TRUE (areaHasColour (render (button), { 0, 28, 6, 4 }, channel, 30)) << "the outline of an on switch";
    }
}

TEST (LinearToggleButton, TheBypassIconKeepsItsAspect)
{
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (image);
        drawCircleArrowIcon (g, { 0.0f, 0.0f, 40.0f, 40.0f }, 22.4f, juce::Colours::white);
    }
    const auto ink = inkBounds (image);
    // Anti-aliasing adds up to a pixel on each side.
    EXPECT_NEAR (ink.getWidth(), 22.4, 2.0);
    EXPECT_NEAR (ink.getHeight(), 10.3, 2.0);
    EXPECT_GT ((float) ink.getWidth() / (float) ink.getHeight(), 1.8f);
    EXPECT_NEAR (ink.getCentreX(), 20, 1);
    EXPECT_NEAR (ink.getCentreY(), 20, 1);
}
