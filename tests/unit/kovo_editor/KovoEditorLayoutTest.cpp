// Where the editor puts every child at its two design sizes, single and dual panel, and which
// children show; the layout's floors for a very small area.
#include "KovoEditorRig.h"

#include "generator/editor/ChaosModeButton.h"
#include "generator/editor/DrumTabbedComponent.h"
#include "generator/editor/HoldButton.h"
#include "generator/editor/MasterSliderComponent.h"
#include "generator/editor/MasterSlidersPanel.h"
#include "generator/editor/MasterSlidersToggleButton.h"
#include "generator/editor/SecondPanelHeaderBar.h"
#include "generator/editor/SettingsButton.h"
#include "generator/editor/SettingsOverlay.h"
#include "generator/editor/TransportButton.h"
#include "generator/editor/TutorialOverlay.h"
#include "generator/presets/PresetPanel.h"
#include "generator/presets/browser/UnifiedBrowserOverlay.h"
#include "generator/tabs/VelocityTabComponent.h"
#include "generator/tabs/xy/XYPadComponent.h"

#include <gtest/gtest.h>

using kovo_editor_test::EditorRig;
using R = juce::Rectangle<int>;

namespace
{
struct Placed
{
    const char* name;
    juce::Component* component;
    R expected;
};

void expectPlaced (const std::vector<Placed>& table)
{
    for (const auto& p : table)
    {
        ASSERT_NE (p.component, nullptr) << p.name;
        EXPECT_EQ (p.component->getBounds(), p.expected) << p.name << " at " << p.component->getBounds().toString();
    }
}

// The children both panel modes place the same way in the first panel (1210 wide, 448 high).
std::vector<Placed> firstPanel (TessarinKovoEditor& e)
{
    std::vector<Placed> t = {
        { "tabs", e.tabs.get(), { 320, 5, 890, 433 } },
        { "xyMapHeader", e.xyMapHeader.get(), { 20, 62, 290, 15 } },
        { "xyPad", e.xyPad.get(), { 20, 85, 290, 290 } },
        { "mastersModeHeader", e.mastersModeHeader.get(), { 20, 62, 61, 15 } },
        { "mastersHeader", e.mastersHeader.get(), { 81, 62, 229, 15 } },
        { "masterModeButton", e.masterModeButton.get(), { 20, 382, 43, 43 } },
        { "masterSlider", e.masterSlider.get(), { 81, 375, 229, 58 } },
        { "bottomSliderLabel", e.bottomSliderLabel.get(), { 105, 379, 145, 22 } },
        { "browserBackdrop", e.browserBackdrop.get(), { 0, 0, 1210, 448 } },
        { "browserMask", e.browserMask.get(), { 20, 64, 1125, 364 } },
        { "browser", e.browser.get(), { 20, 64, 1104, 364 } },
        { "settingsOverlay", e.settingsOverlay.get(), { 330, 64, 794, 364 } },
        { "settingsMask", e.settingsMask.get(), { 320, 64, 825, 364 } },
        { "masterSlidersToggle", e.masterSlidersToggle.get(), { 20, 7, 43, 43 } },
    };
    return t;
}
} // namespace

