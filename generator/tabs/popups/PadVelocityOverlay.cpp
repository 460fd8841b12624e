#include "generator/tabs/popups/PadVelocityOverlay.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"

#include <algorithm>
#include <cmath>

namespace
{
juce::String onOff (bool on)
{
    return on ? "ON" : "OFF";
}
} // namespace

PadVelocityOverlay::PadVelocityOverlay() : KitPopupPanel (true)
{
    juce::Array<SettingsDropdown::Item> modes;
    modes.add ({ 0, "FIXED" });
    modes.add ({ 1, "TOP-DOWN" });
    modes.add ({ 2, "CENTER-OUT" });
    modeDropdown.setItems (modes);
    modeDropdown.setSelectedId (0);
    modeDropdown.justification = juce::Justification::centredLeft;
    modeDropdown.onChange = [this] (int id)
    {
        mode = std::clamp (id, 0, 2);
        updateModeRows();
        resized();
        if (onModeChanged)
            onModeChanged (mode);
    };
    addAndMakeVisible (modeDropdown);

    setUpKnob (fixedKnob, "PAD VELOCITY FIXED", onFixedChanged);
    setUpKnob (minKnob, "PAD VELOCITY MIN", onMinChanged);
    setUpKnob (maxKnob, "PAD VELOCITY MAX", onMaxChanged);

    const std::pair<juce::Label*, const char*> captions[] = { { &minLabel, "MIN" }, { &maxLabel, "MAX" }, { &levelLabel, "LEVEL" } };
    for (const auto& [label, text] : captions)
    {
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*label);
    }

    const std::pair<juce::Label*, const char*> names[] = { { &velocityLabel, "VELOCITY" }, { &toHarmonicLabel, "TO HARMONIC" },
                                                           { &noteNameLabel, "NOTE NAME" }, { &beatMonitorLabel, "BEAT MONITOR" } };
    for (const auto& [label, text] : names)
    {
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (*label);
    }

    for (auto* value : { &toHarmonicValue, &noteNameValue, &beatMonitorValue })
    {
        value->setText ("ON", juce::dontSendNotification);
        value->setJustificationType (juce::Justification::centredLeft);
        value->setBorderSize ({ 0, 2, 0, 0 });
        value->setInterceptsMouseClicks (true, false);
        value->addMouseListener (this, false);
        addAndMakeVisible (*value);
    }

    updateModeRows();
    applyColours();
}

PadVelocityOverlay::~PadVelocityOverlay()
{
    for (auto* value : { &toHarmonicValue, &noteNameValue, &beatMonitorValue })
        value->removeMouseListener (this);
    for (auto* knob : { &fixedKnob, &minKnob, &maxKnob })
    {
        knob->onValueChange = nullptr;
        knob->setLookAndFeel (nullptr);
    }
}

void PadVelocityOverlay::setUpKnob (juce::Slider& knob, const juce::String& title, std::function<void (int)>& callback)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setRange (1.0, 127.0, 1.0);
    knob.setTitle (title);
    knob.onValueChange = [&knob, &callback]
    {
        if (callback)
            callback ((int) knob.getValue());
    };
    addAndMakeVisible (knob);
}

void PadVelocityOverlay::setValues (int newMode, int fixed, int min, int max)
{
    mode = std::clamp (newMode, 0, 2);
    modeDropdown.setSelectedId (mode);
    fixedKnob.setValue (std::clamp (fixed, 1, 127), juce::dontSendNotification);
    minKnob.setValue (std::clamp (min, 1, 127), juce::dontSendNotification);
    maxKnob.setValue (std::clamp (max, 1, 127), juce::dontSendNotification);
    updateModeRows();
    applyColours();
    resized();
    repaint();
}

void PadVelocityOverlay::setOptions (bool routing, bool names, bool monitor)
{
    routeToHarmonic = routing;
    showNoteNames = names;
    beatMonitor = monitor;
    refreshOptionTexts();
}

void PadVelocityOverlay::refreshOptionTexts()
{
    toHarmonicValue.setText (onOff (routeToHarmonic), juce::dontSendNotification);
    noteNameValue.setText (onOff (showNoteNames), juce::dontSendNotification);
    beatMonitorValue.setText (onOff (beatMonitor), juce::dontSendNotification);
}

void PadVelocityOverlay::updateModeRows()
{
    const bool fixed = mode == 0;
    fixedKnob.setVisible (fixed);
    levelLabel.setVisible (fixed);
    for (juce::Component* c : { (juce::Component*) &minKnob, (juce::Component*) &maxKnob, (juce::Component*) &minLabel,
                                (juce::Component*) &maxLabel })
        c->setVisible (! fixed);
}

