#include "generator/editor/TessarinKovoEditor.h"

#include "core/bindings/update/UpdateCheck.h"
#include "foundation/ColorScheme.h"
#include "foundation/FontScheme.h"
#include "foundation/GuiScale.h"
#include "foundation/KovoColourIds.h"
#include "foundation/PriorityLEDButton.h"
#include "foundation/SchemeFonts.h"
#include "foundation/ThemeList.h"
#include "foundation/WidgetClock.h"
#include "generator/editor/AboutOverlay.h"
#include "generator/editor/ChaosModeButton.h"
#include "generator/editor/DrumTabbedComponent.h"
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
#include "generator/presets/MidiMappingManager.h"
#include "generator/presets/MidiMappingMenuAdapter.h"
#include "generator/presets/PresetManager.h"
#include "generator/presets/PresetMenuAdapter.h"
#include "generator/presets/PresetPanel.h"
#include "generator/presets/UnifiedBrowserOverlay.h"
#include "generator/processor/GlobalSettings.h"
#include "generator/processor/TessarinKovoParameters.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/HarmonicTabComponent.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/LinearTabComponent.h"
#include "generator/tabs/PatternTabComponent.h"
#include "generator/tabs/VelocityBenderButton.h"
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
#include "generator/tabs/xy/XYPadComponent.h"
#include "generator/engine/ChannelSet.h"

#include <limits>
#include <cmath>
#include <set>

namespace
{
constexpr const char* tabNames[] = { "PATTERN", "LINEAR", "VELOCITY", "KIT", "HARMONIC" };

int truncToInt (double v)
{
    return std::isfinite (v) ? (int) juce::jlimit (-1.0e9, 1.0e9, v) : 0;
}

// Height of the first panel when the second one shows: the single-panel aspect of the width.
int firstPanelHeight (int width, int height)
{
    int top = juce::roundToInt ((double) width / EditorSizing::singleAspect);
    return top < 1 ? 1 : juce::jmin (top, height);
}

template <typename T>
T* at (const std::array<std::unique_ptr<T>, 6>& cells, int i)
{
    return i >= 0 && i < 6 ? cells[(size_t) i].get() : nullptr;
}

bool validChannel (int c)
{
    return c >= 0 && c < 6;
}
} // namespace

// The pickers' shared helpers.
namespace
{
// The channel's colour as the tab resolves it; TextPrimary for a channel outside the six.
juce::Colour channelColourIn (const juce::Component& tab, int channel)
{
    return tab.findColour (validChannel (channel) ? KovoColourIds::bdColourId + channel : KovoColourIds::textPrimaryColourId);
}

juce::String channelIdOf (int channel)
{
    return validChannel (channel) ? juce::String (ChannelSet::channelId (channel)) : juce::String();
}

// The shape cell has only its flag; its bracket takes the cell's own colour.
void setHighlight (ShapeCellDisplay& cell, bool on, juce::Colour, bool)
{
    if (cell.highlighted == on)
        return;
    cell.highlighted = on;
    cell.repaint();
}

void setHighlight (LockCellDisplay& cell, bool on, juce::Colour colour, bool)
{
    cell.setPickHighlight (on, colour);
}

template <typename Cell>
void setHighlight (Cell& cell, bool on, juce::Colour colour, bool openLeft)
{
    cell.setPickHighlight (on, colour, openLeft);
}

template <typename Cell>
juce::Array<juce::Component*> cellList (const std::array<std::unique_ptr<Cell>, 6>& cells)
{
    juce::Array<juce::Component*> list;
    for (auto& c : cells)
        if (c != nullptr)
            list.add (c.get());
    return list;
}

template <typename Cell>
std::array<juce::Component*, 6> cellArray (const std::array<std::unique_ptr<Cell>, 6>& cells)
{
    std::array<juce::Component*, 6> list {};
    for (size_t i = 0; i < 6; ++i)
        list[i] = cells[i].get();
    return list;
}

juce::StringArray midiChannelNames()
{
    juce::StringArray names;
    for (int m = 1; m <= 16; ++m)
        names.add (juce::String (m));
    return names;
}

std::vector<juce::String> toVector (const juce::StringArray& names)
{
    return { names.begin(), names.end() };
}

template <typename Picker>
bool isUp (const std::unique_ptr<Picker>& picker)
{
    return picker != nullptr && picker->isVisible();
}
} // namespace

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
    : juce::AudioProcessorEditor (p), processor (p)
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

    if (processor.presetManager != nullptr)
    {
        presetPanel = std::make_unique<PresetPanel> (*processor.presetManager, processor.getParameterTree());
        presetPanel->onNameClicked = [self = SafePointer<TessarinKovoEditor> (this)] {
            if (self != nullptr)
                self->openPresetBrowser();
        };
        contentRoot.addAndMakeVisible (*presetPanel);
    }

    buildXYMapAndMasterPanel();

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

    settingsOverlay = std::make_unique<SettingsOverlay> (tree, processor);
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

    const auto background = findColour (KovoColourIds::backgroundColourId);
    tabs->addTab ("PATTERN", background, patternTab.get(), false);
    tabs->addTab ("LINEAR", background, linearTab.get(), false);
    tabs->addTab ("VELOCITY", background, velocityTab.get(), false);
    tabs->addTab ("KIT", background, kitTab.get(), false);
    tabs->addTab ("HARMONIC", background, harmonicTab.get(), false);
    updateTabBar();

    if (processor.presetManager != nullptr)
        processor.presetManager->onPresetChanged = [self = SafePointer<TessarinKovoEditor> (this)] {
            if (self != nullptr)
                self->onPresetLoaded();
        };

    installProcessorCallbacks();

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

    secondPanelTab = truncToInt (processor.secondPanelTabState.load());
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

