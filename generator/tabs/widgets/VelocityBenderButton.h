#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A channel's BYPASS switch of the velocity bender. On means the bender shapes the channel, drawn
// neutral; a bypassing channel shows the switch outlined and marked in its own colour.
class VelocityBenderButton : public juce::Component
{
public:
    VelocityBenderButton();
    ~VelocityBenderButton() override = default;

    bool isOn = false;
    juce::Colour colour { 0xff008000 };
    // The state holder the tab binds to the channel's bender parameter; never shown.
    juce::ToggleButton toggle;

    void setOn (bool on);

    void mouseDown (const juce::MouseEvent& e) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelocityBenderButton)
};
