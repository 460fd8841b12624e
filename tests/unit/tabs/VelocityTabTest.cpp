// The VELOCITY tab and its bender widgets on a real processor: layout, knobs that edit and follow
// their parameters, the level marks of the timer, RANDOMIZE / RESET, the bypass switches and the
// accent curve.
#include "TabOnProcessor.h"
#include "support/RunMessagesUntil.h"
#include "support/ParameterTreeHost.h"
#include "generator/tabs/TabHelpers.h"
#include "generator/tabs/VelocityTabComponent.h"

#include <gtest/gtest.h>

#include <cmath>

using editors_test::mouseAt;
using editors_test::render;
using tabs_test::click;
using tabs_test::press;

namespace
{
using VelocityTab = tabs_test::TabOnProcessor<VelocityTabComponent>;

const juce::Identifier arc ("modArcProportion");
const juce::Identifier limitA ("masterLimitProportion");
const juce::Identifier limitB ("masterLimitProportion2");

const char* const benderIds[5] = { "accent_bender_slider_1n", "accent_bender_slider_2n", "accent_bender_slider_4n",
                                   "accent_bender_slider_4nt", "accent_bender_slider_8n" };
} // namespace

TEST (VelocityTab, LayoutOf860By780)
{
    VelocityTab t;
    auto& tab = *t.tab;
    const std::pair<juce::Label*, int> headers[] = { { tab.channelHeader.get(), 0 }, { tab.levelHeader.get(), 1 },
                                                     { tab.randomHeader.get(), 2 },  { tab.benderHeader.get(), 3 },
                                                     { tab.vbHeaders[0].get(), 5 },  { tab.vbHeaders[4].get(), 9 },
                                                     { tab.vbRandomLabel.get(), 10 }, { tab.ledHeader.get(), 11 } };
    for (const auto& [header, column] : headers)
        EXPECT_EQ (header->getBounds(), juce::Rectangle<int> (column * 71, 0, 71, 32)) << header->getName();
    EXPECT_EQ (tab.vbHeaders[3]->getName(), "vbHeader3");
    EXPECT_EQ (tab.vbHeaders[3]->getText(), "4NT");
    EXPECT_EQ (tab.benderHeader->getText(), "BYPASS");

    for (int r = 0; r < 6; ++r)
    {
        const auto row = (size_t) r;
        const int top = 44 + 122 * r;
        EXPECT_EQ (tab.levelKnobs[row]->getBounds(), juce::Rectangle<int> (76, top + 30, 61, 61));
        EXPECT_EQ (tab.randomKnobs[row]->getBounds(), juce::Rectangle<int> (147, top + 30, 61, 61));
        EXPECT_EQ (tab.levelDots[row]->getBounds(), juce::Rectangle<int> (130, top + 52, 20, 20));
        EXPECT_EQ (tab.randomDots[row]->getBounds(), juce::Rectangle<int> (201, top + 52, 20, 20));
        EXPECT_EQ (tab.bypassButtons[row]->getBounds(), juce::Rectangle<int> (221, top + 34, 54, 54));
        EXPECT_EQ (tab.rowLeds[row]->getBounds(), juce::Rectangle<int> (781, top, 71, 122));
    }
    EXPECT_EQ (tab.benderKnobs[0]->getBounds(), juce::Rectangle<int> (360, 74, 61, 61));
    EXPECT_EQ (tab.benderKnobs[4]->getBounds(), juce::Rectangle<int> (644, 74, 61, 61));
    EXPECT_EQ (tab.randomResetButton->getBounds(), juce::Rectangle<int> (718, 78, 54, 54));
    EXPECT_EQ (tab.benderDisplay->getBounds(), juce::Rectangle<int> (365, 176, 406, 590));
    EXPECT_EQ (tab.getIndexOfChildComponent (tab.benderDisplay.get()), 0) << "everything else lies above the display";

    tab.secondPanelMode = true;
    tab.resized();
    EXPECT_FALSE (tab.ledHeader->isVisible());
    EXPECT_FALSE (tab.rowLeds[0]->isVisible());
    EXPECT_EQ (tab.benderDisplay->getBounds(), juce::Rectangle<int> (365, 176, 406, 590));
}