void TessarinKovoEditor::recolourOpenPickers()
{
    const auto recolour = [] (auto& cells, juce::Colour colour) {
        for (auto& cell : cells)
        {
            cell->accentColour = colour;
            cell->repaint();
        }
    };
    const auto fillThumb = [] (TessarinKovo::PickerOverlay& picker) {
        picker.viewport.getVerticalScrollBar().setColour (
            juce::ScrollBar::thumbColourId, TessarinKovo::PickerOverlay::schemeColour (picker, KovoColourIds::fillColourId));
    };
    juce::Component* colourTab = harmonicTab != nullptr ? (juce::Component*) harmonicTab.get() : (juce::Component*) kitTab.get();
    if (colourTab == nullptr)
        return;

    if (isUp (shapePicker) && validChannel (shapeChannel))
    {
        const auto colour = channelColourIn (*colourTab, shapeChannel);
        shapePicker->accentColour = colour;
        recolour (shapePicker->cells, colour);
        shapePicker->setSelectedShape (shapePicker->selectedValue);
        fillThumb (*shapePicker);
        shapePicker->repaint();
    }
    // The others: accent, cells, selection and the source cell's highlight in the new colour.
    const auto recolourPicker = [&] (auto& picker, int channel, auto* source, juce::Component& tab, auto recolourCells) {
        if (! isUp (picker) || ! validChannel (channel))
            return;
        const auto colour = channelColourIn (tab, channel);
        picker->accentColour = colour;
        recolourCells (*picker, colour);
        picker->refreshSelection();
        picker->repaint();
        if (source != nullptr)
            setHighlight (*source, true, colour, picker->mirrored);
    };
    auto& noteTab = kitTab != nullptr ? *(juce::Component*) kitTab.get() : *colourTab;
    recolourPicker (lockPicker, lockChannel, lockSource, *colourTab, [&] (auto& p, juce::Colour c) { recolour (p.cells, c); });
    recolourPicker (lengthPicker, lengthChannel, lengthSource, *colourTab, [&] (auto& p, juce::Colour c) { recolour (p.cells, c); });
    recolourPicker (octavePicker, octaveChannel, octaveSource, *colourTab, [&] (auto& p, juce::Colour c) {
        recolour (p.transposeCells, c);
        recolour (p.repeatRangeCells, c);
    });
    recolourPicker (outputPicker, outputChannel, outputSource, *colourTab, [&] (auto& p, juce::Colour c) { recolour (p.choiceCells, c); });
    recolourPicker (notePicker, noteChannel, noteSource, noteTab, [] (auto& p, juce::Colour) { p.applyAccentColour(); });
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
    applyResizeLimits (truncToInt (processor.secondPanelTabState.load()) != 0);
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

//==============================================================================
void TessarinKovoEditor::buildXYMapAndMasterPanel()
{
    auto& tree = processor.getParameterTree();
    const auto headerColour = findColour (KovoColourIds::textHeaderColourId);
    const auto makeLabel = [&] (const juce::String& name, const juce::String& text, juce::Justification j) {
        auto label = std::make_unique<juce::Label> (name, text);
        label->setJustificationType (j);
        label->setColour (juce::Label::textColourId, headerColour);
        return label;
    };

    xyMapHeader = makeLabel ("xyMapHeader", "XY MAP", juce::Justification::centred);
    contentRoot.addAndMakeVisible (*xyMapHeader);

    auto* x = dynamic_cast<juce::RangedAudioParameter*> (tree.getParameter ("topographic_x"));
    auto* y = dynamic_cast<juce::RangedAudioParameter*> (tree.getParameter ("topographic_y"));
    if (x != nullptr && y != nullptr)
    {
        xyPad = std::make_unique<XYPadComponent> (*x, *y, tree);
        contentRoot.addAndMakeVisible (*xyPad);
    }

    bottomSliderLabel = makeLabel ("bottomSliderLabel", "CHAOS", juce::Justification::centredLeft);
    bottomSliderLabel->setInterceptsMouseClicks (false, false);
    contentRoot.addAndMakeVisible (*bottomSliderLabel);

    secondPanelHeader = std::make_unique<SecondPanelHeaderBar>();
    secondPanelHeader->font = juce::Font (juce::FontOptions (18.0f));
    secondPanelHeader->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    secondPanelHeader->onClick = [self = SafePointer<TessarinKovoEditor> (this)] {
        if (self != nullptr)
            self->openSecondPanelTabMenu();
    };
    contentRoot.addChildComponent (*secondPanelHeader);

    masterSliderIndex = juce::jlimit (0, 5, truncToInt (processor.masterSliderSelect.load()));
    setMasterSlider (masterSliderIndex);

    {
        SafePointer<TessarinKovoEditor> self (this);
        processor.onMasterSliderSelectChanged = [self] (int index) {
            if (self != nullptr)
                self->handleMasterSliderSelectionChanged (index);
        };
        processor.onSecondPanelTabStateChanged = [self] (int tab) {
            if (self != nullptr)
                self->handleSecondPanelTabChanged (tab);
        };
    }

    if (isStandaloneProgram())
    {
        transportButton = std::make_unique<TransportButton>();
        transportButton->isPlaying = [&p = processor] {
            auto* clock = p.getInternalClock();
            return clock != nullptr && clock->isRunning();
        };
        transportButton->onClick = [self = SafePointer<TessarinKovoEditor> (this)] (bool run) {
            if (self == nullptr)
                return;
            if (auto* clock = self->processor.getInternalClock())
                clock->setRunning (run);
            self->transportButton->setPlaying (run);
        };
        transportButton->startTimer (100);
        contentRoot.addAndMakeVisible (*transportButton);
    }
    else
    {
        letterBadge = std::make_unique<KovoLetterBadge>();
        contentRoot.addChildComponent (*letterBadge);
        linkPollTimer.callback = [this] {
            const int slot = linkSlotOverride >= 0 ? linkSlotOverride : processor.getLinkSlot();
            const bool exhausted = processor.isLinkPoolExhausted();
            if (slot == lastLinkSlot && exhausted == lastPoolExhausted)
                return;
            lastLinkSlot = slot;
            lastPoolExhausted = exhausted;
            resized();
        };
        linkPollTimer.startTimer (linkPollMs);
    }

    masterSlidersPanel = std::make_unique<MasterSlidersPanel> (tree, processor, masterSliderIndex);
    contentRoot.addChildComponent (*masterSlidersPanel);

    mastersHeader = makeLabel ("mastersHeader", "MASTER SLIDERS", juce::Justification::centred);
    contentRoot.addChildComponent (*mastersHeader);
    mastersModeHeader = makeLabel ("mastersModeHeader", "MODE", juce::Justification::centred);
    contentRoot.addChildComponent (*mastersModeHeader);

    for (int i = 0; i < 6; ++i)
    {
        auto& label = masterRowLabels[(size_t) i];
        label = makeLabel ("msl" + juce::String (i), {}, juce::Justification::centredLeft);
        label->setInterceptsMouseClicks (false, false);
        contentRoot.addChildComponent (*label);
    }
    updateMasterSliderLabels();

    settingsButton = std::make_unique<SettingsButton>();
    settingsButton->onClick = [self = SafePointer<TessarinKovoEditor> (this)] (bool on) {
        if (self != nullptr)
            self->toggleSettings (on);
    };
    contentRoot.addAndMakeVisible (*settingsButton);

    holdButton = std::make_unique<HoldButton>();
    if (auto* hold = tree.getParameter ("harmonic_hold"))
        holdAttachment = std::make_unique<RelayedButtonAttachment> (*hold, holdButton->toggle);
    setTitleFromParameter (holdButton->toggle, tree, "harmonic_hold");
    holdButton->toggle.onStateChange = [self = SafePointer<TessarinKovoEditor> (this)] {
        if (self != nullptr && self->holdButton != nullptr)
            self->holdButton->refreshState();
    };
    holdButton->refreshState();
    contentRoot.addAndMakeVisible (*holdButton);

    masterSlidersToggle = std::make_unique<MasterSlidersToggleButton>();
    masterSlidersToggle->onToggle = [self = SafePointer<TessarinKovoEditor> (this)] (bool open) {
        if (self == nullptr)
            return;
        auto& e = *self;
        if (e.xyPad != nullptr)
            e.xyPad->setVisible (! open);
        if (e.xyMapHeader != nullptr)
            e.xyMapHeader->setVisible (! open);
        for (auto* c : { (juce::Component*) e.masterSlidersPanel.get(), (juce::Component*) e.mastersHeader.get(),
                         (juce::Component*) e.mastersModeHeader.get() })
            if (c != nullptr)
                c->setVisible (open);
        const int rows = e.masterSlidersPanel != nullptr ? e.masterSlidersPanel->rowCount : 0;
        for (int i = 0; i < 6; ++i)
            if (auto* label = e.masterRowLabels[(size_t) i].get())
                label->setVisible (open && rows > i);
    };
    contentRoot.addAndMakeVisible (*masterSlidersToggle);

    processor.onBeatMonitorChanged = [self = SafePointer<TessarinKovoEditor> (this)] (bool enabled) {
        if (self != nullptr)
            self->handleBeatMonitorChanged (enabled);
    };
}

void TessarinKovoEditor::setMasterSlider (int index)
{
    masterModeAttachment.reset();
    masterSlider.reset();
    masterModeButton.reset();

    masterSliderIndex = juce::jlimit (0, 5, index);
    const auto& e = MasterSliderTable::get()[(size_t) masterSliderIndex];
    auto& tree = processor.getParameterTree();

    if (auto* parameter = tree.getParameter (e.parameterId))
    {
        masterSlider = std::make_unique<MasterSliderComponent> (*parameter, e.minimum, e.maximum, e.bipolar, e.centre, e.defaultValue);
        contentRoot.addAndMakeVisible (*masterSlider);
    }

    masterModeButton = std::make_unique<ChaosModeButton>();
    masterModeButton->onChange = [this] (bool on) {
        if (masterModeAttachment != nullptr)
            masterModeAttachment->setValueAsCompleteGesture (on ? 1.0f : 0.0f);
    };
    contentRoot.addAndMakeVisible (*masterModeButton);
    if (auto* mode = tree.getParameter (e.modeParameterId))
    {
        masterModeButton->setTitle (mode->getName (1024));
        masterModeAttachment = std::make_unique<RelayedParameterAttachment> (*mode, [this] (float v) {
            if (masterModeButton != nullptr)
                masterModeButton->setState (v >= 0.5f);
        });
        masterModeAttachment->sendInitialUpdate();
    }

    if (masterSlider != nullptr)
    {
        masterSlider->onValueChanged = [this] (float v) {
            if (processor.isMasterBypassed (masterSliderIndex))
                processor.setMasterSliderValue (masterSliderIndex, v);
        };
        masterSlider->onReset = [this] {
            if (masterModeAttachment == nullptr)
                return;
            masterModeAttachment->setValueAsCompleteGesture (1.0f);
            if (masterModeButton != nullptr)
                masterModeButton->setState (true);
        };
    }

    if (bottomSliderLabel != nullptr)
        bottomSliderLabel->setText (e.label, juce::dontSendNotification);

    const bool single = secondPanelTab == 0;
    if (single && masterSlidersPanel != nullptr && masterSlidersPanel->mainIndex != masterSliderIndex)
    {
        masterSlidersPanel->mainIndex = masterSliderIndex;
        masterSlidersPanel->rebuild();
        masterSlidersPanel->resized();
    }

    for (auto* c : { (juce::Component*) masterSlider.get(), (juce::Component*) masterModeButton.get(),
                     (juce::Component*) bottomSliderLabel.get() })
        if (c != nullptr)
            c->setVisible (single);

    updateMasterSliderLabels();
}

void TessarinKovoEditor::updateMasterSliderLabels()
{
    if (masterSlidersPanel == nullptr || masterSlidersPanel->rowCount < 1)
        return;
    for (int r = 0; r < masterSlidersPanel->rowCount && r <= 5; ++r)
    {
        const int selection = masterSlidersPanel->rowOrder[(size_t) r];
        if (selection >= 0 && selection <= 5 && masterRowLabels[(size_t) r] != nullptr)
            masterRowLabels[(size_t) r]->setText (MasterSliderTable::get()[(size_t) selection].label, juce::dontSendNotification);
    }
}

juce::Component* TessarinKovoEditor::tabForCode (int code) const
{
    switch (code)
    {
        case 1: return patternTab.get();
        case 2: return linearTab.get();
        case 3: return velocityTab.get();
        case 4: return kitTab.get();
        case 5: return harmonicTab.get();
        default: return nullptr;
    }
}

void TessarinKovoEditor::setDualPanel (int tab)
{
    const int t = juce::jlimit (0, 5, tab);

    for (int code = 1; code <= 5; ++code)
        if (auto* c = tabForCode (code); c != nullptr && code != t && c->getParentComponent() == &contentRoot)
            contentRoot.removeChildComponent (c);

    if (tabs != nullptr)
    {
        auto* current = tabs->getCurrentContentComponent();
        tabs->clearTabs();
        const auto background = findColour (KovoColourIds::backgroundColourId);
        for (int code = 1; code <= 5; ++code)
            if (code != t)
                if (auto* c = tabForCode (code))
                    tabs->addTab (tabNames[code - 1], background, c, false);
        int select = 0;
        for (int i = 0; i < tabs->getNumTabs(); ++i)
            if (tabs->getTabContentComponent (i) == current)
                select = i;
        if (tabs->getNumTabs() > 0)
            tabs->setCurrentTabIndex (select);
        updateTabBar();
    }

    if (t >= 1)
        if (auto* c = tabForCode (t))
            contentRoot.addAndMakeVisible (c);

    secondPanelTab = t;

    const auto setFlag = [] (juce::Component* c, bool& flag, bool value) {
        if (c == nullptr || flag == value)
            return;
        flag = value;
        c->resized();
        c->repaint();
    };
    if (patternTab != nullptr)
        setFlag (patternTab.get(), patternTab->ledColumnHidden, t == 1);
    if (linearTab != nullptr)
        setFlag (linearTab.get(), linearTab->secondPanelMode, t == 2);
    if (velocityTab != nullptr)
        setFlag (velocityTab.get(), velocityTab->secondPanelMode, t == 3);
    if (kitTab != nullptr)
        setFlag (kitTab.get(), kitTab->inSecondPanel, t == 4);

    const auto show = [] (juce::Component* c, bool visible) {
        if (c != nullptr)
            c->setVisible (visible);
    };
    const auto setExcluded = [this] (int excluded) {
        if (masterSlidersPanel == nullptr || masterSlidersPanel->mainIndex == excluded)
            return;
        masterSlidersPanel->mainIndex = excluded;
        masterSlidersPanel->rebuild();
        masterSlidersPanel->resized();
    };

    if (t != 0)
    {
        show (xyPad.get(), true);
        show (xyMapHeader.get(), true);
        setExcluded (-1);
        show (masterSlidersPanel.get(), true);
        for (auto* c : { (juce::Component*) mastersHeader.get(), (juce::Component*) mastersModeHeader.get(),
                         (juce::Component*) masterSlider.get(), (juce::Component*) masterModeButton.get(),
                         (juce::Component*) bottomSliderLabel.get(), (juce::Component*) masterSlidersToggle.get() })
            show (c, false);
        updateMasterSliderLabels();
        for (auto& label : masterRowLabels)
            show (label.get(), true);
        if (secondPanelHeader != nullptr)
        {
            secondPanelHeader->title = tabNames[t - 1];
            secondPanelHeader->repaint();
            secondPanelHeader->setVisible (true);
        }
    }
    else
    {
        setExcluded (masterSliderIndex);
        for (auto* c : { (juce::Component*) masterSlider.get(), (juce::Component*) masterModeButton.get(),
                         (juce::Component*) bottomSliderLabel.get(), (juce::Component*) masterSlidersToggle.get() })
            show (c, true);
        const bool open = masterSlidersToggle != nullptr && masterSlidersToggle->state;
        show (xyPad.get(), ! open);
        show (xyMapHeader.get(), ! open);
        show (masterSlidersPanel.get(), open);
        show (mastersHeader.get(), open);
        show (mastersModeHeader.get(), open);
        updateMasterSliderLabels();
        const int rows = masterSlidersPanel != nullptr ? masterSlidersPanel->rowCount : 0;
        for (int i = 0; i < 6; ++i)
            show (masterRowLabels[(size_t) i].get(), open && i < rows);
        show (secondPanelHeader.get(), false);
    }

    applyResizeLimits (t != 0);
    resized();
}

juce::Rectangle<int> TessarinKovoEditor::getTutorialFreeArea() const
{
    const int W = contentRoot.getWidth(), H = contentRoot.getHeight();
    if (secondPanelTab == 0)
        return { 0, 0, W, H };
    const int top = firstPanelHeight (W, H);
    auto* presets = processor.presetManager.get();
    if (presets != nullptr && presets->tutorialTab >= 0 && presets->tutorialTab == secondPanelTab - 1)
        return { 0, top, W, juce::jmax (H - top, 0) };
    return { 0, 0, W, top };
}

void TessarinKovoEditor::updateTabBar()
{
    if (tabs == nullptr || tabs->getNumTabs() < 1 || tabs->getWidth() < 1)
        return;

    const auto font = makeSchemeFont (FontScheme::get().fontTitle, *tabs);
    tabLookAndFeel.font = font;
    tabLookAndFeel.layoutWidth = tabs->getWidth();

    const int depth = (int) font.getHeight() + 33;
    if (tabs->getTabBarDepth() != depth)
        tabs->setTabBarDepth (depth);

    auto& bar = tabs->getTabbedButtonBar();
    const auto inactive = findColour (KovoColourIds::textInactiveColourId);
    const auto front = findColour (KovoColourIds::textPrimaryColourId);
    bar.setColour (juce::TabbedButtonBar::tabTextColourId, inactive);
    bar.setColour (juce::TabbedButtonBar::frontTextColourId, front);
    for (int i = 0; i < bar.getNumTabs(); ++i)
        if (auto* b = bar.getTabButton (i))
        {
            b->setColour (juce::TabbedButtonBar::tabTextColourId, inactive);
            b->setColour (juce::TabbedButtonBar::frontTextColourId, front);
            b->setLookAndFeel (&tabLookAndFeel);
            b->setVisible (true);
            b->setOpaque (true);
            b->repaint();
        }
    fitTabNames();
    bar.resized();
    bar.repaint();
    tabs->repaint();
}

void TessarinKovoEditor::fitTabNames()
{
    if (tabs == nullptr || tabStripEnd <= 0 || tabs->getNumTabs() < 1)
        return;

    const auto title = makeSchemeFont (FontScheme::get().fontTitle, *tabs);
    const auto names = tabs->getTabNames();
    const int depth = tabs->getTabBarDepth();

    // Layouts repeat often at one size (state restores, panel changes): the answer is kept.
    const auto key = juce::String (tabStripEnd) + "|" + juce::String (title.getHeight()) + "|" + juce::String (depth) + "|"
                   + names.joinIntoString ("|");
    if (key == fittedTabsKey)
    {
        tabLookAndFeel.font = fittedTabFont;
        return;
    }

    // Where the bar ends its last tab for a font: each tab as wide as its name and one font height
    // either side, neighbours overlapping as the bar lays them.
    const int overlap = tabLookAndFeel.getTabButtonOverlap (depth) + tabLookAndFeel.getTabButtonSpaceAroundImage() * 2;
    const auto stripLength = [&names, overlap] (const juce::Font& f) {
        int total = 0;
        for (const auto& name : names)
            total += (int) std::ceil (juce::GlyphArrangement::getStringWidth (f, name)) + (int) (2.0f * f.getHeight());
        return total - (names.size() - 1) * overlap;
    };

    // The names never shrink below half the title font. Their widths grow with the font's height,
    // so one measurement at the title font gives the height that fits; rounding may need a step more.
    const auto smallest = title.getHeight() * 0.5f;
    auto font = title;
    const auto titleLength = stripLength (title);
    if (titleLength > tabStripEnd)
    {
        const auto fixed = (float) ((names.size() - 1) * overlap);
        const auto scaled = juce::jmax (1.0f, (float) titleLength + fixed);
        const auto ratio = ((float) tabStripEnd + fixed) / scaled;
        font = title.withHeight (juce::jlimit (smallest, title.getHeight(), title.getHeight() * ratio));
        while (stripLength (font) > tabStripEnd && font.getHeight() > smallest + 0.01f)
            font = font.withHeight (juce::jmax (smallest, font.getHeight() * 0.98f));
    }

    fittedTabsKey = key;
    fittedTabFont = font;
    tabLookAndFeel.font = font;
}

void TessarinKovoEditor::layoutContent (juce::Rectangle<int> area)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth();
    int h = area.getHeight();

    juce::Rectangle<int> second;
    const bool dual = secondPanelTab != 0;
    if (dual)
    {
        const int top = firstPanelHeight (w, h);
        second = { x, y + top, w, juce::jmax (h - top, 0) };
        h = juce::jmax (top, 0);
    }

    const int tabH = h - 15;
    const int third = (w - 20) / 3;

    if (tabs != nullptr)
    {
        tabs->setBounds (x + 30 + third, y + 5, juce::jmax (w - 30 - third, 100), tabH);
        updateTabBar();
    }

    const int depth = tabs != nullptr ? tabs->getTabBarDepth() : 50;
    const int rowH = juce::jmax (truncToInt ((tabH - depth - 4) / 6.333), 40);
    const int headerH = truncToInt (rowH * 0.333);
    const int pad = juce::roundToInt (headerH * 0.10526316);
    const int labelH = juce::jmax (headerH - 2 * pad, headerH / 2);
    const int leftW = juce::jmax (juce::jmin (third, 5 * rowH), 150);
    const int left = x + 20;
    const int headerY = y + depth + 5;
    const int padTop = y + depth + headerH + 9;
    const int colW = juce::jmax (juce::jmax (w - leftW - 30, 100) / 12, 40);
    const int unit = leftW / 5;
    const double handle = juce::jmax (juce::jmax (unit, 30) * 0.168, 4.0);
    const int sliderH = juce::jmax (rowH, 30);
    const int btn = juce::jmax (truncToInt ((juce::jmin (colW, rowH) - 10) * 0.9), 20);

    const auto nameFont = [] (juce::Label& label) { label.setFont (makeSchemeFont (FontScheme::get().fontParameterName, label)); };

    if (xyMapHeader != nullptr)
    {
        xyMapHeader->setBounds (left, headerY, leftW, labelH);
        nameFont (*xyMapHeader);
    }

    if (xyPad != nullptr)
    {
        xyPad->setBounds (left, padTop, leftW, leftW);
        xyPad->cursorRadius = (float) handle;
        if (xyPad->ripples != nullptr)
            xyPad->ripples->baseSize = (float) handle;
        xyPad->repaint();
    }

    if (masterSlidersPanel != nullptr)
    {
        masterSlidersPanel->setBounds (left, padTop, leftW, leftW);
        masterSlidersPanel->buttonSizeOverride = btn;
        masterSlidersPanel->resized();
    }

    if (mastersModeHeader != nullptr)
    {
        mastersModeHeader->setBounds (left, headerY, btn + 18, labelH);
        nameFont (*mastersModeHeader);
    }
    if (mastersHeader != nullptr)
    {
        mastersHeader->setBounds (x + 38 + btn, headerY, leftW - btn - 18, labelH);
        nameFont (*mastersHeader);
    }

    const int labelX = x + 48 + btn + truncToInt (1.5 * handle);
    for (int i = 0; i < 5; ++i)
        if (auto* label = masterRowLabels[(size_t) i].get())
        {
            label->setBounds (labelX, y + depth + headerH + truncToInt (unit * 0.08) + i * unit + 9, leftW / 2, truncToInt (unit * 0.38));
            nameFont (*label);
            label->toFront (false);
        }

    const int below = y + depth + headerH + leftW;
    if (masterModeButton != nullptr)
        masterModeButton->setBounds (left, below + 9 + (sliderH - btn) / 2, btn, btn);
    if (masterSlider != nullptr)
    {
        masterSlider->setBounds (x + 38 + btn, below + 9, leftW - btn - 18, sliderH);
        masterSlider->thumbRadius = (float) juce::jmax (sliderH * 0.168, 4.0);
        masterSlider->repaint();
    }
    if (bottomSliderLabel != nullptr)
    {
        bottomSliderLabel->setBounds (labelX, below + 9 + truncToInt (sliderH * 0.08), leftW / 2, truncToInt (sliderH * 0.38));
        nameFont (*bottomSliderLabel);
        bottomSliderLabel->toFront (false);
    }

    const int rightX = x + leftW + 30;
    const int rightW = juce::jmax (w - leftW - 30, 100);
    const int inner = rightW - x - 20 - colW;
    const int browserW = inner + x + leftW + 18;
    const double s = juce::jmax (browserW / 1210.0, 0.5);

    if (tabs != nullptr)
    {
        tabs->setBounds (rightX, y + 5, rightW, tabH);
        updateTabBar();
    }

    const bool kitBrowser = dual && secondPanelTab == 4 && browser != nullptr && mappingSource != nullptr
                         && browser->dataSource == mappingSource.get();

    if (browserBackdrop != nullptr)
        browserBackdrop->setBounds (kitBrowser ? second : juce::Rectangle<int> (x, y, w, h));

    const int gap = juce::jmax (rowH / 6, 4);
    if (browser != nullptr)
    {
        const int by = kitBrowser ? second.getY() + 10 : y + depth + 7;
        const int bh = kitBrowser ? second.getHeight() - 30 : h - 27 - depth;
        if (browserMask != nullptr)
            browserMask->setBounds (left, by, inner + x + leftW + 30 + gap, bh);
        browser->setBounds (left, by, browserW, bh);
    }

    if (settingsOverlay != nullptr)
    {
        settingsOverlay->headerHeight = juce::jmax (truncToInt (s * 64.0), 48);
        settingsOverlay->setBounds (x + leftW + 40, y + depth + 7, x + inner - 2, h - 27 - depth);
    }
    if (settingsMask != nullptr)
        settingsMask->setBounds (rightX, y + depth + 7, x + 20 + inner + gap, h - 27 - depth);

    if (tutorial != nullptr && tutorial->isVisible())
    {
        const auto a = getTutorialFreeArea();
        tutorial->setBounds (a.getX() + truncToInt (a.getWidth() * tutorialPlacement[0]),
                             a.getY() + truncToInt (a.getHeight() * tutorialPlacement[1]),
                             truncToInt (a.getWidth() * tutorialPlacement[2]),
                             truncToInt (a.getHeight() * tutorialPlacement[3]));
        tutorial->toFront (false);
    }

    // Header buttons grow with the rows below but never past the header's own depth (7 px clear of
    // its top and of the strip's base line), so at large sizes they stay inside the header.
    const int headerBtn = juce::jmin (btn, juce::jmax (depth - 14, 20));
    if (tabs != nullptr)
        layoutHeaderRow (x, y, leftW, colW, headerBtn, depth, rightX);

    const int btnY = y + 10 + (depth - 20 - headerBtn) / 2;
    if (masterSlidersToggle != nullptr)
    {
        masterSlidersToggle->setBounds (left, btnY, headerBtn, headerBtn);
        masterSlidersToggle->toFront (false);
    }

    if (presetPanel != nullptr)
    {
        if (! dual)
            presetPanel->setBounds (x + 38 + btn, y + 10, leftW - btn - 18, depth - 20);
        else
            presetPanel->setBounds (left, y + 10, leftW, depth - 20);
    }

    if (dual)
    {
        if (secondPanelHeader != nullptr)
        {
            secondPanelHeader->setBounds (left, second.getY() - sliderH, rightW + leftW + 10, sliderH);
            secondPanelHeader->font = makeSchemeFont (FontScheme::get().fontTitle, *secondPanelHeader);
            secondPanelHeader->repaint();
            secondPanelHeader->toFront (false);
        }
        const int secondH = juce::jmax (second.getHeight() - 20, 40);
        if (auto* c = tabForCode (secondPanelTab))
            c->setBounds (rightX, second.getY() + 10, rightW, secondH);
        if (masterSlidersPanel != nullptr)
            masterSlidersPanel->setBounds (left, second.getY() + 10, leftW, secondH);
        const int u = secondH / 6;
        for (int i = 0; i < 6; ++i)
            if (auto* label = masterRowLabels[(size_t) i].get())
            {
                label->setBounds (labelX, second.getY() + truncToInt (u * 0.08) + i * u + 10, leftW / 2, truncToInt (u * 0.38));
                nameFont (*label);
                label->toFront (false);
            }
    }

    if (browser != nullptr && browser->isVisible())
        bringBrowserToFront();
    if (tutorial != nullptr && tutorial->isVisible())
        tutorial->toFront (false);
}

