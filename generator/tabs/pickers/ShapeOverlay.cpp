#include "generator/tabs/pickers/ShapeOverlay.h"
#include "foundation/fonts/FontScheme.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/fonts/SchemeFonts.h"
#include "generator/engine/harmonic/HarmonicShape.h"
#include "generator/tabs/pickers/ShapeIconPainter.h"
#include <algorithm>

namespace TessarinKovo
{
const std::vector<ShapeOverlay::Section>& ShapeOverlay::sections()
{
    static const std::vector<Section> table = {
        { "CHORD", { 0, 1, knobSlot, 50 } },
        { "ARPEGGIO - CLASSIC", { 2, 8, 4, 5, 3, 9, 6, 7 } },
        { "ARPEGGIO - AS PLAYED", { 15 } },
        { "ARPEGGIO - OUTSIDE-INSIDE", { 10, 11, 12 } },
        { "ARPEGGIO - PINKY-THUMB", { 23, 24, 25, emptySlot, 26, 27, 28, emptySlot } },
        { "ARPEGGIO - GENERATIVE", { 16, 17, 18, 19, 20, 21, 22, 30 } },
        { "ARPEGGIO - CREATIVE", { 13, 14, 29, 31 } },
        { "3-NOTE WALK", { 32, 38, 42, 46, 33, 39, 43, 47, 34, 40, 44, 48, 35, 41, 45, 49, 36, emptySlot, emptySlot, emptySlot, 37 } },
    };
    return table;
}

//==============================================================================
ShapeOverlay::ShapeCell::ShapeCell() : PickerCell (Behaviour::deferredForTouch) {}

void ShapeOverlay::ShapeCell::firePick()
{
    callIfSet (onPick, value);
}

void ShapeOverlay::ShapeCell::paint (juce::Graphics& g)
{
    const auto bands = paintBandedBackground (g, 1.0f, true);
    const auto text = selected ? accentColour : PickerOverlay::schemeColour (*this, KovoColourIds::textHeaderColourId);

    bool drewIcon = false;
    if (iconWidth > 0.0f && iconHeight > 0.0f)
    {
        const auto centre = bands.upper.getCentre();
        const juce::Rectangle<float> area (centre.x - iconWidth / 2.0f, centre.y - iconHeight / 2.0f, iconWidth, iconHeight);
        if (value == HarmonicShape::strum)
        {
            drawUpDownArrowsIcon (g, area, text);
            drewIcon = true;
        }
        else
        {
            drewIcon = drawHarmonicShapeIcon (g, area, value, text);
        }
    }
    if (! drewIcon)
        drawBandText (g, label, makeSchemeFont (FontScheme::get().fontParameterValue, *this), text, bands.upper);
    drawBandText (g, name, makeSchemeFont (FontScheme::get().fontParameterName, *this), text, bands.lower);
}

void ShapeOverlay::ContentComponent::paint (juce::Graphics& g)
{
    const auto& table = sections();
    for (size_t i = 0; i < table.size() && i < owner.sectionTitleY.size(); ++i)
        drawSectionTitle (g, *this, table[i].title,
                          { 2, owner.sectionTitleY[i], getWidth() - 4, juce::roundToInt (owner.headerHeight) });
}

//==============================================================================
ShapeOverlay::ShapeOverlay()
{
    widthFactor = 6.0f;
    viewport.setViewedComponent (&content, false);
    setThumbColourToFill();
    buildCells();

    strumTimeKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    strumTimeKnob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    strumTimeKnob.setRange (-1.0, 1.0, 0.001);
    strumTimeKnob.setMouseDragSensitivity (1350);
    strumTimeKnob.setDoubleClickReturnValue (true, 0.0);
    strumTimeKnob.setViewportIgnoreDragFlag (true);
    content.addAndMakeVisible (strumTimeKnob);

    strumTimeLabel.setText ("TIME", juce::dontSendNotification);
    strumTimeLabel.setJustificationType (juce::Justification::centred);
    content.addAndMakeVisible (strumTimeLabel);
    updateTimeKnob();
}

ShapeOverlay::~ShapeOverlay()
{
    closeTimer.stopTimer();
    onHoldMirror = nullptr;
    cells.clear();
    viewport.setViewedComponent (nullptr, false);
}

void ShapeOverlay::buildCells()
{
    for (auto& cell : cells)
        content.removeChildComponent (cell.get());
    cells.clear();
    for (const auto& section : sections())
        for (int slot : section.slots)
        {
            if (slot < 0)
                continue;
            const auto& row = HarmonicShape::get (slot);
            auto cell = std::make_unique<ShapeCell>();
            cell->value = slot;
            cell->label = row.label;
            cell->name = slot == HarmonicShape::off ? juce::String ("HARMONIC") : juce::String (row.name);
            cell->setTitle (row.name);
            auto* raw = cell.get();
            cell->onPick = [this] (int shape) { pickShape (shape); };
            wireCell (*cell);
            cell->holdGesture.onHold = [this, raw]
            {
                juce::Component::SafePointer<ShapeOverlay> alive (this);
                if (! raw->selected)
                    pickShape (raw->value);
                if (alive != nullptr)
                    callIfSet (onHoldMirror);
            };
            content.addAndMakeVisible (*cell);
            cells.push_back (std::move (cell));
        }
}

ShapeOverlay::ShapeCell* ShapeOverlay::findCell (int shape) const
{
    for (auto& cell : cells)
        if (cell->value == shape)
            return cell.get();
    return nullptr;
}

void ShapeOverlay::pickShape (int shape)
{
    juce::Component::SafePointer<ShapeOverlay> alive (this);
    callIfSet (onPick, shape);
    if (alive == nullptr)
        return;
    selectedValue = shape;
    refreshSelection();
    updateTimeKnob();
}

void ShapeOverlay::refreshSelection()
{
    for (auto& cell : cells)
    {
        cell->setState (cell->value == selectedValue, accentColour);
    }
}

void ShapeOverlay::show (juce::Component* anchorCell, juce::Component* topRef, juce::Colour colour, int currentShape,
                         std::function<void (int)> pick, const juce::Array<juce::Component*>& passThrough,
                         juce::Component* bottomRef)
{
    beginShow (anchorCell, topRef, bottomRef, colour, std::move (pick));
    widthFactor = 6.0f;
    setThumbColourToFill();
    if (anchor == nullptr)
        return;
    setPassThrough (passThrough);
    selectedValue = currentShape;
    refreshSelection();
    if (! updateBoundsFromParent())
        return;
    setVisible (true);
    toFront (true);
    setSelectedShape (currentShape);
    presentModal();
}

void ShapeOverlay::setSelectedShape (int shape)
{
    selectedValue = shape;
    refreshSelection();
    repaint();
    scrollCellIntoView (findCell (shape));
    updateTimeKnob();
}

void ShapeOverlay::updateTimeKnob()
{
    const bool strum = selectedValue == HarmonicShape::strum;
    const auto colour = strum ? accentColour : schemeColour (KovoColourIds::textHeaderColourId).withAlpha (0.35f);
    strumTimeKnob.setColour (juce::Slider::rotarySliderFillColourId, colour);
    strumTimeKnob.setColour (juce::Slider::thumbColourId, colour);
    strumTimeKnob.getProperties().set ("dimBody", ! strum);
    strumTimeKnob.repaint();
}

//==============================================================================
bool ShapeOverlay::updateBoundsFromParent()
{
    return placeFullHeight (OpenSide::rightElseShiftedLeft);
}

void ShapeOverlay::updateOwnMetrics (int anchorHeight)
{
    knobLabelSize = std::max (7.0f, 0.18f * (float) anchorHeight);
}

void ShapeOverlay::resized()
{
    const int cw = juce::roundToInt (cellWidth);
    const int gap = juce::roundToInt (cellGap);
    const int rh = juce::roundToInt (rowHeight);
    const int hh = juce::roundToInt (headerHeight);
    const int sg = juce::roundToInt (sectionGap);
    const int pitch = cw + gap;

    viewport.setBounds (juce::roundToInt (padLeft) + 8, juce::roundToInt (padTop),
                        std::max (0, getWidth() - juce::roundToInt (padLeft) - 12),
                        std::max (0, getHeight() - juce::roundToInt (padTop + padBottom)));

    sectionTitleY.clear();
    int y = 0;
    bool first = true;
    size_t next = 0;
    for (const auto& section : sections())
    {
        if (section.slots.empty())
            continue;
        if (! first)
            y += gap + sg + rh;
        first = false;
        sectionTitleY.push_back (y);
        y += hh + 4;
        int c = 0;
        for (int slot : section.slots)
        {
            if (c == 4)
            {
                y += rh + gap;
                c = 0;
            }
            const int x = pitch * c;
            if (slot == knobSlot)
            {
                const int truncated = (int) knobLabelSize;
                const int lh = std::min (rh, std::max (truncated + 2, 9));
                const int room = rh - lh;
                const int k = std::max (16, std::min (room, cw));
                strumTimeKnob.setBounds (x + cw / 2 - k / 2, y + room / 2 - k / 2, k, k);
                strumTimeLabel.setBounds (x, y + rh - lh, cw, lh);
                strumTimeLabel.setFont (makeSchemeFont (FontScheme::get().fontParameterName, *this));
                strumTimeLabel.setColour (juce::Label::textColourId, schemeColour (KovoColourIds::textHeaderColourId));
            }
            else if (slot >= 0 && next < cells.size())
            {
                auto& cell = *cells[next++];
                cell.setBounds (x, y, cw, rh);
                cell.iconWidth = (float) anchorBounds.getWidth();
                cell.iconHeight = (float) anchorBounds.getHeight();
                cell.accentColour = accentColour;
            }
            ++c;
        }
    }
    content.setSize (std::max (0, viewport.getWidth() - viewport.getScrollBarThickness()),
                     y + rh + juce::roundToInt (padBottom));
    content.repaint();
}
} // namespace TessarinKovo