TEST (VelocityTab, KnobsEditTheirParametersAndReturnToTheirResetValues)
{
    VelocityTab t;
    auto& tab = *t.tab;
    struct Case
    {
        juce::Slider* knob;
        const char* id;
        double moved, reset;
    };
    const Case cases[] = { { tab.levelKnobs[2].get(), "hh_vel_value", 64.0, 120.0 },
                           { tab.randomKnobs[3].get(), "bd_acc_vel_randomize", 30.0, 0.0 },
                           { tab.benderKnobs[3].get(), "accent_bender_slider_4nt", -0.5, 0.0 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.knob->getTitle(), t.tree().getParameter (c.id)->getName (1024));
        c.knob->setValue (c.moved, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (t.value (c.id), (float) c.moved);
        c.knob->mouseDoubleClick (mouseAt (*c.knob, 30, 30, editors_test::leftButton(), 2));
        EXPECT_FLOAT_EQ (t.value (c.id), (float) c.reset) << c.id;

        t.set (c.id, (float) c.moved);
        EXPECT_FLOAT_EQ ((float) c.knob->getValue(), (float) c.moved) << "follows from outside";
    }
}

TEST (VelocityTab, TheLevelSetInTheTabIsThePlayedVelocity)
{
    VelocityTab t;
    processor_test::Host host (*t.processor);
    host.head.playing = true;
    t.tab->levelKnobs[0]->setValue (90.0, juce::sendNotificationSync);
    const int bd = (int) t.value ("bd_note");
    int hits = 0;
    for (const auto& e : host.blocks (200))
        if (e.message.isNoteOn() && e.message.getNoteNumber() == bd)
        {
            ++hits;
            EXPECT_EQ (e.message.getVelocity(), 90);
        }
    EXPECT_GT (hits, 2);
}

TEST (VelocityTab, TheTimerDrawsEffectiveLevelsAndTheMasterLimit)
{
    VelocityTab t;
    processor_test::Host host (*t.processor);
    auto& tab = *t.tab;
    t.set ("bd_vel_value", 127.0f);
    t.set ("sn_vel_value", 1.0f);
    t.set ("hh_vel_value", 0.0f);
    host.block();
    t.processor->masterLimitTick.store (0.0f);
    tab.timerCallback();
    EXPECT_DOUBLE_EQ ((double) tab.levelKnobs[0]->getProperties()[arc], 1.0);
    EXPECT_DOUBLE_EQ ((double) tab.levelKnobs[1]->getProperties()[arc], 0.0);
    EXPECT_NEAR ((double) tab.levelKnobs[2]->getProperties()[arc], -1.0 / 126.0, 1e-6);
    EXPECT_FALSE (tab.levelKnobs[0]->getProperties().contains (limitA));
    EXPECT_FALSE (tab.randomKnobs[0]->getProperties().contains (arc)) << "only the LEVEL knobs carry marks";

    t.set ("master_velocity_level", 64.0f);
    t.processor->masterLimitTick.store (1.0f);
    tab.timerCallback();
    EXPECT_EQ ((double) tab.levelKnobs[0]->getProperties()[limitA], 0.0);
    EXPECT_NEAR ((double) tab.levelKnobs[0]->getProperties()[limitB], 0.5, 1e-6);

    t.set ("master_velocity_level_mode", 0.0f);
    tab.timerCallback();
    EXPECT_EQ ((double) tab.levelKnobs[0]->getProperties()[limitB], 1.0) << "a master that is off puts the mark at the top";

    t.processor->masterLimitTick.store (0.0f);
    tab.timerCallback();
    EXPECT_FALSE (tab.levelKnobs[0]->getProperties().contains (limitA));
    EXPECT_FALSE (tab.levelKnobs[0]->getProperties().contains (limitB));
}

TEST (VelocityTab, AFlatBenderRandomisesAnyOtherResets)
{
    VelocityTab t;
    auto& tab = *t.tab;
    EXPECT_TRUE (tab.isBenderFlat());
    EXPECT_TRUE (tab.randomResetButton->randomMode);
    EXPECT_EQ (tab.vbRandomLabel->getText(), "RANDOMIZE");

    press (*tab.randomResetButton);
    EXPECT_TRUE (tab.randomResetButton->pressed);
    EXPECT_TRUE (runMessagesUntil ([&] { return tab.vbRandomLabel->getText() == "RESET"; }));
    int moved = 0;
    for (auto* id : benderIds)
    {
        const float v = t.value (id);
        EXPECT_GE (v, -1.0f);
        EXPECT_LE (v, 1.0f);
        EXPECT_NEAR (v * 100.0f, std::round (v * 100.0f), 1e-3) << "steps of 0.01";
        moved += std::abs (v) > 0.001f ? 1 : 0;
    }
    EXPECT_GT (moved, 0);
    EXPECT_FALSE (tab.randomResetButton->randomMode);
    EXPECT_EQ (tab.vbRandomLabel->getText(), "RESET");

    press (*tab.randomResetButton);
    EXPECT_TRUE (runMessagesUntil ([&] { return tab.vbRandomLabel->getText() == "RANDOMIZE"; }));
    for (auto* id : benderIds)
        EXPECT_EQ (t.value (id), 0.0f) << id;
    EXPECT_EQ (tab.vbRandomLabel->getText(), "RANDOMIZE");
    EXPECT_TRUE (tab.randomResetButton->randomMode);

    // The flatness bound itself, on a knob without steps.
    auto& knob = *tab.benderKnobs[2];
    knob.setRange (-1.0, 1.0, 0.0);
    knob.setValue (0.001, juce::dontSendNotification);
    EXPECT_TRUE (tab.isBenderFlat()) << "0.001 counts as flat";
    knob.setValue (0.002, juce::dontSendNotification);
    EXPECT_FALSE (tab.isBenderFlat());

    // A bender changed from outside switches the label at once.
    t.set ("accent_bender_slider_1n", 0.4f);
    EXPECT_EQ (tab.vbRandomLabel->getText(), "RESET");
}

TEST (VelocityTab, RandomizeAndResetSetEachAmountInAGestureOfItsOwn)
{
    VelocityTab t;
    auto& tab = *t.tab;
    std::vector<std::unique_ptr<tabs_test::GestureCounter>> gestures;
    for (auto* id : benderIds)
        gestures.push_back (std::make_unique<tabs_test::GestureCounter> (*t.tree().getParameter (id)));

    for (const char* step : { "RANDOMIZE", "RESET" })
    {
        std::vector<float> before;
        for (auto* id : benderIds)
            before.push_back (t.value (id));
        for (auto& g : gestures)
            g->events.clear();

        press (*tab.randomResetButton);
        EXPECT_TRUE (runMessagesUntil ([&] { return tab.vbRandomLabel->getText() != juce::String (step); })) << step;
        int moved = 0;
        for (size_t k = 0; k < gestures.size(); ++k)
        {
            // A host in touch or latch mode records only what a gesture brackets.
            // A random draw may land on the value it had: then the set inside the gesture is harmless.
            const bool changed = t.value (benderIds[k]) != before[k];
            moved += changed ? 1 : 0;
            const auto events = gestures[k]->events.joinIntoString (" ");
            if (changed)
                EXPECT_EQ (events, "begin value end") << step << " " << benderIds[k];
            else
                EXPECT_TRUE (events == "begin end" || events == "begin value end") << step << " " << benderIds[k] << ": " << events;
        }
        EXPECT_GT (moved, 0) << step;
    }
}

TEST (VelocityTab, TheResetButtonLightsFor100MsAndShowsItsMode)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    VBRandomResetButton button;
    button.setSize (54, 54);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    const auto accent = lnf.scheme.colour (ColorScheme::Accent);
    const auto header = lnf.scheme.colour (ColorScheme::TextHeader);

    EXPECT_FALSE (tabs_test::areaHasColour (render (button), { 0, 0, 54, 54 }, accent, 20));
    press (button);
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (tabs_test::areaHasColour (render (button), { 2, 20, 3, 14 }, accent, 20));
    button.timerCallback();
    EXPECT_FALSE (button.pressed);

    // The die has pips left and right of the middle column; the flat line crosses it.
    const juce::Rectangle<int> middle (25, 22, 4, 10);
    EXPECT_FALSE (tabs_test::areaHasColour (render (button), middle, header, 30));
    button.randomMode = false;
    EXPECT_TRUE (tabs_test::areaHasColour (render (button), middle, header, 30));
}

