// The editor's wiring of its panels and header widgets: the browser openers and their close, the two
// preset-load switches, the settings toggle, the master slider with its mode switch, the panel
// switch, HOLD, the transport button and the second-panel menu.
#include "KovoEditorRig.h"
#include "support/RunMessagesUntil.h"

#include "foundation/lookandfeel/TabLookAndFeel.h"
#include "generator/editor/AboutOverlay.h"
#include "generator/editor/ChaosModeButton.h"
#include "generator/editor/DrumTabbedComponent.h"
#include "generator/editor/HoldButton.h"
#include "generator/editor/MasterSliderComponent.h"
#include "generator/editor/MasterSlidersPanel.h"
#include "generator/editor/MasterSlidersToggleButton.h"
#include "generator/editor/SecondPanelHeaderBar.h"
#include "generator/editor/SecondPanelTabMenu.h"
#include "generator/editor/SettingsButton.h"
#include "generator/editor/SettingsOverlay.h"
#include "generator/editor/TransportButton.h"
#include "generator/presets/PresetPanel.h"
#include "generator/presets/browser/UnifiedBrowserOverlay.h"
#include "generator/presets/menus/MidiMappingMenuAdapter.h"
#include "generator/presets/menus/PresetMenuAdapter.h"
#include "generator/processor/state/GlobalSettings.h"
#include "generator/processor/TessarinKovoParameters.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/cells/NoteCellDisplay.h"
#include "generator/tabs/widgets/DrumIconButton.h"
#include "generator/tabs/xy/XYPadComponent.h"

#include <gtest/gtest.h>

using kovo_editor_test::EditorRig;
using processor_test::setParameter;

namespace
{
float value (TessarinKovoProcessor& p, const juce::String& id)
{
    return p.getParameterTree().getRawParameterValue (id)->load();
}
} // namespace

TEST (KovoEditorWiring, PresetAndKitMappingBrowsersOpenCloseAndRebind)
{
    EditorRig rig (juce::AudioProcessor::wrapperType_VST3, [] (TessarinKovoProcessor& p) { p.secondPanelTabState.store (1.0f); });
    auto& e = rig.e();
    ASSERT_NE (e.presetSource, nullptr);
    ASSERT_NE (e.mappingSource, nullptr);

    e.presetPanel->onNameClicked();
    ASSERT_TRUE (e.browser->isVisible());
    EXPECT_EQ (e.browser->dataSource, (FileMenuDataSource*) e.presetSource.get());
    EXPECT_TRUE (e.browserBackdrop->isVisible());
    EXPECT_TRUE (e.browserMask->isVisible());
    EXPECT_TRUE (e.tabLookAndFeel.overlayOpen);
    EXPECT_FALSE (e.secondPanelHeader->isVisible());
    EXPECT_TRUE (e.presetPanel->isVisible()); // the strip stays with the preset browser

    // The KIT tab's mapping button rebinds the open browser without closing it.
    e.kitTab->onMappingButtonClicked();
    EXPECT_TRUE (e.browser->isVisible());
    EXPECT_EQ (e.browser->dataSource, (FileMenuDataSource*) e.mappingSource.get());
    EXPECT_TRUE (e.kitTab->mappingButton->active);
    EXPECT_FALSE (e.presetPanel->isVisible());

    e.kitTab->onMappingButtonClicked(); // a second press closes it
    EXPECT_FALSE (e.browser->isVisible());
    EXPECT_FALSE (e.kitTab->mappingButton->active);
    EXPECT_TRUE (e.presetPanel->isVisible());
    EXPECT_TRUE (e.secondPanelHeader->isVisible()); // dual mode
    EXPECT_FALSE (e.browserBackdrop->isVisible());
    EXPECT_FALSE (e.browserMask->isVisible());
    EXPECT_FALSE (e.tabLookAndFeel.overlayOpen);

    e.openPresetBrowser();
    e.openPresetBrowser(); // the name again closes it
    EXPECT_FALSE (e.browser->isVisible());

    e.openPresetBrowser();
    e.browserBackdrop->onClose(); // the backdrop's close sequence ends in the same handler
    EXPECT_FALSE (e.browser->isVisible());
    EXPECT_FALSE (e.browserMask->isVisible());
}