TEST (KovoEditorLayout, SinglePanelAt1210x448)
{
    EditorRig rig;
    auto& e = rig.e();
    ASSERT_EQ (e.getWidth(), 1210);
    ASSERT_EQ (e.getHeight(), 448);
    EXPECT_EQ (e.tabs->getTabBarDepth(), 57); // the 24-point title font plus 33

    auto table = firstPanel (e);
    table.push_back ({ "masterSlidersPanel", e.masterSlidersPanel.get(), { 20, 85, 290, 290 } });
    // Plug-in build without a link slot: no badge, the gear in the last column, HOLD beside it.
    table.push_back ({ "settingsButton", e.settingsButton.get(), { 1150, 7, 43, 43 } });
    table.push_back ({ "holdButton", e.holdButton.get(), { 1076, 7, 43, 43 } });
    table.push_back ({ "presetPanel", e.presetPanel.get(), { 81, 10, 229, 37 } });
    for (int i = 0; i < 5; ++i)
        table.push_back ({ "row label", e.masterRowLabels[(size_t) i].get(), { 105, 89 + 58 * i, 145, 22 } });
    expectPlaced (table);

    EXPECT_EQ (e.masterSlidersPanel->buttonSizeOverride, 43);
    EXPECT_NEAR (e.xyPad->cursorRadius, 9.744f, 1.0e-4f);
    EXPECT_NEAR (e.xyPad->ripples->baseSize, 9.744f, 1.0e-4f);
    EXPECT_NEAR (e.masterSlider->thumbRadius, 9.744f, 1.0e-4f);
    EXPECT_EQ (e.settingsOverlay->headerHeight, 58);
    EXPECT_EQ (e.tabs->frameLineEnd, 873); // the gear's right edge in the strip
    EXPECT_EQ (e.getTutorialFreeArea(), R (0, 0, 1210, 448));
    EXPECT_EQ (e.contentRoot.getBounds(), R (0, 0, 1210, 448));
    EXPECT_EQ (e.contentRoot.getComponentID(), "kovoGuiRoot");
    EXPECT_EQ (e.letterBadge != nullptr, true);
    EXPECT_FALSE (e.letterBadge->isVisible());
    EXPECT_EQ (e.transportButton, nullptr);
}

TEST (KovoEditorLayout, StandaloneHeaderRowMakesRoomForTheTransportButton)
{
    EditorRig rig (juce::AudioProcessor::wrapperType_Standalone);
    auto& e = rig.e();
    ASSERT_NE (e.transportButton, nullptr);
    EXPECT_EQ (e.letterBadge, nullptr);
    expectPlaced ({ { "transportButton", e.transportButton.get(), { 1150, 7, 43, 43 } },
                    { "settingsButton", e.settingsButton.get(), { 1076, 7, 43, 43 } },
                    { "holdButton", e.holdButton.get(), { 1002, 7, 43, 43 } } });
    EXPECT_EQ (e.tabs->frameLineEnd, 873);
    EXPECT_TRUE (e.getWantsKeyboardFocus());
}

