// The value pickers the editor opens from the HARMONIC and KIT cells: one picker of each kind, what
// a second click, a click on another row and a click elsewhere do, which cell is marked, what a
// pick writes, the copy-to-all holds and the parameters an open picker follows.
#include "KovoEditorRig.h"

#include "foundation/themes/ColorScheme.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/themes/ThemeList.h"
#include "generator/editor/DrumTabbedComponent.h"
#include "generator/editor/SettingsOverlay.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/presets/PresetPanel.h"
#include "generator/presets/browser/UnifiedBrowserOverlay.h"
#include "generator/processor/state/GlobalSettings.h"
#include "generator/processor/TessarinKovoParameters.h"
#include "generator/tabs/HarmonicTabComponent.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/pickers/LengthOverlay.h"
#include "generator/tabs/pickers/LockOverlay.h"
#include "generator/tabs/pickers/NoteSelectorOverlay.h"
#include "generator/tabs/pickers/OctaveOverlay.h"
#include "generator/tabs/pickers/OutputOverlay.h"
#include "generator/tabs/pickers/ShapeOverlay.h"
#include "support/Eventually.h"
#include "unit/pickers/PickerFixture.h"

#include <gtest/gtest.h>

using kovo_editor_test::EditorRig;
using processor_test::setParameter;

namespace
{
float value (TessarinKovoProcessor& p, const juce::String& id)
{
    return p.getParameterTree().getRawParameterValue (id)->load();
}

void pump (int ms = 30)
{
    EditorRig::pump (ms);
}

// A press on a tab cell as the window delivers it (blocked while another picker is modal).
bool pressCell (juce::Component& cell)
{
    return pickers_test::press (cell);
}

// One kind of cell-opened picker: where its cells are and how the editor keeps its state.
struct PickerKind
{
    const char* name;
    std::function<juce::Component* (TessarinKovoEditor&, int row)> cell;
    std::function<TessarinKovo::PickerOverlay* (TessarinKovoEditor&)> picker;
    std::function<juce::Component* (TessarinKovoEditor&)> source;
    std::function<int (TessarinKovoEditor&)> channel;
};

const std::vector<PickerKind>& kinds()
{
    static const std::vector<PickerKind> all {
        { "shape", [] (TessarinKovoEditor& e, int r) -> juce::Component* { return e.harmonicTab->shapeCells[(size_t) r].get(); },
          [] (TessarinKovoEditor& e) -> TessarinKovo::PickerOverlay* { return e.shapePicker.get(); },
          [] (TessarinKovoEditor& e) -> juce::Component* { return e.shapeSource; }, [] (TessarinKovoEditor& e) { return e.shapeChannel; } },
        { "lock", [] (TessarinKovoEditor& e, int r) -> juce::Component* { return e.harmonicTab->lockCells[(size_t) r].get(); },
          [] (TessarinKovoEditor& e) -> TessarinKovo::PickerOverlay* { return e.lockPicker.get(); },
          [] (TessarinKovoEditor& e) -> juce::Component* { return e.lockSource; }, [] (TessarinKovoEditor& e) { return e.lockChannel; } },
        { "harmonic length", [] (TessarinKovoEditor& e, int r) -> juce::Component* { return e.harmonicTab->lengthCells[(size_t) r].get(); },
          [] (TessarinKovoEditor& e) -> TessarinKovo::PickerOverlay* { return e.lengthPicker.get(); },
          [] (TessarinKovoEditor& e) -> juce::Component* { return e.lengthSource; }, [] (TessarinKovoEditor& e) { return e.lengthChannel; } },
        { "octave", [] (TessarinKovoEditor& e, int r) -> juce::Component* { return e.harmonicTab->octaveCells[(size_t) r].get(); },
          [] (TessarinKovoEditor& e) -> TessarinKovo::PickerOverlay* { return e.octavePicker.get(); },
          [] (TessarinKovoEditor& e) -> juce::Component* { return e.octaveSource; }, [] (TessarinKovoEditor& e) { return e.octaveChannel; } },
        { "harmonic output", [] (TessarinKovoEditor& e, int r) -> juce::Component* { return e.harmonicTab->outputCells[(size_t) r].get(); },
          [] (TessarinKovoEditor& e) -> TessarinKovo::PickerOverlay* { return e.outputPicker.get(); },
          [] (TessarinKovoEditor& e) -> juce::Component* { return e.outputSource; }, [] (TessarinKovoEditor& e) { return e.outputChannel; } },
        { "kit output", [] (TessarinKovoEditor& e, int r) -> juce::Component* { return e.kitTab->auxOutCells[(size_t) r].get(); },
          [] (TessarinKovoEditor& e) -> TessarinKovo::PickerOverlay* { return e.outputPicker.get(); },
          [] (TessarinKovoEditor& e) -> juce::Component* { return e.outputSource; }, [] (TessarinKovoEditor& e) { return e.outputChannel; } },
        { "note", [] (TessarinKovoEditor& e, int r) -> juce::Component* { return e.kitTab->noteCells[0][(size_t) r].get(); },
          [] (TessarinKovoEditor& e) -> TessarinKovo::PickerOverlay* { return e.notePicker.get(); },
          [] (TessarinKovoEditor& e) -> juce::Component* { return e.noteSource; }, [] (TessarinKovoEditor& e) { return e.noteChannel; } },
        { "kit length", [] (TessarinKovoEditor& e, int r) -> juce::Component* { return e.kitTab->lengthCells[0][(size_t) r].get(); },
          [] (TessarinKovoEditor& e) -> TessarinKovo::PickerOverlay* { return e.lengthPicker.get(); },
          [] (TessarinKovoEditor& e) -> juce::Component* { return e.lengthSource; }, [] (TessarinKovoEditor& e) { return e.lengthChannel; } },
    };
    return all;
}

bool highlighted (juce::Component& cell)
{
    return dynamic_cast<TessarinKovo::ValueCellBase&> (cell).highlighted;
}

bool isOpen (TessarinKovo::PickerOverlay* picker)
{
    return picker != nullptr && picker->isVisible() && picker->isCurrentlyModal (false);
}

juce::Component* lengthCell (TessarinKovo::LengthOverlay& picker, TessarinKovo::LengthOverlay::CellKind kind, int base = -1)
{
    for (auto& c : picker.cells)
        if (c->kind == kind && (kind != TessarinKovo::LengthOverlay::CellKind::Length || c->value == base))
            return c.get();
    return nullptr;
}

void clickIn (juce::Component* cell)
{
    ASSERT_NE (cell, nullptr);
    pickers_test::click (*cell);
}
} // namespace