TEST (KovoEditorWiring, OpeningTheSettingsClosesTheBrowserFirst)
{
    EditorRig rig;
    auto& e = rig.e();
    e.openPresetBrowser();
    e.settingsButton->onClick (true);
    EXPECT_FALSE (e.browser->isVisible());
    EXPECT_FALSE (e.browserBackdrop->isVisible());
    EXPECT_TRUE (e.settingsMask->isVisible());
    EXPECT_TRUE (e.settingsOverlay->isVisible());
    EXPECT_TRUE (e.tabLookAndFeel.overlayOpen);

    e.settingsButton->active = true;
    e.settingsOverlay->dismiss();
    EXPECT_FALSE (e.settingsMask->isVisible());
    EXPECT_FALSE (e.settingsButton->active);
    EXPECT_FALSE (e.tabLookAndFeel.overlayOpen);

    e.settingsButton->onClick (true);
    e.settingsButton->onClick (false);
    EXPECT_FALSE (e.settingsOverlay->isVisible());

    e.settingsOverlay->onAboutClicked();
    EXPECT_TRUE (e.aboutOverlay->isVisible());
    EXPECT_EQ (e.aboutOverlay->getBounds(), e.contentRoot.getLocalBounds());
}

TEST (KovoEditorWiring, PresetLoadSwitchesKeepOneOnAndAreSaved)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& p = *rig.processor;
    struct Step
    {
        bool sequence; // which toggle
        bool on;
        bool arpAfter, sequenceAfter;
    };
    const Step steps[] = {
        { false, false, false, true }, // LOAD HARMONIC off
        { true, false, true, false },  // LOAD SEQUENCE off while HARMONIC is off: HARMONIC back on
        { true, true, true, true },
        { false, false, false, true },
        { false, true, true, true },
    };
    for (const auto& s : steps)
    {
        if (s.sequence)
            e.browser->onLoadSequenceChanged (s.on);
        else
            e.browser->onLoadArpChanged (s.on);
        EXPECT_EQ (p.loadArpEnabled.load() != 0, s.arpAfter);
        EXPECT_EQ (p.loadSequenceEnabled.load() != 0, s.sequenceAfter);
        EXPECT_EQ (e.browser->loadArpToggle.state, s.arpAfter);
        EXPECT_EQ (e.browser->loadSequenceToggle.state, s.sequenceAfter);
        auto* file = p.getGlobalSettings().getUserSettings();
        ASSERT_NE (file, nullptr);
        EXPECT_EQ (file->getBoolValue ("load_arp_enabled", ! s.arpAfter), s.arpAfter);
        EXPECT_EQ (file->getBoolValue ("load_sequence_enabled", ! s.sequenceAfter), s.sequenceAfter);
    }
}

TEST (KovoEditorWiring, MasterSliderSelectionIsClampedAndFollowsTheProcessor)
{
    EditorRig rig;
    auto& e = rig.e();
    struct Case
    {
        int index;
        int expected;
        const char* label;
    };
    for (auto c : { Case { 7, 5, "LEVEL" }, Case { -1, 0, "DENSITY" }, Case { 3, 3, "PROB PRE" } })
    {
        rig.processor->onMasterSliderSelectChanged (c.index);
        EXPECT_EQ (e.masterSliderIndex, c.expected) << c.index;
        EXPECT_EQ (e.bottomSliderLabel->getText(), c.label);
        EXPECT_EQ (e.masterSlidersPanel->mainIndex, c.expected);
        EXPECT_EQ (e.masterSlidersPanel->rowCount, 5);
        EXPECT_EQ (e.masterSlider->getBounds(), juce::Rectangle<int> (81, 375, 229, 58));
    }
    // The row labels name the other five in table order.
    EXPECT_EQ (e.masterRowLabels[0]->getText(), "DENSITY");
    EXPECT_EQ (e.masterRowLabels[3]->getText(), "PROB POST");
}

TEST (KovoEditorWiring, MasterSliderWritesTheChannelsOnlyWithItsModeOff)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& p = *rig.processor;
    e.setMasterSlider (0); // DENSITY
    e.masterModeButton->onChange (true);
    EXPECT_EQ (value (p, "master_density_mode"), 1.0f);
    EXPECT_TRUE (e.masterModeButton->state);
    const float before = value (p, TessarinKovoParameters::densityId (0));
    e.masterSlider->onValueChanged (200.0f);
    EXPECT_EQ (value (p, TessarinKovoParameters::densityId (0)), before);

    e.masterModeButton->onChange (false);
    EXPECT_FALSE (e.masterModeButton->state);
    e.masterSlider->onValueChanged (200.0f);
    for (int c = 0; c < 6; ++c)
        EXPECT_NEAR (value (p, TessarinKovoParameters::densityId (c)), 200.0f, 1.0f) << c;

    // A double-click reset turns the mode switch back on.
    e.masterSlider->onReset();
    EXPECT_EQ (value (p, "master_density_mode"), 1.0f);
    EXPECT_TRUE (e.masterModeButton->state);

    // The mode parameter moved from outside shows on the button.
    setParameter (p, "master_density_mode", 0.0f);
    EXPECT_FALSE (e.masterModeButton->state);
}