void TessarinKovoEditor::layoutHeaderRow (int x, int y, int leftW, int colW, int btn, int depth, int rightX)
{
    const int btnY = y + 10 + (depth - 20 - btn) / 2;
    const auto column = [=] (int k) { return x + leftW + 30 + colW / 2 + k * colW; };

    int settingsColumn = 11, holdColumn = 10;
    juce::Component* reserveSource = nullptr;

    if (transportButton != nullptr)
    {
        transportButton->setBounds (column (11) - btn / 2, btnY, btn, btn);
        transportButton->toFront (false);
        settingsColumn = 10;
        holdColumn = 9;
        reserveSource = transportButton.get();
    }
    else if (letterBadge != nullptr)
    {
        const int slot = linkSlotOverride >= 0 ? linkSlotOverride : processor.getLinkSlot();
        if (slot >= 1 && slot <= 6)
        {
            letterBadge->text = juce::String::charToString ((juce::juce_wchar) (64 + slot));
            letterBadge->warning = false;
            letterBadge->setVisible (true);
        }
        else if (processor.isLinkPoolExhausted())
        {
            letterBadge->text = {};
            letterBadge->warning = true;
            letterBadge->setVisible (true);
        }
        else
        {
            letterBadge->text = {};
            letterBadge->warning = false;
            letterBadge->setVisible (false);
        }

        if (letterBadge->isVisible())
        {
            letterBadge->setBounds (column (11) - btn / 2, y + 10, btn, depth - 20);
            letterBadge->toFront (false);
            letterBadge->repaint();
            settingsColumn = 10;
            holdColumn = 9;
            reserveSource = letterBadge.get();
        }
    }

    if (settingsButton != nullptr)
    {
        settingsButton->setBounds (column (settingsColumn) - btn / 2, btnY, btn, btn);
        settingsButton->toFront (false);
        if (reserveSource == nullptr)
            reserveSource = settingsButton.get();
    }
    if (holdButton != nullptr)
    {
        holdButton->setBounds (column (holdColumn) - btn / 2, btnY, btn, btn);
        holdButton->toFront (false);
    }

    if (reserveSource != nullptr)
    {
        const int reserve = juce::jmax (reserveSource->getRight() - rightX, 0);
        if (reserve != tabs->frameLineEnd)
        {
            tabs->frameLineEnd = reserve;
            tabs->repaint();
        }
    }

    // The tab strip ends where the leftmost header control begins.
    int firstControlX = std::numeric_limits<int>::max();
    for (juce::Component* c : { (juce::Component*) transportButton.get(), (juce::Component*) letterBadge.get(),
                                (juce::Component*) settingsButton.get(), (juce::Component*) holdButton.get() })
        if (c != nullptr && c->isVisible())
            firstControlX = juce::jmin (firstControlX, c->getX());
    if (firstControlX != std::numeric_limits<int>::max())
    {
        const int end = juce::jmax (1, firstControlX - tabs->getX() - tabs->getTabbedButtonBar().getX());
        if (end != tabStripEnd)
        {
            tabStripEnd = end;
            fitTabNames();
            tabs->getTabbedButtonBar().resized();
            tabs->getTabbedButtonBar().repaint();
        }
    }
}