TEST (VelocityTab, BypassButtonsSwitchTheBenderOffInTheChannelColour)
{
    VelocityTab t;
    auto& button = *t.tab->bypassButtons[1];
    EXPECT_EQ (t.value ("accent_bender_instrument_sn"), 1.0f);
    EXPECT_TRUE (button.isOn);
    EXPECT_EQ (button.toggle.getTitle(), t.tree().getParameter ("accent_bender_instrument_sn")->getName (1024));
    const auto channel = t.tab->channelColours[1];
    EXPECT_FALSE (tabs_test::areaHasColour (render (button), button.getLocalBounds(), channel, 20));

    click (button);
    EXPECT_EQ (t.value ("accent_bender_instrument_sn"), 0.0f);
    EXPECT_FALSE (button.isOn);
    EXPECT_TRUE (tabs_test::areaHasColour (render (button), button.getLocalBounds(), channel, 20));

    t.set ("accent_bender_instrument_sn", 1.0f);
    EXPECT_TRUE (button.isOn);
}

TEST (VelocityBenderDisplay, TheCurveFollowsTheAmounts)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    GeneratorParameterTree params;
    std::atomic<float> phase { 0.25f };
    std::atomic<bool> playing { false };
    VelocityBenderDisplay display (params.tree, &phase, &playing);
    EXPECT_EQ (display.lastPhase, 0.25f);

    display.setSize (101, 80);
    ASSERT_EQ (display.samples.size(), 101);
    for (float s : display.samples)
        EXPECT_EQ (s, 0.5f) << "all amounts 0: the zero line";
    EXPECT_EQ (display.curvePath.getBounds(), juce::Rectangle<float> (0.0f, 40.0f, 100.0f, 0.0f));

    params.set ("accent_bender_slider_1n", 1.0f);
    display.rebuildCurve();
    EXPECT_GT (display.samples[0], 0.8f) << "a positive 1N amount peaks at the bar's start";
    EXPECT_LT (display.samples[50], 0.2f);
    EXPECT_EQ (display.cachedAmounts[0], 1.0f);
    for (int i = 0; i < display.samples.size(); ++i)
    {
        EXPECT_GE (display.samples[i], 0.0f);
        EXPECT_LE (display.samples[i], 1.0f);
    }

    display.setSize (0, 80);
    EXPECT_TRUE (display.curvePath.isEmpty());
    display.setSize (1, 80);
    ASSERT_EQ (display.samples.size(), 1);
    EXPECT_FALSE (std::isnan (display.samples[0])) << "a single column";
    EXPECT_FALSE (std::isnan (display.curvePath.getBounds().getY()));
}

