#include "generator/editor/TessarinKovoEditor.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/GuiScale.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/editor/AboutOverlay.h"
#include "generator/editor/DrumTabbedComponent.h"
#include "generator/editor/EditorNumbers.h"
#include "generator/editor/EditorSizing.h"
#include "generator/editor/SecondPanelHeaderBar.h"
#include "generator/editor/SecondPanelTabMenu.h"
#include "generator/editor/SettingsButton.h"
#include "generator/editor/SettingsOverlay.h"
#include "generator/editor/TutorialOverlay.h"
#include "generator/presets/PresetManager.h"
#include "generator/presets/PresetPanel.h"
#include "generator/presets/browser/UnifiedBrowserOverlay.h"
#include "generator/presets/menus/MidiMappingMenuAdapter.h"
#include "generator/presets/menus/PresetMenuAdapter.h"
#include "generator/processor/state/GlobalSettings.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/KitTabComponent.h"

void TessarinKovoEditor::onPresetLoaded()
{
    if (settingsOverlay != nullptr && settingsOverlay->bpmDisplay != nullptr)
        settingsOverlay->bpmDisplay->setBpm (EditorNumbers::truncToInt (processor.getInternalClockBpm()));
    if (presetPanel != nullptr)
        presetPanel->refreshDisplay();

    auto* presets = processor.presetManager.get();
    if (presets != nullptr && presets->tutorialTab >= 0 && tutorial != nullptr)
    {
        tutorialPlacement = { presets->tutorialX, presets->tutorialY, presets->tutorialW, presets->tutorialH };
        if (browser != nullptr && browser->isVisible())
            tutorialPending = true;
        else
            showTutorialStep();
    }
    else if (tutorial != nullptr)
    {
        tutorial->setVisible (false);
        tutorialPending = false;
    }
}

void TessarinKovoEditor::showTutorialStep()
{
    auto* presets = processor.presetManager.get();
    if (presets == nullptr || presets->tutorialTab < 0 || tutorial == nullptr)
        return;

    const int step = presets->tutorialTab;
    if (tabs != nullptr)
    {
        auto* target = tabForCode (juce::jlimit (0, 4, step) + 1);
        for (int i = 0; i < tabs->getNumTabs(); ++i)
            if (tabs->getTabContentComponent (i) == target)
            {
                tabs->setCurrentTabIndex (i);
                break;
            }
    }

    const int W = contentRoot.getWidth(), H = contentRoot.getHeight();
    int y0 = 0, areaH = H;
    if (secondPanelTab != 0)
    {
        const int top = EditorSizing::firstPanelHeight (W, H);
        if (step == secondPanelTab - 1)
        {
            y0 = top;
            areaH = juce::jmax (H - top, 0);
        }
        else
        {
            areaH = juce::jmax (top, 0);
        }
    }
    tutorial->setBounds (EditorNumbers::truncToInt (W * tutorialPlacement[0]), EditorNumbers::truncToInt (areaH * tutorialPlacement[1]) + y0,
                         EditorNumbers::truncToInt (W * tutorialPlacement[2]), EditorNumbers::truncToInt (areaH * tutorialPlacement[3]));

    const int index = presets->getCurrentPresetIndex();
    tutorial->title = presets->getCurrentName();
    tutorial->text = presets->description;
    tutorial->hasPrevious = index > 0;
    tutorial->hasNext = true;
    tutorial->previousArea.setInterceptsMouseClicks (index >= 1, false);
    tutorial->nextArea.setInterceptsMouseClicks (true, false);
    tutorial->description->setText (tutorial->text, tutorial->bodyFont());
    tutorial->viewport->setViewPosition (0, 0);

    tutorial->setVisible (true);
    tutorial->toFront (false);
    tutorial->resized();
    tutorial->repaint();
}

