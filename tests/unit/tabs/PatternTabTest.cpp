// The PATTERN tab on a real processor with a running message loop: layout, knobs and cells that
// edit their parameters and follow them, the value pickers with their range coupling and
// copy-to-all holds, the reset display, the timer's headers and knob marks, and the row preview.
#include "TabOnProcessor.h"
#include "support/RunMessagesUntil.h"
#include "support/TestClock.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/tabs/PatternTabComponent.h"
#include "generator/tabs/TabHelpers.h"

#include <gtest/gtest.h>

using editors_test::mouseAt;
using processor_test::setParameter;
using TessarinKovo::PatternValuePickerOverlay;

namespace
{
struct PatternTab : tabs_test::TabOnProcessor<PatternTabComponent>
{
    explicit PatternTab (int width = 1210, int height = 448) : TabOnProcessor (width, height) {}

    static void press (juce::Component& c, int clicks = 1, juce::ModifierKeys mods = editors_test::leftButton())
    {
        c.mouseDown (mouseAt (c, 5, 5, mods, clicks));
    }

    static void click (juce::Component& c)
    {
        c.mouseDown (mouseAt (c, 5, 5));
        c.mouseUp (mouseAt (c, 5, 5));
    }

    static PatternValuePickerOverlay::ValueCell* cellFor (std::vector<std::unique_ptr<PatternValuePickerOverlay::ValueCell>>& cells, int v)
    {
        for (auto& c : cells)
            if (c->value == v)
                return c.get();
        return nullptr;
    }

    static void settle() { tabs_test::pumpMessages (30); }
};

using tabs_test::GestureCounter;

int dotX (const ActivityDot& d)
{
    return d.getX();
}
} // namespace

TEST (PatternTab, GridOf1210By448)
{
    PatternTab t;
    auto& tab = *t.tab;
    const char* names[] = { "channelHeader", "densityHeader", "chaosHeader", "blendHeader", "stepsHeader", "pulsesHeader",
                            "startOnHeader", "swingHeader", "shiftHeader", "humanizeHeader", "clockHeader", "ledHeader" };
    const char* texts[] = { "CHANNEL", "DENSITY", "CHAOS KOVO", "BLEND", "STEPS", "PULSES", "START ON", "SWING", "SHIFT", "HUMANIZE", "CLOCK", "BOOM" };
    for (int k = 0; k < 12; ++k)
    {
        auto* header = dynamic_cast<juce::Label*> (tab.getChildComponent (k));
        ASSERT_NE (header, nullptr);
        EXPECT_EQ (header->getName(), names[k]);
        if (k != 11)
        {
            EXPECT_EQ (header->getText(), texts[k]);
        }
        EXPECT_EQ (header->getBounds(), juce::Rectangle<int> (k * 100, 0, 100, 19)) << names[k];
    }
    EXPECT_EQ (tab.ledHeader->getText(), TabHelpers::getLastOnomatopoeia());

    for (int r = 0; r < 6; ++r)
    {
        const auto row = (size_t) r;
        const int y = 27 + 70 * r;
        EXPECT_EQ (tab.rowLabels[row]->getName(), "rowLabel" + juce::String (r));
        EXPECT_EQ (tab.rowLabels[row]->getBounds(), juce::Rectangle<int> (0, y, 100, 70));
        EXPECT_EQ (tab.densityKnobs[row]->getBounds(), juce::Rectangle<int> (120, y + 5, 60, 60));
        EXPECT_EQ (tab.humanizeKnobs[row]->getBounds(), juce::Rectangle<int> (920, y + 5, 60, 60));
        EXPECT_EQ (tab.stepsCells[row]->getBounds(), juce::Rectangle<int> (400, y, 100, 70));
        EXPECT_EQ (tab.clockCells[row]->getBounds(), juce::Rectangle<int> (1000, y, 100, 70));
        EXPECT_EQ (tab.leds[row]->getBounds(), juce::Rectangle<int> (1100, y, 100, 70));
        // Dots of 11 px, centred on their boundaries less 2 px.
        const std::pair<ActivityDot*, int> dots[] = { { tab.dotsAfterDensity[row].get(), 2 }, { tab.dotsAfterChaos[row].get(), 3 },
                                                      { tab.dotsAfterBlend[row].get(), 4 },   { tab.resetDots[row].get(), 5 },
                                                      { tab.dotsAfterPulses[row].get(), 6 },  { tab.dotsAfterStart[row].get(), 7 } };
        for (const auto& [dot, b] : dots)
            EXPECT_EQ (dot->getBounds(), juce::Rectangle<int> (b * 100 - 7, y + 30, 11, 11)) << "row " << r << " boundary " << b;
        EXPECT_FALSE (tab.resetDots[row]->isVisible());
    }

    tab.ledColumnHidden = true;
    tab.resized();
    EXPECT_FALSE (tab.ledHeader->isVisible());
    EXPECT_FALSE (tab.leds[3]->isVisible());
    tab.ledColumnHidden = false;
    tab.resized();
    EXPECT_TRUE (tab.leds[3]->isVisible());
}