void PadVelocityOverlay::applyColours()
{
    const auto accent = findColour (KovoColourIds::accentColourId);
    const auto header = findColour (KovoColourIds::textHeaderColourId);
    for (auto* value : { &toHarmonicValue, &noteNameValue, &beatMonitorValue })
        value->setColour (juce::Label::textColourId, accent);
    for (auto* label : { &velocityLabel, &toHarmonicLabel, &noteNameLabel, &beatMonitorLabel, &minLabel, &maxLabel, &levelLabel })
        label->setColour (juce::Label::textColourId, header);
    for (auto* knob : { &fixedKnob, &minKnob, &maxKnob })
    {
        knob->setColour (juce::Slider::rotarySliderFillColourId, accent);
        knob->setColour (juce::Slider::thumbColourId, accent);
    }
    modeDropdown.setTextColour (accent);
    modeDropdown.setListTextColour (header);
}

void PadVelocityOverlay::mouseDown (const juce::MouseEvent& e)
{
    const auto flip = [] (bool& flag, juce::Label& label, std::function<void (bool)>& callback)
    {
        flag = ! flag;
        label.setText (onOff (flag), juce::dontSendNotification);
        if (callback)
            callback (flag);
    };
    if (e.eventComponent == &toHarmonicValue)
        flip (routeToHarmonic, toHarmonicValue, onRoutingChanged);
    else if (e.eventComponent == &noteNameValue)
        flip (showNoteNames, noteNameValue, onNoteDisplayChanged);
    else if (e.eventComponent == &beatMonitorValue)
        flip (beatMonitor, beatMonitorValue, onMonitorChanged);
}

bool PadVelocityOverlay::passesPress (juce::Point<int> position) const
{
    return passRect.getWidth() > 0 && passRect.getHeight() > 0 && passRect.contains (position);
}

void PadVelocityOverlay::resized()
{
    const int px = panelRect.getX(), py = panelRect.getY();
    const int innerW = std::max (0, panelRect.getWidth() - 24);
    const int innerH = std::max (0, panelRect.getHeight() - 24);
    if (innerW < 1 || innerH < 1)
        return;

    const int leftW = std::min (innerW, (int) std::lround (innerW * 0.6));
    const int rightW = innerW - leftW;
    const int nameW = leftW / 2;
    const auto font = makeSchemeFont (FontScheme::get().fontParameterName, *this);
    const int rowH = std::max (22, (int) (font.getHeight() * 1.5f));
    const int knob = knobSize >= 1 ? knobSize : std::clamp (std::min (rightW / 3, innerH - 18), 28, 110);
    const int contentH = std::max (4 * rowH, knob + 20);
    const int offset = std::max (0, (innerH - contentH) / 2);
    const int y0 = py + offset + 12;

    const int x = px + 12;
    juce::Label* names[] = { &velocityLabel, &toHarmonicLabel, &noteNameLabel, &beatMonitorLabel };
    juce::Component* values[] = { &modeDropdown, &toHarmonicValue, &noteNameValue, &beatMonitorValue };
    for (int i = 0; i < 4; ++i)
    {
        const int y = y0 + i * rowH;
        names[i]->setBounds (x, y, nameW, rowH);
        names[i]->setFont (font);
        values[i]->setBounds (x + nameW, y, leftW - nameW, rowH);
    }
    for (auto* value : { &toHarmonicValue, &noteNameValue, &beatMonitorValue })
        value->setFont (font);
    modeDropdown.setFont (font);
    modeDropdown.setPopupFont (font);

    const int captionY = y0 + knob + 2;
    const int centre = px + leftW + 12 + rightW / 2;
    if (mode == 0)
    {
        const int kx = centre - knob / 2;
        fixedKnob.setBounds (kx, y0, knob, knob);
        levelLabel.setBounds (kx, captionY, knob, 18);
        levelLabel.setFont (font);
    }
    else
    {
        const int gap = rightW / 7;
        const int minX = centre - (gap + 2 * knob) / 2;
        const int maxX = minX + knob + gap;
        minKnob.setBounds (minX, y0, knob, knob);
        maxKnob.setBounds (maxX, y0, knob, knob);
        minLabel.setBounds (minX, captionY, knob, 18);
        maxLabel.setBounds (maxX, captionY, knob, 18);
        minLabel.setFont (font);
        maxLabel.setFont (font);
    }
}
