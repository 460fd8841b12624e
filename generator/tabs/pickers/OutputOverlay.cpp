#include "generator/tabs/pickers/OutputOverlay.h"
#include "foundation/fonts/FontScheme.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/fonts/SchemeFonts.h"
#include <algorithm>
#include <cmath>

namespace TessarinKovo
{
namespace
{
const juce::String moreCollapsed ("  > MORE");
const juce::String moreExpanded ("  ^ MORE");
const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));

float textWidth (const juce::Font& font, const juce::String& text)
{
    return juce::GlyphArrangement::getStringWidth (font, text);
}
} // namespace

OutputOverlay::ValueCell::ValueCell() : PickerCell (Behaviour::immediate) {}

void OutputOverlay::ValueCell::firePick()
{
    callIfSet (onPick, value);
}

void OutputOverlay::ValueCell::paint (juce::Graphics& g)
{
    paintFadedSquare (g, label, ! dimmed);
}

void OutputOverlay::ContentComponent::paint (juce::Graphics& g)
{
    if (! owner.portMode)
    {
        if (owner.gridTop >= 1)
            owner.paintHeader (g, *this, owner.gridX, 0, getWidth() - owner.gridX);
        return;
    }
    drawSectionTitle (g, *this, "PORT - ALWAYS ACTIVE", owner.alwaysActiveTitleArea);
    drawSectionTitle (g, *this, owner.portLabel, owner.portTitleArea);
    drawSectionTitle (g, *this, "MIDI CHANNEL", owner.channelTitleArea);
    if (! owner.auxInfoArea.isEmpty())
    {
        g.setFont (makeSchemeFont (FontScheme::get().fontTitle, *this));
        g.setColour (schemeColour (*this, KovoColourIds::textInactiveColourId));
        g.drawText (owner.auxInfoText, owner.auxInfoArea, juce::Justification::centredLeft, true);
    }
}

//==============================================================================
OutputOverlay::OutputOverlay()
{
    overlayWidth = 100.0f;
    cellWidth = 60.0f;
    widthFactor = 3.2f;
    viewport.setInterceptsMouseClicks (false, true);
    content.setInterceptsMouseClicks (false, true);
    viewport.setScrollBarsShown (false, false, false, false);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId,
                                               schemeColour (KovoColourIds::textInactiveColourId));
    viewport.setViewedComponent (&content, false);
    buildChannelCells();
}

OutputOverlay::~OutputOverlay()
{
    closeTimer.stopTimer();
    onHoldMirror = nullptr;
    onPortPicked = nullptr;
    choiceCells.clear();
    portDropdown.reset();
    viewport.setViewedComponent (nullptr, false);
}

juce::String OutputOverlay::cleanLabel (const juce::String& text)
{
    juce::String clean;
    for (auto c : text)
        if (c >= 0x20 && c != 0x7f)
            clean += juce::String::charToString (c);
    return clean.substring (0, maxChoiceLabelLength);
}

//==============================================================================
void OutputOverlay::show (juce::Component* anchorCell, juce::Component* topRef, juce::Colour colour, int selected,
                          std::function<void (int)> pick, const juce::Array<juce::Component*>& passThrough, float factor,
                          juce::Component* bottomRef, const std::vector<juce::String>& labels,
                          const std::set<int>& occupied, const juce::StringArray& portList,
                          const juce::String& currentPortName, std::function<void (const juce::String&)> portPicked,
                          bool opensLeft)
{
    beginShow (anchorCell, topRef, bottomRef, colour, std::move (pick));
    setThumbColourToFill();
    detailExpanded = false;
    widthFactor = std::max (factor, 1.0f);
    portMode = ! portList.isEmpty();
    openLeft = opensLeft;

    choiceLabels.clear();
    for (const auto& label : labels)
        choiceLabels.push_back (cleanLabel (label));
    occupiedChoices = occupied;
    const int last = choiceLabels.empty() ? 6 : (int) choiceLabels.size() - 1;
    selectedIndex = selected < 0 ? 0 : std::min (selected, last);

    onPortPicked = std::move (portPicked);
    content.setVisible (true);
    content.setInterceptsMouseClicks (portMode, true);
    buildPortDropdown (portList, currentPortName);
    if (anchor == nullptr)
        return;

    setPassThrough (passThrough);
    buildChannelCells();
    refreshCellStates();
    for (auto& cell : choiceCells)
        cell->accentColour = accentColour;
    refreshSelection();
    if (! updateBoundsFromParent())
        return;
    resized();
    presentModal();
    repaint();
}

void OutputOverlay::setRoutingStatus (const juce::String& text, bool isWarning, const juce::String& detail)
{
    const bool changed = text != statusText || isWarning != statusIsWarning || detail != statusDetail;
    if (detail != statusDetail)
    {
        statusDetail = detail;
        detailExpanded = false;
        if (isVisible())
            resized();
    }
    statusText = text;
    statusIsWarning = isWarning;
    if (changed)
        repaint();
}

