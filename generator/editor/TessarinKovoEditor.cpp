#include "generator/editor/TessarinKovoEditor.h"

#include "core/bindings/update/UpdateCheck.h"
#include "foundation/animation/WidgetClock.h"
#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/GuiScale.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/ColorScheme.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/themes/ThemeList.h"
#include "foundation/widgets/PriorityLEDButton.h"
#include "generator/editor/AboutOverlay.h"
#include "generator/editor/ChaosModeButton.h"
#include "generator/editor/DrumTabbedComponent.h"
#include "generator/editor/EditorNumbers.h"
#include "generator/editor/EditorSizing.h"
#include "generator/editor/HoldButton.h"
#include "generator/editor/MasterSliderComponent.h"
#include "generator/editor/MasterSliderTable.h"
#include "generator/editor/MasterSlidersPanel.h"
#include "generator/editor/MasterSlidersToggleButton.h"
#include "generator/editor/SecondPanelHeaderBar.h"
#include "generator/editor/SecondPanelTabMenu.h"
#include "generator/editor/SettingsButton.h"
#include "generator/editor/SettingsOverlay.h"
#include "generator/editor/TitleFromParameter.h"
#include "generator/editor/TransportButton.h"
#include "generator/editor/TutorialOverlay.h"
#include "generator/engine/ChannelSet.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/presets/PresetManager.h"
#include "generator/presets/PresetPanel.h"
#include "generator/presets/browser/UnifiedBrowserOverlay.h"
#include "generator/presets/menus/MidiMappingMenuAdapter.h"
#include "generator/presets/menus/PresetMenuAdapter.h"
#include "generator/processor/state/GlobalSettings.h"
#include "generator/processor/TessarinKovoParameters.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/HarmonicTabComponent.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/LinearTabComponent.h"
#include "generator/tabs/PatternTabComponent.h"
#include "generator/tabs/VelocityTabComponent.h"
#include "generator/tabs/cells/LengthCellDisplay.h"
#include "generator/tabs/cells/LockCellDisplay.h"
#include "generator/tabs/cells/NoteCellDisplay.h"
#include "generator/tabs/cells/OctaveCellDisplay.h"
#include "generator/tabs/cells/OutputCellDisplay.h"
#include "generator/tabs/cells/ShapeCellDisplay.h"
#include "generator/tabs/pickers/LengthOverlay.h"
#include "generator/tabs/pickers/LockOverlay.h"
#include "generator/tabs/pickers/NoteSelectorOverlay.h"
#include "generator/tabs/pickers/OctaveOverlay.h"
#include "generator/tabs/pickers/OutputOverlay.h"
#include "generator/tabs/pickers/ShapeOverlay.h"
#include "generator/tabs/widgets/VelocityBenderButton.h"
#include "generator/tabs/xy/XYPadComponent.h"

//==============================================================================
TessarinKovoEditor::KovoLetterBadge::KovoLetterBadge()
{
    setInterceptsMouseClicks (false, false);
}

void TessarinKovoEditor::KovoLetterBadge::paint (juce::Graphics& g)
{
    if (warning)
    {
        static const juce::Path triangle =
            juce::Drawable::parseSVGPath ("m21.73 18-8-14a2 2 0 0 0-3.48 0l-8 14A2 2 0 0 0 4 21h16a2 2 0 0 0 1.73-3M12 9v4 M12 17h.01");
        const auto box = triangle.getBounds();
        const float p = 0.18f * (float) getWidth();
        const float aw = juce::jmax ((float) getWidth() - 2.0f * p, 0.0f);
        const float ah = juce::jmax ((float) getHeight() - 2.0f * p, 0.0f);
        if (box.getWidth() <= 0.0f || box.getHeight() <= 0.0f)
            return;
        const float s = juce::jmin (ah / box.getHeight(), aw / box.getWidth());
        const auto t = juce::AffineTransform::scale (s).translated (p + aw / 2.0f - s * box.getCentreX(),
                                                                     p + ah / 2.0f - s * box.getCentreY());
        g.setColour (findColour (KovoColourIds::accentColourId));
        g.strokePath (triangle, juce::PathStrokeType (2.0f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded), t);
        return;
    }

    if (text.isEmpty())
        return;
    g.setColour (findColour (KovoColourIds::textPrimaryColourId));
    g.setFont (makeSchemeFont (FontScheme::get().fontTitle, *this));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, false);
}

