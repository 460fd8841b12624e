#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The LINEAR tab's square on/off switch: "M" (mute), "S" (solo) or the bypass icon, drawn in the
// channel colour while on. The state lives in a hidden toggle the tab binds to a parameter.
class LinearToggleButton : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int muteKind = 0;
    static constexpr int soloKind = 1;
    static constexpr int bypassKind = 2;

    explicit LinearToggleButton (int kind);
    ~LinearToggleButton() override;

    int kind = muteKind;
    // The drawn state; follows the toggle except after a silent setToggleState (see setOn).
    bool isOn = false;
    juce::Colour colour { 0xffffffff };
    // Never a child and never shown.
    juce::ToggleButton toggle;

    void setOn (bool on);

    void mouseDown (const juce::MouseEvent& e) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void buttonClicked (juce::Button*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearToggleButton)
};

// The bypass icon (a bar rising into an arch and ending in an arrow, with a dot under the arch),
// at most `size` pixels wide, centred in the area. The velocity-bender switch draws it too.
void drawCircleArrowIcon (juce::Graphics& g, juce::Rectangle<float> area, float size, juce::Colour colour);
