#include "generator/editor/TessarinKovoEditor.h"

#include "foundation/animation/WidgetClock.h"
#include "foundation/themes/ColorScheme.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/widgets/PriorityLEDButton.h"
#include "generator/editor/EditorNumbers.h"
#include "generator/editor/SettingsOverlay.h"
#include "generator/presets/browser/UnifiedBrowserOverlay.h"
#include "generator/processor/TessarinKovoParameters.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/HarmonicTabComponent.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/LinearTabComponent.h"
#include "generator/tabs/PatternTabComponent.h"
#include "generator/tabs/VelocityTabComponent.h"
#include "generator/tabs/xy/XYPadComponent.h"

#include <cmath>

namespace
{
template <typename T>
T* channelWidget (const std::array<std::unique_ptr<T>, 6>& cells, int i)
{
    return i >= 0 && i < 6 ? cells[(size_t) i].get() : nullptr;
}
} // namespace

bool TessarinKovoEditor::patternLedsEnabled() const
{
    return patternTab != nullptr && patternTab->activityEnabled;
}

bool TessarinKovoEditor::harmonicLedsEnabled() const
{
    return harmonicTab != nullptr && harmonicTab->beatMonitorEnabled;
}

void TessarinKovoEditor::handlePatternSources (int channel, bool mapEventA, bool mapEventB, bool mapChosen, bool euclidEvent,
                                               bool euclidChosen, bool euclidCycleStep, double bpm)
{
    if (! EditorNumbers::validChannel (channel) || ! patternLedsEnabled())
        return;
    patternTab->showPatternSources (channel, mapEventA, mapEventB, mapChosen, euclidEvent, euclidChosen, euclidCycleStep, bpm);
}

void TessarinKovoEditor::handleEuclidStart (int channel, bool passed, double bpm)
{
    if (! EditorNumbers::validChannel (channel) || ! patternLedsEnabled())
        return;
    patternTab->showEuclidStart (channel, passed, bpm);
}

void TessarinKovoEditor::handleLinearGate (int stage, int channel, bool passed, double bpm)
{
    if (! EditorNumbers::validChannel (channel) || ! patternLedsEnabled() || linearTab == nullptr)
        return;

    ActivityDot* dot = nullptr;
    bool brightWhenPassed = true;
    switch (stage)
    {
        case 0: dot = channelWidget (linearTab->probPreDots, channel); break;
        case 1: dot = channelWidget (linearTab->probPostDots, channel); break;
        case 2: dot = channelWidget (linearTab->mutePreDots, channel); brightWhenPassed = false; break;
        case 3: dot = channelWidget (linearTab->mutePostDots, channel); brightWhenPassed = false; break;
        case 4: dot = channelWidget (linearTab->soloDots, channel); break;
        default: break;
    }
    if (dot == nullptr)
        return;

    if (! passed)
        dot->flashWithColour (linearTab->findColour (KovoColourIds::fillBrighterColourId), bpm);
    else if (brightWhenPassed)
        dot->flash (bpm);
}

void TessarinKovoEditor::priorityDimFlash (PriorityLEDButton& led, double bpm)
{
    const double period = juce::jmax (bpm > 0.0 ? 15000.0 / bpm : 100.0, 100.0);
    led.periodMs = period;
    led.holdMs = period * 3.0 / 5.0;
    led.fadeMs = period * 2.0 / 5.0;
    led.customColour = led.findColour (KovoColourIds::fillBrighterColourId);
    led.useCustomColour = true;
    led.level = 1.0f;
    led.startTime = TessarinKovo::WidgetClock::now();
    if (! led.isTimerRunning())
        led.startTimer (16);
    led.repaint();
}

