#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Switches the editor's left column between the XY map (three-sliders icon) and the master
// sliders panel (panel icon); the icon flashes in the accent colour for 100 ms after a press.
class MasterSlidersToggleButton : public juce::Component,
                                  public juce::Timer
{
public:
    static constexpr int flashMs = 100;

    MasterSlidersToggleButton();
    ~MasterSlidersToggleButton() override;

    std::function<void (bool)> onToggle;
    bool state = false;
    bool flashing = false;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void timerCallback() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterSlidersToggleButton)
};