void TessarinKovoEditor::BrowserMask::paint (juce::Graphics& g)
{
    g.fillAll (findColour (KovoColourIds::backgroundColourId));
}

void TessarinKovoEditor::SettingsMaskComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (KovoColourIds::backgroundColourId));
}

//==============================================================================
TessarinKovoEditor::TessarinKovoEditor (TessarinKovoProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      pickerLauncher (p.getParameterTree(),
                      [self = SafePointer<TessarinKovoEditor> (this)] { return self != nullptr && self->closesAfterClick(); },
                      { &pickerAttachments[0], &pickerAttachments[1] })
{
    applyStartingTheme();
    setUpWindow();
    buildPresetPanel();
    buildXYMapAndMasterPanel();
    buildTabs();
    buildSettings();
    addTabsToStrip();
    followPresetChanges();
    installProcessorCallbacks();
    buildBrowser();
    buildTutorialAndAbout();
    finishFirstLayout();
}

void TessarinKovoEditor::followPresetChanges()
{
    if (processor.presetManager != nullptr)
        processor.presetManager->onPresetChanged = [self = SafePointer<TessarinKovoEditor> (this)] {
            if (self != nullptr)
                self->onPresetLoaded();
        };
}

void TessarinKovoEditor::applyStartingTheme()
{
    if (builtInThemeFailed.load())
        juce::Logger::writeToLog ("TessarinKovo: built-in theme XML could not be read from the binary. DARK/LIGHT are "
                                  "painting the compiled emergency palette and may not match content/themes/. This is a "
                                  "build defect.");

    if (auto* themes = processor.getThemeList())
    {
        auto scheme = processor.getColourScheme();
        selectThemeByName (*themes, processor.getThemeName(), scheme);
        processor.setColourScheme (scheme);
    }
    applySchemeToLookAndFeel (mainLookAndFeel, processor.getColourScheme());
    setLookAndFeel (&mainLookAndFeel);
    auto& defaultLookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    defaultLookAndFeel.setDefaultSansSerifTypeface (getRegularTypeface());
    // The tabs and widgets read their first colours while they are built, before they have a parent.
    applySchemeToLookAndFeel (defaultLookAndFeel, processor.getColourScheme());
}

void TessarinKovoEditor::setUpWindow()
{
    const bool dual = (int) processor.secondPanelTabState.load() != 0;
    const auto limits = EditorSizing::limits (dual, displayUserArea());
    contentRoot.setComponentID (kovoGuiRoot);
    addAndMakeVisible (contentRoot);
    const auto size = EditorSizing::initialSize (dual, processor.editorWidth.load(), processor.editorHeight.load(), limits);
    setSize (size.x, size.y);
    setResizable (true, true);
    setResizeLimits (EditorSizing::minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
    if (auto* c = getConstrainer())
        c->setFixedAspectRatio (limits.aspect);
    setOpaque (true);
    if (isStandaloneProgram())
        setWantsKeyboardFocus (true);
}

void TessarinKovoEditor::buildPresetPanel()
{
    if (processor.presetManager != nullptr)
    {
        presetPanel = std::make_unique<PresetPanel> (*processor.presetManager, processor.getParameterTree());
        presetPanel->onNameClicked = [self = SafePointer<TessarinKovoEditor> (this)] {
            if (self != nullptr)
                self->openPresetBrowser();
        };
        contentRoot.addAndMakeVisible (*presetPanel);
    }
}

void TessarinKovoEditor::buildTabs()
{
    tabs = std::make_unique<DrumTabbedComponent> (juce::TabbedButtonBar::TabsAtTop);
    tabs->setBounds (10, 100, 860, 810);
    tabs->setColour (juce::TabbedComponent::outlineColourId, findColour (KovoColourIds::backgroundColourId));
    tabs->setColour (juce::TabbedComponent::backgroundColourId, findColour (KovoColourIds::backgroundColourId));
    tabs->getTabbedButtonBar().setLookAndFeel (&tabLookAndFeel);
    contentRoot.addAndMakeVisible (*tabs);

    auto& tree = processor.getParameterTree();
    patternTab = std::make_unique<PatternTabComponent> (tree, processor);
    velocityTab = std::make_unique<VelocityTabComponent> (tree, processor);
    linearTab = std::make_unique<LinearTabComponent> (tree, processor);
    kitTab = std::make_unique<KitTabComponent> (tree, processor);
    harmonicTab = std::make_unique<HarmonicTabComponent> (tree, processor);
    for (auto* picker : std::initializer_list<juce::Component*> { patternTab->stepsPicker.get(), patternTab->pulsesPicker.get(),
                                                                 patternTab->startPicker.get(), patternTab->clockPicker.get() })
        if (picker != nullptr)
        {
            addChildComponent (*picker);
            picker->setAlwaysOnTop (true);
        }
    const bool beatMonitorOn = processor.beatMonitor.load() >= 0.5f;
    patternTab->activityEnabled = beatMonitorOn;
    harmonicTab->beatMonitorEnabled = beatMonitorOn;
    installTabHooks();
}

void TessarinKovoEditor::buildSettings()
{
    settingsOverlay = std::make_unique<SettingsOverlay> (processor.getParameterTree(), processor);
    {
        SafePointer<TessarinKovoEditor> self (this);
        settingsOverlay->onClose = [self] { if (self != nullptr) self->onSettingsClosed(); };
        settingsOverlay->onTutorialClicked = [self] { if (self != nullptr) self->startTutorial(); };
        settingsOverlay->onThemeSelected = [self] { if (self != nullptr) self->handleThemeChanged(); };
        settingsOverlay->onDefaultWindowSize = [self] { if (self != nullptr) self->resetWindowSize(); };
        settingsOverlay->onAboutClicked = [self] { if (self != nullptr) self->showAbout(); };
    }
    if (xyPad != nullptr)
    {
        settingsOverlay->xyPad = xyPad.get();
        xyPad->isTransportPlaying = [&p = processor] { return p.transportPlaying.load(); };
        xyPad->setAnimationMode (processor.xyMapAnimationMode.load());
        processor.onXyAnimationModeChanged = [self = SafePointer<TessarinKovoEditor> (this)] (int mode) {
            if (self != nullptr && self->xyPad != nullptr)
                self->xyPad->setAnimationMode (mode);
        };
    }
    contentRoot.addChildComponent (*settingsOverlay);

    updateCheck = processor.checkForUpdates();
    if (updateCheck != nullptr)
    {
        settingsButton->setUpdateAvailable (updateCheck->shouldShowIndicator());
        updateCheck->onResult = [self = SafePointer<TessarinKovoEditor> (this)] (const core::bindings::update::UpdateCheckResult&) {
            if (self != nullptr)
                self->refreshUpdateIndicator();
        };
        updateCheck->startTimer (updateCheckDelayMs);
    }
    settingsOverlay->onUpdateNoticeClicked = [self = SafePointer<TessarinKovoEditor> (this)] {
        if (self != nullptr)
            self->refreshUpdateIndicator();
    };

    settingsMask = std::make_unique<SettingsMaskComponent>();
    contentRoot.addChildComponent (*settingsMask);
}

void TessarinKovoEditor::addTabsToStrip()
{
    const auto background = findColour (KovoColourIds::backgroundColourId);
    tabs->addTab ("PATTERN", background, patternTab.get(), false);
    tabs->addTab ("LINEAR", background, linearTab.get(), false);
    tabs->addTab ("VELOCITY", background, velocityTab.get(), false);
    tabs->addTab ("KIT", background, kitTab.get(), false);
    tabs->addTab ("HARMONIC", background, harmonicTab.get(), false);
    updateTabBar();
}

void TessarinKovoEditor::buildBrowser()
{
    browserBackdrop = std::make_unique<BrowserBackdrop>();
    browserBackdrop->onClose = [self = SafePointer<TessarinKovoEditor> (this)] {
        if (self == nullptr || self->browser == nullptr)
            return;
        self->browser->cancelPendingEdit();
        self->browser->commitInfoEdit();
        self->browser->setVisible (false);
        if (self->browser->onClose)
            self->browser->onClose();
    };
    contentRoot.addChildComponent (*browserBackdrop);
    browserMask = std::make_unique<BrowserMask>();
    contentRoot.addChildComponent (*browserMask);
    browser = std::make_unique<UnifiedBrowserOverlay>();
    {
        SafePointer<TessarinKovoEditor> self (this);
        browser->onClose = [self] { if (self != nullptr) self->onBrowserClosed(); };
        browser->onLoadArpChanged = [self] (bool v) { if (self != nullptr) self->setLoadArpEnabled (v); };
        browser->onLoadSequenceChanged = [self] (bool v) { if (self != nullptr) self->setLoadSequenceEnabled (v); };
    }
    setBrowserToggles();
    contentRoot.addChildComponent (*browser);
    if (processor.presetManager != nullptr)
        presetSource = std::make_unique<PresetMenuAdapter> (*processor.presetManager, PresetMenuAdapter::defaultFavoritesFile());
    if (processor.mappingManager != nullptr)
        mappingSource = std::make_unique<MidiMappingMenuAdapter> (*processor.mappingManager, MidiMappingMenuAdapter::defaultFavoritesFile());
}

void TessarinKovoEditor::buildTutorialAndAbout()
{
    tutorial = std::make_unique<TutorialOverlay>();
    {
        SafePointer<TessarinKovoEditor> self (this);
        tutorial->onPrevious = [self] {
            if (self != nullptr && self->processor.presetManager != nullptr)
                self->processor.presetManager->loadPreviousPreset();
        };
        tutorial->onNext = [self] {
            if (self != nullptr && self->processor.presetManager != nullptr)
                self->processor.presetManager->loadNextPreset();
        };
    }
    contentRoot.addChildComponent (*tutorial);

    aboutOverlay = std::make_unique<AboutOverlay>();
    aboutOverlay->setBounds (contentRoot.getBounds());
    contentRoot.addChildComponent (*aboutOverlay);
    settingsOverlay->exemptComponent = aboutOverlay.get();
}

void TessarinKovoEditor::finishFirstLayout()
{
    contentRoot.setTransform ({});
    contentRoot.setBounds (0, 0, getWidth(), getHeight());
    layoutContent (contentRoot.getLocalBounds());
    processor.editorWidth.store (getWidth());
    processor.editorHeight.store (getHeight());
    aboutOverlay->setSize (contentRoot.getWidth(), contentRoot.getHeight());

    applyColourScheme();

    for (auto* c : overlayComponents())
        if (c != nullptr)
            c->addComponentListener (this);

    updateXYPadOcclusion();

    secondPanelTab = EditorNumbers::truncToInt (processor.secondPanelTabState.load());
    if (secondPanelTab != 0)
        setDualPanel (secondPanelTab);
}

TessarinKovoEditor::~TessarinKovoEditor()
{
    for (auto* c : overlayComponents())
        if (c != nullptr)
            c->removeComponentListener (this);
    if (auto* top = listenedTopLevel.get())
        top->removeComponentListener (this);

    closeAllPopups();
    clearTabHooks();

    if (tabs != nullptr)
    {
        auto& bar = tabs->getTabbedButtonBar();
        for (int i = 0; i < bar.getNumTabs(); ++i)
            if (auto* b = bar.getTabButton (i))
                b->setLookAndFeel (nullptr);
        bar.setLookAndFeel (nullptr);
    }

    clearProcessorCallbacks();
    linkPollTimer.stopTimer();
    // The root goes first (the last member) and the pad's context watches the pad's parents: it has
    // to let go of them before.
    if (xyPad != nullptr)
    {
        xyPad->detachOpenGL();
        xyPad->openGLContext.detach();
    }
    setLookAndFeel (nullptr);
}

bool TessarinKovoEditor::isStandaloneProgram() const
{
    return processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
}

std::optional<juce::Rectangle<int>> TessarinKovoEditor::displayUserArea() const
{
    if (auto* d = findEditorDisplay())
        return d->userArea;
    return std::nullopt;
}

std::array<juce::Component*, 7> TessarinKovoEditor::overlayComponents() const
{
    return { browserBackdrop.get(), browserMask.get(), browser.get(), settingsOverlay.get(),
             settingsMask.get(), tutorial.get(), aboutOverlay.get() };
}

//==============================================================================
void TessarinKovoEditor::installTabHooks()
{
    if (kitTab != nullptr)
    {
        auto& k = *kitTab;
        k.onMappingButtonClicked = [this] { openMappingBrowser(); };
        k.onNoteCellClicked = [this] (int channel, int kit, NoteCellDisplay* cell) { openNoteSelectorOverlay (channel, kit, cell); };
        k.onCopyKit = [this] (int from, int to, bool notes, bool names, bool lengths, bool outputs) {
            copyKit (from, to, notes, names, lengths, outputs);
        };
        k.onLengthCellClicked = [this] (int channel, int kit, LengthCellDisplay* cell) { openKitLengthOverlay (channel, kit, cell); };
        k.onOutputCellClicked = [this] (int channel, OutputCellDisplay* cell) { openDrumOutputOverlay (channel, cell); };
        k.onOutputPortChanged = [this] (int channel) { refreshOutputChannel (true, channel); };
        k.onRoutingStatus = [this] (const juce::String& port, bool flag, const juce::String& second) {
            refreshOutputStatus (true, port, flag, second);
        };
    }
    if (harmonicTab != nullptr)
    {
        auto& h = *harmonicTab;
        h.onShapeCellClicked = [this] (int channel, ShapeCellDisplay* cell) { openShapeOverlay (channel, cell); };
        h.onLockCellClicked = [this] (int channel, LockCellDisplay* cell) { openLockOverlay (channel, cell); };
        h.onLengthCellClicked = [this] (int channel, LengthCellDisplay* cell) { openHarmonicLengthOverlay (channel, cell); };
        h.onOctaveCellClicked = [this] (int channel, OctaveCellDisplay* cell) { openOctaveOverlay (channel, cell); };
        h.onOutputCellClicked = [this] (int channel, OutputCellDisplay* cell) { openHarmonicOutputOverlay (channel, cell); };
        h.onRoutingStatus = [this] (const juce::String& port, bool flag, const juce::String& second) {
            refreshOutputStatus (false, port, flag, second);
        };
        h.onOutputPortChanged = [this] (int channel) { refreshOutputChannel (false, channel); };
    }
    if (tabs != nullptr)
        tabs->onTabChanged = [this] (int) { syncWordLabels(); };
}

void TessarinKovoEditor::clearTabHooks()
{
    if (kitTab != nullptr)
    {
        auto& k = *kitTab;
        k.onMappingButtonClicked = nullptr;
        k.onNoteCellClicked = nullptr;
        k.onCopyKit = nullptr;
        k.onLengthCellClicked = nullptr;
        k.onOutputCellClicked = nullptr;
        k.onOutputPortChanged = nullptr;
        k.onRoutingStatus = nullptr;
    }
    if (harmonicTab != nullptr)
    {
        auto& h = *harmonicTab;
        h.onShapeCellClicked = nullptr;
        h.onLockCellClicked = nullptr;
        h.onLengthCellClicked = nullptr;
        h.onOctaveCellClicked = nullptr;
        h.onOutputCellClicked = nullptr;
        h.onRoutingStatus = nullptr;
        h.onOutputPortChanged = nullptr;
    }
    if (tabs != nullptr)
        tabs->onTabChanged = nullptr;
}

void TessarinKovoEditor::installProcessorCallbacks()
{
    SafePointer<TessarinKovoEditor> self (this);
    auto& p = processor;

    p.onDrumHitActivity = [self] (int, std::uint8_t velocity, int channel, int, double beat, double bpm) {
        if (self != nullptr)
            self->handleNotePlayed (velocity, channel, beat, bpm);
    };
    p.onHarmonicDrummingActivity = [self] (int row, int column, double bpm) {
        if (self != nullptr)
            self->handleHarmonicMatrixHit (row, column, bpm);
    };
    p.onPatternStepActivity = [self] (int c, bool a, bool b, bool mapChosen, bool euclid, bool euclidChosen, bool cycle, double bpm) {
        if (self != nullptr)
            self->handlePatternSources (c, a, b, mapChosen, euclid, euclidChosen, cycle, bpm);
    };
    p.onPreProbabilityActivity = [self] (int c, bool passed, double bpm) {
        if (self != nullptr)
            self->handleLinearGate (0, c, passed, bpm);
    };
    p.onPostProbabilityActivity = [self] (int c, bool passed, double bpm) {
        if (self != nullptr)
            self->handleLinearGate (1, c, passed, bpm);
    };
    p.onPreMuteActivity = [self] (int c, bool passed, double bpm) {
        if (self != nullptr)
            self->handleLinearGate (2, c, passed, bpm);
    };
    p.onPostMuteActivity = [self] (int c, bool passed, double bpm) {
        if (self != nullptr)
            self->handleLinearGate (3, c, passed, bpm);
    };
    p.onSoloActivity = [self] (int c, bool passed, double bpm) {
        if (self != nullptr)
            self->handleLinearGate (4, c, passed, bpm);
    };
    p.onLinearDrummingActivity = [self] (int c, bool played, int blocking, double bpm) {
        if (self != nullptr)
            self->handleLinearPriority (c, played, blocking, bpm);
    };
    p.onVelocityLevelActivity = [self] (int c, bool aboveZero, double bpm) {
        if (self != nullptr)
            self->handleVelocityLevel (c, aboveZero, bpm);
    };
    p.onVelocityActivity = [self] (int c, bool passed, double bpm) {
        if (self != nullptr)
            self->handleVelocityGate (c, passed, bpm);
    };
    p.onHarmonicOutputActivity = [self] (int c, bool played, double bpm) {
        if (self != nullptr)
            self->handleHarmonicOutput (c, played, bpm);
    };
    p.onEuclideanRestartActivity = [self] (int c, bool passed, double bpm) {
        if (self != nullptr)
            self->handleEuclidStart (c, passed, bpm);
    };
    p.onHitPlayedActivity = [self] (int c, bool noteOffFlag, double bpm) {
        if (self != nullptr)
            self->handleKitHit (c, noteOffFlag, bpm);
    };
    p.onThemeChanged = [self] (const juce::String&) {
        if (self != nullptr)
            self->handleThemeChanged();
    };
    p.onStateRestored = [self] {
        if (self != nullptr)
            self->handleSettingsChanged();
    };
}

void TessarinKovoEditor::clearProcessorCallbacks()
{
    auto& p = processor;
    p.onMasterSliderSelectChanged = nullptr;
    p.onSecondPanelTabStateChanged = nullptr;
    p.onBeatMonitorChanged = nullptr;
    p.onStateRestored = nullptr;
    p.onDrumHitActivity = nullptr;
    p.onHarmonicDrummingActivity = nullptr;
    p.onPatternStepActivity = nullptr;
    p.onEuclideanRestartActivity = nullptr;
    p.onPreProbabilityActivity = nullptr;
    p.onPostProbabilityActivity = nullptr;
    p.onPreMuteActivity = nullptr;
    p.onPostMuteActivity = nullptr;
    p.onSoloActivity = nullptr;
    p.onLinearDrummingActivity = nullptr;
    p.onVelocityLevelActivity = nullptr;
    p.onVelocityActivity = nullptr;
    p.onHarmonicOutputActivity = nullptr;
    p.onHitPlayedActivity = nullptr;
    p.onXyAnimationModeChanged = nullptr;
    if (p.presetManager != nullptr)
        p.presetManager->onPresetChanged = nullptr;
    // The theme and update-check callbacks stay: they hold only this editor's weak reference, and
    // the next editor replaces them.
}

//==============================================================================
const juce::Displays::Display* TessarinKovoEditor::findEditorDisplay() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (displays.displays.isEmpty())
        return nullptr;
    const auto screen = localAreaToGlobal (getLocalBounds());
    if (screen.getWidth() >= 1 && screen.getHeight() >= 1)
        if (auto* d = displays.getDisplayForRect (screen, false))
            return d;
    return displays.getPrimaryDisplay();
}

void TessarinKovoEditor::checkDisplayChanged()
{
    const auto screen = localAreaToGlobal (getLocalBounds());
    if (screen.getWidth() < 1 || screen.getHeight() < 1)
        return;
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screen, false);
    if (display == nullptr || display->totalArea == lastDisplayArea)
        return;
    lastDisplayArea = display->totalArea;
    applyResizeLimits (EditorNumbers::truncToInt (processor.secondPanelTabState.load()) != 0);
}

