#include "generator/editor/TessarinKovoEditorPickerSteps.h"

#include <set>

using namespace kovoEditorPickers;

// Pickers opened from the KIT tab's cells, and the copy between kits

void TessarinKovoEditor::openDrumOutputOverlay (int channel, OutputCellDisplay* cell)
{
    if (cell == nullptr || kitTab == nullptr || ! EditorNumbers::validChannel (channel) || kitTab->auxOutCells[(size_t) channel] == nullptr)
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
        selected = juce::jlimit (0, TessarinKovoProcessor::kMaxReceiverRoute, EditorNumbers::truncToInt (processor.getDrumReceiverRoute (channel)));
    }
    showOutputPicker (picker, true, channel, cell, kitTab->auxOutCells, colour, selected, labels, taken, ports, currentPort);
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
    picker.onCellClicked = pickerLauncher.closeAfterClickHook (picker);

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
        picker.noteOff = kit >= 1 && kit <= 3 && EditorNumbers::validChannel (channel) && processor.getKitNoteOff (kit - 1, channel);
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
    if (auto* mappings = processor.mappingManager.get(); mappings != nullptr && validKit && EditorNumbers::validChannel (channel))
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
        cell, column[0].get(), colour, EditorNumbers::truncToInt (cell->valueSlider.getValue()),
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
        pickerLauncher.follow (
            picker, TessarinKovoProcessor::makeKitParameterId (1, channel, 0),
            [self] (float v) {
                if (self == nullptr || self->notePicker == nullptr)
                    return;
                self->notePicker->selectedValue = juce::jlimit (0, 127, EditorNumbers::truncToInt (v));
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
        pickerLauncher.follow (picker, {}, {});
}

void TessarinKovoEditor::mirrorKitNote (int kit, int channel)
{
    if (! EditorNumbers::validChannel (channel) || kit < 0 || kit > 3)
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
    if (isOpen (notePicker) && noteSource != nullptr)
    {
        kind = KitTabComponent::notePickerOpen;
        row = noteChannel;
    }
    else if (isOpen (outputPicker) && outputIsKit && outputSource != nullptr)
    {
        kind = KitTabComponent::outputPickerOpen;
        row = outputChannel;
    }
    else if (isOpen (lengthPicker) && lengthSource != nullptr)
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

void TessarinKovoEditor::openKitLengthOverlay (int channel, int kit, LengthCellDisplay* cell)
{
    if (cell == nullptr || kitTab == nullptr || kit < 0 || kit > 3 || ! EditorNumbers::validChannel (channel))
        return;
    const auto& column = kitTab->lengthCells[(size_t) kit];
    const auto id = kit == 0 ? TessarinKovoProcessor::makeKitParameterId (1, channel, 2) : juce::String();
    int code = 3;
    if (kit == 0)
    {
        auto* value = processor.getParameterTree().getRawParameterValue (id);
        code = value != nullptr ? juce::jlimit (0, 35, EditorNumbers::truncToInt (value->load())) : 3;
    }
    else
        code = processor.getKitLength (kit - 1, channel);

    juce::Array<juce::Component*> allLengthCells;
    for (auto& c : kitTab->lengthCells)
        allLengthCells.addArray (cellList (c));
    openLength (channel, cell, channelColourIn (*kitTab, channel), code, id, column[0].get(), column[5].get(), allLengthCells,
                true, kit);
}

void TessarinKovoEditor::mirrorKitLength (int kit, int channel)
{
    if (kit < 0 || kit > 3 || ! EditorNumbers::validChannel (channel))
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
            const int note = fromKit == 0 ? juce::jlimit (0, 127, EditorNumbers::truncToInt (raw (noteId, 0.0f)))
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
            const int code = juce::jlimit (0, 35, fromKit == 0 ? EditorNumbers::truncToInt (raw (lengthId, 3.0f)) : processor.getKitLength (fromKit - 1, c));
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