void TessarinKovoEditor::bringBrowserToFront()
{
    if (browserBackdrop != nullptr)
        browserBackdrop->toFront (false);
    if (browserMask != nullptr)
        browserMask->toFront (false);
    if (browser != nullptr)
        browser->toFront (true);
}

//==============================================================================
void TessarinKovoEditor::applyColourScheme()
{
    const auto scheme = processor.getColourScheme();
    std::set<const juce::LookAndFeel*> done;
    for (juce::LookAndFeel* laf : { (juce::LookAndFeel*) &mainLookAndFeel, (juce::LookAndFeel*) &tabLookAndFeel,
                                    (juce::LookAndFeel*) &comboLookAndFeel, (juce::LookAndFeel*) &knobLookAndFeel })
    {
        applySchemeToLookAndFeel (*laf, scheme);
        done.insert (laf);
    }

    std::function<void (juce::Component&)> recolourLookAndFeels = [&] (juce::Component& c) {
        if (auto* kovo = dynamic_cast<KovoLookAndFeel*> (&c.getLookAndFeel()); kovo != nullptr && done.insert (kovo).second)
            applySchemeToLookAndFeel (*kovo, scheme);
        for (auto* child : c.getChildren())
            recolourLookAndFeels (*child);
    };
    recolourLookAndFeels (*this);

    const auto colour = [this] (int id) { return findColour (id); };
    if (tabs != nullptr)
    {
        tabs->setColour (juce::TabbedComponent::backgroundColourId, colour (KovoColourIds::backgroundColourId));
        tabs->setColour (juce::TabbedComponent::outlineColourId, colour (KovoColourIds::backgroundColourId));
        auto& bar = tabs->getTabbedButtonBar();
        for (juce::Component* c : { (juce::Component*) &bar })
        {
            c->setColour (juce::TabbedButtonBar::tabTextColourId, colour (KovoColourIds::textInactiveColourId));
            c->setColour (juce::TabbedButtonBar::frontTextColourId, colour (KovoColourIds::textPrimaryColourId));
        }
        for (int i = 0; i < bar.getNumTabs(); ++i)
            if (auto* b = bar.getTabButton (i))
            {
                b->setColour (juce::TabbedButtonBar::tabTextColourId, colour (KovoColourIds::textInactiveColourId));
                b->setColour (juce::TabbedButtonBar::frontTextColourId, colour (KovoColourIds::textPrimaryColourId));
            }
    }

    const auto header = colour (KovoColourIds::textHeaderColourId);
    for (auto* label : { xyMapHeader.get(), bottomSliderLabel.get(), mastersHeader.get(), mastersModeHeader.get() })
        if (label != nullptr)
            label->setColour (juce::Label::textColourId, header);
    for (auto& label : masterRowLabels)
        if (label != nullptr)
            label->setColour (juce::Label::textColourId, header);

    if (xyPad != nullptr)
        xyPad->pushSphereColours();
    if (patternTab != nullptr)
        patternTab->refreshAppearance();
    if (velocityTab != nullptr)
        recolourVelocityTab (scheme);
    if (linearTab != nullptr)
        recolourLinearTab (scheme);
    if (kitTab != nullptr)
        kitTab->refreshAppearance();
    if (harmonicTab != nullptr)
        harmonicTab->refreshAppearance();
    if (settingsOverlay != nullptr)
        settingsOverlay->applyColours();
    if (tutorial != nullptr && tutorial->viewport != nullptr)
        tutorial->viewport->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId,
                                                               tutorial->findColour (KovoColourIds::fillColourId));
    recolourOpenPickers();
    if (browser != nullptr && browser->isVisible())
        browser->applyScrollbarColours();

    std::function<void (juce::Component&)> repaintAll = [&] (juce::Component& c) {
        c.repaint();
        for (auto* child : c.getChildren())
            repaintAll (*child);
    };
    repaintAll (*this);
}

namespace
{
void setKnobColour (juce::Slider* knob, juce::Colour colour)
{
    if (knob == nullptr)
        return;
    knob->setColour (juce::Slider::rotarySliderFillColourId, colour);
    knob->setColour (juce::Slider::thumbColourId, colour);
}

void setDotColour (ActivityDot* dot, juce::Colour colour)
{
    if (dot == nullptr)
        return;
    dot->colour = colour;
    dot->flashColour = colour;
}

template <typename Widget>
void setWidgetColour (Widget* widget, juce::Colour colour)
{
    if (widget == nullptr)
        return;
    widget->colour = colour;
    widget->repaint();
}

void setHeaderColour (std::initializer_list<juce::Label*> labels, juce::Colour colour)
{
    for (auto* label : labels)
        if (label != nullptr)
            label->setColour (juce::Label::textColourId, colour);
}
} // namespace

void TessarinKovoEditor::recolourVelocityTab (const ColorScheme& scheme)
{
    auto& tab = *velocityTab;
    applySchemeToLookAndFeel (tab.knobLookAndFeel, scheme);
    applySchemeToLookAndFeel (tab.benderKnobLookAndFeel, scheme);
    const auto header = scheme.colour (ColorScheme::TextHeader);
    setHeaderColour ({ tab.channelHeader.get(), tab.levelHeader.get(), tab.randomHeader.get(), tab.benderHeader.get(),
                       tab.vbRandomLabel.get(), tab.ledHeader.get() }, header);
    for (auto& label : tab.vbHeaders)
        setHeaderColour ({ label.get() }, header);

    for (int c = 0; c < VelocityTabComponent::numRows; ++c)
    {
        const auto colour = ColorScheme::getChannelColour (scheme, c);
        tab.channelColours[(size_t) c] = colour;
        setHeaderColour ({ tab.rowLabels[(size_t) c].get() }, colour);
        setWidgetColour (tab.bypassButtons[(size_t) c].get(), colour);
        setKnobColour (tab.levelKnobs[(size_t) c].get(), colour);
        setKnobColour (tab.randomKnobs[(size_t) c].get(), colour);
        setDotColour (tab.levelDots[(size_t) c].get(), colour);
        setDotColour (tab.randomDots[(size_t) c].get(), colour);
        setWidgetColour (tab.rowLeds[(size_t) c].get(), colour);
    }
    for (auto& knob : tab.benderKnobs)
        setKnobColour (knob.get(), scheme.colour (ColorScheme::Accent));
    tab.repaint();
}

void TessarinKovoEditor::recolourLinearTab (const ColorScheme& scheme)
{
    auto& tab = *linearTab;
    applySchemeToLookAndFeel (tab.knobLookAndFeel, scheme);
    setHeaderColour ({ tab.channelHeader.get(), tab.probHeader1.get(), tab.mutePreHeader1.get(), tab.bypassHeader1.get(),
                       tab.linearDrummingHeader.get(), tab.probHeader2.get(), tab.muteHeader2.get(), tab.soloHeader.get(),
                       tab.ledHeader.get() },
                     scheme.colour (ColorScheme::TextHeader));

    for (int c = 0; c < LinearTabComponent::numRows; ++c)
    {
        const auto row = (size_t) c;
        const auto colour = ColorScheme::getChannelColour (scheme, c);
        tab.channelColours[row] = colour;
        setHeaderColour ({ tab.rowLabels[row].get() }, colour);
        setWidgetColour (tab.rowLeds[row].get(), colour);
        setKnobColour (tab.probPreKnobs[row].get(), colour);
        setKnobColour (tab.probPostKnobs[row].get(), colour);
        for (auto* dots : { &tab.probPreDots, &tab.probPostDots, &tab.mutePreDots, &tab.mutePostDots, &tab.soloDots })
            setDotColour ((*dots)[row].get(), colour);
        setWidgetColour (tab.bypassSwitches[row].get(), colour);
        setWidgetColour (tab.mutePreSwitches[row].get(), colour);
        setWidgetColour (tab.mutePostSwitches[row].get(), colour);
        setWidgetColour (tab.soloSwitches[row].get(), colour);
        for (auto& led : tab.priorityLeds[row])
            setWidgetColour (led.get(), colour);
    }
    tab.repaint();
}

//==============================================================================
void TessarinKovoEditor::closeAllPopups()
{
    exitVisiblePickers (PickerGroup::all);
    if (patternTab != nullptr)
        for (auto* picker : std::initializer_list<juce::Component*> { patternTab->stepsPicker.get(), patternTab->pulsesPicker.get(),
                                                                     patternTab->startPicker.get(), patternTab->clockPicker.get() })
            if (picker != nullptr && picker->isVisible())
                picker->exitModalState (-1);

    if (browser != nullptr && browser->isVisible())
    {
        browser->cancelPendingEdit();
        browser->commitInfoEdit();
        browser->setVisible (false);
        if (browser->onClose)
            browser->onClose();
    }
    if (settingsOverlay != nullptr && settingsOverlay->isVisible())
        settingsOverlay->dismiss();
    if (tutorial != nullptr && tutorial->isVisible())
        tutorial->setVisible (false);

    const auto forget = [] (auto*& source, int& channel) {
        if (source != nullptr)
            setHighlight (*source, false, {}, false);
        source = nullptr;
        channel = -1;
    };
    forget (shapeSource, shapeChannel);
    forget (lockSource, lockChannel);
    forget (lengthSource, lengthChannel);
    forget (octaveSource, octaveChannel);
    forget (outputSource, outputChannel);
    forget (noteSource, noteChannel);
    noteKit = -1;

    if (harmonicTab != nullptr && harmonicTab->activeOutputRow != -1)
    {
        harmonicTab->activeOutputRow = -1;
        harmonicTab->layoutActivityDots();
    }
}

