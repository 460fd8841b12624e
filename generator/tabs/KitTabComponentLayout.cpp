#include "generator/tabs/KitTabComponent.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/ColorScheme.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/TabGrid.h"

#include <algorithm>
#include <cmath>

namespace
{
void setFontIfDifferent (juce::Label& label, const juce::Font& font)
{
    if (label.getFont() != font)
        label.setFont (font);
}
} // namespace

void KitTabComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (KovoColourIds::backgroundColourId));
}

void KitTabComponent::resized()
{
    const auto grid = TabGrid::forSize (getWidth(), getHeight());
    const int colW = grid.colW, rowH = grid.rowH;
    const auto nameFont = makeSchemeFont (FontScheme::get().fontParameterName, *this);

    const std::pair<juce::Label*, int> headers[] = { { channelHeader.get(), 0 },   { kitNoteHeader.get(), 1 },
                                                     { kitLengthHeader.get(), 2 }, { kitOutputHeader.get(), 3 },
                                                     { kitHeaders[0].get(), 5 },   { kitHeaders[1].get(), 6 },
                                                     { kitHeaders[2].get(), 7 },   { kitHeaders[3].get(), 8 },
                                                     { padModeHeader.get(), 9 },   { toolsHeader.get(), 10 },
                                                     { ledHeader.get(), 11 } };
    for (const auto& [header, column] : headers)
    {
        header->setBounds (grid.header (column));
        setFontIfDifferent (*header, nameFont);
    }
    ledHeader->setVisible (! inSecondPanel);

    const int a = getActiveKitIndex();
    const auto valueFont = makeSchemeFont (FontScheme::get().fontParameterValue, *this);
    for (int r = 0; r < numRows; ++r)
    {
        const auto row = (size_t) r;
        const int y = grid.rowTop (r);
        rowLabels[row]->setBounds (0, y, colW, rowH);
        rowLabels[row]->setFont (valueFont);
        for (int k = 0; k < numKits; ++k)
        {
            const bool shown = k == a;
            auto& note = *noteCells[(size_t) k][row];
            auto& length = *lengthCells[(size_t) k][row];
            note.setVisible (shown);
            length.setVisible (shown);
            noteDots[(size_t) k][row]->setVisible (shown);
            auxDots[(size_t) k][row]->setVisible (shown);
            if (! shown)
                continue;
            note.setBounds (colW, y, colW, rowH);
            note.font = valueFont;
            length.setBounds (2 * colW, y, colW, rowH);
            length.font = valueFont;
            noteDots[(size_t) k][row]->toFront (false);
            auxDots[(size_t) k][row]->toFront (false);
        }
        auxOutCells[row]->setBounds (3 * colW, y, colW, rowH);
        auxOutCells[row]->font = valueFont;
        rowLeds[row]->setBounds (11 * colW, y, colW, rowH);
        rowLeds[row]->setVisible (! inSecondPanel);
    }

    const int b = std::max (20, (int) std::round ((float) std::min (rowH, colW) * 0.75f));
    const int y0 = grid.top;
    const int buttonTop = y0 + (rowH - b) / 2;
    const auto square = [&] (juce::Component& c, int column) { c.setBounds (column * colW + (colW - b) / 2, buttonTop, b, b); };
    for (int k = 0; k < numKits; ++k)
        square (*activeKitButtons[(size_t) k], 5 + k);
    square (*padVelButton, 9);
    square (*mappingButton, 10);

    const int m = (int) std::round ((float) colW * 0.13513513f);
    const int v = (int) std::round ((float) rowH * 0.1724138f);
    const int top = grid.headerH + rowH + v;
    const int areaH = 5 * rowH - 2 * v;
    const int gridW = 3 * colW - m;
    const int cellW = ((gridW - m) * 2) / 3;
    const int cellH = (areaH - m) / 2;
    for (int c = 0; c < numRows; ++c)
    {
        const int column = c % 3;
        const int x = 5 * colW + m + (column == 1 ? (2 * gridW - cellW) / 2 : column == 2 ? 2 * gridW - cellW : 0);
        const int y = c / 3 == 0 ? top + 4 : top + 4 + areaH - cellH;
        auto& pad = *triggerPads[(size_t) c];
        pad.cornerRadius = (float) (b - 4) * 0.2f;
        pad.setBounds (x, y, cellW, cellH);
    }

    const int t = (grid.labelH + buttonTop) / 2;
    const juce::Rectangle<int> panel (5 * colW, y0 + rowH, 6 * colW, cellH + v);
    auto& pads = *padVelocityOverlay;
    pads.setBounds (getLocalBounds());
    pads.tabRect = { 9 * colW, t, colW, buttonTop + b - t };
    pads.passRect = { 5 * colW + m, top + 4 + areaH - cellH, 2 * (3 * colW - m), cellH };
    pads.panelRect = panel;
    pads.knobSize = std::max (20, std::min (rowH, colW) - 10);
    pads.resized();

    if (kitMirrorOverlay->isVisible())
    {
        auto& mirror = *kitMirrorOverlay;
        mirror.setBounds (getLocalBounds());
        mirror.tabRect = { (a + 5) * colW, t, colW, buttonTop + b - t };
        mirror.panelRect = panel;
        mirror.buttonSize = b;
        mirror.resized();
    }

    layoutKitRows();
}

