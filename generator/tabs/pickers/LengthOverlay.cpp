#include "generator/tabs/pickers/LengthOverlay.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/engine/timing/NoteLengths.h"
#include <algorithm>

namespace TessarinKovo
{
LengthOverlay::ValueCell::ValueCell (CellKind cellKind, int baseIndex, juce::String shortText, juce::String longText)
    : kind (cellKind)
{
    value = baseIndex;
    shortLabel = std::move (shortText);
    longLabel = std::move (longText);
    setTitle ((shortLabel + " " + longLabel).trim());
}

void LengthOverlay::ValueCell::firePick()
{
    callIfSet (onPick, kind, value);
}

void LengthOverlay::ValueCell::paint (juce::Graphics& g)
{
    const auto bands = paintBandedBackground (g, 1.0f, true);
    const auto text = selected ? accentColour : PickerOverlay::schemeColour (*this, KovoColourIds::textHeaderColourId);
    paintLabels (g, bands, text, false, 0.0f);
}

//==============================================================================
const char* LengthOverlay::longLabelOf (int base)
{
    static const char* const labels[baseCount] = { "128TH NOTE",   "64TH NOTE", "32ND NOTE", "16TH NOTE", "8TH NOTE", "QUARTER NOTE",
                                                   "HALF NOTE",    "1 BAR",     "2 BARS",    "4 BARS",    "8 BARS",   "16 BARS" };
    return base >= 0 && base < baseCount ? labels[base] : "";
}

int LengthOverlay::codeAfterPick (int current, CellKind kind, int base)
{
    const int b = current % baseCount;
    switch (kind)
    {
        case CellKind::Length:
            return base + (current / baseCount) * baseCount;
        case CellKind::Triplet:
            return current >= 12 && current <= 23 ? b : b + 12;
        case CellKind::Dotted:
            return current >= 24 && current <= 35 ? b : b + 24;
    }
    return current;
}

LengthOverlay::LengthOverlay() : LengthCodeOverlay ("NOTE LENGTH")
{
    overlayWidth = 372.0f;
    cellWidth = 78.0f;
    sectionGap = 6.0f;
    widthFactor = 6.0f;

    for (int base = 0; base < baseCount; ++base)
        cells.push_back (std::make_unique<ValueCell> (CellKind::Length, base, noteLengthBaseName (base), longLabelOf (base)));
    cells.push_back (std::make_unique<ValueCell> (CellKind::Triplet, -1, "T", "TRIPLET"));
    cells.push_back (std::make_unique<ValueCell> (CellKind::Dotted, -1, "D", "DOTTED"));
    for (auto& cell : cells)
    {
        cell->onPick = [this] (CellKind kind, int base) { pickCell (kind, base); };
        wireCell (*cell);
        content.addAndMakeVisible (*cell);
    }
}

LengthOverlay::~LengthOverlay()
{
    closeTimer.stopTimer();
    onHoldMirror = nullptr;
    cells.clear();
}

void LengthOverlay::setOnHoldMirror (std::function<void()> mirror)
{
    onHoldMirror = std::move (mirror);
    content.repaint();
}

void LengthOverlay::pickCell (CellKind kind, int base)
{
    value = codeAfterPick (value, kind, base);
    refreshSelection();
    callIfSet (onPick, value);
}

void LengthOverlay::show (juce::Component* anchorCell, juce::Component* topRef, juce::Colour colour, int code,
                          std::function<void (int)> pick, const juce::Array<juce::Component*>& passThrough,
                          juce::Component* bottomRef)
{
    beginShow (anchorCell, topRef, bottomRef, colour, std::move (pick));
    value = std::clamp (code, 0, kNoteLengthCodeCount - 1);
    widthFactor = 6.0f;
    // The scroll bar shows only when the cells do not fit (a short tab).
    setThumbColourToFill();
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

void LengthOverlay::refreshSelection()
{
    const int c = value;
    for (auto& cell : cells)
    {
        bool sel = false;
        switch (cell->kind)
        {
            case CellKind::Length:
                sel = cell->value == c % baseCount;
                break;
            case CellKind::Triplet:
                sel = c / baseCount == 1;
                break;
            case CellKind::Dotted:
                sel = c / baseCount == 2;
                break;
        }
        cell->setState (sel, cell->accentColour);
    }
}

bool LengthOverlay::updateBoundsFromParent()
{
    return placeFullHeight (OpenSide::rightElseMirroredLeft);
}

void LengthOverlay::resized()
{
    const int pad = juce::roundToInt (padLeft);
    const int x = mirrored ? pad : pad + 8;
    // A scroll bar, when the cells do not fit, sits away from the tab.
    viewport.setScrollBarPosition (! mirrored, true);
    layoutViewport (x, getWidth() - (mirrored ? 12 : 4) - x);
    contentInset = mirrored ? std::max (0, viewport.getScrollBarThickness() - pad + 13) : 0;
    juce::Array<CodeCell*> ordered;
    for (auto& cell : cells)
        ordered.add (cell.get());
    layoutCodeCells (ordered);
}
} // namespace TessarinKovo