TEST (KovoEditorPickers, EveryCellOpensItsPickerMarksItAndASecondClickClosesIt)
{
    for (const auto& kind : kinds())
    {
        SCOPED_TRACE (kind.name);
        EditorRig rig;
        auto& e = rig.e();
        auto* cell = kind.cell (e, 2);
        ASSERT_TRUE (pressCell (*cell));
        auto* picker = kind.picker (e);
        ASSERT_TRUE (isOpen (picker));
        EXPECT_EQ (picker->getParentComponent(), &e); // over everything, not inside the content root
        EXPECT_TRUE (picker->isAlwaysOnTop());
        EXPECT_EQ (picker->anchor.getComponent(), cell);
        EXPECT_EQ (kind.source (e), cell);
        EXPECT_EQ (kind.channel (e), 2);
        EXPECT_TRUE (highlighted (*cell));

        ASSERT_TRUE (pressCell (*cell));
        pump();
        EXPECT_FALSE (picker->isVisible());
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
        EXPECT_EQ (kind.source (e), nullptr);
        EXPECT_EQ (kind.channel (e), -1);
        EXPECT_FALSE (highlighted (*cell));
        EXPECT_EQ (e.pickerAttachments[0], nullptr);
    }
}

TEST (KovoEditorPickers, AnotherRowOfTheColumnMovesTheOpenPickerWithoutClosingIt)
{
    for (const auto& kind : kinds())
    {
        SCOPED_TRACE (kind.name);
        EditorRig rig;
        auto& e = rig.e();
        ASSERT_TRUE (pressCell (*kind.cell (e, 0)));
        auto* picker = kind.picker (e);
        ASSERT_TRUE (pressCell (*kind.cell (e, 3))); // the column's cells stay clickable while it is up
        pump();
        EXPECT_TRUE (isOpen (picker));
        EXPECT_EQ (picker->anchor.getComponent(), kind.cell (e, 3));
        EXPECT_EQ (kind.source (e), kind.cell (e, 3));
        EXPECT_EQ (kind.channel (e), 3);
        EXPECT_FALSE (highlighted (*kind.cell (e, 0)));
        EXPECT_TRUE (highlighted (*kind.cell (e, 3)));
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 1);
    }
}

TEST (KovoEditorPickers, OpeningAPickerClosesTheBrowserTheSettingsAndTheOtherPicker)
{
    EditorRig rig;
    auto& e = rig.e();
    e.presetPanel->onNameClicked();
    ASSERT_TRUE (e.browser->isVisible());
    e.openOctaveOverlay (1, e.harmonicTab->octaveCells[1].get());
    EXPECT_FALSE (e.browser->isVisible());
    EXPECT_FALSE (e.browserBackdrop->isVisible());
    EXPECT_TRUE (isOpen (e.octavePicker.get()));

    e.openHarmonicLengthOverlay (1, e.harmonicTab->lengthCells[1].get());
    pump();
    EXPECT_FALSE (e.octavePicker->isVisible());
    EXPECT_TRUE (isOpen (e.lengthPicker.get()));

    e.openLockOverlay (4, e.harmonicTab->lockCells[4].get());
    pump();
    EXPECT_FALSE (e.lengthPicker->isVisible());
    EXPECT_EQ (e.lengthSource, nullptr);
    EXPECT_TRUE (isOpen (e.lockPicker.get()));

    e.toggleSettings (true);
    pump();
    EXPECT_FALSE (e.lockPicker->isVisible());
    ASSERT_TRUE (e.settingsOverlay->isVisible());
    e.openShapeOverlay (0, e.harmonicTab->shapeCells[0].get());
    EXPECT_FALSE (e.settingsOverlay->isVisible());
    EXPECT_FALSE (e.settingsMask->isVisible());
    EXPECT_TRUE (isOpen (e.shapePicker.get()));
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 1);
}

