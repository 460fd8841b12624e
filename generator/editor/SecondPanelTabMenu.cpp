#include "generator/editor/SecondPanelTabMenu.h"

int SecondPanelTabMenu::rowAt (int y) const
{
    if (rowHeight <= 0 || y < 0)
        return -1;
    const int row = y / rowHeight;
    return row < items.size() ? row : -1;
}

void SecondPanelTabMenu::dismiss()
{
    if (isCurrentlyModal (false))
        exitModalState (0);
    setVisible (false);
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

void SecondPanelTabMenu::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setFont (font);
    for (int i = 0; i < items.size(); ++i)
    {
        if (i == hoveredRow)
        {
            g.setColour (backgroundColour.brighter (0.1f));
            g.fillRect (0, i * rowHeight, getWidth(), rowHeight);
        }
        g.setColour (textColour);
        g.drawText (items[i], 10, i * rowHeight, juce::jmax (0, getWidth() - 20), juce::jmax (0, rowHeight),
                    juce::Justification::centredLeft, true);
    }
    g.setColour (outlineColour);
    g.drawRect (getLocalBounds(), 1);
}

void SecondPanelTabMenu::mouseMove (const juce::MouseEvent& e)
{
    const int row = rowAt (e.y);
    if (row != hoveredRow)
    {
        hoveredRow = row;
        repaint();
    }
}

void SecondPanelTabMenu::mouseExit (const juce::MouseEvent&)
{
    if (hoveredRow != -1)
    {
        hoveredRow = -1;
        repaint();
    }
}

void SecondPanelTabMenu::mouseUp (const juce::MouseEvent& e)
{
    const int row = rowAt (e.y);
    auto callback = onSelect; // the pick may rebuild the editor that owns this menu
    dismiss();
    if (row >= 0 && callback)
        callback (row);
}

void SecondPanelTabMenu::inputAttemptWhenModal()
{
    dismiss();
}
