#include "generator/presets/PresetPanel.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/GuiScale.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/presets/format/PresetKeys.h"

PresetPanel::PresetPanel (core::bindings::presets::PresetManager& presetLibrary, juce::AudioProcessorValueTreeState& parameterTree)
    : library (presetLibrary), tree (parameterTree)
{
    setOpaque (false);
    for (auto* base : tree.processor.getParameters())
        if (auto* p = dynamic_cast<juce::RangedAudioParameter*> (base))
        {
            const auto id = p->getParameterID();
            if (! isStoredPresetParameter (id))
                continue;
            parameterIds.add (id);
            tree.addParameterListener (id, this);
        }
    refreshDisplay();
}

PresetPanel::~PresetPanel()
{
    for (const auto& id : parameterIds)
        tree.removeParameterListener (id, this);
}

void PresetPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int w1 = juce::jmin (w, 30);
    const int w2 = juce::jmin (w - w1, 30);
    leftArrowArea = { 0, 0, w1, h };
    rightArrowArea = { w - w2, 0, w2, h };
    nameArea = { w1, 0, w - w1 - w2, h };
}

void PresetPanel::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float corner = getScaledUnit (*this);

    g.setColour (findColour (KovoColourIds::backgroundColourId));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), corner);
    g.setColour (findColour (KovoColourIds::borderColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), corner, 1.0f);

    auto chevron = [&g] (juce::Rectangle<int> area, float direction) {
        const auto c = area.toFloat().getCentre();
        juce::Path p;
        p.startNewSubPath (c.x + 2.0f * direction, c.y - 4.0f);
        p.lineTo (c.x - 2.0f * direction, c.y);
        p.lineTo (c.x + 2.0f * direction, c.y + 4.0f);
        g.strokePath (p, juce::PathStrokeType (1.5f));
    };
    chevron (leftArrowArea, 1.0f);
    chevron (rightArrowArea, -1.0f);

    g.setColour (findColour (KovoColourIds::textPrimaryColourId));
    g.setFont (makeSchemeFont (FontScheme::get().fontBody, *this));
    g.drawText (displayText, nameArea, juce::Justification::centred, true);
}

void PresetPanel::mouseDown (const juce::MouseEvent& e)
{
    const auto at = e.getPosition();
    if (leftArrowArea.contains (at))
        step (false);
    else if (rightArrowArea.contains (at))
        step (true);
    else if (nameArea.contains (at) && onNameClicked)
        onNameClicked();
}

void PresetPanel::step (bool forward)
{
    const bool wasNavigating = navigating;
    navigating = true;
    const bool loaded = forward ? library.loadNextPreset() : library.loadPreviousPreset();
    navigating = wasNavigating;
    if (loaded)
        refreshDisplay();
}

void PresetPanel::parameterChanged (const juce::String&, float)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (! navigating)
            markModified();
        return;
    }
    if (! library.suppressModified.load() && ! library.modified.load())
        modifiedPickup.mark();
}

void PresetPanel::markModified()
{
    if (! library.suppressModified.load())
        library.modified.store (true);
    refreshDisplay();
}

void PresetPanel::refreshDisplay()
{
    const auto name = library.getCurrentName();
    displayText = name.isEmpty() ? juce::String ("Untitled") : name + (library.modified.load() ? " *" : "");
    repaint();
}