TEST (KovoEditorPickers, OneOutputPickerServesBothTabsAndMovesBetweenThem)
{
    EditorRig rig;
    auto& e = rig.e();
    ASSERT_TRUE (pressCell (*e.harmonicTab->outputCells[1]));
    auto* picker = e.outputPicker.get();
    ASSERT_TRUE (isOpen (picker));
    EXPECT_FALSE (e.outputIsKit);
    EXPECT_EQ (e.harmonicTab->activeOutputRow, 1);

    e.openDrumOutputOverlay (4, e.kitTab->auxOutCells[4].get());
    pump();
    EXPECT_EQ (e.outputPicker.get(), picker);
    EXPECT_TRUE (isOpen (picker)); // shown again at the KIT cell, never closed in between
    EXPECT_TRUE (e.outputIsKit);
    EXPECT_EQ (picker->anchor.getComponent(), e.kitTab->auxOutCells[4].get());
    EXPECT_FALSE (highlighted (*e.harmonicTab->outputCells[1]));
    EXPECT_TRUE (highlighted (*e.kitTab->auxOutCells[4]));
    EXPECT_EQ (e.harmonicTab->activeOutputRow, -1);
    EXPECT_EQ (e.kitTab->selectionKind, (int) KitTabComponent::outputPickerOpen);
    EXPECT_EQ (e.kitTab->selectedChannel, 4);
    EXPECT_EQ (e.outputPicker->portLabel, "PORT - AUXILIARY/OPTIONAL");
    EXPECT_EQ (e.outputPicker->auxInfoText, "MIDI OUT | CH 10");
    EXPECT_TRUE (e.outputPicker->auxBlock);

    ASSERT_TRUE (pressCell (*e.kitTab->auxOutCells[4]));
    pump();
    EXPECT_FALSE (picker->isVisible());
    EXPECT_EQ (e.kitTab->selectionKind, (int) KitTabComponent::noSelection);
    EXPECT_EQ (e.kitTab->selectedChannel, -1);
}

TEST (KovoEditorPickers, TheKitColumnOfTheOpenPickerIsMarked)
{
    EditorRig rig;
    auto& e = rig.e();
    // Only the active kit's cells are on the tab.
    setParameter (*rig.processor, "active_kit", 3.0f);
    pump();
    e.openNoteSelectorOverlay (2, 3, e.kitTab->noteCells[3][2].get());
    EXPECT_EQ (e.kitTab->selectionKind, (int) KitTabComponent::notePickerOpen);
    EXPECT_EQ (e.kitTab->selectedChannel, 2);
    e.openKitLengthOverlay (5, 3, e.kitTab->lengthCells[3][5].get());
    pump();
    EXPECT_EQ (e.kitTab->selectionKind, (int) KitTabComponent::lengthPickerOpen);
    EXPECT_EQ (e.kitTab->selectedChannel, 5);
    // The shared length picker at a HARMONIC cell marks no KIT column.
    e.openHarmonicLengthOverlay (0, e.harmonicTab->lengthCells[0].get());
    pump();
    EXPECT_EQ (e.kitTab->selectionKind, (int) KitTabComponent::noSelection);
}

TEST (KovoEditorPickers, OverlayCloseDecidesWhetherAPickClosesThePicker)
{
    for (const bool closeAfterClick : { false, true })
    {
        SCOPED_TRACE (closeAfterClick);
        EditorRig rig;
        auto& e = rig.e();
        rig.processor->popupOnClickClose.store (closeAfterClick ? 1 : 0);
        ASSERT_TRUE (pressCell (*e.harmonicTab->shapeCells[3]));
        clickIn (e.shapePicker->findCell (7));
        EXPECT_EQ ((int) value (*rig.processor, "bd_acc_harmonic_shape"), 7);
        if (closeAfterClick)
        {
            EXPECT_TRUE (eventually ([&] { pump (10); return ! e.shapePicker->isVisible(); }, 3000));
            EXPECT_FALSE (highlighted (*e.harmonicTab->shapeCells[3]));
            EXPECT_EQ (e.shapeChannel, -1);
        }
        else
        {
            pump (400);
            EXPECT_TRUE (isOpen (e.shapePicker.get()));
        }
    }
}

