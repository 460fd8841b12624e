#include "generator/tabs/pickers/LockOverlay.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/engine/timing/NoteLengths.h"
#include <algorithm>

namespace TessarinKovo
{
LockOverlay::ValueCell::ValueCell (CellKind cellKind, int baseIndex, juce::String shortText, juce::String longText)
    : kind (cellKind)
{
    value = baseIndex;
    shortLabel = std::move (shortText);
    longLabel = std::move (longText);
    setTitle ((shortLabel + " " + longLabel).trim());
}

void LockOverlay::ValueCell::firePick()
{
    callIfSet (onPick, kind, value);
}

void LockOverlay::ValueCell::paint (juce::Graphics& g)
{
    const auto bands = paintBandedBackground (g, enabled ? 1.0f : 0.4f, false);
    const auto header = PickerOverlay::schemeColour (*this, KovoColourIds::textHeaderColourId);
    const auto text = selected ? accentColour : enabled ? header : header.withAlpha ((juce::uint8) 89);
    paintLabels (g, bands, text, kind == CellKind::Pulse, dotDiameter);
}

//==============================================================================
const char* LockOverlay::longLabelOf (int base)
{
    static const char* const labels[baseCount] = { "1/64 BAR", "1/32 BAR", "1/16 BAR", "1/8 BAR", "1/4 BAR", "1/2 BAR",
                                                   "1 BAR",    "2 BARS",   "4 BARS",   "8 BARS",  "16 BARS" };
    return base >= 0 && base < baseCount ? labels[base] : "";
}

int LockOverlay::codeAfterPick (int current, CellKind kind, int base)
{
    const int b = current >= 1 ? baseOf (current) : 0;
    const int modifier = current >= 1 ? modifierOf (current) : 0;
    switch (kind)
    {
        case CellKind::Pulse:
            return 0;
        case CellKind::Triplet:
            return current == 0 ? 0 : modifier == 1 ? 1 + b : 1 + baseCount + b;
        case CellKind::Dotted:
            return current == 0 ? 0 : modifier == 2 ? 1 + b : 1 + 2 * baseCount + b;
        case CellKind::Length:
            return current == 0 ? 1 + base : 1 + modifier * baseCount + base;
    }
    return current;
}

LockOverlay::LockOverlay() : LengthCodeOverlay ("LOCK EACH NOTE FOR...")
{
    overlayWidth = 372.0f;
    cellWidth = 78.0f;
    sectionGap = 14.0f;
    widthFactor = 6.0f;

    cells.push_back (std::make_unique<ValueCell> (CellKind::Pulse, -1, "", "PULSE"));
    for (int base = 0; base < baseCount; ++base)
        cells.push_back (std::make_unique<ValueCell> (CellKind::Length, base, harmonicLengthName (base), longLabelOf (base)));
    cells.push_back (std::make_unique<ValueCell> (CellKind::Triplet, -1, "T", "TRIPLET"));
    cells.push_back (std::make_unique<ValueCell> (CellKind::Dotted, -1, "D", "DOTTED"));
    for (auto& cell : cells)
    {
        cell->onPick = [this] (CellKind kind, int base) { pickCell (kind, base); };
        wireCell (*cell);
        content.addAndMakeVisible (*cell);
    }
}

LockOverlay::~LockOverlay()
{
    closeTimer.stopTimer();
    onHoldMirror = nullptr;
    cells.clear();
}

void LockOverlay::pickCell (CellKind kind, int base)
{
    value = codeAfterPick (value, kind, base);
    refreshSelection();
    callIfSet (onPick, value);
}

void LockOverlay::show (juce::Component* anchorCell, juce::Component* topRef, juce::Colour colour, int code,
                        std::function<void (int)> pick, const juce::Array<juce::Component*>& passThrough,
                        juce::Component* bottomRef, bool onlyPulse, bool nothingEnabled)
{
    beginShow (anchorCell, topRef, bottomRef, colour, std::move (pick));
    widthFactor = 6.0f;
    value = code;
    pulseOnly = onlyPulse;
    // The scroll bar shows only when the cells do not fit (a short tab).
    setThumbColourToFill();
    allDisabled = nothingEnabled;
    openAtAnchor (passThrough, [this]
                  {
                      for (auto& cell : cells)
                      {
                          cell->accentColour = accentColour;
                          cell->repaint();
                      }
                      refreshSelection();
                  });
}

void LockOverlay::refreshSelection()
{
    const int c = value;
    for (auto& cell : cells)
    {
        bool sel = false, en = true;
        if (allDisabled)
        {
            en = false;
        }
        else if (pulseOnly)
        {
            sel = cell->kind == CellKind::Pulse;
            en = sel;
        }
        else
        {
            switch (cell->kind)
            {
                case CellKind::Pulse:
                    sel = c == 0;
                    break;
                case CellKind::Length:
                    sel = c >= 1 && cell->value == baseOf (c);
                    break;
                case CellKind::Triplet:
                    sel = c >= 1 && modifierOf (c) == 1;
                    en = c >= 1;
                    break;
                case CellKind::Dotted:
                    sel = c >= 1 && modifierOf (c) == 2;
                    en = c >= 1;
                    break;
            }
        }
        if (sel != cell->selected || en != cell->enabled)
        {
            cell->selected = sel;
            cell->enabled = en;
            cell->repaint();
        }
    }
}

bool LockOverlay::updateBoundsFromParent()
{
    return placeFullHeight (OpenSide::rightElseShiftedLeft);
}

void LockOverlay::updateOwnMetrics (int anchorHeight)
{
    dotDiameter = std::max (std::max ((float) (anchorHeight - 10) * 0.9f - 4.0f, 1.0f) * 0.45f, 8.0f);
}

void LockOverlay::resized()
{
    const int x = juce::roundToInt (padLeft) + 8;
    layoutViewport (x, getWidth() - juce::roundToInt (padLeft) - 12);
    contentInset = 0;
    juce::Array<CodeCell*> ordered;
    for (auto& cell : cells)
    {
        cell->dotDiameter = dotDiameter;
        ordered.add (cell.get());
    }
    layoutCodeCells (ordered);
}
} // namespace TessarinKovo
