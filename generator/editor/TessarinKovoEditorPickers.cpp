#include "generator/editor/TessarinKovoEditorPickerSteps.h"

#include <set>

using namespace kovoEditorPickers;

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

std::array<juce::Component*, 6> TessarinKovoEditor::cellPickers() const
{
    return { shapePicker.get(), lockPicker.get(), notePicker.get(), lengthPicker.get(), octavePicker.get(), outputPicker.get() };
}

void TessarinKovoEditor::exitVisiblePickers (PickerGroup group)
{
    if (group == PickerGroup::kitMappingBrowser)
        TessarinKovo::PickerLauncher::closePickers ({ shapePicker.get(), lockPicker.get(), notePicker.get() });
    else
        TessarinKovo::PickerLauncher::closePickersIn (cellPickers());
}

void TessarinKovoEditor::setParameterFromUi (const juce::String& parameterId, int value)
{
    auto* param = processor.getParameterTree().getParameter (parameterId);
    if (param == nullptr)
        return;
    const auto& range = param->getNormalisableRange();
    TabHelpers::setNormalisedAsGesture (*param, range.convertTo0to1 (range.snapToLegalValue ((float) value)));
}

void TessarinKovoEditor::setNormalisedFromUi (const juce::String& parameterId, float normalised)
{
    auto* param = processor.getParameterTree().getParameter (parameterId);
    if (param == nullptr)
        return;
    TabHelpers::setNormalisedAsGesture (*param, normalised);
}

