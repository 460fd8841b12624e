#include "generator/tabs/pickers/OctaveOverlay.h"
#include <algorithm>

namespace TessarinKovo
{
OctaveOverlay::ValueCell::ValueCell (CellKind cellKind, int cellValue, juce::String text)
    : PickerCell (Behaviour::immediate), kind (cellKind), label (std::move (text))
{
    value = cellValue;
    setTitle ((kind == CellKind::Transpose ? "TRANSPOSE " : "CHORD REPEAT / ARP RANGE ") + label);
}

void OctaveOverlay::ValueCell::firePick()
{
    callIfSet (onPick, kind, value);
}

void OctaveOverlay::ValueCell::paint (juce::Graphics& g)
{
    paintOutlinedSquare (g, label);
}

void OctaveOverlay::ContentComponent::paint (juce::Graphics& g)
{
    const int width = std::max (0, getWidth() - owner.contentInset - 2);
    const int hh = juce::roundToInt (owner.headerHeight);
    drawSectionTitle (g, *this, "TRANSPOSE", { owner.contentInset + 2, owner.transposeTitleY, width, hh });
    drawSectionTitle (g, *this, "CHORD REPEAT / ARP RANGE", { owner.contentInset + 2, owner.repeatTitleY, width, hh }, true);
}

//==============================================================================
OctaveOverlay::OctaveOverlay()
{
    overlayWidth = 70.0f;
    cellWidth = 60.0f;
    sectionGap = 6.0f;
    widthFactor = 1.0f;
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    viewport.setViewedComponent (&content, false);
    buildCells();
}

OctaveOverlay::~OctaveOverlay()
{
    closeTimer.stopTimer();
    onHoldMirror = nullptr;
    onRepeatRangePicked = nullptr;
    onTransposePicked = nullptr;
    transposeCells.clear();
    repeatRangeCells.clear();
    viewport.setViewedComponent (nullptr, false);
}

void OctaveOverlay::buildCells()
{
    transposeCells.clear();
    repeatRangeCells.clear();
    auto add = [this] (std::vector<std::unique_ptr<ValueCell>>& list, CellKind kind, int v, juce::String text)
    {
        auto cell = std::make_unique<ValueCell> (kind, v, std::move (text));
        cell->onPick = [this] (CellKind k, int picked) { pickCell (k, picked); };
        wireCell (*cell);
        content.addAndMakeVisible (*cell);
        list.push_back (std::move (cell));
    };
    add (transposeCells, CellKind::Transpose, 0, "OFF");
    for (int v = 1; v <= 4; ++v)
        add (transposeCells, CellKind::Transpose, v, "+" + juce::String (v));
    for (int v = 1; v <= 4; ++v)
        add (transposeCells, CellKind::Transpose, -v, "-" + juce::String (v));
    add (repeatRangeCells, CellKind::RepeatRange, 1, "OFF");
    for (int v = 2; v <= 8; ++v)
        add (repeatRangeCells, CellKind::RepeatRange, v, juce::String (v));
}

OctaveOverlay::ValueCell* OctaveOverlay::findCell (CellKind kind, int v) const
{
    for (auto& cell : kind == CellKind::Transpose ? transposeCells : repeatRangeCells)
        if (cell->value == v)
            return cell.get();
    return nullptr;
}

void OctaveOverlay::pickCell (CellKind kind, int v)
{
    auto& target = kind == CellKind::Transpose ? transpose : repeatRange;
    target = v;
    refreshSelection();
    auto callback = kind == CellKind::Transpose ? onTransposePicked : onRepeatRangePicked;
    if (callback)
        callback (v);
}

void OctaveOverlay::modalDismissed()
{
    juce::Component::SafePointer<OctaveOverlay> alive (this);
    callIfSet (onRepeatRangePicked, -1);
    if (alive != nullptr && ! alive->isCurrentlyModal (false))
        alive->setVisible (false);
}

void OctaveOverlay::show (juce::Component* anchorCell, juce::Component* topRef, juce::Colour colour, int count,
                          std::function<void (int)> repeatRangePicked, int transposeOctaves,
                          std::function<void (int)> transposePicked, const juce::Array<juce::Component*>& passThrough,
                          float factor, juce::Component* bottomRef)
{
    beginShow (anchorCell, topRef, bottomRef, colour, nullptr);
    onRepeatRangePicked = std::move (repeatRangePicked);
    onTransposePicked = std::move (transposePicked);
    repeatRange = std::clamp (count, 1, 8);
    transpose = std::clamp (transposeOctaves, -4, 4);
    widthFactor = std::max (factor, 1.0f);
    // The scroll bar shows only when the cells do not fit (a short tab).
    setThumbColourToFill();
    openAtAnchor (passThrough, [this]
                  {
                      for (auto* list : { &transposeCells, &repeatRangeCells })
                          for (auto& cell : *list)
                          {
                              cell->accentColour = accentColour;
                              cell->repaint();
                          }
                      refreshSelection();
                  });
}

void OctaveOverlay::refreshSelection()
{
    for (auto* list : { &transposeCells, &repeatRangeCells })
        for (auto& cell : *list)
        {
            cell->setState (cell->value == (cell->kind == CellKind::Transpose ? transpose : repeatRange), cell->accentColour);
        }
}

bool OctaveOverlay::updateBoundsFromParent()
{
    return placeFullHeight (preferLeft ? OpenSide::mirroredLeft : OpenSide::rightElseMirroredLeft);
}

void OctaveOverlay::resized()
{
    const int cw = juce::roundToInt (cellWidth);
    const int rh = juce::roundToInt (rowHeight);
    const int hh = juce::roundToInt (headerHeight);
    const int sg = juce::roundToInt (sectionGap);
    const int g = juce::roundToInt (cellWidth + cellGap);

    const int x = mirrored ? 4 : juce::roundToInt (padLeft) + 8;
    viewport.setScrollBarPosition (! mirrored, true);
    viewport.setBounds (x, juce::roundToInt (padTop), std::max (0, getWidth() - (mirrored ? 12 : 4) - x),
                        std::max (0, getHeight() - juce::roundToInt (padBottom + padTop)));
    content.setSize (viewport.getWidth(), 2 * (hh + 2 * g) + 8 + sg + rh);
    contentInset = mirrored ? std::max (0, viewport.getScrollBarThickness() + 10) : 0;
    transposeTitleY = 0;
    repeatTitleY = hh + 4 + 3 * g + sg;

    const int rows[3] = { hh + 4, hh + 4 + g, hh + 4 + 2 * g };
    for (size_t i = 0; i < transposeCells.size(); ++i)
    {
        auto& cell = *transposeCells[i];
        cell.accentColour = accentColour;
        const int row = i == 0 ? 0 : (int) (i - 1) / 4 + 1;
        const int column = i == 0 ? 0 : (int) (i - 1) % 4;
        cell.setBounds (contentInset + column * g, rows[row], cw, rh);
    }
    for (size_t i = 0; i < repeatRangeCells.size(); ++i)
    {
        auto& cell = *repeatRangeCells[i];
        cell.accentColour = accentColour;
        const int y = 2 * hh + (i < 4 ? 3 : 4) * g + sg + 8;
        cell.setBounds (contentInset + (int) (i % 4) * g, y, cw, rh);
    }
    content.repaint();
}
} // namespace TessarinKovo