//==============================================================================
bool TessarinKovoEditor::prepareBrowserOpening (FileMenuDataSource* source, PickerGroup pickers)
{
    if (browser == nullptr || source == nullptr)
        return false;
    if (browser->isVisible() && browser->dataSource == source)
    {
        browser->close();
        return false;
    }
    if (settingsOverlay != nullptr && settingsOverlay->isVisible())
        settingsOverlay->dismiss();
    if (tutorial != nullptr && tutorial->isVisible())
        tutorial->setVisible (false);
    exitVisiblePickers (pickers);

    for (auto* c : { (juce::Component*) browserBackdrop.get(), (juce::Component*) browserMask.get() })
        if (c != nullptr)
        {
            c->setVisible (true);
            c->toFront (false);
        }
    tabLookAndFeel.overlayOpen = true;
    if (tabs != nullptr)
        tabs->repaint();
    return true;
}

void TessarinKovoEditor::openPresetBrowser()
{
    if (! prepareBrowserOpening (presetSource.get(), PickerGroup::all))
        return;
    if (secondPanelHeader != nullptr)
        secondPanelHeader->setVisible (false);
    browser->open (*presetSource);
    resized();
}

void TessarinKovoEditor::openMappingBrowser()
{
    if (! prepareBrowserOpening (mappingSource.get(), PickerGroup::kitMappingBrowser))
        return;
    browser->open (*mappingSource);
    setMappingButtonActive (true);
    if (presetPanel != nullptr)
        presetPanel->setVisible (false);
    if (secondPanelHeader != nullptr)
        secondPanelHeader->setVisible (false);
    resized();
}

void TessarinKovoEditor::setMappingButtonActive (bool active)
{
    if (kitTab != nullptr)
        kitTab->setMappingButtonActive (active);
}

void TessarinKovoEditor::onBrowserClosed()
{
    setMappingButtonActive (false);
    if (presetPanel != nullptr)
        presetPanel->setVisible (true);
    if (secondPanelHeader != nullptr)
        secondPanelHeader->setVisible (secondPanelTab != 0);
    if (browserBackdrop != nullptr)
        browserBackdrop->setVisible (false);
    if (browserMask != nullptr)
        browserMask->setVisible (false);
    tabLookAndFeel.overlayOpen = false;
    if (tabs != nullptr)
        tabs->repaint();
    if (tutorialPending)
    {
        tutorialPending = false;
        showTutorialStep();
    }
}

void TessarinKovoEditor::setBrowserToggles()
{
    if (browser == nullptr)
        return;
    const auto set = [] (auto& toggle, bool on) {
        if (toggle.state == on)
            return;
        toggle.state = on;
        toggle.repaint();
    };
    set (browser->loadArpToggle, processor.loadArpEnabled.load() != 0);
    set (browser->loadSequenceToggle, processor.loadSequenceEnabled.load() != 0);
}

void TessarinKovoEditor::writeLoadSwitches()
{
    auto& settings = processor.getGlobalSettings();
    settings.write ("load_arp_enabled", processor.loadArpEnabled.load() != 0);
    settings.write ("load_sequence_enabled", processor.loadSequenceEnabled.load() != 0);
}

void TessarinKovoEditor::setLoadSequenceEnabled (bool on)
{
    processor.loadSequenceEnabled.store (on ? 1 : 0);
    if (! on && processor.loadArpEnabled.load() == 0)
        processor.loadArpEnabled.store (1);
    writeLoadSwitches();
    setBrowserToggles();
}

void TessarinKovoEditor::setLoadArpEnabled (bool on)
{
    processor.loadArpEnabled.store (on ? 1 : 0);
    if (! on && processor.loadSequenceEnabled.load() == 0)
        processor.loadSequenceEnabled.store (1);
    writeLoadSwitches();
    setBrowserToggles();
}

void TessarinKovoEditor::toggleSettings (bool on)
{
    if (settingsOverlay == nullptr)
        return;
    if (! on)
    {
        settingsOverlay->dismiss();
        return;
    }

    if (browser != nullptr && browser->isVisible())
        browser->close();
    if (tutorial != nullptr && tutorial->isVisible())
        tutorial->setVisible (false);
    exitVisiblePickers (PickerGroup::all);

    if (settingsMask != nullptr)
    {
        settingsMask->setVisible (true);
        settingsMask->toFront (false);
    }
    tabLookAndFeel.overlayOpen = true;
    if (tabs != nullptr)
        tabs->repaint();
    settingsOverlay->open();
}