void TessarinKovoEditor::onPresetLoaded()
{
    if (settingsOverlay != nullptr && settingsOverlay->bpmDisplay != nullptr)
        settingsOverlay->bpmDisplay->setBpm (truncToInt (processor.getInternalClockBpm()));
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
        const int top = firstPanelHeight (W, H);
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
    tutorial->setBounds (truncToInt (W * tutorialPlacement[0]), truncToInt (areaH * tutorialPlacement[1]) + y0,
                         truncToInt (W * tutorialPlacement[2]), truncToInt (areaH * tutorialPlacement[3]));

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

//==============================================================================
bool TessarinKovoEditor::patternLedsEnabled() const
{
    return patternTab != nullptr && patternTab->activityEnabled;
}

bool TessarinKovoEditor::harmonicLedsEnabled() const
{
    return harmonicTab != nullptr && harmonicTab->beatMonitorEnabled;
}

void TessarinKovoEditor::handlePatternSources (int channel, bool mapEventA, bool mapEventB, bool mapChosen, bool euclidEvent,
                                               bool euclidChosen, bool euclidCycleStep, double bpm)
{
    if (! validChannel (channel) || ! patternLedsEnabled())
        return;
    patternTab->showPatternSources (channel, mapEventA, mapEventB, mapChosen, euclidEvent, euclidChosen, euclidCycleStep, bpm);
}

void TessarinKovoEditor::handleEuclidStart (int channel, bool passed, double bpm)
{
    if (! validChannel (channel) || ! patternLedsEnabled())
        return;
    patternTab->showEuclidStart (channel, passed, bpm);
}

void TessarinKovoEditor::handleLinearGate (int stage, int channel, bool passed, double bpm)
{
    if (! validChannel (channel) || ! patternLedsEnabled() || linearTab == nullptr)
        return;

    ActivityDot* dot = nullptr;
    bool brightWhenPassed = true;
    switch (stage)
    {
        case 0: dot = at (linearTab->probPreDots, channel); break;
        case 1: dot = at (linearTab->probPostDots, channel); break;
        case 2: dot = at (linearTab->mutePreDots, channel); brightWhenPassed = false; break;
        case 3: dot = at (linearTab->mutePostDots, channel); brightWhenPassed = false; break;
        case 4: dot = at (linearTab->soloDots, channel); break;
        default: break;
    }
    if (dot == nullptr)
        return;

    if (! passed)
        dot->flashWithColour (linearTab->findColour (KovoColourIds::fillBrighterColourId), bpm);
    else if (brightWhenPassed)
        dot->flash (bpm);
}

void TessarinKovoEditor::priorityDimFlash (PriorityLEDButton& led, double bpm)
{
    const double period = juce::jmax (bpm > 0.0 ? 15000.0 / bpm : 100.0, 100.0);
    led.periodMs = period;
    led.holdMs = period * 3.0 / 5.0;
    led.fadeMs = period * 2.0 / 5.0;
    led.customColour = led.findColour (KovoColourIds::fillBrighterColourId);
    led.useCustomColour = true;
    led.level = 1.0f;
    led.startTime = TessarinKovo::WidgetClock::now();
    if (! led.isTimerRunning())
        led.startTimer (16);
    led.repaint();
}

void TessarinKovoEditor::handleLinearPriority (int channel, bool played, int blockingChannel, double bpm)
{
    if (! validChannel (channel) || ! patternLedsEnabled() || linearTab == nullptr)
        return;
    const auto ledAt = [this] (int row, int column) -> PriorityLEDButton* {
        if (! validChannel (row) || ! validChannel (column))
            return nullptr;
        return linearTab->priorityLeds[(size_t) row][(size_t) column].get();
    };

    if (played)
    {
        if (auto* led = ledAt (channel, linearTab->priority[(size_t) channel]))
            led->flash (bpm);
        return;
    }
    if (! validChannel (blockingChannel))
        return;
    if (auto* led = ledAt (channel, linearTab->priority[(size_t) blockingChannel]))
        priorityDimFlash (*led, bpm);
}

namespace
{
    // A lit dot for a hit that went on, the tab's dim fill for one that did not.
    void flashBrightOrDim (ActivityDot* dot, bool bright, const juce::Component& tab, double bpm)
    {
        if (dot == nullptr)
            return;
        if (bright)
            dot->flash (bpm);
        else
            dot->flashWithColour (tab.findColour (KovoColourIds::fillBrighterColourId), bpm);
    }
}

void TessarinKovoEditor::handleVelocityLevel (int channel, bool aboveZero, double bpm)
{
    if (! validChannel (channel) || ! patternLedsEnabled() || velocityTab == nullptr)
        return;
    flashBrightOrDim (at (velocityTab->levelDots, channel), aboveZero, *velocityTab, bpm);
}

void TessarinKovoEditor::handleVelocityGate (int channel, bool passed, double bpm)
{
    if (! validChannel (channel) || ! patternLedsEnabled() || velocityTab == nullptr)
        return;
    flashBrightOrDim (at (velocityTab->randomDots, channel), passed, *velocityTab, bpm);
}

void TessarinKovoEditor::handleKitHit (int channel, bool noteOffFlag, double bpm)
{
    if (! validChannel (channel) || ! patternLedsEnabled() || kitTab == nullptr)
        return;
    const int k = juce::jlimit (0, 3, kitTab->getActiveKitIndex());
    const auto dim = kitTab->findColour (KovoColourIds::fillBrighterColourId);

    if (noteOffFlag)
    {
        if (auto* dot = kitTab->noteDots[(size_t) k][(size_t) channel].get())
            dot->flashWithColour (dim, bpm);
        if (harmonicTab != nullptr && harmonicLedsEnabled())
            harmonicTab->showDrumBeat (channel, bpm);
        return;
    }
    if (kitTab->isAuxOutputUnavailable (channel))
        if (auto* dot = kitTab->auxDots[(size_t) k][(size_t) channel].get())
            dot->flashWithColour (dim, bpm);
}

void TessarinKovoEditor::handleHarmonicOutput (int channel, bool played, double bpm)
{
    if (! validChannel (channel) || ! patternLedsEnabled() || ! harmonicLedsEnabled())
        return;
    harmonicTab->showHarmonicOutput (channel, played, bpm);
}

void TessarinKovoEditor::handleHarmonicMatrixHit (int row, int column, double bpm)
{
    if (! validChannel (row) || ! validChannel (column) || harmonicTab == nullptr)
        return;
    harmonicTab->showMatrixHit (row, column, bpm);
}

float TessarinKovoEditor::ripplePhase (juce::AudioProcessorValueTreeState& parameters, int channel, double beatPosition)
{
    const auto prefix = TessarinKovoParameters::channelPrefix (channel);
    auto* blend = parameters.getRawParameterValue (prefix + "engine_probability");
    auto* steps = parameters.getRawParameterValue (prefix + "euclidean_steps");

    const auto stepOf = [beatPosition] (int n) {
        double step = std::isfinite (beatPosition) ? std::round (beatPosition * 4.0) : 0.0;
        if (! std::isfinite (step))
            step = 0.0;
        double m = std::fmod (step, (double) n);
        if (m < 0.0)
            m += n;
        return juce::jlimit (0, n - 1, (int) m);
    };

    if (blend != nullptr && steps != nullptr && blend->load() > 0.0f)
    {
        const int s = juce::jmax (2, truncToInt (steps->load()));
        return (float) stepOf (s) / (float) (s - 1);
    }
    return (float) stepOf (16) / 15.0f;
}

void TessarinKovoEditor::handleNotePlayed (juce::uint8 velocity, int channel, double beatPosition, double bpm)
{
    if (! validChannel (channel))
        return;

    if (patternTab != nullptr)
        if (auto* led = at (patternTab->leds, channel))
            led->flash (bpm);
    if (velocityTab != nullptr)
        if (auto* led = at (velocityTab->rowLeds, channel))
            led->flash (bpm);
    if (linearTab != nullptr)
        if (auto* led = at (linearTab->rowLeds, channel))
            led->flash (bpm);
    if (kitTab != nullptr)
        if (auto* led = at (kitTab->rowLeds, channel))
            led->flash (bpm);
    if (harmonicLedsEnabled())
        harmonicTab->showDrumBeat (channel, bpm);

    if (xyPad != nullptr)
    {
        if (auto* ripples = xyPad->ripples.get(); ripples != nullptr && ripples->enabled && ripples->getWidth() > 0 && ripples->getHeight() > 0)
            ripples->spawnHitAt (channel, velocity, ripplePhase (processor.getParameterTree(), channel, beatPosition));
        if (xyPad->spheres != nullptr)
            xyPad->spheres->pulseChannel (channel, velocity);
    }

    if (kitTab != nullptr && processor.padMonitor.load() >= 0.5f)
        if (auto* pad = at (kitTab->triggerPads, channel))
            pad->flashNote();
}

void TessarinKovoEditor::handleBeatMonitorChanged (bool enabled)
{
    if (patternTab != nullptr)
        patternTab->activityEnabled = enabled;
    if (harmonicTab != nullptr)
        harmonicTab->beatMonitorEnabled = enabled;
}

void TessarinKovoEditor::handleMasterSliderSelectionChanged (int index)
{
    setMasterSlider (index);
    resized();
    if (browser != nullptr && browser->isVisible())
        bringBrowserToFront();
}

void TessarinKovoEditor::handleSecondPanelTabChanged (int tab)
{
    setDualPanel (tab);
    if (browser != nullptr && browser->isVisible())
        bringBrowserToFront();
}

void TessarinKovoEditor::handleThemeChanged()
{
    applySchemeToLookAndFeel (mainLookAndFeel, processor.getColourScheme());
    applySchemeToLookAndFeel (juce::LookAndFeel::getDefaultLookAndFeel(), processor.getColourScheme());
    applyColourScheme();
}

void TessarinKovoEditor::handleSettingsChanged()
{
    if (settingsOverlay != nullptr && settingsOverlay->isVisible())
        settingsOverlay->refreshFromProcessor();
    if (kitTab != nullptr)
        kitTab->setNoteDisplayMode (processor.showsDrumNoteNames());
}

//==============================================================================
// Pickers opened from the tabs' cells

bool TessarinKovoEditor::closesAfterClick() const
{
    return processor.popupOnClickClose.load() != 0;
}

void TessarinKovoEditor::closePanelsForPicker()
{
    if (browser != nullptr && browser->isVisible())
        browser->close();
    if (settingsOverlay != nullptr && settingsOverlay->isVisible())
        settingsOverlay->dismiss();
}

void TessarinKovoEditor::exitPickers (std::initializer_list<juce::Component*> pickers)
{
    for (auto* picker : pickers)
        if (picker != nullptr && picker->isVisible())
            picker->exitModalState (-1);
}

void TessarinKovoEditor::exitVisiblePickers (PickerGroup group)
{
    if (group == PickerGroup::kitMappingBrowser)
        exitPickers ({ shapePicker.get(), lockPicker.get(), notePicker.get() });
    else
        exitPickers ({ shapePicker.get(), lockPicker.get(), notePicker.get(), lengthPicker.get(), octavePicker.get(),
                       outputPicker.get() });
}

void TessarinKovoEditor::exitPickersOtherThan (const juce::Component* keep)
{
    for (auto* picker : std::initializer_list<juce::Component*> { shapePicker.get(), lockPicker.get(), notePicker.get(),
                                                                 lengthPicker.get(), octavePicker.get(), outputPicker.get() })
        if (picker != keep)
            exitPickers ({ picker });
}

template <typename Picker>
Picker& TessarinKovoEditor::makePicker (std::unique_ptr<Picker>& picker)
{
    if (picker == nullptr)
    {
        picker = std::make_unique<Picker>();
        addChildComponent (*picker);
        picker->setAlwaysOnTop (true);
    }
    picker->setVisible (true);
    picker->toFront (false);
    return *picker;
}

template <typename Picker, typename Cell>
Picker* TessarinKovoEditor::showPickerFor (std::unique_ptr<Picker>& slot, Cell*& source, int& sourceChannel, Cell* cell,
                                           int channel, juce::Colour colour)
{
    // A second click on the cell that opened the picker closes it.
    if (isUp (slot) && source == cell)
    {
        slot->exitModalState (-1);
        return nullptr;
    }
    closePanelsForPicker();
    exitPickersOtherThan (slot.get());
    auto& picker = makePicker (slot);
    moveSource (source, sourceChannel, cell, channel, colour);
    return &picker;
}

template <typename Cell>
void TessarinKovoEditor::moveSource (Cell*& source, int& sourceChannel, Cell* cell, int channel, juce::Colour colour)
{
    if (source != nullptr && source != cell)
        setHighlight (*source, false, colour, false);
    source = cell;
    sourceChannel = channel;
    setHighlight (*cell, true, colour, false);
    repaint();
}

template <typename Cell>
bool TessarinKovoEditor::pickerClosed (const juce::Component& picker, Cell*& source, int& sourceChannel, Cell* cell,
                                       bool releaseFollow)
{
    // A close reported after the picker was opened again belongs to its earlier showing.
    if (picker.isCurrentlyModal (false))
        return false;
    if (cell != nullptr)
    {
        setHighlight (*cell, false, {}, false);
        if (source == cell)
        {
            source = nullptr;
            sourceChannel = -1;
        }
    }
    if (releaseFollow)
        releaseAttachmentsOf (picker);
    repaint();
    return true;
}

std::function<void()> TessarinKovoEditor::closeAfterClickHook (TessarinKovo::PickerOverlay& picker)
{
    return [self = SafePointer<TessarinKovoEditor> (this), p = SafePointer<TessarinKovo::PickerOverlay> (&picker)] {
        if (self != nullptr && p != nullptr && self->closesAfterClick())
            p->closeTimer.startTimer (TessarinKovo::DelayedModalClose::closeDelayMs);
    };
}

void TessarinKovoEditor::releaseAttachmentsOf (const juce::Component& picker)
{
    if (attachmentsPicker != &picker)
        return;
    for (auto& a : pickerAttachments)
        a.reset();
    attachmentsPicker = nullptr;
}

void TessarinKovoEditor::followParameters (juce::Component& picker, const juce::String& firstId, std::function<void (float)> first,
                                           const juce::String& secondId, std::function<void (float)> second)
{
    for (auto& a : pickerAttachments)
        a.reset();
    attachmentsPicker = &picker;
    auto& tree = processor.getParameterTree();
    const std::pair<const juce::String*, std::function<void (float)>*> follows[] = { { &firstId, &first }, { &secondId, &second } };
    for (size_t i = 0; i < 2; ++i)
    {
        auto* param = follows[i].first->isNotEmpty() ? tree.getParameter (*follows[i].first) : nullptr;
        if (param == nullptr || ! *follows[i].second)
            continue;
        pickerAttachments[i] = std::make_unique<RelayedParameterAttachment> (
            *param,
            [p = SafePointer<juce::Component> (&picker), onValue = *follows[i].second] (float v) {
                if (p != nullptr && p->isVisible())
                    onValue (v);
            },
            nullptr);
    }
}

void TessarinKovoEditor::setParameterFromUi (const juce::String& parameterId, int value)
{
    auto* param = processor.getParameterTree().getParameter (parameterId);
    if (param == nullptr)
        return;
    const auto& range = param->getNormalisableRange();
    param->beginChangeGesture();
    param->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue ((float) value)));
    param->endChangeGesture();
}

