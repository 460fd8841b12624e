// The tutorial card: its geometry, where a step puts it (single and dual panel), the tab it
// selects, the arrows, and the step that waits while the browser is open.
#include "KovoEditorRig.h"

#include "generator/editor/DrumTabbedComponent.h"
#include "generator/editor/TutorialOverlay.h"
#include "generator/presets/PresetManager.h"
#include "generator/presets/browser/UnifiedBrowserOverlay.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/PatternTabComponent.h"
#include "generator/tabs/VelocityTabComponent.h"
#include "support/ThemedDefaultLookAndFeel.h"

#include <gtest/gtest.h>

using kovo_editor_test::EditorRig;
using R = juce::Rectangle<int>;

namespace
{
const core::bindings::presets::PresetEntry* findEntry (PresetManager& presets, const juce::String& name)
{
    for (const auto& e : presets.entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

// A copy of the factory welcome step with the tutorial attributes replaced (a missing value is
// left out).
juce::File writeStep (PresetManager& presets, const juce::String& name, const juce::StringPairArray& attributes)
{
    auto* welcome = findEntry (presets, TessarinKovoEditor::tutorialStartName);
    if (welcome == nullptr)
        return {};
    auto xml = juce::parseXML (welcome->file);
    for (auto key : { "tutorialTab", "tutorialX", "tutorialY", "tutorialW", "tutorialH" })
        xml->removeAttribute (key);
    for (auto& key : attributes.getAllKeys())
        xml->setAttribute (key, attributes[key]);
    auto file = presets.getUserPresetsFolder().getChildFile ("Steps").getChildFile (name + ".xml");
    file.getParentDirectory().createDirectory();
    xml->writeTo (file);
    return file;
}

bool takesClicks (const juce::Component& c)
{
    bool self = false, children = false;
    c.getInterceptsMouseClicks (self, children);
    return self;
}

juce::String currentTabName (TessarinKovoEditor& e)
{
    return e.tabs->getCurrentTabName();
}
} // namespace

TEST (KovoEditorTutorial, CardGeometryScalesWithItsWidth)
{
    const ThemedDefaultLookAndFeel theme;
    struct Case
    {
        int w, h, m, a;
    };
    for (auto c : { Case { 200, 300, 6, 14 }, Case { 400, 260, 12, 28 }, Case { 800, 600, 24, 56 }, Case { 100, 90, 6, 14 } })
    {
        TutorialOverlay card;
        card.setSize (c.w, c.h);
        EXPECT_EQ (card.getMargin(), c.m) << c.w;
        EXPECT_EQ (card.getGlyphSize(), c.a) << c.w;
        EXPECT_EQ (card.closeArea.getBounds(), R (c.w - c.m - c.a, c.m, c.a, c.a)) << c.w;
        EXPECT_EQ (card.previousArea.getBounds(), R (c.m, c.h - c.a - c.m, c.a, c.a)) << c.w;
        EXPECT_EQ (card.nextArea.getBounds(), R (c.w - c.m - c.a, c.h - c.a - c.m, c.a, c.a)) << c.w;
        const int top = c.m / 2 + c.a + c.m;
        EXPECT_EQ (card.viewport->getBounds(), R (c.m, top, c.w - 2 * c.m, juce::jmax (c.h - c.a - c.m - c.m / 2 - top, 20))) << c.w;
    }
}

TEST (KovoEditorTutorial, DescriptionFillsTheViewportAndWrapsLongText)
{
    const ThemedDefaultLookAndFeel theme;
    TutorialOverlay card;
    card.setSize (400, 300);
    card.text = "Short.";
    card.resized();
    EXPECT_EQ (card.description->getWidth(), card.viewport->getMaximumVisibleWidth() - 10);
    EXPECT_EQ (card.description->getHeight(), card.viewport->getMaximumVisibleHeight());

    card.text = juce::String::repeatedString ("A longer description that wraps over many lines of the card. ", 30);
    card.resized();
    EXPECT_GT (card.description->getHeight(), card.viewport->getHeight());
}

TEST (KovoEditorTutorial, FactoryStepPlacesTheCardAndSelectsItsTab)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& presets = *rig.processor->presetManager;
    e.tabs->setCurrentTabIndex (3);
    auto* welcome = findEntry (presets, TessarinKovoEditor::tutorialStartName);
    ASSERT_NE (welcome, nullptr);
    ASSERT_TRUE (presets.loadPresetFile (welcome->file));

    auto& card = *e.tutorial;
    ASSERT_TRUE (card.isVisible());
    // x 0.62, y 0.05, w 0.35, h 0.42 of 1210 x 448.
    EXPECT_EQ (card.getBounds(), R (750, 22, 423, 188));
    EXPECT_EQ (currentTabName (e), "PATTERN");
    EXPECT_EQ (card.title, TessarinKovoEditor::tutorialStartName);
    EXPECT_EQ (card.text, presets.description);
    EXPECT_TRUE (card.hasNext);
    EXPECT_TRUE (card.hasPrevious); // other entries sort before the tutorial category
    EXPECT_TRUE (takesClicks (card.previousArea));

    // The next arrow steps to the next preset of the category; the card follows.
    card.nextArea.onClick();
    EXPECT_EQ (card.title, "01 Play And Listen");
    // Later layouts keep the fractions of the current area.
    e.setSize (1500, 555);
    EXPECT_EQ (card.getBounds().getX(), juce::roundToInt (std::trunc (1500 * e.tutorialPlacement[0])));

    card.closeArea.onClick();
    EXPECT_FALSE (card.isVisible());
}

TEST (KovoEditorTutorial, TabWordsAndMissingFractions)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& presets = *rig.processor->presetManager;
    struct Case
    {
        const char* tab;
        const char* expectedTab;
    };
    for (auto c : { Case { "NOTE", "KIT" }, Case { "KIT", "KIT" }, Case { "SETTINGS", "PATTERN" }, Case { "HARMONIC", "HARMONIC" },
                    Case { "LINEAR", "LINEAR" } })
    {
        juce::StringPairArray a;
        a.set ("tutorialTab", c.tab);
        a.set ("tutorialY", "0.1");
        a.set ("tutorialW", "0.5");
        const auto file = writeStep (presets, juce::String ("Step ") + c.tab, a);
        e.tabs->setCurrentTabIndex (2);
        ASSERT_TRUE (presets.loadPresetFile (file)) << c.tab;
        EXPECT_EQ (currentTabName (e), c.expectedTab) << c.tab;
        // No x: half the width; no h: 0.4 of the area.
        EXPECT_EQ (e.tutorial->getBounds(), R (605, 44, 605, 179)) << c.tab;
    }
}