TEST (KovoEditorPickers, ShapePicksFollowAutomationAndTheStrumKnobIsTheChannels)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& p = *rig.processor;
    e.openShapeOverlay (1, e.harmonicTab->shapeCells[1].get());
    ASSERT_NE (e.strumAttachment, nullptr);
    EXPECT_EQ (e.shapePicker->strumTimeKnob.getTitle(), p.getParameterTree().getParameter ("sn_harmonic_strum_time")->getName (256));
    e.shapePicker->strumTimeKnob.setValue (0.5, juce::sendNotificationSync);
    EXPECT_NEAR (value (p, "sn_harmonic_strum_time"), 0.5f, 1.0e-3f);

    setParameter (p, "sn_harmonic_shape", 12.0f);
    EXPECT_EQ (e.shapePicker->selectedValue, 12);
}

TEST (KovoEditorPickers, OctavePicksWriteCountAndTransposeAndFollowThem)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& p = *rig.processor;
    e.openOctaveOverlay (2, e.harmonicTab->octaveCells[2].get());
    auto& picker = *e.octavePicker;
    EXPECT_TRUE (picker.preferLeft);
    EXPECT_TRUE (e.harmonicTab->octaveCells[2]->openLeft); // the cell opens on the picker's side
    clickIn (picker.findCell (TessarinKovo::OctaveOverlay::CellKind::Transpose, -4));
    EXPECT_EQ ((int) value (p, "hh_harmonic_transpose"), 0);
    clickIn (picker.findCell (TessarinKovo::OctaveOverlay::CellKind::RepeatRange, 5));
    EXPECT_EQ ((int) value (p, "hh_harmonic_octaves"), 4);

    setParameter (p, "hh_harmonic_transpose", 8.0f);
    EXPECT_EQ (picker.transpose, 4);
    EXPECT_TRUE (picker.findCell (TessarinKovo::OctaveOverlay::CellKind::Transpose, 4)->selected);
    setParameter (p, "hh_harmonic_octaves", 7.0f);
    EXPECT_EQ (picker.repeatRange, 8);
}

TEST (KovoEditorPickers, LengthAndLockPicksWriteTheirCodes)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& p = *rig.processor;
    using Kind = TessarinKovo::LengthOverlay::CellKind;
    e.openHarmonicLengthOverlay (0, e.harmonicTab->lengthCells[0].get());
    clickIn (lengthCell (*e.lengthPicker, Kind::Length, 4)); // 8N
    clickIn (lengthCell (*e.lengthPicker, Kind::Triplet));
    EXPECT_EQ ((int) value (p, "bd_harmonic_length"), 16);

    // A lock of a chord shape knows only the pulse; an arpeggio takes lengths.
    setParameter (p, "sn_harmonic_shape", 0.0f);
    e.openLockOverlay (1, e.harmonicTab->lockCells[1].get());
    pump();
    EXPECT_FALSE (e.lengthPicker->isVisible());
    EXPECT_TRUE (e.lockPicker->pulseOnly);
    ASSERT_TRUE (pressCell (*e.harmonicTab->lockCells[1]));
    pump();
    setParameter (p, "sn_harmonic_shape", 20.0f);
    e.openLockOverlay (1, e.harmonicTab->lockCells[1].get());
    EXPECT_FALSE (e.lockPicker->pulseOnly);
    for (auto& cell : e.lockPicker->cells)
        if (cell->kind == TessarinKovo::LockOverlay::CellKind::Length && cell->value == 3)
            clickIn (cell.get()); // 8N
    EXPECT_EQ ((int) value (p, "sn_harmonic_lock"), 4);
    setParameter (p, "sn_harmonic_lock", 0.0f);
    EXPECT_EQ (e.lockPicker->value, 0);
}

TEST (KovoEditorPickers, KitLengthsOfKit1AreParametersAndOfTheOtherKitsProcessorState)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& p = *rig.processor;
    using Kind = TessarinKovo::LengthOverlay::CellKind;

    e.openKitLengthOverlay (0, 0, e.kitTab->lengthCells[0][0].get());
    ASSERT_NE (e.pickerAttachments[0], nullptr);
    setParameter (p, "kit1_bd_length", 9.0f); // automation moves the open picker's selection
    EXPECT_EQ (e.lengthPicker->value, 9);
    clickIn (lengthCell (*e.lengthPicker, Kind::Length, 6));
    EXPECT_EQ ((int) value (p, "kit1_bd_length"), 6);

    const float kit1Before = value (p, "kit1_sn_length");
    setParameter (p, "active_kit", 2.0f);
    pump();
    e.openKitLengthOverlay (1, 2, e.kitTab->lengthCells[2][1].get()); // KIT 3
    EXPECT_EQ (e.pickerAttachments[0], nullptr);
    EXPECT_EQ (e.pickerAttachments[1], nullptr);
    clickIn (lengthCell (*e.lengthPicker, Kind::Length, 10));
    EXPECT_EQ (p.getKitLength (1, 1), 10);
    EXPECT_EQ (value (p, "kit1_sn_length"), kit1Before);
}

