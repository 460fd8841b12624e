#pragma once

#include "generator/editor/KineticScrollHelper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The standalone program's tempo number: drag up or down (20 pixels per beat per minute) with a
// kinetic fling, step with the wheel (committed 300 ms after the last step), double-click for 120.
class ScrollableBPMDisplay : public juce::Component,
                             private juce::Timer
{
public:
    static constexpr int minBpm = 40;
    static constexpr int maxBpm = 240;
    static constexpr int wheelCommitMs = 300;
    static constexpr double bpmPerPixel = 0.05;

    ScrollableBPMDisplay();
    ~ScrollableBPMDisplay() override;

    std::function<void (int bpm)> onBpmChanged;
    juce::Slider slider; // holds the value; never shown
    KineticScrollHelper kinetic { minBpm, maxBpm };
    juce::Colour textColour { juce::Colours::white };
    juce::Justification justification { juce::Justification::centred };
    juce::Font font { juce::FontOptions (28.0f) };
    float leftInset = 0.0f;
    double defaultBpm = 120.0;
    double pendingBpm = 120.0;
    bool dragging = false;
    std::int32_t wheelSteps = 0;
    bool wheelActive = false;

    // Shows a tempo set from outside; calls no callback.
    void setBpm (int bpm);
    // Ends a wheel stepping at once, handing its value to the slider.
    void commitWheel();
    // The number shown: the pending value while dragging or stepping, else the slider's.
    double getDisplayedBpm() const;
    bool isWheelCommitPending() const { return isTimerRunning(); }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void timerCallback() override;

private:
    void stopFling();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrollableBPMDisplay)
};
