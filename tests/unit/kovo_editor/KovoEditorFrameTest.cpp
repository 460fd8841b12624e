// The editor frame: the size it opens at and its limits per panel mode, the Space key, the callbacks
// it installs and leaves behind, the occlusion of the XY pad, the badge, and the colours a theme
// change pushes through.
#include "KovoEditorPaint.h"
#include "support/RunMessagesUntil.h"
#include "KovoEditorRig.h"

#include "foundation/themes/ThemeList.h"
#include "generator/editor/DrumTabbedComponent.h"
#include "generator/editor/SettingsOverlay.h"
#include "generator/editor/TransportButton.h"
#include "generator/editor/TutorialOverlay.h"
#include "generator/presets/PresetManager.h"
#include "generator/tabs/LinearTabComponent.h"
#include "generator/tabs/PatternTabComponent.h"
#include "generator/tabs/VelocityTabComponent.h"
#include "generator/tabs/widgets/LinearToggleButton.h"
#include "generator/tabs/xy/XYPadComponent.h"

#include <gtest/gtest.h>

#include <thread>

using kovo_editor_test::EditorRig;

namespace
{
auto savedSize (int w, int h, float secondPanel = 0.0f)
{
    return [=] (TessarinKovoProcessor& p) {
        p.editorWidth.store (w);
        p.editorHeight.store (h);
        p.secondPanelTabState.store (secondPanel);
    };
}
} // namespace

TEST (KovoEditorFrame, OpensAtTheSavedSizeWhenItFitsTheMode)
{
    struct Case
    {
        int w, h;
        float panel;
        int expectedW, expectedH;
    };
    const Case cases[] = {
        { 1500, 555, 0.0f, 1500, 555 }, { 909, 448, 0.0f, 1210, 448 }, { 1210, 448, 3.0f, 1210, 840 },
        { 1000, 694, 5.0f, 1000, 694 }, { 910, 336, 0.0f, 910, 336 },
    };
    for (const auto& c : cases)
    {
        EditorRig rig (juce::AudioProcessor::wrapperType_VST3, savedSize (c.w, c.h, c.panel));
        EXPECT_EQ (rig.e().getWidth(), c.expectedW) << c.w << "x" << c.h;
        EXPECT_EQ (rig.e().getHeight(), c.expectedH) << c.w << "x" << c.h;
        EXPECT_EQ (rig.processor->editorWidth.load(), c.expectedW);
        EXPECT_EQ (rig.processor->editorHeight.load(), c.expectedH);
    }
}

TEST (KovoEditorFrame, PanelModeSwitchesTheAspectAndTheLimits)
{
    EditorRig rig;
    auto& e = rig.e();
    auto* c = e.getConstrainer();
    ASSERT_NE (c, nullptr);
    EXPECT_DOUBLE_EQ (c->getFixedAspectRatio(), 1210.0 / 448.0);
    EXPECT_EQ (c->getMinimumWidth(), 910);
    EXPECT_EQ (c->getMinimumHeight(), 336);
    EXPECT_TRUE (e.isResizable());

    rig.processor->setSecondPanelTabState (2); // posted to the editor
    EXPECT_TRUE (runMessagesUntil ([&] { return e.secondPanelTab == 2; }));
    EXPECT_DOUBLE_EQ (c->getFixedAspectRatio(), 1210.0 / 840.0);
    EXPECT_EQ (c->getMinimumHeight(), 631);
    EXPECT_EQ (e.getBounds().getWidth(), 1210);
    EXPECT_EQ (e.getBounds().getHeight(), 840);
    EXPECT_EQ (e.linearTab->getParentComponent(), &e.contentRoot);

    e.setSize (1000, 694);
    e.resetWindowSize();
    EXPECT_EQ (e.getHeight(), 840); // WINDOW SIZE DEFAULT in dual mode

    rig.processor->setSecondPanelTabState (0);
    EXPECT_TRUE (runMessagesUntil ([&] { return e.getHeight() == 448; }));
    EXPECT_NE (e.linearTab->getParentComponent(), &e.contentRoot);
    EXPECT_EQ (e.tabs->getNumTabs(), 5);
    EXPECT_EQ (e.tabs->getTabNames()[1], "LINEAR");
}