void TessarinKovoEditor::mirrorHarmonicParameter (const juce::String& suffix, int channel)
{
    if (! EditorNumbers::validChannel (channel))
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
    return value != nullptr ? juce::jlimit (0, 3, EditorNumbers::truncToInt (value->load())) : 0;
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
    picker.onCellClicked = pickerLauncher.closeAfterClickHook (picker);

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
    picker.show (cell, harmonicTab->shapeCells[0].get(), colour, shape != nullptr ? EditorNumbers::truncToInt (shape->load()) : 0,
                 [self, from, shapeId] (int code) {
                     if (self == nullptr || self->shapePicker == nullptr)
                         return;
                     if (code >= 0)
                         self->setParameterFromUi (shapeId, code);
                     else
                         self->pickerClosed (*self->shapePicker, self->shapeSource, self->shapeChannel, from.getComponent(), true);
                 },
                 cellList (harmonicTab->shapeCells), harmonicTab->shapeCells[5].get());

    pickerLauncher.follow (picker, shapeId, [self] (float v) {
        if (self != nullptr && self->shapePicker != nullptr)
            self->shapePicker->setSelectedShape (EditorNumbers::truncToInt (v));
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
    picker.onCellClicked = pickerLauncher.closeAfterClickHook (picker);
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
        cell, harmonicTab->octaveCells[0].get(), colour, octaves != nullptr ? EditorNumbers::truncToInt (octaves->load()) + 1 : 1,
        [self, from, octavesId] (int code) {
            if (self == nullptr || self->octavePicker == nullptr)
                return;
            if (code >= 1)
                self->setParameterFromUi (octavesId, code - 1);
            else
                self->pickerClosed (*self->octavePicker, self->octaveSource, self->octaveChannel, from.getComponent(), true);
        },
        transpose != nullptr ? EditorNumbers::truncToInt (transpose->load()) - 4 : 0,
        [self, transposeId] (int code) {
            if (self != nullptr)
                self->setParameterFromUi (transposeId, code + 4);
        },
        cellList (harmonicTab->octaveCells), 3.2f, harmonicTab->octaveCells[5].get());
    if (picker.isVisible())
        cell->setPickHighlight (true, colour, picker.mirrored);

    pickerLauncher.follow (
        picker, octavesId,
        [self] (float v) {
            if (self == nullptr || self->octavePicker == nullptr)
                return;
            self->octavePicker->repeatRange = juce::jlimit (1, 8, EditorNumbers::truncToInt (v) + 1);
            self->octavePicker->refreshSelection();
        },
        transposeId,
        [self] (float v) {
            if (self == nullptr || self->octavePicker == nullptr)
                return;
            self->octavePicker->transpose = juce::jlimit (-4, 4, EditorNumbers::truncToInt (v) - 4);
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
        currentPort = EditorNumbers::validChannel (channel) ? processor.getHarmonicOutputPort (channel) : juce::String ("KOVO 2");
    }
    showOutputPicker (picker, false, channel, cell, harmonicTab->outputCells, colour, selected, labels, taken, ports,
                      currentPort);
}

void TessarinKovoEditor::showOutputPicker (TessarinKovo::OutputOverlay& picker, bool kitCells, int channel,
                                           OutputCellDisplay* cell,
                                           const std::array<std::unique_ptr<OutputCellDisplay>, 6>& cells,
                                           juce::Colour colour, int selected, const std::vector<juce::String>& labels,
                                           const std::set<int>& taken, const juce::StringArray& ports,
                                           const juce::String& currentPort)
{
    picker.onCellClicked = pickerLauncher.closeAfterClickHook (picker);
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
            const int row = isOpen (outputPicker) && ! outputIsKit && outputSource != nullptr ? outputChannel : -1;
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
    if (! EditorNumbers::validChannel (channel))
        return;
    if (! isStandaloneProgram())
    {
        const int r = juce::jlimit (0, TessarinKovoProcessor::kMaxReceiverRoute,
                                    EditorNumbers::truncToInt (kitCells ? processor.getDrumReceiverRoute (channel)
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

//==============================================================================
void TessarinKovoEditor::openHarmonicLengthOverlay (int channel, LengthCellDisplay* cell)
{
    if (cell == nullptr || harmonicTab == nullptr)
        return;
    const auto id = ChannelSet::channelId (juce::jlimit (0, 5, channel)) + juce::String ("_harmonic_length");
    auto* value = processor.getParameterTree().getRawParameterValue (id);
    openLength (channel, cell, channelColourIn (*harmonicTab, channel), value != nullptr ? EditorNumbers::truncToInt (value->load()) : 3, id,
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
    picker.onCellClicked = pickerLauncher.closeAfterClickHook (picker);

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

    pickerLauncher.follow (picker, parameterId, [self] (float v) {
        if (self == nullptr || self->lengthPicker == nullptr)
            return;
        self->lengthPicker->value = juce::jlimit (0, 35, EditorNumbers::truncToInt (v));
        self->lengthPicker->refreshSelection();
    });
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
    picker.onCellClicked = pickerLauncher.closeAfterClickHook (picker);

    auto& tree = processor.getParameterTree();
    const auto lockId = channelIdOf (channel) + "_harmonic_lock";
    auto* lock = tree.getRawParameterValue (lockId);
    auto* shapeValue = tree.getRawParameterValue (channelIdOf (channel) + "_harmonic_shape");
    const int shape = shapeValue != nullptr ? EditorNumbers::truncToInt (shapeValue->load()) : 0;
    picker.show (
        cell, harmonicTab->lockCells[0].get(), colour, lock != nullptr ? EditorNumbers::truncToInt (lock->load()) : 0,
        [self, from, lockId] (int code) {
            if (self == nullptr || self->lockPicker == nullptr)
                return;
            if (code >= 0)
                self->setParameterFromUi (lockId, code);
            else
                self->pickerClosed (*self->lockPicker, self->lockSource, self->lockChannel, from.getComponent(), true);
        },
        cellList (harmonicTab->lockCells), harmonicTab->lockCells[5].get(), shape == 0 || shape == 1, shape == 50);

    pickerLauncher.follow (picker, lockId, [self] (float v) {
        if (self == nullptr || self->lockPicker == nullptr)
            return;
        self->lockPicker->value = EditorNumbers::truncToInt (v);
        self->lockPicker->refreshSelection();
    });
}

//==============================================================================
void TessarinKovoEditor::refreshOutputStatus (bool kitCells, const juce::String& portName, bool flag, const juce::String& secondText)
{
    if (! isOpen (outputPicker) || outputIsKit != kitCells)
        return;
    outputPicker->setCurrentSelection (portName, flag, secondText);
    if (auto* status = kitCells ? (kitTab != nullptr ? kitTab->routingStatus.get() : nullptr)
                                : (harmonicTab != nullptr ? harmonicTab->routingStatus.get() : nullptr))
        outputPicker->setAvailablePorts (toVector (status->labels), status->unavailable);
}

void TessarinKovoEditor::refreshOutputChannel (bool kitCells, int channel)
{
    if (! isOpen (outputPicker) || outputIsKit != kitCells || outputChannel != channel)
        return;
    const int cells = (int) outputPicker->choiceCells.size();
    // The plug-ins pick a receiver route, not a MIDI channel.
    if (! isStandaloneProgram())
    {
        const int route = ! EditorNumbers::validChannel (channel) ? 0
                          : kitCells ? juce::jlimit (0, TessarinKovoProcessor::kMaxReceiverRoute,
                                                     EditorNumbers::truncToInt (processor.getDrumReceiverRoute (channel)))
                                     : (harmonicTab != nullptr ? harmonicTab->getOutputRouteValue (channel) : 0);
        outputPicker->selectedIndex = cells > 0 ? juce::jlimit (0, cells - 1, route) : 0;
        outputPicker->refreshSelection();
        return;
    }
    const auto label = EditorNumbers::validChannel (channel) ? (kitCells ? processor.getDrumOutputPort (channel) : processor.getHarmonicOutputPort (channel))
                                              : juce::String (kitCells ? "KOVO 1" : "KOVO 2");
    if (! outputPicker->choiceCells.empty())
        outputPicker->buildPortDropdown (processor.getOutputPortChoices(), label);
    const int m = EditorNumbers::validChannel (channel) ? juce::jlimit (1, 16, kitCells ? processor.getDrumMidiChannel (channel)
                                                                           : processor.getHarmonicMidiChannel (channel))
                                         : (kitCells ? 10 : 1);
    outputPicker->selectedIndex = cells > 0 ? juce::jlimit (0, cells - 1, m - 1) : 6;
    outputPicker->refreshSelection();
}

void TessarinKovoEditor::closeAllPopups()
{
    exitVisiblePickers (PickerGroup::all);
    if (patternTab != nullptr)
        TessarinKovo::PickerLauncher::closePickers ({ patternTab->stepsPicker.get(), patternTab->pulsesPicker.get(),
                                                      patternTab->startPicker.get(), patternTab->clockPicker.get() });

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

    if (isOpen (shapePicker) && EditorNumbers::validChannel (shapeChannel))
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
        if (! isOpen (picker) || ! EditorNumbers::validChannel (channel))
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
