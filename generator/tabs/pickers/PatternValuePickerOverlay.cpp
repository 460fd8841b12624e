#include "generator/tabs/pickers/PatternValuePickerOverlay.h"
#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/GuiScale.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/fonts/SchemeFonts.h"
#include <algorithm>

namespace TessarinKovo
{
PatternValuePickerOverlay::ValueCell::ValueCell() : PickerCell (Behaviour::deferredForTouch)
{
    value = 1;
}

void PatternValuePickerOverlay::ValueCell::firePick()
{
    callIfSet (onPick, value);
}

void PatternValuePickerOverlay::ValueCell::paint (juce::Graphics& g)
{
    paintFadedSquare (g, label.isNotEmpty() ? label : juce::String (value), enabled);
}

void PatternValuePickerOverlay::ContentComponent::paint (juce::Graphics& g)
{
    const int hh = juce::roundToInt (owner.headerHeight);
    PickerOverlay::drawSectionTitle (g, *this, owner.title, { 0, 0, std::max (0, owner.numberGridRight()), hh });
    if (! owner.choiceColumn)
        return;

    const int choiceX = owner.getChoiceX();
    const int cw = juce::roundToInt (owner.cellWidth);
    g.setFont (makeSchemeFont (FontScheme::get().fontParameterName, *this));
    g.setColour (PickerOverlay::schemeColour (*this, KovoColourIds::textHeaderColourId));
    g.drawText ("RESET", juce::Rectangle<int> (choiceX, 0, cw, hh), juce::Justification::centred, true);

    const int pitch = juce::roundToInt (owner.cellWidth + owner.cellGap);
    const int choices = owner.choiceLabels.size();
    const int square = std::max (16, std::min (cw, PickerOverlay::rnd (0.75 * owner.rowHeight)));
    g.setColour (PickerOverlay::schemeColour (*this, KovoColourIds::fillColourId));
    g.fillRect ((choiceX + owner.numberGridRight()) / 2, hh + 4, 1, std::max (0, choices - 1) * pitch + square);
}

//==============================================================================
PatternValuePickerOverlay::PatternValuePickerOverlay()
{
    overlayWidth = 224.0f;
    cellWidth = 50.0f;
    rowHeight = 50.0f;
    widthFactor = 4.0f;
    viewport.setViewedComponent (&content, false);
    closeTimer.owner = this;
}

PatternValuePickerOverlay::~PatternValuePickerOverlay()
{
    closeTimer.stopTimer();
    valueCells.clear();
    choiceCells.clear();
    viewport.setViewedComponent (nullptr, false);
    onHoldMirror = nullptr;
    onChoiceHoldMirror = nullptr;
    onChoicePick = nullptr;
}

void PatternValuePickerOverlay::setRange (int first, bool zero)
{
    firstValue = first;
    lastValue = 32;
    withZero = zero;
    valueCells.clear();
    content.removeAllChildren();
    for (int v = firstValue; v <= lastValue; ++v)
        addValueCell (v);
    if (withZero)
        addValueCell (0);
}

std::unique_ptr<PatternValuePickerOverlay::ValueCell>
    PatternValuePickerOverlay::makeCell (int v, const juce::String& text, const juce::String& accessibleTitle,
                                         std::function<void (int)> pick, std::function<void()> PatternValuePickerOverlay::*mirror)
{
    auto cell = std::make_unique<ValueCell>();
    cell->value = v;
    cell->label = text;
    cell->setTitle (accessibleTitle);
    auto* raw = cell.get();
    cell->onPick = std::move (pick);
    wireCell (*cell);
    cell->holdGesture.onHold = [this, raw, mirror]
    {
        juce::Component::SafePointer<PatternValuePickerOverlay> alive (this);
        if (! raw->selected)
            raw->onPick (raw->value);
        if (alive != nullptr)
            callIfSet (this->*mirror);
    };
    content.addAndMakeVisible (*cell);
    return cell;
}

void PatternValuePickerOverlay::addValueCell (int v)
{
    valueCells.push_back (makeCell (v, {}, juce::String (v),
                                    [this] (int picked)
                                    {
                                        selectedValue = picked;
                                        refreshValueCells();
                                        callIfSet (onPick, picked);
                                    },
                                    &PatternValuePickerOverlay::onHoldMirror));
}

void PatternValuePickerOverlay::buildChoiceCells()
{
    for (auto& cell : choiceCells)
        content.removeChildComponent (cell.get());
    choiceCells.clear();
    for (int i = 0; i < choiceLabels.size(); ++i)
        choiceCells.push_back (makeCell (i, choiceLabels[i], "RESET " + choiceLabels[i],
                                         [this] (int picked)
                                         {
                                             selectedChoice = picked;
                                             refreshChoiceCells();
                                             callIfSet (onChoicePick, picked);
                                         },
                                         &PatternValuePickerOverlay::onChoiceHoldMirror));
}

void PatternValuePickerOverlay::setHeading (const juce::String& heading, std::function<void()> holdMirror)
{
    title = heading;
    onHoldMirror = std::move (holdMirror);
}

void PatternValuePickerOverlay::show (juce::Component* anchorCell, juce::Component* topRef, juce::Colour colour,
                                      int currentValue, int maximum, std::function<void (int)> pick, bool endAtBottom,
                                      const juce::Array<juce::Component*>& passThrough, float factor,
                                      juce::Component* bottomRef)
{
    beginShow (anchorCell, topRef, bottomRef, colour, std::move (pick));
    endAtAnchorBottom = endAtBottom;
    selectedValue = currentValue;
    widthFactor = std::max (1.0f, factor);
    maxValue = maximum;
    setThumbColourToFill();
    if (openAtAnchor (passThrough, [this]
                      {
                          refreshValueCells();
                          refreshChoiceCells();
                      }))
        scrollToSelected();
}

void PatternValuePickerOverlay::setMaxValue (int v)
{
    if (v == maxValue)
        return;
    maxValue = v;
    refreshValueCells();
    repaint();
}

void PatternValuePickerOverlay::refreshValueCells()
{
    for (auto& cell : valueCells)
    {
        const bool sel = cell->value == selectedValue;
        const bool en = cell->value == 0 || cell->value <= maxValue;
        const bool changed = sel != cell->selected || en != cell->enabled || cell->accentColour != accentColour;
        cell->accentColour = accentColour;
        cell->selected = sel;
        cell->enabled = en;
        if (changed)
            cell->repaint();
    }
}

void PatternValuePickerOverlay::refreshChoiceCells()
{
    for (auto& cell : choiceCells)
    {
        cell->setState (cell->value == selectedChoice, accentColour);
    }
}

void PatternValuePickerOverlay::scrollToSelected()
{
    for (auto& cell : valueCells)
        if (cell->value == selectedValue)
        {
            scrollCellIntoView (cell.get());
            return;
        }
}

//==============================================================================
bool PatternValuePickerOverlay::updateBoundsFromParent()
{
    const auto a = anchorInParent();
    if (a.isEmpty())
        return false;
    const int h = a.getHeight();
    setCommonMetrics (h, 0.2);
    int w = rnd (widthFactor * a.getWidth());
    cellWidth = (float) fourColumnCellWidth (w);
    if (choiceColumn)
        w = rnd (4.2 * a.getWidth());
    overlayWidth = (float) w;

    const int top = frameTop (a);
    const int bottom = frameBottom();
    const int x = openX (OpenSide::rightElseShiftedLeft, a, w);
    const int wanted = endAtAnchorBottom ? a.getBottom() - top : 2 * rnd (0.2 * h) + getContentHeight();
    applyFrameBounds (x, top, w, std::min (wanted, bottom - top), a);
    return true;
}

juce::Rectangle<int> PatternValuePickerOverlay::numberCellBounds (int v) const
{
    const int col = v == 0 ? 0 : (v - 1) % 4;
    const int row = v == 0 ? 0 : (v - 1) / 4 + (withZero ? 1 : 0);
    const int pitch = juce::roundToInt (cellWidth + cellGap);
    return { col * pitch, row * pitch + juce::roundToInt (headerHeight) + 4, juce::roundToInt (cellWidth),
             juce::roundToInt (rowHeight) };
}

int PatternValuePickerOverlay::numberGridRight() const
{
    int right = 0;
    for (auto& cell : valueCells)
        right = std::max (right, numberCellBounds (cell->value).getRight());
    return right;
}

int PatternValuePickerOverlay::getChoiceX() const
{
    const int cw = juce::roundToInt (cellWidth);
    const int gap = juce::roundToInt (cellGap);
    return std::max (gap + 4 * (gap + cw), juce::roundToInt (overlayWidth - padLeft) - viewport.getScrollBarThickness() - cw - 14);
}

int PatternValuePickerOverlay::getContentHeight() const
{
    const int pitch = juce::roundToInt (cellWidth + cellGap);
    const int base = juce::roundToInt (headerHeight + rowHeight) + 4;
    int largestRow = -1;
    for (auto& cell : valueCells)
    {
        const int v = cell->value;
        largestRow = std::max (largestRow, v == 0 ? 0 : (v - 1) / 4 + (withZero ? 1 : 0));
    }
    int height = largestRow < 0 ? base : pitch * largestRow + base;
    if (choiceColumn)
        height = std::max (height, pitch * std::max (0, choiceLabels.size() - 1) + base);
    return height;
}

void PatternValuePickerOverlay::resized()
{
    viewport.setBounds (juce::roundToInt (padLeft) + 8, juce::roundToInt (padTop),
                        std::max (0, getWidth() - juce::roundToInt (padLeft) - 12),
                        std::max (0, getHeight() - juce::roundToInt (padTop + padBottom)));
    content.setSize (std::max (0, viewport.getWidth() - viewport.getScrollBarThickness()), getContentHeight());

    for (auto& cell : valueCells)
        cell->setBounds (numberCellBounds (cell->value));
    const int pitch = juce::roundToInt (cellWidth + cellGap);
    const int choiceX = getChoiceX();
    for (size_t i = 0; i < choiceCells.size(); ++i)
        choiceCells[i]->setBounds (choiceX, (int) i * pitch + juce::roundToInt (headerHeight) + 4, juce::roundToInt (cellWidth),
                                   juce::roundToInt (rowHeight));
    content.repaint();
}
} // namespace TessarinKovo