void OutputOverlay::setReceiverChoices (const std::vector<juce::String>& labels, const std::set<int>& occupied)
{
    if (portMode || labels.empty())
        return;
    std::vector<juce::String> cleaned;
    for (const auto& label : labels)
        cleaned.push_back (cleanLabel (label));
    if (cleaned == choiceLabels && occupied == occupiedChoices)
        return;
    choiceLabels = std::move (cleaned);
    occupiedChoices = occupied;
    buildChannelCells();
    refreshCellStates();
    refreshSelection();
    if (isVisible())
        resized();
}

void OutputOverlay::setOnHoldMirror (std::function<void()> mirror)
{
    onHoldMirror = std::move (mirror);
    repaint();
}

//==============================================================================
OutputOverlay::ValueCell* OutputOverlay::findCell (int v) const
{
    for (auto& cell : choiceCells)
        if (cell->value == v)
            return cell.get();
    return nullptr;
}

void OutputOverlay::buildChannelCells()
{
    const size_t count = choiceLabels.empty() ? 7 : choiceLabels.size();
    if (choiceCells.size() == count)
        return;
    choiceCells.clear();
    for (size_t i = 0; i < count; ++i)
    {
        auto cell = std::make_unique<ValueCell>();
        cell->value = (int) i;
        cell->accentColour = accentColour;
        cell->onPick = [this] (int v) { pickCell (v); };
        wireCell (*cell);
        content.addAndMakeVisible (*cell);
        choiceCells.push_back (std::move (cell));
    }
}

void OutputOverlay::refreshCellStates()
{
    for (auto& cell : choiceCells)
    {
        const int v = cell->value;
        const juce::String label = v >= 0 && v < (int) choiceLabels.size() ? choiceLabels[(size_t) v]
                                   : v == 0                               ? juce::String ("-")
                                                                          : juce::String (v);
        const bool dim = (portMode && currentPort == "OFF") || occupiedChoices.count (v) > 0
                         || (portMode && currentPort == "DRUMS" && v == 9);
        if (label != cell->label || dim != cell->dimmed)
        {
            cell->label = label;
            cell->setTitle (label);
            cell->dimmed = dim;
            cell->repaint();
        }
    }
}

void OutputOverlay::refreshSelection()
{
    for (auto& cell : choiceCells)
    {
        const bool sel = portMode ? currentPort != "OFF" && cell->value == selectedIndex : cell->value == selectedIndex;
        if (sel != cell->selected)
        {
            cell->selected = sel;
            cell->repaint();
        }
    }
}

void OutputOverlay::pickCell (int v)
{
    selectedIndex = v;
    refreshSelection();
    callIfSet (onPick, v);
}

void OutputOverlay::buildPortDropdown (const juce::StringArray& portList, const juce::String& currentPortName)
{
    currentPort = currentPortName;
    if (! portMode)
    {
        if (portDropdown != nullptr)
            portDropdown->setVisible (false);
        return;
    }
    if (portDropdown == nullptr)
    {
        portDropdown = std::make_unique<SettingsDropdown>();
        content.addChildComponent (*portDropdown);
        portDropdown->onChange = [this] (int index) { portChosen (index); };
        portDropdown->onHold = [this]
        {
            callIfSet (onHoldMirror);
        };
    }
    auto& dropdown = *portDropdown;
    dropdown.setVisible (true);
    dropdown.setTextColour (accentColour);
    dropdown.setListTextColour (schemeColour (KovoColourIds::textHeaderColourId));
    dropdown.setPopupFont (makeSchemeFont (FontScheme::get().fontParameterValue, *this));
    dropdown.touchReleaseMode = true;

    juce::Array<SettingsDropdown::Item> items;
    portNames = portList;
    for (int i = 0; i < portList.size(); ++i)
        items.add ({ i, portList[i] });
    int selected = portList.indexOf (currentPortName);
    if (selected < 0)
    {
        selected = portList.size();
        items.add ({ selected, currentPortName });
        portNames.add (currentPortName);
        dropdown.setTextColour (schemeColour (KovoColourIds::textInactiveColourId));
    }
    dropdown.setItems (items);
    dropdown.setSelectedId (selected);
    dropdown.toFront (false);
}

void OutputOverlay::portChosen (int index)
{
    if (index < 0 || index >= portNames.size())
        return;
    currentPort = portNames[index];
    if (currentPort == "DRUMS")
        selectedIndex = 0;
    refreshCellStates();
    refreshSelection();
    callIfSet (onPortPicked, currentPort);
}