void TessarinKovoEditor::handleLinearPriority (int channel, bool played, int blockingChannel, double bpm)
{
    if (! EditorNumbers::validChannel (channel) || ! patternLedsEnabled() || linearTab == nullptr)
        return;
    const auto ledAt = [this] (int row, int column) -> PriorityLEDButton* {
        if (! EditorNumbers::validChannel (row) || ! EditorNumbers::validChannel (column))
            return nullptr;
        return linearTab->priorityLeds[(size_t) row][(size_t) column].get();
    };

    if (played)
    {
        if (auto* led = ledAt (channel, linearTab->priority[(size_t) channel]))
            led->flash (bpm);
        return;
    }
    if (! EditorNumbers::validChannel (blockingChannel))
        return;
    if (auto* led = ledAt (channel, linearTab->priority[(size_t) blockingChannel]))
        priorityDimFlash (*led, bpm);
}

namespace
{
    // A lit dot for a hit that went on, the tab's dim fill for one that did not.
    void flashBrightOrDim (ActivityDot* dot, bool bright, const juce::Component& tab, double bpm)
    {
        if (dot == nullptr)
            return;
        if (bright)
            dot->flash (bpm);
        else
            dot->flashWithColour (tab.findColour (KovoColourIds::fillBrighterColourId), bpm);
    }
}

void TessarinKovoEditor::handleVelocityLevel (int channel, bool aboveZero, double bpm)
{
    if (! EditorNumbers::validChannel (channel) || ! patternLedsEnabled() || velocityTab == nullptr)
        return;
    flashBrightOrDim (channelWidget (velocityTab->levelDots, channel), aboveZero, *velocityTab, bpm);
}

void TessarinKovoEditor::handleVelocityGate (int channel, bool passed, double bpm)
{
    if (! EditorNumbers::validChannel (channel) || ! patternLedsEnabled() || velocityTab == nullptr)
        return;
    flashBrightOrDim (channelWidget (velocityTab->randomDots, channel), passed, *velocityTab, bpm);
}

void TessarinKovoEditor::handleKitHit (int channel, bool noteOffFlag, double bpm)
{
    if (! EditorNumbers::validChannel (channel) || ! patternLedsEnabled() || kitTab == nullptr)
        return;
    const int k = juce::jlimit (0, 3, kitTab->getActiveKitIndex());
    const auto dim = kitTab->findColour (KovoColourIds::fillBrighterColourId);

    if (noteOffFlag)
    {
        if (auto* dot = kitTab->noteDots[(size_t) k][(size_t) channel].get())
            dot->flashWithColour (dim, bpm);
        if (harmonicTab != nullptr && harmonicLedsEnabled())
            harmonicTab->showDrumBeat (channel, bpm);
        return;
    }
    if (kitTab->isAuxOutputUnavailable (channel))
        if (auto* dot = kitTab->auxDots[(size_t) k][(size_t) channel].get())
            dot->flashWithColour (dim, bpm);
}

void TessarinKovoEditor::handleHarmonicOutput (int channel, bool played, double bpm)
{
    if (! EditorNumbers::validChannel (channel) || ! patternLedsEnabled() || ! harmonicLedsEnabled())
        return;
    harmonicTab->showHarmonicOutput (channel, played, bpm);
}

void TessarinKovoEditor::handleHarmonicMatrixHit (int row, int column, double bpm)
{
    if (! EditorNumbers::validChannel (row) || ! EditorNumbers::validChannel (column) || harmonicTab == nullptr)
        return;
    harmonicTab->showMatrixHit (row, column, bpm);
}

