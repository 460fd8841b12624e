#include "foundation/widgets/SettingsDropdown.h"
#include "foundation/fonts/GuiScale.h"
#include "foundation/themes/KovoColourIds.h"
#include <algorithm>

//==============================================================================
SettingsDropdown::DropdownList::DropdownList (SettingsDropdown& ownerDropdown) : owner (&ownerDropdown)
{
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::all);
    addAndMakeVisible (viewport);
}

SettingsDropdown::DropdownList::~DropdownList()
{
    viewport.setViewedComponent (nullptr, false);
    setLookAndFeel (nullptr);
}

void SettingsDropdown::DropdownList::dismiss()
{
    exitModalState (0);
    setVisible (false);
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
    auto dismissed = onDismiss;
    if (dismissed)
        dismissed();
}

int SettingsDropdown::DropdownList::getRowHeight() const
{
    return std::max ((int) (font.getHeight() * 1.8f), 22);
}

void SettingsDropdown::DropdownList::paint (juce::Graphics& g)
{
    const float corner = getScaledUnit (*this);
    g.setColour (findColour (KovoColourIds::backgroundColourId));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), corner);
    g.setColour (findColour (KovoColourIds::borderColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f, corner, 1.0f);
}

void SettingsDropdown::DropdownList::resized()
{
    viewport.setBounds (getLocalBounds().reduced (2));
    const int rowsHeight = items.size() * getRowHeight();
    const int scrollBar = rowsHeight > viewport.getHeight() ? viewport.getScrollBarThickness() : 0;
    content.setSize (std::max (viewport.getWidth() - scrollBar, 0), rowsHeight);
}

bool SettingsDropdown::DropdownList::canModalEventBeSentToComponent (const juce::Component* target)
{
    return owner != nullptr && target == owner && owner->touchReleaseMode;
}

void SettingsDropdown::DropdownList::inputAttemptWhenModal()
{
    dismiss();
}

void SettingsDropdown::DropdownList::ListContent::paint (juce::Graphics& g)
{
    const int rowHeight = list.getRowHeight();
    const auto textColour = list.textColourSet ? list.textColour : findColour (KovoColourIds::textPrimaryColourId);
    g.setFont (list.font);
    for (int i = 0; i < list.items.size(); ++i)
    {
        const auto& item = list.items.getReference (i);
        const int top = i * rowHeight;
        const int id = item.id == list.selectedId ? KovoColourIds::fillBrightestColourId
                       : i == list.hoverRow      ? KovoColourIds::fillColourId
                                                 : KovoColourIds::backgroundColourId;
        g.setColour (findColour (id));
        g.fillRect (0, top, getWidth(), rowHeight);
        g.setColour (textColour);
        g.drawText (item.text, juce::Rectangle<int> (12, top, std::max (getWidth() - 24, 0), rowHeight),
                    juce::Justification::centredLeft, true);
    }
}

void SettingsDropdown::DropdownList::ListContent::mouseDown (const juce::MouseEvent&)
{
    dragged = false;
}

void SettingsDropdown::DropdownList::ListContent::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragged && e.getDistanceFromDragStart() > 6)
        dragged = true;
}

void SettingsDropdown::DropdownList::ListContent::mouseUp (const juce::MouseEvent& e)
{
    if (dragged)
        return;
    const int row = juce::roundToInt (e.getMouseDownPosition().y) / list.getRowHeight();
    juce::Component::SafePointer<DropdownList> alive (&list);
    if (row >= 0 && row < list.items.size() && list.onSelect)
    {
        auto select = list.onSelect;
        select (list.items.getReference (row).id);
    }
    // The selection callback may have deleted the dropdown, and this list with it.
    if (alive != nullptr)
        alive->dismiss();
}

void SettingsDropdown::DropdownList::ListContent::mouseMove (const juce::MouseEvent& e)
{
    const int row = e.y / list.getRowHeight();
    if (row != list.hoverRow)
    {
        list.hoverRow = row;
        repaint();
    }
}

void SettingsDropdown::DropdownList::ListContent::mouseExit (const juce::MouseEvent&)
{
    list.hoverRow = -1;
    repaint();
}

//==============================================================================
SettingsDropdown::SettingsDropdown()
{
    hold.onHold = [this]
    {
        if (popup != nullptr)
            popup->dismiss();
        auto action = onHold;
        if (action)
            action();
    };
    hold.onFlash = [this] { repaint(); };
}

SettingsDropdown::~SettingsDropdown()
{
    popup.reset();
    onChange = nullptr;
    onHold = nullptr;
}