//==============================================================================
juce::String OutputOverlay::fitText (const juce::String& text, const juce::Font& font, float width)
{
    if (textWidth (font, text) <= width)
        return text;
    if (textWidth (font, ellipsis) > width)
        return {};
    auto cut = text;
    while (cut.isNotEmpty() && textWidth (font, cut + ellipsis) > width)
        cut = cut.dropLastCharacters (1);
    return cut + ellipsis;
}

int OutputOverlay::auxInfoHeight() const
{
    return (int) std::ceil (makeSchemeFont (FontScheme::get().fontTitle, *this).getHeight());
}

int OutputOverlay::auxTitleOffset() const
{
    if (! auxBlock)
        return 0;
    return juce::roundToInt (headerHeight) + 4 + auxInfoHeight() + 2 * juce::roundToInt (cellGap);
}

int OutputOverlay::auxBlockHeight() const
{
    return auxBlock ? auxTitleOffset() + juce::roundToInt (headerHeight) + 4 : 0;
}

juce::TextLayout OutputOverlay::layoutDetail (int width) const
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::topLeft);
    text.setLineSpacing (lineGap);
    text.append (statusDetail, makeSchemeFont (FontScheme::get().fontParameterName, *this),
                 schemeColour (KovoColourIds::textHeaderColourId));
    juce::TextLayout layout;
    layout.createLayout (text, (float) std::max (width, 1));
    return layout;
}

void OutputOverlay::paintHeader (juce::Graphics& g, const juce::Component& on, int x, int y, int width)
{
    const int hh = juce::roundToInt (headerHeight);
    const auto nameFont = makeSchemeFont (FontScheme::get().fontParameterName, on);
    const auto header = schemeColour (on, KovoColourIds::textHeaderColourId);
    const int b = auxBlockHeight();
    if (auxBlock)
    {
        drawSectionTitle (g, on, "PORT - ALWAYS ACTIVE", { x, y, width, hh });
        g.setFont (makeSchemeFont (FontScheme::get().fontTitle, on));
        g.setColour (schemeColour (on, KovoColourIds::textInactiveColourId));
        g.drawText (auxInfoText, juce::Rectangle<int> (x, y + hh + 4, width, auxInfoHeight()), juce::Justification::centredLeft,
                    true);
        drawSectionTitle (g, on, portLabel, { x, y + auxTitleOffset(), width, hh });
    }
    if (statusText.isEmpty())
        return;

    g.setFont (nameFont);
    g.setColour (statusIsWarning ? schemeColour (on, KovoColourIds::accentColourId) : header);
    const juce::String suffix = statusDetail.isEmpty() ? juce::String() : detailExpanded ? moreExpanded : moreCollapsed;
    const float room = (float) width - (suffix.isEmpty() ? 0.0f : textWidth (nameFont, suffix));
    g.drawText (fitText (statusText, nameFont, room) + suffix, juce::Rectangle<int> (x, y + b, std::max (0, width), hh),
                juce::Justification::centredLeft, false);

    if (detailExpanded && statusDetail.isNotEmpty())
        layoutDetail (detailWidth)
            .draw (g, juce::Rectangle<float> ((float) x, (float) (y + b + hh + juce::roundToInt (cellGap)),
                                              (float) std::max (detailWidth, 1), (float) detailHeight));
}

void OutputOverlay::paint (juce::Graphics& g)
{
    paintFrame (g, *this, tabTop, tabBottom, openLeft, accentColour);
    if (portMode || gridTop != 0)
        return;
    const int left = juce::roundToInt (padLeft) + (openLeft ? 0 : 8);
    const int rightMargin = openLeft ? 12 : juce::roundToInt (padLeft);
    paintHeader (g, *this, headerInset + left, juce::roundToInt (padTop),
                 std::max (0, getWidth() - headerInset - rightMargin - left));
}

void OutputOverlay::mouseDown (const juce::MouseEvent& e)
{
    if (portMode || statusDetail.isEmpty())
        return;
    const int top = juce::roundToInt (padTop) + auxBlockHeight();
    if (e.y >= top && e.y < top + juce::roundToInt (headerHeight))
    {
        detailExpanded = ! detailExpanded;
        resized();
        repaint();
    }
}

void OutputOverlay::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    viewport.mouseWheelMove (e.getEventRelativeTo (&viewport), wheel);
}

//==============================================================================
bool OutputOverlay::updateBoundsFromParent()
{
    const auto a = anchorInParent();
    if (a.isEmpty())
        return false;
    auto* parent = getParentComponent();
    const int h = a.getHeight();
    setCommonMetrics (h, 0.24);
    lineGap = (float) rnd (0.04 * h);
    const int w = rnd (widthFactor * a.getWidth());
    const int s = getLookAndFeel().getDefaultScrollbarWidth();
    cellWidth = (float) std::max (20, rnd ((w - padLeft - 10 - s - 4 - 3.0 * cellGap) / 4.0));

    int top = a.getY();
    if (auto* t = topReference.getComponent())
        if (const auto r = parent->getLocalArea (t, t->getLocalBounds()); r.getHeight() > 0)
            top = r.getY();
    int bottom = parent->getHeight();
    if (auto* b = bottomReference.getComponent())
        if (const auto r = parent->getLocalArea (b, b->getLocalBounds()); r.getHeight() > 0)
            bottom = r.getBottom();

    mirrored = openLeft;
    applyFrameBounds (openLeft ? a.getX() - w : a.getRight() - 8, top, w, bottom - top, a);
    return true;
}