TEST (KovoEditorPickers, NotePicksOfKit1GoThroughTheCellsSliderAndOtherKitsUseTheProcessor)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& p = *rig.processor;
    e.openNoteSelectorOverlay (1, 0, e.kitTab->noteCells[0][1].get());
    auto& picker = *e.notePicker;
    ASSERT_NE (e.pickerAttachments[0], nullptr);
    ASSERT_NE (e.pickerAttachments[1], nullptr);
    clickIn (picker.findOctaveCell (4)); // keeps the pitch class of 38 (D), octave 4 -> 74
    EXPECT_EQ ((int) value (p, "sn_note"), 74);
    EXPECT_EQ ((int) e.kitTab->noteCells[0][1]->valueSlider.getValue(), 74);
    setParameter (p, "sn_note", 40.0f);
    EXPECT_EQ (picker.selectedValue, 40);
    setParameter (p, "kit1_sn_note_off", 1.0f);
    EXPECT_TRUE (picker.noteOff);
    picker.onNoteOffChanged (false);
    EXPECT_EQ (value (p, "kit1_sn_note_off"), 0.0f);

    // KIT 3 shows the processor's switch, follows no parameter and writes the processor.
    setParameter (p, "active_kit", 2.0f);
    pump();
    p.setKitNoteOff (1, 3, true);
    e.openNoteSelectorOverlay (3, 2, e.kitTab->noteCells[2][3].get());
    EXPECT_TRUE (picker.noteOff);
    EXPECT_EQ (e.pickerAttachments[0], nullptr);
    EXPECT_EQ (e.pickerAttachments[1], nullptr);
    EXPECT_EQ (e.noteKit, 2);
    picker.onNoteOffChanged (false);
    EXPECT_FALSE (p.getKitNoteOff (1, 3));
    clickIn (picker.findKeyCircle (0));
    EXPECT_EQ (p.getKitNote (1, 3) % 12, 0);
}

TEST (KovoEditorPickers, NotePickerNameAuditionAndDisplaySwitch)
{
    for (const auto wrapper : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Standalone })
    {
        SCOPED_TRACE (wrapper);
        EditorRig rig (wrapper);
        auto& e = rig.e();
        auto& p = *rig.processor;
        ASSERT_NE (p.mappingManager, nullptr);
        p.mappingManager->setInstrumentName (1, 4, "CLAP");
        e.openNoteSelectorOverlay (4, 1, e.kitTab->noteCells[1][4].get());
        auto& picker = *e.notePicker;
        EXPECT_EQ (picker.nameEditor.getText(), "CLAP");
        picker.onChannelNameSaved ("SNAP");
        EXPECT_EQ (p.mappingManager->getInstrumentName (1, 4), "SNAP");

        auto* settings = p.getGlobalSettings().getUserSettings();
        ASSERT_NE (settings, nullptr);
        settings->removeValue ("drum_note_display");
        picker.onDrumNoteDisplayChanged (false);
        EXPECT_EQ (p.getDrumNoteDisplay(), "number");
        // Only the standalone program keeps the choice in the settings file.
        EXPECT_EQ (settings->getValue ("drum_note_display"), wrapper == juce::AudioProcessor::wrapperType_Standalone ? "number" : "");
        picker.onDrumNoteDisplayChanged (true);
        EXPECT_EQ (p.getDrumNoteDisplay(), "name");
        settings->removeValue ("drum_note_display");
    }
}

TEST (KovoEditorPickers, StandaloneOutputPicksSetPortsAndMidiChannels)
{
    EditorRig rig (juce::AudioProcessor::wrapperType_Standalone);
    auto& e = rig.e();
    auto& p = *rig.processor;
    e.openDrumOutputOverlay (2, e.kitTab->auxOutCells[2].get());
    auto& picker = *e.outputPicker;
    EXPECT_TRUE (picker.portMode);
    EXPECT_EQ (picker.choiceCells.size(), 16u);
    EXPECT_EQ (picker.auxInfoText, "DRUMS | MIDI CH 10");
    clickIn (picker.findCell (9));
    EXPECT_EQ (p.getDrumMidiChannel (2), 10);
    EXPECT_EQ (p.getOutputRouter().getKitDrumMidiChannel (0, 2), 10);
    clickIn (picker.findCell (3));
    EXPECT_EQ (p.getDrumMidiChannel (2), 4);

    e.openHarmonicOutputOverlay (5, e.harmonicTab->outputCells[5].get());
    EXPECT_EQ (picker.portLabel, "PORT");
    EXPECT_FALSE (picker.auxBlock);
    EXPECT_TRUE (picker.openLeft);
    clickIn (picker.findCell (11));
    EXPECT_EQ (p.getHarmonicMidiChannel (5), 12);
    ASSERT_TRUE ((bool) picker.onPortPicked);
    picker.onPortPicked ("OFF");
    EXPECT_EQ (p.getHarmonicOutputPort (5), "OFF");
}

