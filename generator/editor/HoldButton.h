#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// HOLD: a hand pictogram lit while the wrapped toggle is on. The toggle is not a child; the editor
// binds it to "harmonic_hold" and refreshes the cached state from its state-change callback.
class HoldButton : public juce::Component
{
public:
    HoldButton();

    bool state = false;
    juce::ToggleButton toggle;

    // Reads the toggle's state into the cache; repaints when it changed.
    void refreshState();

    // The four strokes of the hand in 24-unit coordinates, built once.
    static const juce::Path& getHandIcon();

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void parentHierarchyChanged() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoldButton)
};