void OutputOverlay::resized()
{
    const int pad = juce::roundToInt (padLeft);
    const int cw = juce::roundToInt (cellWidth);
    const int rh = juce::roundToInt (rowHeight);
    const int gap = juce::roundToInt (cellGap);
    const int hh = juce::roundToInt (headerHeight);
    const int top = juce::roundToInt (padTop);
    const int bottomPad = juce::roundToInt (padBottom);
    const int left = openLeft ? pad : pad + 8;
    const int rightMargin = openLeft ? 12 : pad;
    const int availW = std::max (0, getWidth() - rightMargin - left);
    const int gw = 4 * cw + 3 * gap;
    const int pitch = cw + gap;
    const int s = getLookAndFeel().getDefaultScrollbarWidth();
    headerInset = openLeft ? std::max (0, s + 14 - pad) : 0;

    int contentHeight = 0;
    if (! portMode)
    {
        if (portDropdown != nullptr)
            portDropdown->setVisible (false);
        detailWidth = std::min (gw, availW);
        detailHeight = detailExpanded && statusDetail.isNotEmpty()
                           ? (int) std::ceil (layoutDetail (detailWidth).getHeight())
                           : 0;
        int headerH = auxBlockHeight();
        if (statusText.isNotEmpty())
        {
            headerH += hh + gap;
            if (detailHeight > 0)
                headerH += gap + detailHeight;
        }
        viewportArea = { left, top + headerH, availW, std::max (0, getHeight() - top - headerH - bottomPad) };
        const int n = (int) choiceCells.size();
        const int rows = n <= 1 ? 1 : (n + 2) / 4 + 1;
        contentHeight = rows * pitch;
    }
    else
    {
        const int y0 = auxTitleOffset() + 3 * hh + 2 * gap + 8;
        contentHeight = y0 + 3 * pitch + rh;
        viewportArea = { left, top, availW, std::max (0, getHeight() - top - bottomPad) };
    }

    const bool fits = contentHeight <= viewportArea.getHeight();
    if (fits)
    {
        viewport.setScrollBarsShown (false, false, false, false);
        viewport.setBounds (viewportArea);
        gridTop = 0;
        gridX = headerInset;
        content.setBounds (0, 0, availW, std::max (contentHeight, viewportArea.getHeight()));
    }
    else
    {
        const int vx = openLeft ? 4 : pad + 8;
        viewport.setScrollBarPosition (! openLeft, true);
        viewport.setScrollBarsShown (true, false, false, false);
        viewport.setBounds (vx, top, std::max (0, getWidth() - (openLeft ? pad + 8 : 4) - vx),
                            std::max (0, getHeight() - bottomPad - top));
        gridTop = std::max (0, viewportArea.getY() - top);
        gridX = openLeft ? std::max (2, rnd (0.2 * rh)) : 0;
        content.setBounds (0, 0, std::max (0, viewport.getWidth() - s), contentHeight + gridTop);
    }

    if (portMode)
    {
        const int a = auxTitleOffset();
        alwaysActiveTitleArea = auxBlock ? juce::Rectangle<int> (gridX, 0, gw, hh) : juce::Rectangle<int>();
        auxInfoArea = auxBlock ? juce::Rectangle<int> (gridX, hh + 4, gw, auxInfoHeight()) : juce::Rectangle<int>();
        portTitleArea = { gridX, a, gw, hh };
        if (portDropdown != nullptr)
        {
            portDropdown->setBounds (gridX, a + hh + 4, gw, hh);
            portDropdown->setVisible (true);
        }
        channelTitleArea = { gridX, a + 2 * (hh + 2) + 2 * gap, gw, hh };
        const int y0 = a + 3 * hh + 2 * gap + 8;
        for (auto& cell : choiceCells)
            cell->setBounds (gridX + (cell->value % 4) * pitch, y0 + (cell->value / 4) * pitch, cw, rh);
    }
    else
    {
        for (auto& cell : choiceCells)
        {
            const int slot = cell->value == 0 ? 0 : cell->value + 3;
            cell->setBounds (gridX + (slot % 4) * pitch, gridTop + (slot / 4) * pitch, cw, rh);
        }
    }
    for (auto& cell : choiceCells)
        cell->accentColour = accentColour;
    content.repaint();
}
} // namespace TessarinKovo