TEST (KovoEditorPickers, PluginOutputPicksSetReceiverRoutes)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& p = *rig.processor;
    e.openHarmonicOutputOverlay (0, e.harmonicTab->outputCells[0].get());
    auto& picker = *e.outputPicker;
    EXPECT_FALSE (picker.portMode);
    ASSERT_FALSE (picker.onPick == nullptr);
    picker.onPick (3);
    EXPECT_EQ ((int) p.getHarmonicReceiverRoute (0), 3);
    EXPECT_EQ ((int) p.getHarmonicReceiverRoute (1), 0) << "a pick sets only its own channel";

    e.openDrumOutputOverlay (1, e.kitTab->auxOutCells[1].get());
    picker.onPick (5);
    EXPECT_EQ ((int) p.getDrumReceiverRoute (1), 5);
    EXPECT_EQ ((int) p.getDrumReceiverRoute (0), 0);
}

// A hold in an open picker copies the source row's value to the five other rows of its column;
// where the column's cells blink, the five others blink and the source does not.
TEST (KovoEditorPickers, AHoldCopiesTheSourceRowToTheOtherFiveWhichBlink)
{
    using Editor = TessarinKovoEditor;
    using Processor = TessarinKovoProcessor;
    using Kind = TessarinKovo::LengthOverlay::CellKind;
    const auto parameter = [] (const char* suffix)
    {
        return [suffix] (Processor& p, int c) { return (int) value (p, TessarinKovoParameters::channelPrefix (c) + suffix); };
    };
    struct Copy
    {
        std::function<int (Processor&, int channel)> read;
        int expected;
    };
    struct Case
    {
        const char* name;
        juce::AudioProcessor::WrapperType wrapper;
        int row;
        // Opens the picker from the row and gives the row its value; the picker it opened.
        std::function<TessarinKovo::PickerOverlay* (Editor&, Processor&, int row)> open;
        std::vector<Copy> copies;
        // The cell of a channel that blinks, or nothing for a column without blinking.
        std::function<TessarinKovo::ValueCellBase* (Editor&, int channel)> cell;
    };
    const auto vst3 = juce::AudioProcessor::wrapperType_VST3, standalone = juce::AudioProcessor::wrapperType_Standalone;
    const Case cases[] = {
        { "shape", vst3, 1,
          [] (Editor& e, Processor& p, int r) -> TessarinKovo::PickerOverlay* {
              e.openShapeOverlay (r, e.harmonicTab->shapeCells[(size_t) r].get());
              setParameter (p, "sn_harmonic_shape", 9.0f);
              return e.shapePicker.get();
          },
          { { parameter ("harmonic_shape"), 9 } },
          [] (Editor& e, int c) -> TessarinKovo::ValueCellBase* { return e.harmonicTab->shapeCells[(size_t) c].get(); } },
        { "lock", vst3, 3,
          [] (Editor& e, Processor& p, int r) -> TessarinKovo::PickerOverlay* {
              e.openLockOverlay (r, e.harmonicTab->lockCells[(size_t) r].get());
              setParameter (p, "bd_acc_harmonic_lock", 4.0f); // 8N
              return e.lockPicker.get();
          },
          { { parameter ("harmonic_lock"), 4 } },
          [] (Editor& e, int c) -> TessarinKovo::ValueCellBase* { return e.harmonicTab->lockCells[(size_t) c].get(); } },
        { "octave", vst3, 2,
          [] (Editor& e, Processor& p, int r) -> TessarinKovo::PickerOverlay* {
              e.openOctaveOverlay (r, e.harmonicTab->octaveCells[(size_t) r].get());
              setParameter (p, "hh_harmonic_transpose", 8.0f);
              setParameter (p, "hh_harmonic_octaves", 7.0f);
              return e.octavePicker.get();
          },
          { { parameter ("harmonic_transpose"), 8 }, { parameter ("harmonic_octaves"), 7 } },
          [] (Editor& e, int c) -> TessarinKovo::ValueCellBase* { return e.harmonicTab->octaveCells[(size_t) c].get(); } },
        { "harmonic length", vst3, 0,
          [] (Editor& e, Processor&, int r) -> TessarinKovo::PickerOverlay* {
              e.openHarmonicLengthOverlay (r, e.harmonicTab->lengthCells[(size_t) r].get());
              clickIn (lengthCell (*e.lengthPicker, Kind::Length, 4)); // 8N
              clickIn (lengthCell (*e.lengthPicker, Kind::Triplet));   // 8NT: 12 + 4
              return e.lengthPicker.get();
          },
          { { parameter ("harmonic_length"), 16 } },
          [] (Editor& e, int c) -> TessarinKovo::ValueCellBase* { return e.harmonicTab->lengthCells[(size_t) c].get(); } },
        { "kit length of KIT 3", vst3, 1,
          [] (Editor& e, Processor& p, int r) -> TessarinKovo::PickerOverlay* {
              setParameter (p, "active_kit", 2.0f);
              pump();
              e.openKitLengthOverlay (r, 2, e.kitTab->lengthCells[2][(size_t) r].get());
              clickIn (lengthCell (*e.lengthPicker, Kind::Length, 10));
              return e.lengthPicker.get();
          },
          { { [] (Processor& p, int c) { return p.getKitLength (1, c); }, 10 } },
          [] (Editor& e, int c) -> TessarinKovo::ValueCellBase* { return e.kitTab->lengthCells[2][(size_t) c].get(); } },
        { "note of KIT 1", vst3, 1,
          [] (Editor& e, Processor& p, int r) -> TessarinKovo::PickerOverlay* {
              e.openNoteSelectorOverlay (r, 0, e.kitTab->noteCells[0][(size_t) r].get());
              setParameter (p, "sn_note", 40.0f);
              return e.notePicker.get();
          },
          { { [] (Processor& p, int c) { return (int) value (p, Processor::makeKitParameterId (1, c, 0)); }, 40 } },
          nullptr },
        { "harmonic receiver", vst3, 0,
          [] (Editor& e, Processor&, int r) -> TessarinKovo::PickerOverlay* {
              e.openHarmonicOutputOverlay (r, e.harmonicTab->outputCells[(size_t) r].get());
              e.outputPicker->onPick (3);
              return e.outputPicker.get();
          },
          { { [] (Processor& p, int c) { return (int) p.getHarmonicReceiverRoute (c); }, 3 } },
          [] (Editor& e, int c) -> TessarinKovo::ValueCellBase* { return e.harmonicTab->outputCells[(size_t) c].get(); } },
        { "drum receiver", vst3, 1,
          [] (Editor& e, Processor&, int r) -> TessarinKovo::PickerOverlay* {
              e.openDrumOutputOverlay (r, e.kitTab->auxOutCells[(size_t) r].get());
              e.outputPicker->onPick (5);
              return e.outputPicker.get();
          },
          { { [] (Processor& p, int c) { return (int) p.getDrumReceiverRoute (c); }, 5 } },
          nullptr },
        { "drum MIDI channel", standalone, 2,
          [] (Editor& e, Processor&, int r) -> TessarinKovo::PickerOverlay* {
              e.openDrumOutputOverlay (r, e.kitTab->auxOutCells[(size_t) r].get());
              clickIn (e.outputPicker->findCell (3)); // channel 4
              return e.outputPicker.get();
          },
          { { [] (Processor& p, int c) { return p.getDrumMidiChannel (c); }, 4 } },
          nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorRig rig (c.wrapper);
        auto& e = rig.e();
        auto& p = *rig.processor;
        auto* picker = c.open (e, p, c.row);
        ASSERT_NE (picker, nullptr);
        ASSERT_TRUE ((bool) picker->onHoldMirror);
        for (int ch = 0; ch < 6; ++ch)
            if (c.cell)
                EXPECT_FALSE (c.cell (e, ch)->flash.active) << "channel " << ch << " blinks before the hold";
        picker->onHoldMirror();
        for (int ch = 0; ch < 6; ++ch)
        {
            for (const auto& copy : c.copies)
                EXPECT_EQ (copy.read (p, ch), copy.expected) << "channel " << ch;
            if (c.cell)
                EXPECT_EQ (c.cell (e, ch)->flash.active, ch != c.row) << "channel " << ch;
        }
    }
}

TEST (KovoEditorPickers, AnOpenPluginOutputPickerKeepsTheRoutesSelectionThroughAStateRestore)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& p = *rig.processor;
    // Route 3; the MIDI channel (the standalone program's choice) says something else.
    p.setHarmonicReceiverRoute (2, 3);
    p.setHarmonicMidiChannel (2, 8);
    p.setHarmonicOutputPort (2, "KOVO 3");
    juce::MemoryBlock state;
    p.getStateInformation (state);
    p.setHarmonicOutputPort (2, "KOVO 2"); // so that the restore changes the output
    pump();

    e.openHarmonicOutputOverlay (2, e.harmonicTab->outputCells[2].get());
    auto& picker = *e.outputPicker;
    ASSERT_TRUE (picker.isVisible());
    ASSERT_FALSE (picker.portMode);
    ASSERT_EQ (picker.selectedIndex, 3);

    bool outputChanged = false;
    auto refresh = e.harmonicTab->onOutputPortChanged;
    e.harmonicTab->onOutputPortChanged = [&outputChanged, refresh] (int channel) {
        outputChanged = outputChanged || channel == 2;
        refresh (channel);
    };

    p.setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_TRUE (eventually ([&] { pump (5); return outputChanged; })) << "the restore changed no output";
    EXPECT_TRUE (picker.isVisible());
    EXPECT_EQ (picker.selectedIndex, 3);
    for (auto& cell : picker.choiceCells)
        EXPECT_EQ (cell->selected, cell->value == 3) << "cell " << cell->value;
}

