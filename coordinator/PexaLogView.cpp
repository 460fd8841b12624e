#include "coordinator/PexaLogView.h"

PexaLogView::ListBody::ListBody()
{
    setWantsKeyboardFocus (true);
}

int PexaLogView::ListBody::rowsTop() const noexcept
{
    return juce::jmax (0, getHeight() - (int) rows.size() * rowHeight);
}

int PexaLogView::ListBody::rowAt (int y) const noexcept
{
    const int n = (int) rows.size();
    const int top = rowsTop();

    if (n == 0 || y < top || rowHeight <= 0)
        return -1;

    return juce::jlimit (0, n - 1, (y - top) / rowHeight);
}

void PexaLogView::ListBody::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setFont (font);

    const int top = rowsTop();
    const auto clip = g.getClipBounds();
    const int width = getWidth();

    for (int i = 0; i < (int) rows.size(); ++i)
    {
        const juce::Rectangle<int> area (0, top + i * rowHeight, width, rowHeight);

        // Up to thousands of rows: only those the viewport shows are drawn.
        if (! area.intersects (clip))
            continue;

        if (selectionStart >= 0 && selectionStart <= i && i <= selectionEnd)
        {
            g.setColour (selectionColour);
            g.fillRect (area);
        }

        g.setColour (textColour);
        g.drawText (rows[(size_t) i], area, juce::Justification::centredLeft, true);
    }
}

void PexaLogView::ListBody::mouseDown (const juce::MouseEvent& e)
{
    // Only a list on screen takes the focus (a press can be given to one that is not).
    if (isShowing())
        grabKeyboardFocus();

    if (e.mods.isRightButtonDown())
        return;

    const int r = rowAt (e.y);

    if (e.mods.isShiftDown() && anchorRow >= 0)
    {
        selectionStart = juce::jmin (r, anchorRow);
        selectionEnd = juce::jmax (r, anchorRow);
    }
    else
    {
        anchorRow = r;
        selectionStart = selectionEnd = r;
    }

    repaint();
}

void PexaLogView::ListBody::mouseDrag (const juce::MouseEvent& e)
{
    if (anchorRow < 0)
        return;

    const int r = rowAt (e.y);

    if (r < 0)
        return;

    selectionStart = juce::jmin (r, anchorRow);
    selectionEnd = juce::jmax (r, anchorRow);
    repaint();
}

bool PexaLogView::ListBody::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers().withoutMouseButtons();
    const bool ctrlOnly = mods == juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const auto code = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());

    if (ctrlOnly && code == 'C')
    {
        if (selectionStart >= 0)
        {
            juce::StringArray picked;

            for (int i = selectionStart; i <= selectionEnd && i < (int) rows.size(); ++i)
                picked.add (rows[(size_t) i]);

            if (! picked.isEmpty())
                juce::SystemClipboard::copyTextToClipboard (picked.joinIntoString ("\n"));
        }

        return true;
    }

    if (ctrlOnly && code == 'A')
    {
        if (! rows.empty())
        {
            anchorRow = 0;
            selectionStart = 0;
            selectionEnd = (int) rows.size() - 1;
            repaint();
        }

        return true;
    }

    return false;
}

PexaLogView::PexaLogView()
{
    viewport.setViewedComponent (&body, false);
    viewport.setScrollBarsShown (true, false);
    viewport.getVerticalScrollBar().setAutoHide (false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    addAndMakeVisible (viewport);
}

PexaLogView::~PexaLogView() = default;

void PexaLogView::setRows (const std::vector<juce::String>& newRows)
{
    body.rows = newRows;
    const int n = (int) body.rows.size();

    if (body.selectionStart >= n || body.selectionEnd >= n)
        body.selectionStart = body.selectionEnd = body.anchorRow = -1;

    updateContentSize();

    if (followEnd)
        viewport.setViewPosition (0, juce::jmax (0, body.getHeight() - viewport.getHeight()));

    body.repaint();
}

void PexaLogView::updateContentSize()
{
    const int width = juce::jmax (0, viewport.getWidth() - viewport.getScrollBarThickness());
    const int height = juce::jmax (viewport.getHeight(), (int) body.rows.size() * body.rowHeight);
    body.setBounds (body.getX(), body.getY(), width, height);
}

void PexaLogView::setThumbColour (juce::Colour colour)
{
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, colour);
}

void PexaLogView::resized()
{
    viewport.setBounds (getLocalBounds());
    updateContentSize();
}

void PexaLogView::paint (juce::Graphics& g)
{
    g.fillAll (body.backgroundColour);
}