float TessarinKovoEditor::ripplePhase (juce::AudioProcessorValueTreeState& parameters, int channel, double beatPosition)
{
    const auto prefix = TessarinKovoParameters::channelPrefix (channel);
    auto* blend = parameters.getRawParameterValue (prefix + "engine_probability");
    auto* steps = parameters.getRawParameterValue (prefix + "euclidean_steps");

    const auto stepOf = [beatPosition] (int n) {
        double step = std::isfinite (beatPosition) ? std::round (beatPosition * 4.0) : 0.0;
        if (! std::isfinite (step))
            step = 0.0;
        double m = std::fmod (step, (double) n);
        if (m < 0.0)
            m += n;
        return juce::jlimit (0, n - 1, (int) m);
    };

    if (blend != nullptr && steps != nullptr && blend->load() > 0.0f)
    {
        const int s = juce::jmax (2, EditorNumbers::truncToInt (steps->load()));
        return (float) stepOf (s) / (float) (s - 1);
    }
    return (float) stepOf (16) / 15.0f;
}

void TessarinKovoEditor::handleNotePlayed (juce::uint8 velocity, int channel, double beatPosition, double bpm)
{
    if (! EditorNumbers::validChannel (channel))
        return;

    if (patternTab != nullptr)
        if (auto* led = channelWidget (patternTab->leds, channel))
            led->flash (bpm);
    if (velocityTab != nullptr)
        if (auto* led = channelWidget (velocityTab->rowLeds, channel))
            led->flash (bpm);
    if (linearTab != nullptr)
        if (auto* led = channelWidget (linearTab->rowLeds, channel))
            led->flash (bpm);
    if (kitTab != nullptr)
        if (auto* led = channelWidget (kitTab->rowLeds, channel))
            led->flash (bpm);
    if (harmonicLedsEnabled())
        harmonicTab->showDrumBeat (channel, bpm);

    if (xyPad != nullptr)
    {
        if (auto* ripples = xyPad->ripples.get(); ripples != nullptr && ripples->enabled && ripples->getWidth() > 0 && ripples->getHeight() > 0)
            ripples->spawnHitAt (channel, velocity, ripplePhase (processor.getParameterTree(), channel, beatPosition));
        if (xyPad->spheres != nullptr)
            xyPad->spheres->pulseChannel (channel, velocity);
    }

    if (kitTab != nullptr && processor.padMonitor.load() >= 0.5f)
        if (auto* pad = channelWidget (kitTab->triggerPads, channel))
            pad->flashNote();
}

void TessarinKovoEditor::handleBeatMonitorChanged (bool enabled)
{
    if (patternTab != nullptr)
        patternTab->activityEnabled = enabled;
    if (harmonicTab != nullptr)
        harmonicTab->beatMonitorEnabled = enabled;
}

void TessarinKovoEditor::handleMasterSliderSelectionChanged (int index)
{
    setMasterSlider (index);
    resized();
    if (browser != nullptr && browser->isVisible())
        bringBrowserToFront();
}

void TessarinKovoEditor::handleSecondPanelTabChanged (int tab)
{
    setDualPanel (tab);
    if (browser != nullptr && browser->isVisible())
        bringBrowserToFront();
}

void TessarinKovoEditor::handleThemeChanged()
{
    applySchemeToLookAndFeel (mainLookAndFeel, processor.getColourScheme());
    applySchemeToLookAndFeel (juce::LookAndFeel::getDefaultLookAndFeel(), processor.getColourScheme());
    applyColourScheme();
}

void TessarinKovoEditor::handleSettingsChanged()
{
    if (settingsOverlay != nullptr && settingsOverlay->isVisible())
        settingsOverlay->refreshFromProcessor();
    if (kitTab != nullptr)
        kitTab->setNoteDisplayMode (processor.showsDrumNoteNames());
}

void TessarinKovoEditor::syncWordLabels()
{
    const auto& word = LinearTabComponent::getLastOnomatopoeia();
    for (auto* label : { patternTab != nullptr ? patternTab->ledHeader.get() : nullptr,
                         velocityTab != nullptr ? velocityTab->ledHeader.get() : nullptr,
                         linearTab != nullptr ? linearTab->ledHeader.get() : nullptr,
                         kitTab != nullptr ? kitTab->ledHeader.get() : nullptr })
        if (label != nullptr)
            label->setText (word, juce::dontSendNotification);
}