TEST (KovoEditorWiring, PanelSwitchShowsOneRowLabelPerPanelRow)
{
    EditorRig rig;
    auto& e = rig.e();
    e.masterSlidersToggle->onToggle (true);
    EXPECT_FALSE (e.xyPad->isVisible());
    EXPECT_FALSE (e.xyMapHeader->isVisible());
    EXPECT_TRUE (e.masterSlidersPanel->isVisible());
    EXPECT_TRUE (e.mastersHeader->isVisible());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (e.masterRowLabels[(size_t) i]->isVisible(), i < 5) << i;
    e.masterSlidersToggle->onToggle (false);
    EXPECT_TRUE (e.xyPad->isVisible());
    for (auto& label : e.masterRowLabels)
        EXPECT_FALSE (label->isVisible());
}

TEST (KovoEditorWiring, HoldButtonFollowsItsParameter)
{
    EditorRig rig;
    auto& e = rig.e();
    setParameter (*rig.processor, "harmonic_hold", 1.0f);
    EXPECT_TRUE (e.holdButton->state);
    setParameter (*rig.processor, "harmonic_hold", 0.0f);
    EXPECT_FALSE (e.holdButton->state);
    e.holdButton->toggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (value (*rig.processor, "harmonic_hold"), 1.0f);
    EXPECT_TRUE (e.holdButton->state);
}

TEST (KovoEditorWiring, TransportButtonRunsTheStandaloneClock)
{
    EditorRig rig (juce::AudioProcessor::wrapperType_Standalone);
    auto& e = rig.e();
    auto* clock = rig.processor->getInternalClock();
    clock->setRunning (false);
    e.transportButton->onClick (true);
    EXPECT_TRUE (clock->isRunning());
    EXPECT_TRUE (e.transportButton->playing);
    clock->setRunning (false);
    EXPECT_FALSE (e.transportButton->isPlaying());
    e.transportButton->timerCallback();
    EXPECT_FALSE (e.transportButton->playing);
}

TEST (KovoEditorWiring, SecondPanelMenuOpensBelowOrAboveTheTitleAndPicksATab)
{
    EditorRig rig (juce::AudioProcessor::wrapperType_VST3, [] (TessarinKovoProcessor& p) { p.secondPanelTabState.store (2.0f); });
    auto& e = rig.e();
    ASSERT_EQ (e.secondPanelHeader->getBounds(), juce::Rectangle<int> (20, 390, 1190, 58));

    e.secondPanelHeader->onClick();
    ASSERT_NE (e.secondPanelTabMenu, nullptr);
    auto& menu = *e.secondPanelTabMenu;
    EXPECT_TRUE (menu.isVisible());
    EXPECT_EQ (menu.getParentComponent(), &e); // the top-level component here is the editor
    EXPECT_EQ (menu.getWidth(), 132);
    EXPECT_EQ (menu.items.size(), 6);
    EXPECT_EQ (menu.getHeight(), menu.rowHeight * 6 + 2);
    EXPECT_EQ (menu.getY(), 448); // room below the title
    EXPECT_EQ (menu.getX(), 20);

    e.secondPanelHeader->onClick(); // a second click only closes it
    EXPECT_FALSE (menu.isVisible());
    EXPECT_EQ (e.secondPanelTab, 2);

    e.secondPanelHeader->setBounds (20, 800, 1190, 30); // near the bottom: the menu opens above
    e.secondPanelHeader->onClick();
    EXPECT_EQ (menu.getBottom(), 800);

    menu.onSelect (4);
    EXPECT_TRUE (runMessagesUntil ([&] { return e.secondPanelTab == 4; }));
    menu.onSelect (0);
    EXPECT_TRUE (runMessagesUntil ([&] { return e.secondPanelTab == 0; }));
    EXPECT_EQ (e.getHeight(), 448);
    menu.dismiss();
}

TEST (KovoEditorWiring, StateRestoreReappliesTheNoteDisplayAndTheUpdateNoticeTheGear)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& cell = *e.kitTab->noteCells[2][4];
    rig.processor->setDrumNoteDisplay ("number");
    rig.processor->onStateRestored();
    EXPECT_EQ (cell.showNames, 0);
    rig.processor->setDrumNoteDisplay ("name");
    rig.processor->onStateRestored();
    EXPECT_EQ (cell.showNames, 1);
    e.settingsOverlay->onUpdateNoticeClicked(); // without a known update the gear stays a gear
    EXPECT_FALSE (e.settingsButton->updateAvailable);
}