void SettingsDropdown::setItems (const juce::Array<Item>& newItems)
{
    items = newItems;
    repaint();
}

void SettingsDropdown::setSelectedId (int id)
{
    selectedId = id;
    repaint();
}

void SettingsDropdown::setTextColour (juce::Colour colour)
{
    textColour = colour;
    textColourSet = true;
    repaint();
}

juce::Colour SettingsDropdown::getTextColour() const
{
    // Read when painted, not when built: a dropdown is built before it has a parent to take the
    // theme from.
    return textColourSet ? textColour : findColour (KovoColourIds::accentColourId);
}

void SettingsDropdown::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void SettingsDropdown::setLabelFont (const juce::Font& newFont)
{
    labelFont = newFont;
    labelFontSet = true;
    repaint();
}

void SettingsDropdown::setListTextColour (juce::Colour colour)
{
    listTextColour = colour;
    listTextColourSet = true;
    repaint();
}

juce::String SettingsDropdown::getLabelText() const
{
    juce::String label;
    for (const auto& item : items)
    {
        if (item.id == selectedId)
        {
            label = item.text;
            break;
        }
    }
    return prefix.isNotEmpty() ? prefix + "  " + label : label;
}

void SettingsDropdown::paint (juce::Graphics& g)
{
    const auto colour = getTextColour();
    g.setColour (colour);
    g.setFont (getLabelFontInUse());
    g.drawText (getLabelText(), juce::Rectangle<int> (2, 0, std::max (getWidth() - 4, 0), getHeight()),
                juce::Justification (justification), true);

    if (hold.pulse.active)
    {
        g.setColour (findColour (KovoColourIds::fillColourId).interpolatedWith (colour, hold.pulse.level));
        g.drawRoundedRectangle (1.25f, 1.25f, std::max ((float) getWidth() - 2.5f, 0.0f),
                                std::max ((float) getHeight() - 2.5f, 0.0f), getScaledUnit (*this), 2.5f);
    }
}

void SettingsDropdown::showPopup()
{
    popup.reset();
    auto* top = getTopLevelComponent();
    if (top == this)
        return; // nowhere to place a list beside the control

    popup = std::make_unique<DropdownList> (*this);
    auto& list = *popup;
    list.items = items;
    list.selectedId = selectedId;
    list.font = font;
    list.textColour = listTextColour;
    list.textColourSet = listTextColourSet;
    list.onSelect = [this] (int id)
    {
        selectedId = id;
        repaint();
        auto changed = onChange;
        if (changed)
            changed (id);
    };
    list.onDismiss = [this] { popup.reset(); };
    list.setLookAndFeel (&getLookAndFeel());

    const auto area = top->getLocalArea (this, getLocalBounds());
    const int wanted = items.size() * list.getRowHeight() + 4;
    int limit = top->getHeight();
    for (auto* c = static_cast<juce::Component*> (this); c != nullptr; c = c->getParentComponent())
    {
        if (c->getComponentID() == kovoGuiRoot)
        {
            limit = top->getLocalArea (c, c->getLocalBounds()).getBottom();
            break;
        }
    }
    const int height = std::min (wanted, limit - area.getBottom() - 5);
    list.setBounds (area.getX(), area.getBottom(), std::max (area.getWidth() - 2, 0), std::max (height, 0));
    list.getViewport().getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId,
                                                         findColour (KovoColourIds::fillColourId));

    top->addAndMakeVisible (list);
    if (touchReleaseMode)
        list.setAlwaysOnTop (true);
    list.enterModalState (false, nullptr, false);
    list.toFront (false);
}

bool SettingsDropdown::isTouchInput (const juce::MouseEvent& e) const
{
    return e.source.isTouch();
}

void SettingsDropdown::mouseDown (const juce::MouseEvent& e)
{
    const bool touch = touchReleaseMode && isTouchInput (e);
    if (popup != nullptr && ! touch)
    {
        popup->dismiss();
        return;
    }
    hold.restart (onHold != nullptr);
    dragged = false;
    if (! touch)
        showPopup();
}

void SettingsDropdown::mouseDrag (const juce::MouseEvent& e)
{
    if (touchReleaseMode && ! dragged && e.getDistanceFromDragStart() > 6)
        dragged = true;
    if (! dragged && getLocalBounds().contains (e.getPosition()))
        return;
    hold.cancel();
}

void SettingsDropdown::mouseUp (const juce::MouseEvent& e)
{
    if (hold.fired)
        return;
    hold.cancel();
    if (! dragged && touchReleaseMode && isTouchInput (e))
    {
        if (popup != nullptr)
            popup->dismiss();
        else
            showPopup();
    }
}