void TessarinKovoEditor::onSettingsClosed()
{
    if (settingsMask != nullptr)
        settingsMask->setVisible (false);
    if (settingsButton != nullptr)
        settingsButton->setActive (false);
    tabLookAndFeel.overlayOpen = false;
    if (tabs != nullptr)
        tabs->repaint();
}

void TessarinKovoEditor::startTutorial()
{
    if (settingsOverlay != nullptr && settingsOverlay->isVisible())
        settingsOverlay->dismiss();

    if (auto* presets = processor.presetManager.get())
    {
        for (const auto& entry : presets->entries)
            if (entry.name == tutorialStartName && entry.category == tutorialCategory)
            {
                presets->loadPresetFile (entry.file);
                break;
            }
    }
    showTutorialStep();
}

void TessarinKovoEditor::resetWindowSize()
{
    const double aspect = EditorSizing::aspect (secondPanelTab != 0);
    setBounds (getX(), getY(), EditorSizing::designWidth, juce::roundToInt (EditorSizing::designWidth / aspect));
}

void TessarinKovoEditor::showAbout()
{
    if (aboutOverlay == nullptr)
        return;
    aboutOverlay->setBounds (0, 0, contentRoot.getWidth(), contentRoot.getHeight());
    aboutOverlay->setVisible (true);
    aboutOverlay->toFront (true);
}

void TessarinKovoEditor::openSecondPanelTabMenu()
{
    if (secondPanelTabMenu != nullptr && secondPanelTabMenu->isVisible())
    {
        secondPanelTabMenu->dismiss();
        return;
    }
    if (secondPanelHeader == nullptr)
        return;

    auto* top = secondPanelHeader->getTopLevelComponent();
    if (top == nullptr || secondPanelHeader->getWidth() <= 0)
        return;
    const auto H = top->getLocalArea (secondPanelHeader.get(), secondPanelHeader->getLocalBounds());
    if (H.getWidth() <= 0 || H.getHeight() <= 0)
        return;

    float s = (float) H.getWidth() / (float) secondPanelHeader->getWidth();
    if (s > 0.99f)
        s = 1.0f;
    const auto f = makeSchemeFont (FontScheme::get().fontTitle, *secondPanelHeader);
    const int W = (int) std::nearbyint (getGuiWidthScale (*secondPanelHeader) * 132.0f * s);

    if (secondPanelTabMenu == nullptr)
    {
        secondPanelTabMenu = std::make_unique<SecondPanelTabMenu>();
        secondPanelTabMenu->items = { "OFF", "PATTERN", "LINEAR", "VELOCITY", "KIT", "HARMONIC" };
    }
    auto& menu = *secondPanelTabMenu;
    menu.textColour = findColour (KovoColourIds::textHeaderColourId);
    menu.backgroundColour = findColour (KovoColourIds::backgroundColourId);
    menu.outlineColour = findColour (KovoColourIds::borderColourId);
    menu.font = f.withHeight (juce::jlimit (0.1f, 10000.0f, f.getHeight() * s));
    menu.rowHeight = juce::jmax (1, juce::roundToInt (menu.font.getHeight() * 1.3f));
    menu.onSelect = [self = SafePointer<TessarinKovoEditor> (this)] (int row) {
        if (self != nullptr)
            self->processor.setSecondPanelTabState (row);
    };

    const auto B = top->getLocalArea (&contentRoot, contentRoot.getLocalBounds());
    const int M = menu.rowHeight * menu.items.size() + 2;
    const int menuY = H.getBottom() + M > B.getBottom() ? juce::jmax (B.getY(), H.getY() - M) : H.getBottom();

    menu.setBounds (H.getX(), menuY, W, M);
    menu.setVisible (true);
    top->addChildComponent (menu);
    menu.setAlwaysOnTop (true);
    menu.enterModalState (false, nullptr, false);
    menu.toFront (true);
}