TEST (VelocityBenderDisplay, ThePlayheadShowsOnlyWhilePlaying)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    GeneratorParameterTree params;
    // x = 200 x 0.1525 - 0.5 = 30: one whole pixel, clear of the grid lines.
    std::atomic<float> phase { 0.1525f };
    std::atomic<bool> playing { false };
    VelocityBenderDisplay display (params.tree, &phase, &playing);
    display.setSize (201, 60);
    const auto primary = lnf.scheme.colour (ColorScheme::TextPrimary);
    const auto playheadColour = lnf.scheme.colour (ColorScheme::Background).interpolatedWith (primary, 0.35f);

    auto image = render (display);
    EXPECT_FALSE (tabs_test::areaHasColour (image, { 30, 5, 1, 10 }, playheadColour, 6));
    display.lastPlaying = true;
    image = render (display);
    EXPECT_TRUE (tabs_test::areaHasColour (image, { 30, 5, 1, 10 }, playheadColour, 6)) << "at (w - 1) x phase";
    EXPECT_FALSE (tabs_test::areaHasColour (image, { 40, 5, 1, 10 }, playheadColour, 6));
}

TEST (VelocityTab, ALevelOfZeroKeepsItsArcButDrawsAtTheStart)
{
    VelocityTab t;
    processor_test::Host host (*t.processor);
    auto& knob = *t.tab->levelKnobs[2];
    t.set ("hh_vel_value", 0.0f);
    host.block();
    t.tab->timerCallback();
    ASSERT_LT ((double) knob.getProperties()[arc], 0.0) << "the stored arc stays below 0";
    const auto below = render (knob);
    knob.getProperties().set (arc, 0.0);
    const auto atStart = render (knob);
    for (int y = 0; y < below.getHeight(); ++y)
        for (int x = 0; x < below.getWidth(); ++x)
            ASSERT_EQ (below.getPixelAt (x, y), atStart.getPixelAt (x, y)) << x << "," << y;
    knob.getProperties().set (arc, 1.2);
    const auto above = render (knob);
    knob.getProperties().set (arc, 1.0);
    EXPECT_EQ (tabs_test::inkBounds (above), tabs_test::inkBounds (render (knob)));
}