TEST (PatternTab, ASmallTabKeeps40PixelColumnsAndRows)
{
    PatternTab t (300, 100);
    EXPECT_EQ (t.tab->clockCells[5]->getBounds(), juce::Rectangle<int> (400, 17 + 5 * 40, 40, 40));
    EXPECT_EQ (t.tab->swingKnobs[0]->getBounds(), juce::Rectangle<int> (285, 22, 30, 30));
}

TEST (PatternTab, KnobsEditTheirParametersAndFollowThem)
{
    PatternTab t;
    auto& tab = *t.tab;
    auto& shift = *tab.shiftKnobs[2];
    EXPECT_EQ (shift.getTitle(), t.processor->getParameterTree().getParameter ("hh_shift")->getName (1024));
    EXPECT_EQ (shift.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (shift.getMouseDragSensitivity(), 1350);
    EXPECT_EQ (tab.densityKnobs[0]->getMouseDragSensitivity(), 250);
    EXPECT_EQ (shift.findColour (juce::Slider::rotarySliderFillColourId), t.lnf.scheme.colour (ColorScheme::HH));
    EXPECT_EQ (&shift.getLookAndFeel(), &tab.bipolarKnobLookAndFeel);
    EXPECT_EQ (&tab.humanizeKnobs[0]->getLookAndFeel(), &tab.patternKnobLookAndFeel);

    // From outside to the knob.
    setParameter (*t.processor, "hh_shift", 20.0f);
    setParameter (*t.processor, "density_sd", 200.0f);
    EXPECT_EQ (shift.getValue(), 20.0);
    EXPECT_EQ (tab.densityKnobs[1]->getValue(), 200.0);

    // Double-click and Alt-click go back to each knob's own value.
    struct Reset
    {
        juce::Slider* knob;
        const char* id;
        float expected;
    };
    const Reset resets[] = { { &shift, "hh_shift", 63.0f }, { tab.densityKnobs[1].get(), "density_sd", 0.0f },
                             { tab.swingKnobs[4].get(), "sn_acc_swing", 0.0f } };
    setParameter (*t.processor, "sn_acc_swing", 30.0f);
    for (const auto& r : resets)
    {
        r.knob->mouseDoubleClick (mouseAt (*r.knob, 30, 30, editors_test::leftButton(), 2));
        EXPECT_EQ (t.value (r.id), r.expected) << r.id;
    }
    setParameter (*t.processor, "hh_shift", 100.0f);
    shift.mouseDown (mouseAt (shift, 30, 30, editors_test::leftButton (juce::ModifierKeys::altModifier)));
    shift.mouseUp (mouseAt (shift, 30, 30, editors_test::leftButton (juce::ModifierKeys::altModifier)));
    EXPECT_EQ (t.value ("hh_shift"), 63.0f);

    // The wheel and the arrow keys move the parameter as the framework's rotary slider does.
    const float before = t.value ("bd_humanize");
    juce::MouseWheelDetails wheel { 0.0f, 0.5f, false, false, false };
    tab.humanizeKnobs[0]->mouseWheelMove (mouseAt (*tab.humanizeKnobs[0], 30, 30, juce::ModifierKeys()), wheel);
    EXPECT_GT (t.value ("bd_humanize"), before);
    const float afterWheel = t.value ("bd_humanize");
    tab.humanizeKnobs[0]->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_LT (t.value ("bd_humanize"), afterWheel);

    // A drag upwards raises the value.
    auto& chaos = *tab.chaosKnobs[3];
    const float chaosBefore = t.value ("bd_acc_chaos");
    chaos.mouseDown (mouseAt (chaos, 30, 30));
    chaos.mouseDrag (mouseAt (chaos, 30, -30));
    chaos.mouseUp (mouseAt (chaos, 30, -30));
    EXPECT_GT (t.value ("bd_acc_chaos"), chaosBefore);
}

TEST (PatternTab, ResetShowsOnTheStepsCellAndItsDot)
{
    PatternTab t;
    auto& tab = *t.tab;
    setParameter (*t.processor, "sn_euclidean_steps", 16.0f);
    setParameter (*t.processor, "sn_euclidean_reset", 3.0f);
    EXPECT_EQ (tab.stepsCells[1]->getText(), "16|4");
    EXPECT_TRUE (tab.resetDots[1]->isVisible());
    setParameter (*t.processor, "sn_euclidean_reset", 7.0f);
    EXPECT_EQ (tab.stepsCells[1]->getText(), "16|64");
    setParameter (*t.processor, "sn_euclidean_reset", 0.0f);
    EXPECT_EQ (tab.stepsCells[1]->getText(), "16");
    EXPECT_FALSE (tab.resetDots[1]->isVisible());
    EXPECT_EQ (PatternTabComponent::resetLabel (8), "");
}

TEST (PatternTab, StepsLimitPulsesAndStartWhateverChangedThem)
{
    PatternTab t;
    auto& tab = *t.tab;
    setParameter (*t.processor, "sn_euclidean_pulses", 16.0f);
    setParameter (*t.processor, "sn_euclidean_start", 14.0f);
    setParameter (*t.processor, "sn_euclidean_steps", 12.0f);
    EXPECT_EQ (t.value ("sn_euclidean_pulses"), 12.0f);
    EXPECT_EQ (t.value ("sn_euclidean_start"), 12.0f);
    EXPECT_EQ (tab.pulsesCells[1]->valueSlider.getMaximum(), 12.0);
    EXPECT_EQ (tab.startCells[1]->valueSlider.getMinimum(), 1.0);
    EXPECT_EQ (tab.startCells[1]->valueSlider.getMaximum(), 12.0);
}

TEST (PatternTab, TheStepsClampOfPulsesAndStartIsAGestureOfEach)
{
    PatternTab t;
    setParameter (*t.processor, "hh_euclidean_pulses", 16.0f);
    setParameter (*t.processor, "hh_euclidean_start", 14.0f);
    GestureCounter pulses (*t.tree().getParameter ("hh_euclidean_pulses"));
    GestureCounter start (*t.tree().getParameter ("hh_euclidean_start"));
    GestureCounter steps (*t.tree().getParameter ("hh_euclidean_steps"));

    // The host moves STEPS (its automation, no gesture); the clamps it causes are the tab's own
    // changes, which hosts recording touch or latch automation see only inside gestures.
    setParameter (*t.processor, "hh_euclidean_steps", 9.0f);
    EXPECT_EQ (t.value ("hh_euclidean_pulses"), 9.0f);
    EXPECT_EQ (t.value ("hh_euclidean_start"), 9.0f);
    EXPECT_EQ (pulses.events.joinIntoString (" "), "begin value end");
    EXPECT_EQ (start.events.joinIntoString (" "), "begin value end");
    EXPECT_EQ (steps.events.joinIntoString (" "), "value");

    // Nothing to clamp: no gesture.
    setParameter (*t.processor, "hh_euclidean_steps", 12.0f);
    EXPECT_EQ (pulses.events.size(), 3);
    EXPECT_EQ (start.events.size(), 3);
}

TEST (PatternTab, StepsPickerOpensAtItsCellMovesAndCloses)
{
    PatternTab t;
    auto& tab = *t.tab;
    auto& picker = *tab.stepsPicker;

    PatternTab::press (*tab.stepsCells[2]);
    ASSERT_TRUE (picker.isVisible());
    EXPECT_TRUE (picker.isCurrentlyModal());
    EXPECT_EQ (picker.title, "STEPS PER LOOP");
    EXPECT_EQ (tab.stepsTarget, tab.stepsCells[2].get());
    EXPECT_TRUE (tab.stepsCells[2]->highlighted);
    EXPECT_EQ (picker.selectedValue, 16);
    EXPECT_EQ (picker.accentColour, tab.stepsCells[2]->textColour);
    // The bracket's row moves its boundary-4 dot, every other row its boundary-5 dot.
    EXPECT_EQ (dotX (*tab.dotsAfterBlend[2]), 393 - 8);
    EXPECT_EQ (dotX (*tab.dotsAfterBlend[1]), 393);
    EXPECT_EQ (dotX (*tab.resetDots[2]), 493);
    EXPECT_EQ (dotX (*tab.resetDots[0]), 493 - 8);

    PatternTab::press (*tab.stepsCells[4]);
    EXPECT_TRUE (picker.isVisible()) << "another row's cell moves the open picker";
    EXPECT_FALSE (tab.stepsCells[2]->highlighted);
    EXPECT_TRUE (tab.stepsCells[4]->highlighted);
    EXPECT_EQ (picker.anchor.getComponent(), tab.stepsCells[4].get());
    EXPECT_EQ (dotX (*tab.dotsAfterBlend[2]), 393);
    EXPECT_EQ (dotX (*tab.dotsAfterBlend[4]), 385);

    PatternTab::press (*tab.stepsCells[4]);
    PatternTab::settle();
    EXPECT_FALSE (picker.isVisible()) << "a second press on the anchor closes it";
    EXPECT_FALSE (tab.stepsCells[4]->highlighted);
    EXPECT_EQ (tab.stepsTarget, nullptr);
    EXPECT_EQ (tab.followAttachment, nullptr);
    for (int r = 0; r < 6; ++r)
    {
        EXPECT_EQ (dotX (*tab.dotsAfterBlend[(size_t) r]), 393);
        EXPECT_EQ (dotX (*tab.resetDots[(size_t) r]), 493);
    }
}

TEST (PatternTab, PicksWriteOneGestureAndCoupleTheRanges)
{
    PatternTab t;
    auto& tab = *t.tab;
    setParameter (*t.processor, "sn_euclidean_pulses", 16.0f);
    setParameter (*t.processor, "sn_euclidean_start", 14.0f);
    GestureCounter gestures (*t.processor->getParameterTree().getParameter ("sn_euclidean_steps"));

    PatternTab::press (*tab.stepsCells[1]);
    PatternTab::click (*PatternTab::cellFor (tab.stepsPicker->valueCells, 12));
    EXPECT_EQ (t.value ("sn_euclidean_steps"), 12.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (t.value ("sn_euclidean_pulses"), 12.0f);
    EXPECT_EQ (t.value ("sn_euclidean_start"), 12.0f);
    EXPECT_EQ (tab.stepsCells[1]->getText(), "12");
    EXPECT_TRUE (tab.stepsPicker->isVisible()) << "with OVERLAY CLOSE off the picker stays open";

    // The reset column writes the reset.
    PatternTab::click (*tab.stepsPicker->choiceCells[4]);
    EXPECT_EQ (t.value ("sn_euclidean_reset"), 4.0f);
    EXPECT_EQ (tab.stepsCells[1]->getText(), "12|8");

    // 0 is a valid pulse pick; values above the steps are not selectable.
    tab.stepsPicker->exitModalState (-1);
    PatternTab::settle();
    PatternTab::press (*tab.pulsesCells[1]);
    auto& pulses = *tab.pulsesPicker;
    ASSERT_TRUE (pulses.isVisible());
    EXPECT_EQ (pulses.title, "PULSES PER LOOP");
    EXPECT_EQ (pulses.maxValue, 12);
    EXPECT_FALSE (PatternTab::cellFor (pulses.valueCells, 13)->enabled);
    PatternTab::click (*PatternTab::cellFor (pulses.valueCells, 0));
    EXPECT_EQ (t.value ("sn_euclidean_pulses"), 0.0f);

    // Steps changed from outside while the pulses picker is open limit it at once.
    setParameter (*t.processor, "sn_euclidean_steps", 5.0f);
    EXPECT_EQ (pulses.maxValue, 5);
    EXPECT_FALSE (PatternTab::cellFor (pulses.valueCells, 6)->enabled);
    EXPECT_TRUE (PatternTab::cellFor (pulses.valueCells, 0)->enabled);
}

TEST (PatternTab, OpenPickerFollowsItsParameter)
{
    PatternTab t;
    auto& tab = *t.tab;
    setParameter (*t.processor, "hh_euclidean_steps", 10.0f);
    PatternTab::press (*tab.startCells[2]);
    auto& start = *tab.startPicker;
    ASSERT_TRUE (start.isVisible());
    EXPECT_EQ (start.title, "START ON STEP");

    setParameter (*t.processor, "hh_euclidean_start", 7.0f);
    EXPECT_EQ (start.selectedValue, 7);
    EXPECT_TRUE (PatternTab::cellFor (start.valueCells, 7)->selected);
    setParameter (*t.processor, "hh_euclidean_start", 25.0f); // the parameter allows it; the picker shows the maximum
    EXPECT_EQ (start.selectedValue, 10);

    start.exitModalState (-1);
    PatternTab::settle();
    setParameter (*t.processor, "hh_euclidean_start", 3.0f);
    EXPECT_EQ (start.selectedValue, 10) << "a closed picker follows nothing";
}

TEST (PatternTab, HoldCopiesAValueToEveryRowAndBlinksThem)
{
    PatternTab t;
    auto& tab = *t.tab;
    setParameter (*t.processor, "hh_euclidean_steps", 4.0f);

    PatternTab::press (*tab.startCells[0]);
    auto* five = PatternTab::cellFor (tab.startPicker->valueCells, 5);
    five->mouseDown (mouseAt (*five, 5, 5));
    five->holdGesture.timerCallback(); // 1500 ms later
    for (int r = 0; r < 6; ++r)
    {
        EXPECT_EQ (t.value (TabHelpers::channelId (r) + "_euclidean_start"), r == 2 ? 4.0f : 5.0f) << r;
        EXPECT_EQ (tab.startCells[(size_t) r]->flash.active, r != 0) << r;
    }

    // A held reset label goes to every row and blinks the other STEPS cells.
    PatternTab::press (*tab.stepsCells[3]);
    auto& label8 = *tab.stepsPicker->choiceCells[4];
    EXPECT_EQ (label8.label, "8");
    label8.mouseDown (mouseAt (label8, 5, 5));
    label8.holdGesture.timerCallback();
    for (int r = 0; r < 6; ++r)
    {
        EXPECT_EQ (t.value (TabHelpers::channelId (r) + "_euclidean_reset"), 4.0f) << r;
        EXPECT_TRUE (tab.stepsCells[(size_t) r]->getText().endsWith ("|8")) << r;
        EXPECT_EQ (tab.stepsCells[(size_t) r]->flash.active, r != 3) << r;
    }
}

TEST (PatternTab, OverlayCloseClosesTheNumberPicker150msAfterAClick)
{
    PatternTab t;
    auto& tab = *t.tab;
    t.processor->popupOnClickClose.store (1);
    PatternTab::press (*tab.pulsesCells[0]);
    ASSERT_TRUE (tab.pulsesPicker->isVisible());
    PatternTab::click (*PatternTab::cellFor (tab.pulsesPicker->valueCells, 3));
    EXPECT_EQ (t.value ("bd_euclidean_pulses"), 3.0f);
    EXPECT_TRUE (tab.pulsesPicker->closeTimer.isTimerRunning());
    EXPECT_EQ (tab.pulsesPicker->closeTimer.getTimerInterval(), 150);
    EXPECT_TRUE (runMessagesUntil ([&] { return ! tab.pulsesPicker->isVisible(); }, 10000));
    EXPECT_FALSE (tab.pulsesCells[0]->highlighted);
}

TEST (PatternTab, EscapeClosesTheOpenPicker)
{
    TestClock clock;
    PatternTab t;
    auto& tab = *t.tab;
    PatternTab::press (*tab.stepsCells[0]);
    ASSERT_TRUE (tab.stepsPicker->isVisible());
    clock.now += 100.0;
    EXPECT_TRUE (tab.stepsPicker->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    PatternTab::settle();
    EXPECT_FALSE (tab.stepsPicker->isVisible());
    EXPECT_FALSE (tab.stepsCells[0]->highlighted);
}

TEST (PatternTab, ClockPickerOpensLeftAndCopiesToAllRows)
{
    PatternTab t;
    auto& tab = *t.tab;
    EXPECT_EQ (tab.clockCells[0]->getText(), "-");

    PatternTab::press (*tab.clockCells[5]);
    auto& clock = *tab.clockPicker;
    ASSERT_TRUE (clock.isVisible());
    EXPECT_TRUE (tab.clockCells[5]->highlighted);
    EXPECT_TRUE (tab.clockCells[5]->openLeft) << "the CLOCK bracket always opens to the left";
    EXPECT_TRUE (clock.endAtAnchorBottom);
    EXPECT_EQ (clock.selectedValue, 11);

    for (auto& cell : clock.cells)
        if (cell->value == 15)
            PatternTab::click (*cell);
    EXPECT_EQ (t.value ("hh_acc_clock_ratio"), 15.0f);
    EXPECT_EQ (tab.clockCells[5]->getText(), "x3");

    for (auto& cell : clock.cells)
        if (cell->value == 15)
        {
            cell->mouseDown (mouseAt (*cell, 5, 5));
            cell->holdGesture.timerCallback();
        }
    for (int r = 0; r < 6; ++r)
    {
        EXPECT_EQ (t.value (TabHelpers::channelId (r) + "_clock_ratio"), 15.0f) << r;
        EXPECT_EQ (tab.clockCells[(size_t) r]->flash.active, r != 5) << r;
    }

    PatternTab::press (*tab.clockCells[2]);
    EXPECT_FALSE (tab.clockCells[5]->highlighted);
    EXPECT_TRUE (tab.clockCells[2]->openLeft);
    setParameter (*t.processor, "hh_clock_ratio", 3.0f);
    EXPECT_EQ (clock.selectedValue, 3);

    PatternTab::press (*tab.clockCells[2]);
    PatternTab::settle();
    EXPECT_FALSE (clock.isVisible());
    EXPECT_FALSE (tab.clockCells[2]->highlighted);
    EXPECT_EQ (tab.clockTarget, nullptr);
}

TEST (PatternTab, TimerKeepsHeadersAndKnobMarksInStep)
{
    PatternTab t;
    auto& tab = *t.tab;
    const juce::Identifier arc ("modArcProportion"), limit ("masterLimitProportion"), limit2 ("masterLimitProportion2");

    t.processor->masterLimitTick.store (0.0f);
    t.processor->setSwingGrid (3);
    tab.timerCallback();
    EXPECT_EQ (tab.swingHeader->getText(), "SWING 16N");
    EXPECT_TRUE (tab.densityKnobs[0]->getProperties().contains (arc));
    EXPECT_FALSE (tab.densityKnobs[0]->getProperties().contains (limit));

    t.processor->setSwingGrid (0);
    t.processor->setChaosType (1);
    tab.timerCallback();
    EXPECT_EQ (tab.swingHeader->getText(), "SWING 32NT");
    EXPECT_EQ (tab.chaosHeader->getText(), "CHAOS HW");
    EXPECT_EQ (PatternTabComponent::swingGridLabel (7), "16N");

    t.processor->masterLimitTick.store (1.0f);
    setParameter (*t.processor, "master_density", 51.0f);
    setParameter (*t.processor, "master_density_mode", 1.0f);
    setParameter (*t.processor, "master_blend_mode", 1.0f);
    const std::tuple<float, float, float> blends[] = { { 0.25f, 0.0f, 0.5f }, { 0.75f, 0.5f, 1.0f } };
    for (const auto& [m, low, high] : blends)
    {
        setParameter (*t.processor, "master_blend", m);
        tab.timerCallback();
        EXPECT_NEAR ((float) tab.blendKnobs[4]->getProperties()[limit], low, 0.004f) << m;
        EXPECT_NEAR ((float) tab.blendKnobs[4]->getProperties()[limit2], high, 0.004f) << m;
    }
    EXPECT_NEAR ((float) tab.densityKnobs[2]->getProperties()[limit], 0.2f, 0.004f);
    EXPECT_EQ ((float) tab.densityKnobs[2]->getProperties()[limit2], 1.0f);

    setParameter (*t.processor, "master_blend_mode", 0.0f);
    tab.timerCallback();
    EXPECT_EQ ((float) tab.blendKnobs[4]->getProperties()[limit], 0.0f);
    EXPECT_EQ ((float) tab.blendKnobs[4]->getProperties()[limit2], 1.0f);

    t.processor->masterLimitTick.store (0.0f);
    tab.timerCallback();
    for (auto* knob : { tab.densityKnobs[2].get(), tab.chaosKnobs[2].get(), tab.blendKnobs[2].get() })
    {
        EXPECT_FALSE (knob->getProperties().contains (limit));
        EXPECT_FALSE (knob->getProperties().contains (limit2));
        EXPECT_TRUE (knob->getProperties().contains (arc));
    }
}

TEST (PatternTab, ModulationArcsFollowTheProcessorsEffectiveValues)
{
    PatternTab t;
    processor_test::Host host (*t.processor);
    setParameter (*t.processor, "master_density", 128.0f);
    host.blocks (2);
    t.tab->timerCallback();
    for (int r = 0; r < 6; ++r)
    {
        EXPECT_NEAR ((float) t.tab->densityKnobs[(size_t) r]->getProperties()["modArcProportion"],
                     (float) t.processor->effectiveDensity (r) / 255.0f, 0.004f);
        EXPECT_NEAR ((float) t.tab->chaosKnobs[(size_t) r]->getProperties()["modArcProportion"],
                     (float) t.processor->effectiveChaos (r) / 127.0f, 0.004f);
    }
}

TEST (PatternTab, LedClickQueuesAHitAndDrawsAWord)
{
    PatternTab t;
    processor_test::Host host (*t.processor);
    host.block();
    auto& led = *t.tab->leds[5];
    PatternTab::press (led);
    EXPECT_GT (led.getLevel(), 0.0f) << "the LED flashes itself";
    EXPECT_TRUE (TabHelpers::onomatopoeiaList (5).contains (t.tab->ledHeader->getText()));
    const int hhAccNote = (int) t.value ("hh_acc_note");
    int hits = 0;
    for (const auto& e : host.blocks (2))
        hits += (e.message.isNoteOn() && e.message.getNoteNumber() == hhAccNote && e.message.getVelocity() == 100) ? 1 : 0;
    EXPECT_EQ (hits, 1);
}

TEST (PatternTab, APostedRowRefreshFindsTheTabGone)
{
    PatternTab t;
    t.processor->mappingManager->setInstrumentName (0, 4, "RIM");
    PatternTab::settle();
    EXPECT_EQ (t.tab->rowLabels[4]->getText(), "RIM");

    t.tab->instrumentNamesChanged();
    t.tab.reset();
    PatternTab::settle(); // the posted refresh finds the tab gone
}

TEST (PatternTab, CellsAreWritableThroughAccessibility)
{
    PatternTab t;
    auto& cell = *t.tab->clockCells[1];
    EXPECT_EQ (cell.valueSlider.getTitle(), t.processor->getParameterTree().getParameter ("sn_clock_ratio")->getName (1024));
    cell.createAccessibilityHandler()->getValueInterface()->setValue (0.0);
    EXPECT_EQ (t.value ("sn_clock_ratio"), 0.0f);
    EXPECT_EQ (cell.getText(), "/10");
}

TEST (PatternTab, ThemeChangeRecoloursFromTheProcessorsScheme)
{
    PatternTab t;
    t.processor->setColourScheme (ColorScheme::builtInLight());
    t.tab->refreshAppearance();
    const auto light = t.processor->getColourScheme();
    EXPECT_EQ (t.tab->patternKnobLookAndFeel.findColour (KovoColourIds::fillColourId), light.colour (ColorScheme::Fill));
    EXPECT_EQ (t.tab->clockHeader->findColour (juce::Label::textColourId), light.colour (ColorScheme::TextHeader));
    for (int r = 0; r < 6; ++r)
    {
        const auto c = ColorScheme::getChannelColour (light, r);
        const auto row = (size_t) r;
        EXPECT_EQ (t.tab->leds[row]->colour, c);
        EXPECT_EQ (t.tab->resetDots[row]->flashColour, c);
        EXPECT_EQ (t.tab->densityKnobs[row]->findColour (juce::Slider::thumbColourId), c);
        EXPECT_EQ (t.tab->shiftKnobs[row]->findColour (juce::Slider::rotarySliderFillColourId), c);
        EXPECT_EQ (t.tab->startCells[row]->textColour, c);
        EXPECT_EQ (t.tab->clockCells[row]->textColour, c);
    }
}
