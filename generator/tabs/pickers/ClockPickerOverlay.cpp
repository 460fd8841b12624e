#include "generator/tabs/pickers/ClockPickerOverlay.h"
#include "generator/engine/timing/ClockRatioTable.h"
#include <algorithm>

namespace TessarinKovo
{
ClockPickerOverlay::ValueCell::ValueCell() : PickerCell (Behaviour::immediate) {}

void ClockPickerOverlay::ValueCell::firePick()
{
    callIfSet (onPick, value);
}

void ClockPickerOverlay::ValueCell::paint (juce::Graphics& g)
{
    paintOutlinedSquare (g, label);
}

void ClockPickerOverlay::ContentComponent::paint (juce::Graphics& g)
{
    const int hh = juce::roundToInt (owner.headerHeight);
    const int width = std::max (0, getWidth() - owner.sideInset - 2);
    drawSectionTitle (g, *this, "DIVIDER/MULTIPLIER", { owner.sideInset, 0, width, hh }, true);
    drawSectionTitle (g, *this, "DIVIDER", { owner.sideInset, owner.sectionHeadingTop[1], width, hh });
    drawSectionTitle (g, *this, "MULTIPLIER", { owner.sideInset, owner.sectionHeadingTop[2], width, hh });
}

//==============================================================================
ClockPickerOverlay::ClockPickerOverlay()
{
    overlayWidth = 224.0f;
    cellWidth = 50.0f;
    sectionGap = 6.0f;
    widthFactor = 3.2f;
    selectedValue = kNeutralClockRatioIndex;
    viewport.setScrollBarPosition (false, true);
    viewport.setViewedComponent (&content, false);
    buildCells();
}

ClockPickerOverlay::~ClockPickerOverlay()
{
    closeTimer.stopTimer();
    onHoldMirror = nullptr;
    cells.clear();
    viewport.setViewedComponent (nullptr, false);
}

std::vector<ClockPickerOverlay::RatioCell> ClockPickerOverlay::makeRatioTable()
{
    std::vector<RatioCell> table;
    table.push_back ({ kNeutralClockRatioIndex, "OFF", 0, 0, 0 });
    // Divisions from the mildest (/1.5, index 10) down to /10 (index 0), then the multiplications.
    for (int k = 0; k < 11; ++k)
    {
        const int index = kNeutralClockRatioIndex - 1 - k;
        table.push_back ({ index, clockRatioName (index), 1, k / 4, k % 4 });
    }
    for (int k = 0; k < 11; ++k)
    {
        const int index = kNeutralClockRatioIndex + 1 + k;
        table.push_back ({ index, clockRatioName (index), 2, k / 4, k % 4 });
    }
    return table;
}

void ClockPickerOverlay::buildCells()
{
    cells.clear();
    content.removeAllChildren();
    ratioCells = makeRatioTable();
    for (const auto& record : ratioCells)
    {
        auto cell = std::make_unique<ValueCell>();
        cell->value = record.index;
        cell->label = record.label;
        cell->setTitle (record.label);
        cell->onPick = [this] (int picked)
        {
            selectedValue = picked;
            refreshCells();
            callIfSet (onPick, picked);
        };
        wireCell (*cell);
        content.addAndMakeVisible (*cell);
        cells.push_back (std::move (cell));
    }
}

void ClockPickerOverlay::show (juce::Component* anchorCell, juce::Component* topRef, juce::Colour colour, int currentIndex,
                               std::function<void (int)> pick, bool endAtBottom,
                               const juce::Array<juce::Component*>& passThrough, juce::Component* bottomRef)
{
    beginShow (anchorCell, topRef, bottomRef, colour, std::move (pick));
    endAtAnchorBottom = endAtBottom;
    widthFactor = 3.2f;
    selectedValue = currentIndex;
    setThumbColourToFill();
    if (openAtAnchor (passThrough, [this] { refreshCells(); }))
        scrollToSelected();
}

void ClockPickerOverlay::refreshCells()
{
    for (auto& cell : cells)
    {
        cell->setState (cell->value == selectedValue, accentColour);
    }
}

void ClockPickerOverlay::scrollToSelected()
{
    for (auto& cell : cells)
        if (cell->value == selectedValue)
        {
            scrollCellIntoView (cell.get());
            return;
        }
}

//==============================================================================
bool ClockPickerOverlay::updateBoundsFromParent()
{
    const auto a = anchorInParent();
    if (a.isEmpty())
        return false;
    const int h = a.getHeight();
    setCommonMetrics (h, 0.2);
    const int w = rnd (3.2 * a.getWidth());
    const double room = w - padLeft - viewport.getScrollBarThickness() - 4.0 - std::max (2, rnd (0.2 * h)) - 3.0 * cellGap;
    cellWidth = (float) std::max (20, rnd (room / 4.0));

    const int top = frameTop (a);
    const int bottom = frameBottom();
    const int x = openX (OpenSide::mirroredLeft, a, w);
    const int gap = juce::roundToInt (cellGap);
    const int cw = juce::roundToInt (cellWidth);
    const int hh = juce::roundToInt (headerHeight);
    const int s = std::max (16, std::min (cw, rnd (0.75 * h)));
    const int wanted = endAtAnchorBottom ? a.getBottom() - top
                                         : h + hh + 2 * (rnd (0.2 * h) + 6 + 2 * (gap + cw) + rnd (0.12 * h) + gap + hh + s);
    applyFrameBounds (x, top, w, std::min (bottom - top, wanted), a);
    return true;
}

void ClockPickerOverlay::resized()
{
    const int cw = juce::roundToInt (cellWidth);
    const int gap = juce::roundToInt (cellGap);
    const int rh = juce::roundToInt (rowHeight);
    const int hh = juce::roundToInt (headerHeight);
    const int sg = juce::roundToInt (sectionGap);
    const int pitch = cw + gap;
    sideInset = std::max (2, rnd (0.2 * rh));
    const int s = std::max (16, std::min (cw, rnd (0.75 * rh)));

    viewport.setBounds (4, juce::roundToInt (padTop), std::max (0, getWidth() - juce::roundToInt (padLeft) - 12),
                        std::max (0, getHeight() - juce::roundToInt (padTop + padBottom)));

    const int block = hh + pitch + s + sg + gap;
    sectionHeadingTop[0] = 0;
    sectionRowTop[0] = hh + 4;
    sectionHeadingTop[1] = hh + 4 + sg + gap + s;
    sectionRowTop[1] = sg + gap + s + 2 * (hh + 4);
    sectionHeadingTop[2] = 2 * block + 8;
    sectionRowTop[2] = hh + 12 + 2 * block;

    content.setSize (std::max (0, viewport.getWidth() - viewport.getScrollBarThickness()),
                     rh + 12 + hh + 2 * (hh + 2 * pitch + s + sg + gap));

    for (size_t i = 0; i < cells.size() && i < ratioCells.size(); ++i)
    {
        const auto& r = ratioCells[i];
        cells[i]->setBounds (pitch * r.column + sideInset, pitch * r.row + sectionRowTop[r.section], cw, rh);
    }
    content.repaint();
}
} // namespace TessarinKovo