TEST (KovoEditorPickers, AnOutputPickerFollowsOnlyItsOwnTabsState)
{
    EditorRig rig;
    auto& e = rig.e();
    e.openHarmonicOutputOverlay (2, e.harmonicTab->outputCells[2].get());
    auto& picker = *e.outputPicker;
    const auto before = picker.statusText;
    ASSERT_TRUE ((bool) e.kitTab->onRoutingStatus);
    e.kitTab->onRoutingStatus ("FROM KIT", true, "detail");
    EXPECT_EQ (picker.statusText, before);
    e.harmonicTab->onRoutingStatus ("FROM HARMONIC", true, "detail");
    EXPECT_EQ (picker.statusText, "FROM HARMONIC");
    EXPECT_TRUE (picker.statusIsWarning);
}

TEST (KovoEditorPickers, AnOpenPickerTakesTheNewThemesChannelColour)
{
    EditorRig rig;
    auto& e = rig.e();
    e.tabs->setCurrentTabIndex (4); // the HARMONIC tab resolves the channel colours on screen
    e.openShapeOverlay (2, e.harmonicTab->shapeCells[2].get());
    e.openNoteSelectorOverlay (0, 0, e.kitTab->noteCells[0][0].get()); // closes the shape picker
    pump();
    e.openShapeOverlay (2, e.harmonicTab->shapeCells[2].get());
    auto light = rig.processor->getColourScheme();
    selectThemeByName (*rig.processor->getThemeList(), "Light", light);
    rig.processor->setColourScheme (light);
    e.handleThemeChanged();
    const auto hh = juce::Colour (ColorScheme::lightValues[KovoColourIds::hhColourId - KovoColourIds::backgroundColourId]);
    EXPECT_TRUE (isOpen (e.shapePicker.get()));
    EXPECT_EQ (e.shapePicker->accentColour, hh);
    EXPECT_EQ (e.shapePicker->findCell (5)->accentColour, hh);
}