void TessarinKovoEditor::setNormalisedFromUi (const juce::String& parameterId, float normalised)
{
    auto* param = processor.getParameterTree().getParameter (parameterId);
    if (param == nullptr)
        return;
    param->beginChangeGesture();
    param->setValueNotifyingHost (normalised);
    param->endChangeGesture();
}

void TessarinKovoEditor::mirrorHarmonicParameter (const juce::String& suffix, int channel)
{
    if (! validChannel (channel))
        return;
    auto& tree = processor.getParameterTree();
    auto* source = tree.getParameter (channelIdOf (channel) + suffix);
    if (source == nullptr)
        return;
    const float v = source->getValue();
    for (int c = 0; c < 6; ++c)
        if (c != channel && tree.getParameter (channelIdOf (c) + suffix) != nullptr)
            setNormalisedFromUi (channelIdOf (c) + suffix, v);
}

void TessarinKovoEditor::flashOtherCells (const std::array<juce::Component*, 6>& cells, int channel)
{
    for (int c = 0; c < 6; ++c)
        if (c != channel)
            if (auto* cell = dynamic_cast<TessarinKovo::ValueCellBase*> (cells[(size_t) c]))
                cell->flash.start();
}

int TessarinKovoEditor::activeKitIndex() const
{
    auto* value = processor.getParameterTree().getRawParameterValue ("active_kit");
    return value != nullptr ? juce::jlimit (0, 3, truncToInt (value->load())) : 0;
}

//==============================================================================
void TessarinKovoEditor::openShapeOverlay (int channel, ShapeCellDisplay* cell)
{
    if (cell == nullptr || harmonicTab == nullptr)
        return;
    const auto colour = channelColourIn (*harmonicTab, channel);
    auto* shown = showPickerFor (shapePicker, shapeSource, shapeChannel, cell, channel, colour);
    if (shown == nullptr)
        return;
    auto& picker = *shown;
    picker.onCellClicked = closeAfterClickHook (picker);

    auto& tree = processor.getParameterTree();
    const auto shapeId = channelIdOf (channel) + "_harmonic_shape";
    const auto strumId = channelIdOf (channel) + "_harmonic_strum_time";
    picker.strumTimeKnob.setLookAndFeel (&knobLookAndFeel);
    strumAttachment.reset();
    if (auto* strum = tree.getParameter (strumId))
    {
        strumAttachment = std::make_unique<RelayedSliderAttachment> (*strum, picker.strumTimeKnob);
        picker.strumTimeKnob.setTitle (strum->getName (256));
    }

    SafePointer<TessarinKovoEditor> self (this);
    SafePointer<ShapeCellDisplay> from (cell);
    picker.onHoldMirror = [self, channel] {
        if (self == nullptr || self->harmonicTab == nullptr)
            return;
        self->mirrorHarmonicParameter ("_harmonic_shape", channel);
        self->flashOtherCells (cellArray (self->harmonicTab->shapeCells), channel);
    };
    auto* shape = tree.getRawParameterValue (shapeId);
    picker.show (cell, harmonicTab->shapeCells[0].get(), colour, shape != nullptr ? truncToInt (shape->load()) : 0,
                 [self, from, shapeId] (int code) {
                     if (self == nullptr || self->shapePicker == nullptr)
                         return;
                     if (code >= 0)
                         self->setParameterFromUi (shapeId, code);
                     else
                         self->pickerClosed (*self->shapePicker, self->shapeSource, self->shapeChannel, from.getComponent(), true);
                 },
                 cellList (harmonicTab->shapeCells), harmonicTab->shapeCells[5].get());

    followParameters (picker, shapeId, [self] (float v) {
        if (self != nullptr && self->shapePicker != nullptr)
            self->shapePicker->setSelectedShape (truncToInt (v));
    });
}

void TessarinKovoEditor::openOctaveOverlay (int channel, OctaveCellDisplay* cell)
{
    if (cell == nullptr || harmonicTab == nullptr)
        return;
    const auto colour = channelColourIn (*harmonicTab, channel);
    auto* shown = showPickerFor (octavePicker, octaveSource, octaveChannel, cell, channel, colour);
    if (shown == nullptr)
        return;
    auto& picker = *shown;
    picker.onCellClicked = closeAfterClickHook (picker);
    picker.preferLeft = true;

    auto& tree = processor.getParameterTree();
    const auto octavesId = channelIdOf (channel) + "_harmonic_octaves";
    const auto transposeId = channelIdOf (channel) + "_harmonic_transpose";
    auto* octaves = tree.getRawParameterValue (octavesId);
    auto* transpose = tree.getRawParameterValue (transposeId);

    SafePointer<TessarinKovoEditor> self (this);
    SafePointer<OctaveCellDisplay> from (cell);
    picker.onHoldMirror = [self, channel] {
        if (self == nullptr || self->harmonicTab == nullptr)
            return;
        self->mirrorHarmonicParameter ("_harmonic_octaves", channel);
        self->mirrorHarmonicParameter ("_harmonic_transpose", channel);
        self->flashOtherCells (cellArray (self->harmonicTab->octaveCells), channel);
    };
    picker.show (
        cell, harmonicTab->octaveCells[0].get(), colour, octaves != nullptr ? truncToInt (octaves->load()) + 1 : 1,
        [self, from, octavesId] (int code) {
            if (self == nullptr || self->octavePicker == nullptr)
                return;
            if (code >= 1)
                self->setParameterFromUi (octavesId, code - 1);
            else
                self->pickerClosed (*self->octavePicker, self->octaveSource, self->octaveChannel, from.getComponent(), true);
        },
        transpose != nullptr ? truncToInt (transpose->load()) - 4 : 0,
        [self, transposeId] (int code) {
            if (self != nullptr)
                self->setParameterFromUi (transposeId, code + 4);
        },
        cellList (harmonicTab->octaveCells), 3.2f, harmonicTab->octaveCells[5].get());
    if (picker.isVisible())
        cell->setPickHighlight (true, colour, picker.mirrored);

    followParameters (
        picker, octavesId,
        [self] (float v) {
            if (self == nullptr || self->octavePicker == nullptr)
                return;
            self->octavePicker->repeatRange = juce::jlimit (1, 8, truncToInt (v) + 1);
            self->octavePicker->refreshSelection();
        },
        transposeId,
        [self] (float v) {
            if (self == nullptr || self->octavePicker == nullptr)
                return;
            self->octavePicker->transpose = juce::jlimit (-4, 4, truncToInt (v) - 4);
            self->octavePicker->refreshSelection();
        });
}

void TessarinKovoEditor::openHarmonicOutputOverlay (int channel, OutputCellDisplay* cell)
{
    if (cell == nullptr || harmonicTab == nullptr)
        return;
    const auto colour = channelColourIn (*harmonicTab, channel);
    auto* shown = showPickerFor (outputPicker, outputSource, outputChannel, cell, channel, colour);
    if (shown == nullptr)
        return;
    auto& picker = *shown;
    outputIsKit = false;
    if (harmonicTab->activeOutputRow != channel)
    {
        harmonicTab->activeOutputRow = channel;
        harmonicTab->layoutActivityDots();
    }
    updateKitCellSelection();
    picker.auxBlock = false;
    picker.auxInfoText = "DRUMS | MIDI CH 10";
    picker.portLabel = "PORT";
    juce::StringArray ports;
    juce::String currentPort;
    std::vector<juce::String> labels;
    std::set<int> taken;
    int selected = harmonicTab->getOutputRouteValue (channel);
    if (auto* status = harmonicTab->routingStatus.get())
    {
        picker.setCurrentSelection (routingStatusText (*status), routingStatusIsWarning (*status), routingStatusDetail (*status));
        labels = toVector (status->labels);
        taken = status->unavailable;
    }
    if (isStandaloneProgram())
    {
        labels = toVector (midiChannelNames());
        taken.clear();
        selected = juce::jlimit (1, 16, processor.getHarmonicMidiChannel (channel)) - 1;
        ports = processor.getOutputPortChoices();
        currentPort = validChannel (channel) ? processor.getHarmonicOutputPort (channel) : juce::String ("KOVO 2");
    }
    showOutputPicker (picker, false, channel, cell, harmonicTab->outputCells, colour, selected, labels, taken, ports,
                      currentPort);
}

void TessarinKovoEditor::openDrumOutputOverlay (int channel, OutputCellDisplay* cell)
{
    if (cell == nullptr || kitTab == nullptr || ! validChannel (channel) || kitTab->auxOutCells[(size_t) channel] == nullptr)
        return;
    const auto colour = channelColourIn (*kitTab, channel);
    auto* shown = showPickerFor (outputPicker, outputSource, outputChannel, cell, channel, colour);
    if (shown == nullptr)
        return;
    auto& picker = *shown;
    outputIsKit = true;
    if (harmonicTab != nullptr && harmonicTab->activeOutputRow != -1)
    {
        harmonicTab->activeOutputRow = -1;
        harmonicTab->layoutActivityDots();
    }
    updateKitCellSelection();
    const bool standalone = isStandaloneProgram();
    picker.portLabel = "PORT - AUXILIARY/OPTIONAL";
    picker.auxInfoText = standalone ? "DRUMS | MIDI CH 10" : "MIDI OUT | CH 10";
    picker.auxBlock = true;
    if (auto* status = kitTab->routingStatus.get())
        picker.setCurrentSelection (routingStatusText (*status), routingStatusIsWarning (*status), routingStatusDetail (*status));

    juce::StringArray ports;
    juce::String currentPort;
    std::vector<juce::String> labels;
    std::set<int> taken;
    int selected = 0;
    if (standalone)
    {
        labels = toVector (midiChannelNames());
        selected = juce::jlimit (1, 16, processor.getDrumMidiChannel (channel)) - 1;
        ports = processor.getOutputPortChoices();
        currentPort = processor.getDrumOutputPort (channel);
    }
    else
    {
        if (auto* status = kitTab->routingStatus.get())
        {
            labels = toVector (status->labels);
            taken = status->unavailable;
        }
        selected = juce::jlimit (0, TessarinKovoProcessor::kMaxReceiverRoute, truncToInt (processor.getDrumReceiverRoute (channel)));
    }
    showOutputPicker (picker, true, channel, cell, kitTab->auxOutCells, colour, selected, labels, taken, ports, currentPort);
}

