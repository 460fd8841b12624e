#include "generator/tabs/cells/NoteCellDisplay.h"

#include "generator/presets/MidiMappingManager.h"

std::unique_ptr<NoteCellDisplay> NoteCellDisplay::make()
{
    return std::unique_ptr<NoteCellDisplay> (new NoteCellDisplay());
}

NoteCellDisplay::NoteCellDisplay()
{
    prepareHiddenSlider (valueSlider);
    valueSlider.setRange (0.0, 127.0, 1.0);
    valueSlider.onValueChange = [this]
    {
        repaint();
        if (onNoteChanged)
            onNoteChanged ((int) valueSlider.getValue());
    };
}

NoteCellDisplay::~NoteCellDisplay()
{
    valueSlider.onValueChange = nullptr;
    onNoteChanged = nullptr;
}

void NoteCellDisplay::setPickHighlight (bool on, juce::Colour colour, bool overlayOnLeft)
{
    applyPickHighlight (on, colour, overlayOnLeft, bracketColour, openLeft);
}

void NoteCellDisplay::setNoteOff (bool off)
{
    if (noteOff == off)
        return;
    noteOff = off;
    repaint();
}

juce::String NoteCellDisplay::getText() const
{
    if (noteOff)
        return "-";
    const int note = getNote();
    return showNames == 1 ? MidiMappingManager::midiNoteToName (note) : juce::String (note);
}

void NoteCellDisplay::paint (juce::Graphics& g)
{
    drawValueText (g, getText());
    if (highlighted)
        drawBracket (g, bracketColour, openLeft);
}
