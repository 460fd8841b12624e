#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

namespace TessarinKovo
{
// Presents a custom-drawn toggle as a toggle button, its state taken from the hidden button inside.
class ToggleWrapperAccessibilityHandler : public juce::AccessibilityHandler
{
public:
    ToggleWrapperAccessibilityHandler (juce::Component& owner, juce::Button& button);

    juce::String getTitle() const override;
    juce::AccessibleState getCurrentState() const override;

private:
    juce::Button& wrapped;
};
} // namespace TessarinKovo