void TessarinKovoEditor::showOutputPicker (TessarinKovo::OutputOverlay& picker, bool kitCells, int channel,
                                           OutputCellDisplay* cell,
                                           const std::array<std::unique_ptr<OutputCellDisplay>, 6>& cells,
                                           juce::Colour colour, int selected, const std::vector<juce::String>& labels,
                                           const std::set<int>& taken, const juce::StringArray& ports,
                                           const juce::String& currentPort)
{
    picker.onCellClicked = closeAfterClickHook (picker);
    SafePointer<TessarinKovoEditor> self (this);
    SafePointer<OutputCellDisplay> from (cell);
    picker.setOnHoldMirror ([self, kitCells, channel] {
        if (self != nullptr)
            self->mirrorOutput (kitCells, channel);
    });
    picker.show (
        cell, cells[0].get(), colour, selected,
        [self, from, kitCells, channel] (int code) {
            if (self != nullptr)
                self->pickOutput (kitCells, channel, code, from.getComponent());
        },
        cellList (cells), 3.2f, cells[5].get(), labels, taken, ports, currentPort,
        [self, kitCells, channel] (const juce::String& name) {
            if (self == nullptr)
                return;
            if (kitCells)
                self->processor.setDrumOutputPort (channel, name);
            else
                self->processor.setHarmonicOutputPort (channel, name);
        },
        ! kitCells);
    if (picker.isVisible())
        cell->setPickHighlight (true, colour, picker.mirrored);
}

void TessarinKovoEditor::pickOutput (bool kitCells, int channel, int code, OutputCellDisplay* from)
{
    if (outputPicker == nullptr)
        return;
    if (code < 0)
    {
        if (! pickerClosed (*outputPicker, outputSource, outputChannel, from, false))
            return;
        if (kitCells)
            updateKitCellSelection();
        else if (harmonicTab != nullptr)
        {
            const int row = isUp (outputPicker) && ! outputIsKit && outputSource != nullptr ? outputChannel : -1;
            if (harmonicTab->activeOutputRow != row)
            {
                harmonicTab->activeOutputRow = row;
                harmonicTab->layoutActivityDots();
            }
        }
        return;
    }

    if (! isStandaloneProgram())
    {
        if (kitCells)
            processor.setDrumReceiverRoute (channel, code);
        else
            processor.setHarmonicReceiverRoute (channel, code);
        return;
    }
    const int m = juce::jlimit (1, 16, code + 1);
    if (kitCells)
    {
        if (m == processor.getDrumMidiChannel (channel))
            return;
        processor.setDrumMidiChannel (channel, m);
        processor.getOutputRouter().setKitDrumMidiChannel (activeKitIndex(), channel, m);
        processor.refreshDrumOutput (channel);
    }
    else
    {
        if (m == processor.getHarmonicMidiChannel (channel))
            return;
        processor.setHarmonicMidiChannel (channel, m);
        processor.refreshHarmonicOutput (channel, true);
    }
}

void TessarinKovoEditor::mirrorOutput (bool kitCells, int channel)
{
    if (! validChannel (channel))
        return;
    if (! isStandaloneProgram())
    {
        const int r = juce::jlimit (0, TessarinKovoProcessor::kMaxReceiverRoute,
                                    truncToInt (kitCells ? processor.getDrumReceiverRoute (channel)
                                                         : processor.getHarmonicReceiverRoute (channel)));
        for (int c = 0; c < 6; ++c)
            if (c != channel)
            {
                if (kitCells)
                    processor.setDrumReceiverRoute (c, r);
                else
                    processor.setHarmonicReceiverRoute (c, r);
            }
    }
    else if (kitCells)
    {
        const auto port = processor.getDrumOutputPort (channel);
        const int m = juce::jlimit (1, 16, processor.getDrumMidiChannel (channel));
        const int kit = activeKitIndex();
        for (int c = 0; c < 6; ++c)
            if (c != channel)
            {
                processor.setDrumOutputPort (c, port);
                if (processor.getDrumMidiChannel (c) != m)
                {
                    processor.setDrumMidiChannel (c, m);
                    processor.getOutputRouter().setKitDrumMidiChannel (kit, c, m);
                    processor.refreshDrumOutput (c);
                }
            }
    }
    else
    {
        const auto port = processor.getHarmonicOutputPort (channel);
        const int m = juce::jlimit (1, 16, processor.getHarmonicMidiChannel (channel));
        for (int c = 0; c < 6; ++c)
            if (c != channel)
            {
                processor.setHarmonicOutputPort (c, port);
                if (processor.getHarmonicMidiChannel (c) != m)
                {
                    processor.setHarmonicMidiChannel (c, m);
                    processor.refreshHarmonicOutput (c, true);
                }
            }
    }

    if (kitCells && kitTab != nullptr)
        flashOtherCells (cellArray (kitTab->auxOutCells), channel);
    else if (! kitCells && harmonicTab != nullptr)
        flashOtherCells (cellArray (harmonicTab->outputCells), channel);
}

void TessarinKovoEditor::openNoteSelectorOverlay (int channel, int kit, NoteCellDisplay* cell)
{
    if (cell == nullptr || kitTab == nullptr)
        return;
    const auto colour = channelColourIn (*kitTab, channel);
    auto* shown = showPickerFor (notePicker, noteSource, noteChannel, cell, channel, colour);
    if (shown == nullptr)
        return;
    auto& picker = *shown;
    noteKit = kit;
    picker.onCellClicked = closeAfterClickHook (picker);

    const bool validKit = kit >= 0 && kit < 4;
    const auto noteOffId = TessarinKovoProcessor::makeKitParameterId (1, channel, 1);
    auto& tree = processor.getParameterTree();
    if (kit == 0)
    {
        auto* off = tree.getRawParameterValue (noteOffId);
        picker.noteOff = off != nullptr && off->load() > 0.5f;
    }
    else
    {
        picker.noteOff = kit >= 1 && kit <= 3 && validChannel (channel) && processor.getKitNoteOff (kit - 1, channel);
    }

    SafePointer<TessarinKovoEditor> self (this);
    SafePointer<NoteCellDisplay> from (cell);
    picker.setOnNoteOffChanged ([self, kit, channel, noteOffId] (bool on) {
        if (self == nullptr)
            return;
        if (kit == 0)
            self->setNormalisedFromUi (noteOffId, on ? 1.0f : 0.0f);
        else if (kit >= 1 && kit <= 3)
            self->processor.setKitNoteOff (kit - 1, channel, on);
    });

    picker.setShowNoteNames (processor.showsDrumNoteNames());
    picker.onDrumNoteDisplayChanged = [self] (bool showNames) {
        if (self == nullptr)
            return;
        const juce::String mode (showNames ? "name" : "number");
        self->processor.setDrumNoteDisplay (mode);
        if (self->isStandaloneProgram())
            self->processor.getGlobalSettings().write ("drum_note_display", mode);
        if (self->kitTab != nullptr)
            self->kitTab->setNoteDisplayMode (showNames);
    };

    juce::String name;
    if (auto* mappings = processor.mappingManager.get(); mappings != nullptr && validKit && validChannel (channel))
        name = mappings->getInstrumentName (kit, channel);
    picker.nameEditor.setText (name, false);
    picker.onChannelNameSaved = [self, kit, channel] (juce::String newName) {
        if (self != nullptr && self->processor.mappingManager != nullptr)
            self->processor.mappingManager->setInstrumentName (kit, channel, newName);
    };
    picker.onAuditionNote = [self, channel] (int note) {
        if (self != nullptr)
            self->processor.queuePadTrigger (channel, 100, note);
    };
    picker.onHoldMirror = [self, kit, channel] {
        if (self != nullptr)
            self->mirrorKitNote (kit, channel);
    };

    juce::Array<juce::Component*> allNoteCells;
    for (auto& column : kitTab->noteCells)
        allNoteCells.addArray (cellList (column));
    const auto& column = kitTab->noteCells[(size_t) juce::jlimit (0, 3, kit)];
    picker.show (
        cell, column[0].get(), colour, truncToInt (cell->valueSlider.getValue()),
        [self, from] (int code) {
            if (self == nullptr || self->notePicker == nullptr)
                return;
            if (code >= 0)
            {
                if (from != nullptr)
                    from->valueSlider.setValue (code, juce::sendNotificationSync);
                return;
            }
            if (self->pickerClosed (*self->notePicker, self->noteSource, self->noteChannel, from.getComponent(), true))
            {
                if (self->noteSource == nullptr)
                    self->noteKit = -1;
                self->updateKitCellSelection();
            }
        },
        allNoteCells, column[5].get());

    updateKitCellSelection();
    if (picker.isVisible())
        cell->setPickHighlight (true, colour, picker.mirrored);

    if (kit == 0)
        followParameters (
            picker, TessarinKovoProcessor::makeKitParameterId (1, channel, 0),
            [self] (float v) {
                if (self == nullptr || self->notePicker == nullptr)
                    return;
                self->notePicker->selectedValue = juce::jlimit (0, 127, truncToInt (v));
                self->notePicker->refreshSelection();
            },
            noteOffId,
            [self] (float v) {
                if (self == nullptr || self->notePicker == nullptr)
                    return;
                self->notePicker->noteOff = v > 0.5f;
                self->notePicker->refreshSelection();
            });
    else
        followParameters (picker, {}, {});
}

void TessarinKovoEditor::mirrorKitNote (int kit, int channel)
{
    if (! validChannel (channel) || kit < 0 || kit > 3)
        return;
    if (kit == 0)
    {
        auto& tree = processor.getParameterTree();
        for (int kind : { 0, 1 })
        {
            auto* source = tree.getParameter (TessarinKovoProcessor::makeKitParameterId (1, channel, kind));
            if (source == nullptr)
                continue;
            const float v = source->getValue();
            for (int c = 0; c < 6; ++c)
                if (c != channel)
                    setNormalisedFromUi (TessarinKovoProcessor::makeKitParameterId (1, c, kind), v);
        }
    }
    else
    {
        const int note = processor.getKitNote (kit - 1, channel);
        const bool off = processor.getKitNoteOff (kit - 1, channel);
        for (int c = 0; c < 6; ++c)
            if (c != channel)
            {
                processor.setKitNote (kit - 1, c, note);
                processor.setKitNoteOff (kit - 1, c, off);
            }
    }
    flashOtherCells (kitCellsOfActiveKit (1), channel);
}

std::array<juce::Component*, 6> TessarinKovoEditor::kitCellsOfActiveKit (int column) const
{
    std::array<juce::Component*, 6> cells {};
    if (kitTab == nullptr)
        return cells;
    const auto k = (size_t) activeKitIndex();
    for (size_t c = 0; c < 6; ++c)
        cells[c] = column == 1 ? (juce::Component*) kitTab->noteCells[k][c].get() : (juce::Component*) kitTab->lengthCells[k][c].get();
    return cells;
}

void TessarinKovoEditor::updateKitCellSelection()
{
    if (kitTab == nullptr)
        return;
    int kind = KitTabComponent::noSelection, row = -1;
    if (isUp (notePicker) && noteSource != nullptr)
    {
        kind = KitTabComponent::notePickerOpen;
        row = noteChannel;
    }
    else if (isUp (outputPicker) && outputIsKit && outputSource != nullptr)
    {
        kind = KitTabComponent::outputPickerOpen;
        row = outputChannel;
    }
    else if (isUp (lengthPicker) && lengthSource != nullptr)
    {
        for (auto& column : kitTab->lengthCells)
            for (auto& c : column)
                if (c.get() == lengthSource)
                {
                    kind = KitTabComponent::lengthPickerOpen;
                    row = lengthChannel;
                }
    }
    if (kind == kitTab->selectionKind && row == kitTab->selectedChannel)
        return;
    kitTab->selectionKind = kind;
    kitTab->selectedChannel = row;
    kitTab->layoutKitRows();
}

