// The standalone program played the way a musician uses it, with real input (xdotool) in its window:
// every tab, every kind of value picker opened from its cell with a value picked in it, then a
// factory preset loaded from the browser. Each press waits until the window shows what it changed
// (a tab, an open picker, a picked cell, a closed picker) before the next; what each step changed is
// read from the state the program saves when its window is closed, loaded into a processor here.
#include "gui/kovo_editor/KovoEditorProbe.h"
#include "support/ScreenCapture.h"
#include "support/StandaloneWindowProcess.h"
#include "support/TempHome.h"

#include "foundation/themes/ColorScheme.h"
#include "generator/editor/DrumTabbedComponent.h"
#include "generator/engine/timing/ClockRatioTable.h"
#include "generator/presets/PresetManager.h"
#include "generator/presets/PresetPanel.h"
#include "generator/presets/browser/BrowserColumn.h"
#include "generator/presets/browser/UnifiedBrowserOverlay.h"
#include "generator/tabs/HarmonicTabComponent.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/PatternTabComponent.h"
#include "generator/tabs/pickers/ClockPickerOverlay.h"
#include "generator/tabs/pickers/LengthOverlay.h"
#include "generator/tabs/pickers/LockOverlay.h"
#include "generator/tabs/pickers/NoteSelectorOverlay.h"
#include "generator/tabs/pickers/OctaveOverlay.h"
#include "generator/tabs/pickers/OutputOverlay.h"
#include "generator/tabs/pickers/PatternValuePickerOverlay.h"
#include "generator/tabs/pickers/ShapeOverlay.h"
#include "unit/processor/ProcessorTestHost.h"

#include <gtest/gtest.h>

using P = juce::Point<int>;

namespace
{
// A processor of the standalone program holding a saved state.
std::unique_ptr<TessarinKovoProcessor> restored (const juce::MemoryBlock& state)
{
    auto p = processor_test::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    p->setStateInformation (state.getData(), (int) state.getSize());
    KovoEditorProbe::pump (50);
    return p;
}

float plain (TessarinKovoProcessor& p, const juce::String& id)
{
    return p.getParameterTree().getRawParameterValue (id)->load();
}

// What one picker step does: press the cell, press the values, press the cell again to close.
struct PickerStep
{
    juce::String name;
    P cell;
    std::vector<P> values;
};

// Opens the picker of a cell in the probe, lets `measure` find the values to press, closes it.
PickerStep measure (KovoEditorProbe& probe, const juce::String& name, juce::Component& cell, juce::Component* (*picker) (TessarinKovoEditor&),
                    const std::function<std::vector<P> (TessarinKovoEditor&)>& values)
{
    PickerStep step { name, probe.centre (cell), {} };
    probe.press (cell);
    auto* open = picker (*probe.editor);
    EXPECT_TRUE (open != nullptr && open->isVisible()) << name.toStdString();
    if (open == nullptr)
        return step;
    step.values = values (*probe.editor);
    open->exitModalState (-1);
    KovoEditorProbe::pump (40);
    return step;
}

// Presses a point and waits until the picture of the area changes, which shows the program took
// the press; the picture is kept under the name when given.
::testing::AssertionResult clickAndSee (StandaloneWindowProcess& app, P point, juce::Rectangle<int> area, const juce::String& what,
                                        const juce::String& keepAs = {})
{
    const auto before = app.screenshot();
    app.click (point);
    const auto changed = [&] (const juce::Image& i) { return countChanged (before, i, area) > 30; };
    const auto after = app.screenshotWhen (changed, keepAs);
    if (changed (after))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": nothing changed in " << area.toString().toStdString();
}

template <typename Cells, typename Accept>
int firstShownValue (KovoEditorProbe& probe, const Cells& cells, Accept accept)
{
    for (auto& c : cells)
        if (accept (*c) && probe.visibleCentre (*c))
            return c->value;
    return -1;
}
} // namespace

