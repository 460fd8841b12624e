#pragma once
#include "foundation/animation/LedFlashEnvelope.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

// A clickable LED of the priority and harmonic matrices: selected (lit in its colour) and flashing.
class PriorityLEDButton : public juce::Component, public juce::Timer
{
public:
    PriorityLEDButton() = default;
    ~PriorityLEDButton() override;

    std::function<void()> onClick;
    std::function<void()> onDoubleClick;
    bool square = false;
    juce::Colour colour { 0xff008000 };

    // Flash state; the editor writes these directly for its own dim flash, then starts the timer.
    float level = 0.0f;
    double startTime = 0.0;
    double holdMs = 60.0;
    double periodMs = 100.0;
    double fadeMs = 40.0;
    juce::Colour flashColour { 0xff008000 };
    juce::Colour customColour;
    bool useCustomColour = false;

    void flash (double bpm);
    void setSelected (bool shouldBeSelected);
    bool isSelected() const { return selected; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void timerCallback() override;

private:
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PriorityLEDButton)
};