TEST (KovoEditorFrame, SpaceTogglesTheStandaloneClockOnly)
{
    {
        EditorRig rig (juce::AudioProcessor::wrapperType_Standalone);
        auto* clock = rig.processor->getInternalClock();
        ASSERT_NE (clock, nullptr);
        const bool before = clock->isRunning();
        EXPECT_TRUE (rig.e().keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
        EXPECT_NE (clock->isRunning(), before);
        EXPECT_EQ (rig.e().transportButton->playing, clock->isRunning());
        EXPECT_TRUE (rig.e().keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_EQ (clock->isRunning(), before);
        EXPECT_FALSE (rig.e().keyPressed (juce::KeyPress ('a')));
    }
    EditorRig plugin;
    EXPECT_FALSE (plugin.e().keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
}

TEST (KovoEditorFrame, ClosingEmptiesTheCallbacksAndLeavesHarmlessOnes)
{
    auto processor = processor_test::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    auto& p = *processor;
    {
        TessarinKovoEditor editor (p);
        EXPECT_TRUE (p.onDrumHitActivity.isInstalled());
        EXPECT_TRUE (p.onHitPlayedActivity.isInstalled());
        EXPECT_TRUE ((bool) p.presetManager->onPresetChanged);
    }
    for (bool installed : { p.onDrumHitActivity.isInstalled(), p.onHitPlayedActivity.isInstalled(),
                            p.onHarmonicDrummingActivity.isInstalled(), p.onHarmonicOutputActivity.isInstalled(),
                            p.onPatternStepActivity.isInstalled(), p.onEuclideanRestartActivity.isInstalled(),
                            p.onPreProbabilityActivity.isInstalled(), p.onPostProbabilityActivity.isInstalled(),
                            p.onPreMuteActivity.isInstalled(), p.onPostMuteActivity.isInstalled(), p.onSoloActivity.isInstalled(),
                            p.onLinearDrummingActivity.isInstalled(), p.onVelocityLevelActivity.isInstalled(),
                            p.onVelocityActivity.isInstalled() })
        EXPECT_FALSE (installed);
    EXPECT_FALSE ((bool) p.onBeatMonitorChanged);
    EXPECT_FALSE ((bool) p.onMasterSliderSelectChanged);
    EXPECT_FALSE ((bool) p.onSecondPanelTabStateChanged);
    EXPECT_FALSE ((bool) p.onXyAnimationModeChanged);
    EXPECT_FALSE ((bool) p.onStateRestored);
    EXPECT_FALSE ((bool) p.presetManager->onPresetChanged);
    // The theme callback stays and does nothing now; so does a theme restore from a host thread.
    ASSERT_TRUE ((bool) p.onThemeChanged);
    p.onThemeChanged ("Light");
    juce::MemoryBlock state;
    p.getStateInformation (state);
    std::thread host ([&] { p.setStateInformation (state.getData(), (int) state.getSize()); });
    host.join();
    EditorRig::pump (50);
}

TEST (KovoEditorFrame, RestoreOnAHostThreadReachesTheOpenEditorOnTheMessageThread)
{
    EditorRig rig;
    auto& p = *rig.processor;
    p.setThemeName ("Light");
    juce::MemoryBlock state;
    p.getStateInformation (state);
    p.setThemeName ("Dark");
    rig.e().mainLookAndFeel.setColour (KovoColourIds::backgroundColourId, juce::Colours::red);

    std::thread host ([&] { p.setStateInformation (state.getData(), (int) state.getSize()); });
    host.join();
    EXPECT_EQ (rig.e().mainLookAndFeel.findColour (KovoColourIds::backgroundColourId), juce::Colours::red); // not yet
    EXPECT_TRUE (runMessagesUntil ([&] { return rig.e().mainLookAndFeel.findColour (KovoColourIds::backgroundColourId) != juce::Colours::red; }));
    EXPECT_EQ (rig.e().mainLookAndFeel.findColour (KovoColourIds::backgroundColourId), juce::Colour (ColorScheme::lightValues[0]));
}

TEST (KovoEditorFrame, ThemeChangeRecoloursEveryGeneratorLookAndFeelAndTheTabRows)
{
    EditorRig rig;
    auto& e = rig.e();
    juce::LookAndFeel_V4 plain;
    plain.setColour (KovoColourIds::backgroundColourId, juce::Colours::green);
    juce::Component stranger;
    stranger.setLookAndFeel (&plain);
    e.contentRoot.addChildComponent (stranger);

    auto light = rig.processor->getColourScheme();
    selectThemeByName (*rig.processor->getThemeList(), "Light", light);
    rig.processor->setColourScheme (light);
    rig.processor->setThemeName ("Light");
    e.handleThemeChanged();

    const auto lightBackground = juce::Colour (ColorScheme::lightValues[0]);
    for (juce::LookAndFeel* laf : { (juce::LookAndFeel*) &e.mainLookAndFeel, (juce::LookAndFeel*) &e.tabLookAndFeel,
                                    (juce::LookAndFeel*) &e.comboLookAndFeel, (juce::LookAndFeel*) &e.knobLookAndFeel,
                                    (juce::LookAndFeel*) &e.patternTab->patternKnobLookAndFeel })
        EXPECT_EQ (laf->findColour (KovoColourIds::backgroundColourId), lightBackground);
    EXPECT_EQ (plain.findColour (KovoColourIds::backgroundColourId), juce::Colours::green);
    EXPECT_EQ (e.xyMapHeader->findColour (juce::Label::textColourId), juce::Colour (ColorScheme::lightValues[ColorScheme::TextHeader]));
    EXPECT_EQ (e.tabs->getTabbedButtonBar().findColour (juce::TabbedButtonBar::frontTextColourId),
               juce::Colour (ColorScheme::lightValues[ColorScheme::TextPrimary]));
    // The LINEAR and VELOCITY rows take the new channel colours, the bender knobs the accent.
    for (int c = 0; c < 6; ++c)
    {
        const auto colour = juce::Colour (ColorScheme::lightValues[(size_t) (ColorScheme::BD + c)]);
        EXPECT_EQ (e.linearTab->rowLabels[(size_t) c]->findColour (juce::Label::textColourId), colour) << c;
        EXPECT_EQ (e.linearTab->soloDots[(size_t) c]->colour, colour) << c;
        EXPECT_EQ (e.linearTab->priorityLeds[(size_t) c][5]->colour, colour) << c;
        EXPECT_EQ (e.linearTab->soloSwitches[(size_t) c]->colour, colour) << c;
        EXPECT_EQ (e.linearTab->probPreKnobs[(size_t) c]->findColour (juce::Slider::rotarySliderFillColourId), colour) << c;
        EXPECT_EQ (e.velocityTab->randomDots[(size_t) c]->flashColour, colour) << c;
        EXPECT_EQ (e.velocityTab->rowLeds[(size_t) c]->colour, colour) << c;
        EXPECT_EQ (e.velocityTab->levelKnobs[(size_t) c]->findColour (juce::Slider::rotarySliderFillColourId), colour) << c;
    }
    EXPECT_EQ (e.velocityTab->benderKnobs[0]->findColour (juce::Slider::rotarySliderFillColourId),
               juce::Colour (ColorScheme::lightValues[ColorScheme::Accent]));
    EXPECT_EQ (e.velocityTab->levelHeader->findColour (juce::Label::textColourId),
               juce::Colour (ColorScheme::lightValues[ColorScheme::TextHeader]));
    stranger.setLookAndFeel (nullptr);
}

TEST (KovoEditorFrame, OverlaysPauseTheXYPadOnlyWhereTheyCoverIt)
{
    EditorRig rig;
    auto& e = rig.e();
    ASSERT_FALSE (e.xyPad->occluded);

    e.settingsOverlay->setVisible (true); // right of the pad
    EXPECT_FALSE (e.xyPad->occluded);
    e.settingsOverlay->setVisible (false);

    e.tutorial->setBounds (100, 100, 50, 50);
    e.tutorial->setVisible (true);
    EXPECT_TRUE (e.xyPad->occluded);
    e.tutorial->setBounds (600, 100, 50, 50); // moved off the pad
    EXPECT_FALSE (e.xyPad->occluded);
    e.tutorial->setBounds (100, 100, 0, 50); // no area
    EXPECT_FALSE (e.xyPad->occluded);
}

TEST (KovoEditorFrame, BadgeDrawsTheLetterOrTheWarningTriangle)
{
    using namespace kovo_editor_test;
    PaintLookAndFeel laf;
    TessarinKovoEditor::KovoLetterBadge badge;
    badge.setSize (43, 37);
    EXPECT_EQ (countNear (renderWith (badge, laf), Ink::textPrimary) + countNear (renderWith (badge, laf), Ink::accent), 0);

    badge.text = "B";
    const auto letter = renderWith (badge, laf);
    EXPECT_GT (countNear (letter, Ink::textPrimary), 3);
    EXPECT_EQ (countNear (letter, Ink::accent), 0);

    badge.warning = true;
    const auto triangle = renderWith (badge, laf);
    EXPECT_GT (countNear (triangle, Ink::accent), 10);
    EXPECT_EQ (countNear (triangle, Ink::textPrimary), 0);
    const auto box = extentOf (triangle, Ink::accent);
    EXPECT_GE (box.getX(), 7); // inset by 0.18 of the width
    EXPECT_LE (box.getRight(), 36);
}

TEST (KovoEditorFrame, HiddenEditorClosesItsPopUps)
{
    EditorRig rig;
    auto& e = rig.e();
    e.setVisible (true);
    e.toggleSettings (true);
    ASSERT_TRUE (e.settingsOverlay->isVisible());
    e.setVisible (false);
    EXPECT_FALSE (e.settingsOverlay->isVisible());
    EXPECT_FALSE (e.settingsMask->isVisible());
}