TEST (KovoEditorLayout, DualPanelAt1210x840)
{
    EditorRig rig (juce::AudioProcessor::wrapperType_VST3, [] (TessarinKovoProcessor& p) { p.secondPanelTabState.store (3.0f); });
    auto& e = rig.e();
    ASSERT_EQ (e.getWidth(), 1210);
    ASSERT_EQ (e.getHeight(), 840);
    EXPECT_EQ (e.secondPanelTab, 3);

    auto table = firstPanel (e);
    table.push_back ({ "secondPanelHeader", e.secondPanelHeader.get(), { 20, 390, 1190, 58 } });
    table.push_back ({ "second panel VELOCITY", e.velocityTab.get(), { 320, 458, 890, 372 } });
    table.push_back ({ "masterSlidersPanel", e.masterSlidersPanel.get(), { 20, 458, 290, 372 } });
    table.push_back ({ "presetPanel", e.presetPanel.get(), { 20, 10, 290, 37 } });
    for (int i = 0; i < 6; ++i)
        table.push_back ({ "row label", e.masterRowLabels[(size_t) i].get(), { 105, 462 + 62 * i, 145, 23 } });
    expectPlaced (table);

    EXPECT_EQ (e.velocityTab->getParentComponent(), &e.contentRoot);
    EXPECT_TRUE (e.velocityTab->secondPanelMode);
    EXPECT_EQ (e.tabs->getNumTabs(), 4);
    EXPECT_EQ (e.secondPanelHeader->title, "VELOCITY");
    EXPECT_EQ (e.masterSlidersPanel->rowCount, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE (e.masterRowLabels[(size_t) i]->isVisible()) << i;
    for (juce::Component* c : { (juce::Component*) e.masterSlider.get(), (juce::Component*) e.masterModeButton.get(),
                                (juce::Component*) e.bottomSliderLabel.get(), (juce::Component*) e.masterSlidersToggle.get(),
                                (juce::Component*) e.mastersHeader.get() })
        EXPECT_FALSE (c->isVisible()) << c->getName();
    EXPECT_TRUE (e.xyPad->isVisible());
    EXPECT_TRUE (e.masterSlidersPanel->isVisible());
    EXPECT_EQ (e.getTutorialFreeArea(), R (0, 0, 1210, 448)); // no tutorial step for the second panel
}

TEST (KovoEditorLayout, ChildrenShownAfterConstructionSinglePanel)
{
    EditorRig rig;
    auto& e = rig.e();
    for (juce::Component* c : { (juce::Component*) e.xyPad.get(), (juce::Component*) e.xyMapHeader.get(),
                                (juce::Component*) e.masterSlider.get(), (juce::Component*) e.masterModeButton.get(),
                                (juce::Component*) e.bottomSliderLabel.get(), (juce::Component*) e.tabs.get(),
                                (juce::Component*) e.settingsButton.get(), (juce::Component*) e.holdButton.get(),
                                (juce::Component*) e.masterSlidersToggle.get(), (juce::Component*) e.presetPanel.get() })
        EXPECT_TRUE (c->isVisible()) << c->getName();
    for (juce::Component* c : { (juce::Component*) e.masterSlidersPanel.get(), (juce::Component*) e.mastersHeader.get(),
                                (juce::Component*) e.mastersModeHeader.get(), (juce::Component*) e.secondPanelHeader.get(),
                                (juce::Component*) e.settingsOverlay.get(), (juce::Component*) e.settingsMask.get(),
                                (juce::Component*) e.browser.get(), (juce::Component*) e.browserMask.get(),
                                (juce::Component*) e.browserBackdrop.get(), (juce::Component*) e.tutorial.get(),
                                (juce::Component*) e.aboutOverlay.get(), (juce::Component*) e.letterBadge.get() })
        EXPECT_FALSE (c->isVisible()) << c->getName();
    for (auto& label : e.masterRowLabels)
        EXPECT_FALSE (label->isVisible());
    EXPECT_EQ (e.tabs->getNumTabs(), 5);
    const juce::StringArray names = e.tabs->getTabNames();
    EXPECT_EQ (names, juce::StringArray ({ "PATTERN", "LINEAR", "VELOCITY", "KIT", "HARMONIC" }));
}

TEST (KovoEditorLayout, VerySmallAreaKeepsTheFloors)
{
    EditorRig rig;
    auto& e = rig.e();
    e.layoutContent ({ 0, 0, 200, 150 });
    EXPECT_GE (e.tabs->getWidth(), 100);
    EXPECT_EQ (e.xyPad->getWidth(), 150);   // leftW never below 150
    EXPECT_GE (e.settingsButton->getWidth(), 20); // btn never below 20
}

TEST (KovoEditorLayout, KitBrowserInTheSecondPanelCoversTheSecondPanel)
{
    EditorRig rig (juce::AudioProcessor::wrapperType_VST3, [] (TessarinKovoProcessor& p) { p.secondPanelTabState.store (4.0f); });
    auto& e = rig.e();
    ASSERT_NE (e.mappingSource, nullptr);
    e.openMappingBrowser();
    expectPlaced ({ { "browserBackdrop", e.browserBackdrop.get(), { 0, 448, 1210, 392 } },
                    { "browser", e.browser.get(), { 20, 458, 1104, 362 } },
                    { "browserMask", e.browserMask.get(), { 20, 458, 1125, 362 } } });
    e.openPresetBrowser(); // the same browser, now on presets: over the first panel again
    EXPECT_EQ (e.browser->getBounds(), R (20, 64, 1104, 364));
}
