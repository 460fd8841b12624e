#include "generator/editor/TessarinKovoEditor.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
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
#include "generator/editor/SettingsButton.h"
#include "generator/editor/SettingsOverlay.h"
#include "generator/editor/TitleFromParameter.h"
#include "generator/editor/TransportButton.h"
#include "generator/editor/TutorialOverlay.h"
#include "generator/presets/PresetManager.h"
#include "generator/presets/PresetPanel.h"
#include "generator/presets/browser/UnifiedBrowserOverlay.h"
#include "generator/presets/menus/MidiMappingMenuAdapter.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/HarmonicTabComponent.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/LinearTabComponent.h"
#include "generator/tabs/PatternTabComponent.h"
#include "generator/tabs/VelocityTabComponent.h"
#include "generator/tabs/xy/XYPadComponent.h"

#include <limits>
#include <cmath>

namespace
{
constexpr const char* tabNames[] = { "PATTERN", "LINEAR", "VELOCITY", "KIT", "HARMONIC" };
} // namespace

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

    masterSliderIndex = juce::jlimit (0, 5, EditorNumbers::truncToInt (processor.masterSliderSelect.load()));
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
    const int top = EditorSizing::firstPanelHeight (W, H);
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
        const int top = EditorSizing::firstPanelHeight (w, h);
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
    const int rowH = juce::jmax (EditorNumbers::truncToInt ((tabH - depth - 4) / 6.333), 40);
    const int headerH = EditorNumbers::truncToInt (rowH * 0.333);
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
    const int btn = juce::jmax (EditorNumbers::truncToInt ((juce::jmin (colW, rowH) - 10) * 0.9), 20);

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

    const int labelX = x + 48 + btn + EditorNumbers::truncToInt (1.5 * handle);
    for (int i = 0; i < 5; ++i)
        if (auto* label = masterRowLabels[(size_t) i].get())
        {
            label->setBounds (labelX, y + depth + headerH + EditorNumbers::truncToInt (unit * 0.08) + i * unit + 9, leftW / 2, EditorNumbers::truncToInt (unit * 0.38));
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
        bottomSliderLabel->setBounds (labelX, below + 9 + EditorNumbers::truncToInt (sliderH * 0.08), leftW / 2, EditorNumbers::truncToInt (sliderH * 0.38));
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
        settingsOverlay->headerHeight = juce::jmax (EditorNumbers::truncToInt (s * 64.0), 48);
        settingsOverlay->setBounds (x + leftW + 40, y + depth + 7, x + inner - 2, h - 27 - depth);
    }
    if (settingsMask != nullptr)
        settingsMask->setBounds (rightX, y + depth + 7, x + 20 + inner + gap, h - 27 - depth);

    if (tutorial != nullptr && tutorial->isVisible())
    {
        const auto a = getTutorialFreeArea();
        tutorial->setBounds (a.getX() + EditorNumbers::truncToInt (a.getWidth() * tutorialPlacement[0]),
                             a.getY() + EditorNumbers::truncToInt (a.getHeight() * tutorialPlacement[1]),
                             EditorNumbers::truncToInt (a.getWidth() * tutorialPlacement[2]),
                             EditorNumbers::truncToInt (a.getHeight() * tutorialPlacement[3]));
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
                label->setBounds (labelX, second.getY() + EditorNumbers::truncToInt (u * 0.08) + i * u + 10, leftW / 2, EditorNumbers::truncToInt (u * 0.38));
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