TEST (KovoStandaloneEndToEnd, EveryTabAndEveryPickerByRealInputThenAFactoryPresetFromTheBrowser)
{
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "window tests need DISPLAY (scripts/test.sh starts Xvfb)";
    TempHome home;
    KovoEditorProbe probe (juce::AudioProcessor::wrapperType_Standalone);
    auto& e = *probe.editor;
    using LengthKind = TessarinKovo::LengthOverlay::CellKind;
    using OctaveKind = TessarinKovo::OctaveOverlay::CellKind;

    // Where everything is: the tab buttons, then per tab its pickers and the values pressed in them.
    std::array<P, 5> tabButtons {};
    for (int i = 0; i < 5; ++i)
        tabButtons[(size_t) i] = probe.showTab (i);
    const juce::StringArray tabNames = e.tabs->getTabbedButtonBar().getTabNames();

    probe.showTab (0);
    auto& pattern = *e.patternTab;
    const auto valueOf = [&probe] (TessarinKovo::PatternValuePickerOverlay* picker, int v) {
        for (auto& c : picker->valueCells)
            if (c->value == v)
                return probe.shown (*c);
        return P();
    };
    int clockPicked = -1;
    std::vector<std::pair<int, PickerStep>> steps; // tab index, step
    steps.push_back ({ 0, measure (probe, "steps", *pattern.stepsCells[0], [] (TessarinKovoEditor& ed) -> juce::Component* { return ed.patternTab->stepsPicker.get(); },
                                   [&] (TessarinKovoEditor& ed) { return std::vector<P> { valueOf (ed.patternTab->stepsPicker.get(), 24) }; }) });
    steps.push_back ({ 0, measure (probe, "pulses", *pattern.pulsesCells[1], [] (TessarinKovoEditor& ed) -> juce::Component* { return ed.patternTab->pulsesPicker.get(); },
                                   [&] (TessarinKovoEditor& ed) { return std::vector<P> { valueOf (ed.patternTab->pulsesPicker.get(), 5) }; }) });
    steps.push_back ({ 0, measure (probe, "start", *pattern.startCells[2], [] (TessarinKovoEditor& ed) -> juce::Component* { return ed.patternTab->startPicker.get(); },
                                   [&] (TessarinKovoEditor& ed) { return std::vector<P> { valueOf (ed.patternTab->startPicker.get(), 3) }; }) });
    steps.push_back ({ 0, measure (probe, "clock", *pattern.clockCells[3], [] (TessarinKovoEditor& ed) -> juce::Component* { return ed.patternTab->clockPicker.get(); },
                                   [&] (TessarinKovoEditor& ed) {
                                       const auto accept = [] (auto& c) { return c.value != kNeutralClockRatioIndex && c.value >= 0; };
                                       clockPicked = firstShownValue (probe, ed.patternTab->clockPicker->cells, accept);
                                       return std::vector<P> { probe.firstShown (ed.patternTab->clockPicker->cells, accept) };
                                   }) });

    probe.showTab (4);
    auto& harmonic = *e.harmonicTab;
    int shapePicked = -1;
    const auto arpeggio = [] (auto& c) { return c.value > 1 && c.value < 50 && c.value != 15; };
    steps.push_back ({ 4, measure (probe, "shape", *harmonic.shapeCells[0], [] (TessarinKovoEditor& ed) -> juce::Component* { return ed.shapePicker.get(); },
                                   [&] (TessarinKovoEditor& ed) {
                                       shapePicked = firstShownValue (probe, ed.shapePicker->cells, arpeggio);
                                       return std::vector<P> { probe.firstShown (ed.shapePicker->cells, arpeggio) };
                                   }) });
    steps.push_back ({ 4, measure (probe, "lock", *harmonic.lockCells[0], [] (TessarinKovoEditor& ed) -> juce::Component* { return ed.lockPicker.get(); },
                                   [&] (TessarinKovoEditor& ed) {
                                       return std::vector<P> { probe.firstShown (ed.lockPicker->cells, [] (auto& c) {
                                           return c.kind == TessarinKovo::LockOverlay::CellKind::Length && c.value == 3;
                                       }) };
                                   }) });
    steps.push_back ({ 4, measure (probe, "octave", *harmonic.octaveCells[2], [] (TessarinKovoEditor& ed) -> juce::Component* { return ed.octavePicker.get(); },
                                   [&] (TessarinKovoEditor& ed) {
                                       return std::vector<P> { probe.shown (*ed.octavePicker->findCell (OctaveKind::Transpose, 2)),
                                                               probe.shown (*ed.octavePicker->findCell (OctaveKind::RepeatRange, 3)) };
                                   }) });
    steps.push_back ({ 4, measure (probe, "harmonic-length", *harmonic.lengthCells[4], [] (TessarinKovoEditor& ed) -> juce::Component* { return ed.lengthPicker.get(); },
                                   [&] (TessarinKovoEditor& ed) {
                                       return std::vector<P> { probe.firstShown (ed.lengthPicker->cells, [] (auto& c) {
                                           return c.kind == LengthKind::Length && c.value == 4;
                                       }) };
                                   }) });
    steps.push_back ({ 4, measure (probe, "harmonic-output", *harmonic.outputCells[5], [] (TessarinKovoEditor& ed) -> juce::Component* { return ed.outputPicker.get(); },
                                   [&] (TessarinKovoEditor& ed) { return std::vector<P> { probe.shown (*ed.outputPicker->findCell (4)) }; }) });

    probe.showTab (3);
    auto& kit = *e.kitTab;
    const int bdNoteClass = (int) plain (*probe.processor, "bd_note") % 12;
    steps.push_back ({ 3, measure (probe, "note", *kit.noteCells[0][0], [] (TessarinKovoEditor& ed) -> juce::Component* { return ed.notePicker.get(); },
                                   [&] (TessarinKovoEditor& ed) { return std::vector<P> { probe.shown (*ed.notePicker->findOctaveCell (4)) }; }) });
    steps.push_back ({ 3, measure (probe, "kit-length", *kit.lengthCells[0][1], [] (TessarinKovoEditor& ed) -> juce::Component* { return ed.lengthPicker.get(); },
                                   [&] (TessarinKovoEditor& ed) {
                                       return std::vector<P> { probe.firstShown (ed.lengthPicker->cells, [] (auto& c) {
                                           return c.kind == LengthKind::Length && c.value == 4;
                                       }) };
                                   }) });
    steps.push_back ({ 3, measure (probe, "kit-output", *kit.auxOutCells[2], [] (TessarinKovoEditor& ed) -> juce::Component* { return ed.outputPicker.get(); },
                                   [&] (TessarinKovoEditor& ed) { return std::vector<P> { probe.shown (*ed.outputPicker->findCell (2)) }; }) });
    ASSERT_GE (clockPicked, 0);
    ASSERT_GE (shapePicked, 0);

    // First run: every tab, then every picker.
    juce::MemoryBlock firstState;
    {
        StandaloneWindowProcess app;
        ASSERT_TRUE (app.start (home.folder)) << app.lastError();
        ASSERT_TRUE (app.waitForEditorSize (e.getWidth(), e.getHeight()));
        // Right of the animated XY pad: the tabs and the pickers over them.
        const juce::Rectangle<int> tabsArea (320, 60, e.getWidth() - 320, e.getHeight() - 60);
        // A fresh program in the Dark theme: its background right of the header's buttons.
        const auto background = ColorScheme::builtInDark().colour (ColorScheme::Background);
        const auto painted = [&] (const juce::Image& i) { return countNear (i, { e.getWidth() - 14, 60, 12, 40 }, background, 6) > 300; };
        EXPECT_TRUE (painted (app.screenshotWhen (painted, "e2e-01-start.png")));
        for (int i = 1; i < 5; ++i)
        {
            EXPECT_TRUE (clickAndSee (app, tabButtons[(size_t) i], tabsArea, "tab " + tabNames[i], "e2e-tab-" + tabNames[i].toLowerCase() + ".png"));
        }
        int currentTab = 4;
        for (auto& [tab, step] : steps)
        {
            if (tab != currentTab)
            {
                EXPECT_TRUE (clickAndSee (app, tabButtons[(size_t) tab], tabsArea, "tab " + tabNames[tab]));
                currentTab = tab;
            }
            EXPECT_TRUE (clickAndSee (app, step.cell, tabsArea, step.name + " opens", "e2e-picker-" + step.name + ".png"));
            for (auto& v : step.values)
                EXPECT_TRUE (clickAndSee (app, v, tabsArea, step.name + " picks", "e2e-picked-" + step.name + ".png"));
            EXPECT_TRUE (clickAndSee (app, step.cell, tabsArea, step.name + " closes"));
        }
        ASSERT_TRUE (app.close());
        firstState = StandaloneWindowProcess::readSavedState (home.folder);
    }
    ASSERT_GT (firstState.getSize(), 0u);
    {
        auto p = restored (firstState);
        EXPECT_EQ ((int) plain (*p, "bd_euclidean_steps"), 24);
        EXPECT_EQ ((int) plain (*p, "sn_euclidean_pulses"), 5);
        EXPECT_EQ ((int) plain (*p, "hh_euclidean_start"), 3);
        EXPECT_EQ ((int) plain (*p, "bd_acc_clock_ratio"), clockPicked);
        EXPECT_EQ ((int) plain (*p, "bd_harmonic_shape"), shapePicked);
        EXPECT_EQ ((int) plain (*p, "bd_harmonic_lock"), 4);      // 8N
        EXPECT_EQ ((int) plain (*p, "hh_harmonic_transpose"), 6); // +2
        EXPECT_EQ ((int) plain (*p, "hh_harmonic_octaves"), 2);   // over 3 octaves
        EXPECT_EQ ((int) plain (*p, "sn_acc_harmonic_length"), 4);
        EXPECT_EQ (p->getHarmonicMidiChannel (5), 5);
        EXPECT_EQ ((int) plain (*p, "bd_note"), bdNoteClass + 72); // the same note name in octave 4
        EXPECT_EQ ((int) plain (*p, "kit1_sn_length"), 4);
        EXPECT_EQ (p->getDrumMidiChannel (2), 3);
    }

    // Second run on the saved state: a factory preset from the browser.
    e.presetPanel->onNameClicked();
    KovoEditorProbe::pump();
    auto& browser = *e.browser;
    ASSERT_TRUE (browser.isVisible());
    const auto rowPoint = [&probe] (BrowserColumn& column, const std::function<bool (const FileMenuEntry&)>& accept, juce::String& name) {
        for (size_t i = 0; i < column.rows.size(); ++i)
            if (accept (column.rows[i]))
            {
                const juce::Rectangle<int> row (0, column.rowTop ((int) i), column.content.getWidth(), column.rowHeight());
                if (auto p = probe.visibleCentre (column.content, row))
                {
                    name = column.rows[i].name;
                    return *p;
                }
            }
        return P();
    };
    juce::String folder, preset;
    const auto folderRow = rowPoint (browser.columns[0], [] (const FileMenuEntry& r) { return r.isFolder && r.isFactory && r.name.contains ("Complex"); }, folder);
    ASSERT_TRUE (folder.isNotEmpty());
    browser.columns[0].onFolderSelected (folder);
    KovoEditorProbe::pump();
    const auto presetRow = rowPoint (browser.columns[1], [] (const FileMenuEntry& r) { return ! r.isFolder; }, preset);
    ASSERT_TRUE (preset.isNotEmpty());
    browser.columns[1].onEntrySelected (preset);
    KovoEditorProbe::pump();
    const auto openButton = probe.centre (browser.openButton);
    const auto presetName = probe.centre (*e.presetPanel);
    browser.close();

    juce::MemoryBlock secondState;
    {
        StandaloneWindowProcess app;
        ASSERT_TRUE (app.start (home.folder)) << app.lastError();
        ASSERT_TRUE (app.waitForEditorSize (e.getWidth(), e.getHeight()));
        const juce::Rectangle<int> whole (0, 0, e.getWidth(), e.getHeight());
        EXPECT_TRUE (clickAndSee (app, presetName, whole, "the browser opens", "e2e-browser.png"));
        EXPECT_TRUE (clickAndSee (app, folderRow, whole, "the folder opens"));
        EXPECT_TRUE (clickAndSee (app, presetRow, whole, "the preset is selected", "e2e-browser-preset.png"));
        EXPECT_TRUE (clickAndSee (app, openButton, whole, "the preset loads", "e2e-preset-loaded.png"));
        ASSERT_TRUE (app.close());
        secondState = StandaloneWindowProcess::readSavedState (home.folder);
    }

    // The same preset loaded here over the first run's state gives the values to expect.
    auto expected = restored (firstState);
    ASSERT_NE (expected->presetManager, nullptr);
    ASSERT_TRUE (expected->presetManager->loadPresetByName (preset, folder));
    auto loaded = restored (secondState);
    auto before = restored (firstState);
    EXPECT_EQ (loaded->presetManager->getCurrentName(), preset);
    int changed = 0;
    for (auto* param : expected->getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        const auto id = ranged->getParameterID();
        EXPECT_NEAR (plain (*loaded, id), plain (*expected, id), 1.0e-3f) << id;
        if (std::abs (plain (*loaded, id) - plain (*before, id)) > 1.0e-3f)
            ++changed;
    }
    EXPECT_GE (changed, 20);
}