void TessarinKovoEditor::applyResizeLimits (bool dual)
{
    const auto limits = EditorSizing::limits (dual, displayUserArea());
    // On the constrainer itself: the editor's own limit setter would first squeeze the current
    // size into the new aspect, and the width kept below would be that squeezed one.
    if (auto* c = getConstrainer())
    {
        c->setFixedAspectRatio (limits.aspect);
        c->setSizeLimits (EditorSizing::minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
    }
    const auto size = EditorSizing::sizeWithinLimits (getWidth(), limits);
    setBounds (getX(), getY(), size.x, size.y);
}

void TessarinKovoEditor::updateXYPadOcclusion()
{
    if (xyPad == nullptr)
        return;

    const auto padBounds = xyPad->getBounds();
    const auto overlaps = [&padBounds] (juce::Rectangle<int> r) {
        return ! r.isEmpty() && ! padBounds.isEmpty() && r.intersects (padBounds);
    };

    bool covered = false;
    for (auto* c : overlayComponents())
        if (c != nullptr && c->isVisible() && overlaps (c->getBounds()))
        {
            covered = true;
            break;
        }

    if (covered == xyPad->occluded)
        return;
    xyPad->occluded = covered;
    if (covered)
        xyPad->detachOpenGL();
    else if (xyPad->spheresWanted)
        xyPad->attachOpenGL();
}

void TessarinKovoEditor::refreshUpdateIndicator()
{
    if (settingsButton != nullptr && updateCheck != nullptr)
        settingsButton->setUpdateAvailable (updateCheck->shouldShowIndicator());
    if (settingsOverlay != nullptr && settingsOverlay->isVisible())
        settingsOverlay->refreshUpdateNotice();
}

//==============================================================================
void TessarinKovoEditor::paint (juce::Graphics& g)
{
    g.fillAll (findColour (KovoColourIds::backgroundColourId));
}

void TessarinKovoEditor::visibilityChanged()
{
    if (! isVisible())
        closeAllPopups();
    else
        checkDisplayChanged();
}

void TessarinKovoEditor::parentHierarchyChanged()
{
    auto* top = getTopLevelComponent();
    if (top != listenedTopLevel.get())
    {
        if (auto* old = listenedTopLevel.get())
            old->removeComponentListener (this);
        listenedTopLevel = top;
        if (top != nullptr && top != this)
            top->addComponentListener (this);
    }
    checkDisplayChanged();
    takeKeyboardFocusInStandalone();
}

void TessarinKovoEditor::takeKeyboardFocusInStandalone (int checksLeft)
{
    if (! isStandaloneProgram() || ! isVisible() || ! isShowing())
        return;
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr || focused == this || ! isParentOf (focused))
        grabKeyboardFocus();

    // A window that has just shown gets the system's focus a little later and then hands its
    // focus to its own first button: the rule is looked at again for a short while.
    if (checksLeft > 0)
        juce::Timer::callAfterDelay (100, [self = SafePointer<TessarinKovoEditor> (this), checksLeft] {
            if (self != nullptr)
                self->takeKeyboardFocusInStandalone (checksLeft - 1);
        });
}

