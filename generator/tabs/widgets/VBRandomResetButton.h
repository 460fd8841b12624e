#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The velocity bender's one button: a die while the next click randomises the five amounts, a flat
// line while it resets them. It lights for 100 ms after each click.
class VBRandomResetButton : public juce::Component, private juce::Timer
{
public:
    VBRandomResetButton();
    ~VBRandomResetButton() override;

    std::function<void()> onClick;
    bool pressed = false;
    bool randomMode = true;

    static constexpr int flashMs = 100;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VBRandomResetButton)
};