TEST (KovoEditorTutorial, NonTutorialPresetHidesTheCard)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& presets = *rig.processor->presetManager;
    ASSERT_TRUE (presets.loadPresetFile (findEntry (presets, TessarinKovoEditor::tutorialStartName)->file));
    ASSERT_TRUE (e.tutorial->isVisible());
    ASSERT_TRUE (presets.loadPresetFile (findEntry (presets, "[Factory] Init")->file));
    EXPECT_FALSE (e.tutorial->isVisible());
}

TEST (KovoEditorTutorial, FirstEntryOfTheListDimsThePreviousArrow)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& presets = *rig.processor->presetManager;
    ASSERT_FALSE (presets.entries.empty());
    presets.setCurrentPresetFile (presets.entries.front().file);
    presets.tutorialTab = 0;
    e.showTutorialStep();
    EXPECT_FALSE (e.tutorial->hasPrevious);
    EXPECT_FALSE (takesClicks (e.tutorial->previousArea));
    EXPECT_TRUE (takesClicks (e.tutorial->nextArea));
}

TEST (KovoEditorTutorial, DualPanelPlacesStepsOfTheSecondPanelInsideIt)
{
    EditorRig rig (juce::AudioProcessor::wrapperType_VST3, [] (TessarinKovoProcessor& p) { p.secondPanelTabState.store (3.0f); });
    auto& e = rig.e();
    auto& presets = *rig.processor->presetManager;
    ASSERT_EQ (e.getHeight(), 840);

    juce::StringPairArray velocity;
    velocity.set ("tutorialTab", "VELOCITY");
    ASSERT_TRUE (presets.loadPresetFile (writeStep (presets, "Velocity step", velocity)));
    EXPECT_EQ (e.getTutorialFreeArea(), R (0, 448, 1210, 392));
    // x 0.5, y 0.2, w 0.3, h 0.4 of the second panel (0, 448, 1210, 392).
    EXPECT_EQ (e.tutorial->getBounds(), R (605, 526, 363, 156));
    EXPECT_EQ (e.tabs->getCurrentTabName(), "PATTERN"); // the VELOCITY tab is not in the strip

    juce::StringPairArray pattern;
    pattern.set ("tutorialTab", "PATTERN");
    ASSERT_TRUE (presets.loadPresetFile (writeStep (presets, "Pattern step", pattern)));
    EXPECT_EQ (e.getTutorialFreeArea(), R (0, 0, 1210, 448));
    EXPECT_EQ (e.tutorial->getBounds(), R (605, 89, 363, 179));
}

TEST (KovoEditorTutorial, StepWaitsWhileTheBrowserIsOpen)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& presets = *rig.processor->presetManager;
    e.openPresetBrowser();
    ASSERT_TRUE (e.browser->isVisible());

    ASSERT_TRUE (presets.loadPresetFile (findEntry (presets, TessarinKovoEditor::tutorialStartName)->file));
    EXPECT_FALSE (e.tutorial->isVisible());
    EXPECT_TRUE (e.tutorialPending);
    e.browser->close();
    EXPECT_FALSE (e.tutorialPending);
    EXPECT_TRUE (e.tutorial->isVisible());
    EXPECT_EQ (e.tutorial->title, TessarinKovoEditor::tutorialStartName);

    // A normal preset loaded before the browser closes cancels the waiting step.
    e.openPresetBrowser();
    EXPECT_FALSE (e.tutorial->isVisible()); // opening the browser hides the card
    ASSERT_TRUE (presets.loadPresetFile (findEntry (presets, "01 Play And Listen")->file));
    EXPECT_TRUE (e.tutorialPending);
    ASSERT_TRUE (presets.loadPresetFile (findEntry (presets, "[Factory] Init")->file));
    EXPECT_FALSE (e.tutorialPending);
    e.browser->close();
    EXPECT_FALSE (e.tutorial->isVisible());
}

TEST (KovoEditorTutorial, BuiltInTutorialWithoutItsFirstStepLoadsNothing)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& presets = *rig.processor->presetManager;
    presets.entries.erase (std::remove_if (presets.entries.begin(), presets.entries.end(),
                                           [] (const core::bindings::presets::PresetEntry& p) { return p.name == TessarinKovoEditor::tutorialStartName; }),
                           presets.entries.end());
    ASSERT_TRUE (presets.loadPresetFile (findEntry (presets, "04 Master Density")->file));
    const auto before = presets.getCurrentFile();
    e.startTutorial();
    EXPECT_EQ (presets.getCurrentFile(), before);
    EXPECT_TRUE (e.tutorial->isVisible()); // the step of the current state
    EXPECT_EQ (e.tutorial->title, "04 Master Density");
}