bool TessarinKovoEditor::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::spaceKey || ! isStandaloneProgram())
        return false;
    auto* clock = processor.getInternalClock();
    if (clock == nullptr)
        return false;
    const bool run = ! clock->isRunning();
    clock->setRunning (run);
    if (transportButton != nullptr)
        transportButton->setPlaying (run);
    return true;
}

void TessarinKovoEditor::resized()
{
    contentRoot.setTransform ({});
    contentRoot.setBounds (0, 0, getWidth(), getHeight());
    layoutContent (contentRoot.getLocalBounds());
    processor.editorWidth.store (getWidth());
    processor.editorHeight.store (getHeight());
    if (aboutOverlay != nullptr)
        aboutOverlay->setSize (contentRoot.getWidth(), contentRoot.getHeight());
    juce::AudioProcessorEditor::resized();
}

void TessarinKovoEditor::componentMovedOrResized (juce::Component&, bool wasMoved, bool)
{
    updateXYPadOcclusion();
    if (wasMoved)
        checkDisplayChanged();
}

void TessarinKovoEditor::componentVisibilityChanged (juce::Component& component)
{
    updateXYPadOcclusion();
    // The standalone window shows only after the editor is in it: the Space key works from the start.
    if (&component == listenedTopLevel.get())
        takeKeyboardFocusInStandalone (10);
}
