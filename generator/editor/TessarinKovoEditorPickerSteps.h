#pragma once

// What the editor's picker files share: small helpers and the steps every cell picker takes.

#include "generator/editor/TessarinKovoEditor.h"

#include "foundation/themes/ColorScheme.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/editor/DrumTabbedComponent.h"
#include "generator/editor/EditorNumbers.h"
#include "generator/editor/SettingsOverlay.h"
#include "generator/editor/TutorialOverlay.h"
#include "generator/engine/ChannelSet.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/presets/browser/UnifiedBrowserOverlay.h"
#include "generator/processor/state/GlobalSettings.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/HarmonicTabComponent.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/PatternTabComponent.h"
#include "generator/tabs/TabHelpers.h"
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

#include <array>
#include <memory>
#include <vector>

namespace kovoEditorPickers
{
// The channel's colour as the tab resolves it; TextPrimary for a channel outside the six.
inline juce::Colour channelColourIn (const juce::Component& tab, int channel)
{
    return tab.findColour (EditorNumbers::validChannel (channel) ? KovoColourIds::bdColourId + channel : KovoColourIds::textPrimaryColourId);
}

inline juce::String channelIdOf (int channel)
{
    return EditorNumbers::validChannel (channel) ? juce::String (ChannelSet::channelId (channel)) : juce::String();
}

// The shape cell has only its flag; its bracket takes the cell's own colour.
inline void setHighlight (ShapeCellDisplay& cell, bool on, juce::Colour, bool)
{
    if (cell.highlighted == on)
        return;
    cell.highlighted = on;
    cell.repaint();
}

inline void setHighlight (LockCellDisplay& cell, bool on, juce::Colour colour, bool)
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

inline juce::StringArray midiChannelNames()
{
    juce::StringArray names;
    for (int m = 1; m <= 16; ++m)
        names.add (juce::String (m));
    return names;
}

inline std::vector<juce::String> toVector (const juce::StringArray& names)
{
    return { names.begin(), names.end() };
}

template <typename Picker>
bool isOpen (const std::unique_ptr<Picker>& picker)
{
    return TessarinKovo::PickerLauncher::isOpen (picker.get());
}
} // namespace kovoEditorPickers

template <typename Picker, typename Cell>
Picker* TessarinKovoEditor::showPickerFor (std::unique_ptr<Picker>& slot, Cell*& source, int& sourceChannel, Cell* cell,
                                           int channel, juce::Colour colour)
{
    using TessarinKovo::PickerLauncher;
    if (PickerLauncher::closeOnSecondClick (slot.get(), source == cell))
        return nullptr;
    closePanelsForPicker();
    PickerLauncher::closePickersIn (cellPickers(), slot.get());
    auto& picker = PickerLauncher::makeShown (slot, *this);
    PickerLauncher::moveHighlight (source, cell, [colour] (Cell& c, bool on) { kovoEditorPickers::setHighlight (c, on, colour, false); });
    sourceChannel = channel;
    repaint();
    return &picker;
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
        kovoEditorPickers::setHighlight (*cell, false, {}, false);
        if (source == cell)
        {
            source = nullptr;
            sourceChannel = -1;
        }
    }
    if (releaseFollow)
        pickerLauncher.releaseFollowsOf (picker);
    repaint();
    return true;
}