//==============================================================================
void TessarinKovoEditor::openKitLengthOverlay (int channel, int kit, LengthCellDisplay* cell)
{
    if (cell == nullptr || kitTab == nullptr || kit < 0 || kit > 3 || ! validChannel (channel))
        return;
    const auto& column = kitTab->lengthCells[(size_t) kit];
    const auto id = kit == 0 ? TessarinKovoProcessor::makeKitParameterId (1, channel, 2) : juce::String();
    int code = 3;
    if (kit == 0)
    {
        auto* value = processor.getParameterTree().getRawParameterValue (id);
        code = value != nullptr ? juce::jlimit (0, 35, truncToInt (value->load())) : 3;
    }
    else
        code = processor.getKitLength (kit - 1, channel);

    juce::Array<juce::Component*> allLengthCells;
    for (auto& c : kitTab->lengthCells)
        allLengthCells.addArray (cellList (c));
    openLength (channel, cell, channelColourIn (*kitTab, channel), code, id, column[0].get(), column[5].get(), allLengthCells,
                true, kit);
}

void TessarinKovoEditor::openHarmonicLengthOverlay (int channel, LengthCellDisplay* cell)
{
    if (cell == nullptr || harmonicTab == nullptr)
        return;
    const auto id = ChannelSet::channelId (juce::jlimit (0, 5, channel)) + juce::String ("_harmonic_length");
    auto* value = processor.getParameterTree().getRawParameterValue (id);
    openLength (channel, cell, channelColourIn (*harmonicTab, channel), value != nullptr ? truncToInt (value->load()) : 3, id,
                harmonicTab->lengthCells[0].get(), harmonicTab->lengthCells[5].get(), cellList (harmonicTab->lengthCells), false, -1);
}

void TessarinKovoEditor::openLength (int channel, LengthCellDisplay* cell, juce::Colour colour, int code, const juce::String& parameterId,
                                     juce::Component* top, juce::Component* bottom, const juce::Array<juce::Component*>& column,
                                     bool kitCells, int kit)
{
    auto* shown = showPickerFor (lengthPicker, lengthSource, lengthChannel, cell, channel, colour);
    if (shown == nullptr)
        return;
    auto& picker = *shown;
    // Also for a HARMONIC cell: the shared picker may have just left a KIT cell.
    updateKitCellSelection();

    SafePointer<TessarinKovoEditor> self (this);
    SafePointer<LengthCellDisplay> from (cell);
    picker.setOnHoldMirror ([self, channel, kitCells, kit] {
        if (self == nullptr)
            return;
        if (kitCells)
            self->mirrorKitLength (kit, channel);
        else if (self->harmonicTab != nullptr)
        {
            self->mirrorHarmonicParameter ("_harmonic_length", channel);
            self->flashOtherCells (cellArray (self->harmonicTab->lengthCells), channel);
        }
    });
    picker.onCellClicked = closeAfterClickHook (picker);

    picker.show (
        cell, top, colour, code,
        [self, from, channel, kitCells, kit, parameterId] (int picked) {
            if (self == nullptr || self->lengthPicker == nullptr)
                return;
            if (picked >= 0)
            {
                if (kitCells && kit > 0)
                    self->processor.setKitLength (kit - 1, channel, picked);
                else
                    self->setParameterFromUi (parameterId, picked);
                return;
            }
            if (self->pickerClosed (*self->lengthPicker, self->lengthSource, self->lengthChannel, from.getComponent(), true))
                self->updateKitCellSelection();
        },
        column, bottom);
    if (picker.isVisible())
        cell->setPickHighlight (true, colour, picker.mirrored);

    followParameters (picker, parameterId, [self] (float v) {
        if (self == nullptr || self->lengthPicker == nullptr)
            return;
        self->lengthPicker->value = juce::jlimit (0, 35, truncToInt (v));
        self->lengthPicker->refreshSelection();
    });
}

void TessarinKovoEditor::mirrorKitLength (int kit, int channel)
{
    if (kit < 0 || kit > 3 || ! validChannel (channel))
        return;
    if (kit == 0)
    {
        if (auto* source = processor.getParameterTree().getParameter (TessarinKovoProcessor::makeKitParameterId (1, channel, 2)))
        {
            const float v = source->getValue();
            for (int c = 0; c < 6; ++c)
                if (c != channel)
                    setNormalisedFromUi (TessarinKovoProcessor::makeKitParameterId (1, c, 2), v);
        }
    }
    else
    {
        const int code = processor.getKitLength (kit - 1, channel);
        for (int c = 0; c < 6; ++c)
            if (c != channel)
                processor.setKitLength (kit - 1, c, code);
    }
    flashOtherCells (kitCellsOfActiveKit (2), channel);
}

void TessarinKovoEditor::openLockOverlay (int channel, LockCellDisplay* cell)
{
    if (cell == nullptr || harmonicTab == nullptr)
        return;
    const auto colour = channelColourIn (*harmonicTab, channel);
    auto* shown = showPickerFor (lockPicker, lockSource, lockChannel, cell, channel, colour);
    if (shown == nullptr)
        return;
    auto& picker = *shown;

    SafePointer<TessarinKovoEditor> self (this);
    SafePointer<LockCellDisplay> from (cell);
    picker.onHoldMirror = [self, channel] {
        if (self == nullptr || self->harmonicTab == nullptr)
            return;
        self->mirrorHarmonicParameter ("_harmonic_lock", channel);
        self->flashOtherCells (cellArray (self->harmonicTab->lockCells), channel);
    };
    picker.onCellClicked = closeAfterClickHook (picker);

    auto& tree = processor.getParameterTree();
    const auto lockId = channelIdOf (channel) + "_harmonic_lock";
    auto* lock = tree.getRawParameterValue (lockId);
    auto* shapeValue = tree.getRawParameterValue (channelIdOf (channel) + "_harmonic_shape");
    const int shape = shapeValue != nullptr ? truncToInt (shapeValue->load()) : 0;
    picker.show (
        cell, harmonicTab->lockCells[0].get(), colour, lock != nullptr ? truncToInt (lock->load()) : 0,
        [self, from, lockId] (int code) {
            if (self == nullptr || self->lockPicker == nullptr)
                return;
            if (code >= 0)
                self->setParameterFromUi (lockId, code);
            else
                self->pickerClosed (*self->lockPicker, self->lockSource, self->lockChannel, from.getComponent(), true);
        },
        cellList (harmonicTab->lockCells), harmonicTab->lockCells[5].get(), shape == 0 || shape == 1, shape == 50);

    followParameters (picker, lockId, [self] (float v) {
        if (self == nullptr || self->lockPicker == nullptr)
            return;
        self->lockPicker->value = truncToInt (v);
        self->lockPicker->refreshSelection();
    });
}

//==============================================================================
void TessarinKovoEditor::copyKit (int fromKit, int toKit, bool notes, bool names, bool lengths, bool outputs)
{
    if (fromKit < 0 || fromKit > 3 || toKit < 0 || toKit > 3 || fromKit == toKit)
        return;
    auto& tree = processor.getParameterTree();
    auto& router = processor.getOutputRouter();
    const auto raw = [&tree] (const juce::String& id, float fallback) {
        auto* v = tree.getRawParameterValue (id);
        return v != nullptr ? v->load() : fallback;
    };
    const auto setValue = [this, &tree] (const juce::String& id, float value) {
        if (auto* p = tree.getParameter (id))
            setNormalisedFromUi (id, p->convertTo0to1 (value));
    };

    for (int c = 0; c < 6; ++c)
    {
        if (names && processor.mappingManager != nullptr)
            processor.mappingManager->setInstrumentName (toKit, c, processor.mappingManager->getInstrumentName (fromKit, c));

        if (notes)
        {
            const auto noteId = TessarinKovoProcessor::makeKitParameterId (1, c, 0);
            const auto offId = TessarinKovoProcessor::makeKitParameterId (1, c, 1);
            const int note = fromKit == 0 ? juce::jlimit (0, 127, truncToInt (raw (noteId, 0.0f)))
                                          : juce::jlimit (0, 127, processor.getKitNote (fromKit - 1, c));
            const bool off = fromKit == 0 ? raw (offId, 0.0f) > 0.5f : processor.getKitNoteOff (fromKit - 1, c);
            if (toKit == 0)
            {
                setValue (noteId, (float) note);
                setNormalisedFromUi (offId, off ? 1.0f : 0.0f);
            }
            else
            {
                processor.setKitNote (toKit - 1, c, note);
                processor.setKitNoteOff (toKit - 1, c, off);
            }
        }

        if (lengths)
        {
            const auto lengthId = TessarinKovoProcessor::makeKitParameterId (1, c, 2);
            const int code = juce::jlimit (0, 35, fromKit == 0 ? truncToInt (raw (lengthId, 3.0f)) : processor.getKitLength (fromKit - 1, c));
            if (toKit == 0)
                setValue (lengthId, (float) code);
            else
                processor.setKitLength (toKit - 1, c, code);
        }

        if (outputs)
        {
            processor.setKitDrumOutputPort (toKit, c, router.getKitDrumOutputPort (fromKit, c));
            router.setKitDrumMidiChannel (toKit, c, juce::jlimit (1, 16, router.getKitDrumMidiChannel (fromKit, c)));
            router.setKitDrumReceiverRoute (toKit, c, juce::jlimit (0, TessarinKovoProcessor::kMaxReceiverRoute,
                                                                    router.getKitDrumReceiverRoute (fromKit, c)));
            router.setKitIosMidiChannel (toKit, c, juce::jlimit (1, 16, router.getKitIosMidiChannel (fromKit, c)));
        }
    }
}

void TessarinKovoEditor::refreshOutputStatus (bool kitCells, const juce::String& portName, bool flag, const juce::String& secondText)
{
    if (! isUp (outputPicker) || outputIsKit != kitCells)
        return;
    outputPicker->setCurrentSelection (portName, flag, secondText);
    if (auto* status = kitCells ? (kitTab != nullptr ? kitTab->routingStatus.get() : nullptr)
                                : (harmonicTab != nullptr ? harmonicTab->routingStatus.get() : nullptr))
        outputPicker->setAvailablePorts (toVector (status->labels), status->unavailable);
}

void TessarinKovoEditor::refreshOutputChannel (bool kitCells, int channel)
{
    if (! isUp (outputPicker) || outputIsKit != kitCells || outputChannel != channel)
        return;
    const int cells = (int) outputPicker->choiceCells.size();
    // The plug-ins pick a receiver route, not a MIDI channel.
    if (! isStandaloneProgram())
    {
        const int route = ! validChannel (channel) ? 0
                          : kitCells ? juce::jlimit (0, TessarinKovoProcessor::kMaxReceiverRoute,
                                                     truncToInt (processor.getDrumReceiverRoute (channel)))
                                     : (harmonicTab != nullptr ? harmonicTab->getOutputRouteValue (channel) : 0);
        outputPicker->selectedIndex = cells > 0 ? juce::jlimit (0, cells - 1, route) : 0;
        outputPicker->refreshSelection();
        return;
    }
    const auto label = validChannel (channel) ? (kitCells ? processor.getDrumOutputPort (channel) : processor.getHarmonicOutputPort (channel))
                                              : juce::String (kitCells ? "KOVO 1" : "KOVO 2");
    if (! outputPicker->choiceCells.empty())
        outputPicker->buildPortDropdown (processor.getOutputPortChoices(), label);
    const int m = validChannel (channel) ? juce::jlimit (1, 16, kitCells ? processor.getDrumMidiChannel (channel)
                                                                           : processor.getHarmonicMidiChannel (channel))
                                         : (kitCells ? 10 : 1);
    outputPicker->selectedIndex = cells > 0 ? juce::jlimit (0, cells - 1, m - 1) : 6;
    outputPicker->refreshSelection();
}

void TessarinKovoEditor::syncWordLabels()
{
    const auto& word = LinearTabComponent::getLastOnomatopoeia();
    for (auto* label : { patternTab != nullptr ? patternTab->ledHeader.get() : nullptr,
                         velocityTab != nullptr ? velocityTab->ledHeader.get() : nullptr,
                         linearTab != nullptr ? linearTab->ledHeader.get() : nullptr,
                         kitTab != nullptr ? kitTab->ledHeader.get() : nullptr })
        if (label != nullptr)
            label->setText (word, juce::dontSendNotification);
}