TEST (KovoEditorPickers, CloseAllPopupsForgetsEverySourceAndLeavesNoModalState)
{
    EditorRig rig;
    auto& e = rig.e();
    e.openHarmonicOutputOverlay (3, e.harmonicTab->outputCells[3].get());
    ASSERT_EQ (e.harmonicTab->activeOutputRow, 3);
    e.closeAllPopups();
    EXPECT_EQ (e.outputSource, nullptr);
    EXPECT_EQ (e.outputChannel, -1);
    EXPECT_FALSE (highlighted (*e.harmonicTab->outputCells[3]));
    EXPECT_EQ (e.harmonicTab->activeOutputRow, -1);
    pump();
    EXPECT_FALSE (e.outputPicker->isVisible());
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST (KovoEditorPickers, ALateCloseOfAnEarlierShowingTouchesNothing)
{
    EditorRig rig;
    auto& e = rig.e();
    // Closed by a second click and opened on another row before the close is reported.
    ASSERT_TRUE (pressCell (*e.harmonicTab->shapeCells[0]));
    ASSERT_TRUE (pressCell (*e.harmonicTab->shapeCells[0]));
    e.openShapeOverlay (4, e.harmonicTab->shapeCells[4].get());
    pump();
    EXPECT_TRUE (isOpen (e.shapePicker.get()));
    EXPECT_EQ (e.shapeSource, e.harmonicTab->shapeCells[4].get());
    EXPECT_TRUE (highlighted (*e.harmonicTab->shapeCells[4]));
    EXPECT_NE (e.pickerAttachments[0], nullptr);

    // Another picker's close, reported after the next picker made its follow, leaves that follow.
    e.openOctaveOverlay (1, e.harmonicTab->octaveCells[1].get());
    pump();
    EXPECT_FALSE (e.shapePicker->isVisible());
    EXPECT_NE (e.pickerAttachments[0], nullptr);
    EXPECT_NE (e.pickerAttachments[1], nullptr);
    setParameter (*rig.processor, "sn_harmonic_octaves", 3.0f);
    EXPECT_EQ (e.octavePicker->repeatRange, 4);
}

TEST (KovoEditorPickers, MirrorAndParameterSetterLimits)
{
    EditorRig rig;
    auto& e = rig.e();
    auto& p = *rig.processor;
    setParameter (p, "bd_harmonic_shape", 5.0f);
    e.mirrorHarmonicParameter ("_harmonic_shape", 6);
    e.mirrorHarmonicParameter ("_no_such_parameter", 0);
    for (int c = 1; c < 6; ++c)
        EXPECT_EQ ((int) value (p, TessarinKovoParameters::channelPrefix (c) + "harmonic_shape"), 0);

    e.setParameterFromUi ("active_kit", 9); // past the end: the last kit
    EXPECT_EQ ((int) value (p, "active_kit"), 3);
    e.setParameterFromUi ("hh_swing", 7);
    EXPECT_FLOAT_EQ (value (p, "hh_swing"), 7.0f);
    e.setParameterFromUi ("no_such_parameter", 1);
}