void KitTabComponent::layoutKitRows()
{
    const auto grid = TabGrid::forSize (getWidth(), getHeight());
    const int colW = grid.colW, rowH = grid.rowH;
    const int d = std::max (4, rowH / 6);
    const int a = getActiveKitIndex();
    for (int r = 0; r < numRows; ++r)
    {
        const int y = r * rowH + 4 + (int) ((float) rowH * 0.333f) + (rowH - d) / 2;
        const bool noteShift = (selectionKind == notePickerOpen && selectedChannel != r)
                               || (selectionKind == lengthPickerOpen && selectedChannel == r);
        const bool auxShift = selectionKind == outputPickerOpen && selectedChannel != r;
        noteDots[(size_t) a][(size_t) r]->setBounds (2 * colW - d / 2 - (noteShift ? 8 : 0), y, d, d);
        auxDots[(size_t) a][(size_t) r]->setBounds (4 * colW - d / 2 - (auxShift ? 8 : 0), y, d, d);
    }
}

juce::Colour KitTabComponent::cellColourFor (int kit, int activeKit, int channel) const
{
    return kit == activeKit ? channelColours[(size_t) channel] : findColour (KovoColourIds::fillColourId);
}

void KitTabComponent::applyActiveKitColours (int a)
{
    for (int k = 0; k < numKits; ++k)
        for (int c = 0; c < numRows; ++c)
        {
            const auto colour = cellColourFor (k, a, c);
            for (TessarinKovo::ValueCellBase* cell : { (TessarinKovo::ValueCellBase*) noteCells[(size_t) k][(size_t) c].get(),
                                                       (TessarinKovo::ValueCellBase*) lengthCells[(size_t) k][(size_t) c].get() })
            {
                cell->textColour = colour;
                cell->repaint();
            }
        }
}

void KitTabComponent::setNoteDisplayMode (bool showNames)
{
    for (auto& kit : noteCells)
        for (auto& cell : kit)
            if (cell != nullptr)
            {
                cell->showNames = showNames ? 1 : 0;
                cell->repaint();
            }
    refreshTriggerPads();
}

void KitTabComponent::refreshAppearance()
{
    const auto scheme = processor.getColourScheme();
    applySchemeToLookAndFeel (knobLookAndFeel, scheme);
    const auto header = scheme.colour (ColorScheme::TextHeader);
    for (auto* label : { channelHeader.get(), ledHeader.get(), toolsHeader.get(), kitNoteHeader.get(), kitLengthHeader.get(),
                         kitOutputHeader.get(), padModeHeader.get(), kitHeaders[0].get(), kitHeaders[1].get(),
                         kitHeaders[2].get(), kitHeaders[3].get() })
        label->setColour (juce::Label::textColourId, header);

    const int a = getActiveKitIndex();
    const auto fill = scheme.colour (ColorScheme::Fill);
    for (int c = 0; c < numRows; ++c)
    {
        const auto row = (size_t) c;
        const auto colour = ColorScheme::getChannelColour (scheme, c);
        channelColours[row] = colour;
        rowLabels[row]->setColour (juce::Label::textColourId, colour);
        rowLeds[row]->colour = colour;
        rowLeds[row]->repaint();
        triggerPads[row]->padColour = colour;
        triggerPads[row]->repaint();
        for (int k = 0; k < numKits; ++k)
        {
            const auto cellColour = k == a ? colour : fill;
            noteCells[(size_t) k][row]->textColour = cellColour;
            noteCells[(size_t) k][row]->repaint();
            lengthCells[(size_t) k][row]->textColour = cellColour;
            lengthCells[(size_t) k][row]->repaint();
            for (auto* dot : { noteDots[(size_t) k][row].get(), auxDots[(size_t) k][row].get() })
            {
                dot->colour = colour;
                dot->flashColour = colour;
            }
        }
        refreshAuxOutCell (c);
    }
    padVelocityOverlay->applyColours();
    kitMirrorOverlay->applyColours();
    repaint();
}
