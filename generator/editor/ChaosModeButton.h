#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A master control's mode switch: "S" (soft: the master modifies the channels while processing)
// or "H" (hard: moving the master writes the six channel values). Its outline flashes for 100 ms
// after a press.
class ChaosModeButton : public juce::Component,
                        public juce::Timer
{
public:
    static constexpr int flashMs = 100;

    ChaosModeButton();
    ~ChaosModeButton() override;

    std::function<void (bool)> onChange;
    bool state = false;
    bool flashing = false;

    // Shows a state set from outside (the mode parameter); repaints when it changed.
    void setState (bool on);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void timerCallback() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChaosModeButton)
};
