#include "generator/tabs/widgets/TriggerPad.h"

#include "foundation/animation/WidgetClock.h"
#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/presets/MidiMappingManager.h"

#include <algorithm>
#include <cmath>

float TriggerPad::Flash::levelAt (double nowMs) const
{
    const double t = nowMs - startMs;
    if (t < 0.0)
        return 0.0f;
    if (t < holdMs)
        return 1.0f;
    const float level = std::pow (0.78f, (float) ((t - holdMs) / 16.0));
    return level < 0.01f ? 0.0f : level;
}

TriggerPad::TriggerPad()
{
    setInterceptsMouseClicks (true, false);
}

TriggerPad::~TriggerPad()
{
    stopTimer();
    onHit = nullptr;
}

void TriggerPad::setLabel (const juce::String& text)
{
    label = text;
    repaint();
}

bool TriggerPad::setNoteDisplay (bool shouldShowNote, bool shouldShowNames, int newNote, bool isNoteOff)
{
    if (showNote == shouldShowNote && showNames == shouldShowNames && note == newNote && noteOff == isNoteOff)
        return false;
    showNote = shouldShowNote;
    showNames = shouldShowNames;
    note = newNote;
    noteOff = isNoteOff;
    repaint();
    return true;
}

void TriggerPad::startFlash (Flash& flash)
{
    flash.startMs = TessarinKovo::WidgetClock::now();
    flash.holdMs = holdMs;
    flash.level = 1.0f;
    if (! isTimerRunning())
        startTimer (tickMs);
    repaint();
}

void TriggerPad::flashNote()
{
    startFlash (noteFlash);
}

void TriggerPad::mouseDown (const juce::MouseEvent& e)
{
    if (noteOff)
        return;
    const float nx = getWidth() == 0 ? 0.5f : e.position.x / (float) getWidth();
    const float ny = getHeight() == 0 ? 0.5f : e.position.y / (float) getHeight();
    juce::Component::SafePointer<TriggerPad> alive (this);
    if (onHit)
        onHit ({ nx, ny });
    if (alive != nullptr)
        startFlash (press);
}

void TriggerPad::timerCallback()
{
    const double now = TessarinKovo::WidgetClock::now();
    press.level = press.levelAt (now);
    noteFlash.level = noteFlash.levelAt (now);
    if (press.level <= 0.0f && noteFlash.level <= 0.0f)
        stopTimer();
    repaint();
}

juce::String TriggerPad::getNoteText() const
{
    if (noteOff)
        return "-";
    return showNames ? MidiMappingManager::midiNoteToName (note) : juce::String (note);
}

void TriggerPad::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const juce::Rectangle<float> r (0.5f, 0.5f, (float) std::max (w - 1, 0), (float) std::max (h - 1, 0));

    g.setColour (findColour (KovoColourIds::backgroundColourId));
    g.fillRoundedRectangle (r, cornerRadius);
    if (press.level > 0.0f)
    {
        g.setColour (padColour.withAlpha (press.level * 0.5f));
        g.fillRoundedRectangle (r, cornerRadius);
    }

    auto outline = findColour (KovoColourIds::borderColourId);
    if (noteFlash.level > 0.0f)
        outline = outline.interpolatedWith (padColour, noteFlash.level);
    g.setColour (outline);
    g.drawRoundedRectangle (r, cornerRadius, 1.0f);

    const auto font = makeSchemeFont (FontScheme::get().fontTitle, *this);
    g.setFont (font);
    g.setColour (padColour);
    if (showNote)
    {
        const int lineH = juce::roundToInt (font.getHeight());
        const int mid = h / 2;
        g.drawText (label, juce::Rectangle<int> (0, mid - lineH, w, lineH), juce::Justification::centred, true);
        g.drawText (getNoteText(), juce::Rectangle<int> (0, mid, w, lineH), juce::Justification::centred, true);
    }
    else
    {
        g.drawText (label, getLocalBounds(), juce::Justification::centred, true);
    }
}
