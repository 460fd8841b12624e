#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

namespace TessarinKovo
{
// Presents a custom-drawn value cell as a slider, read and set through the invisible slider inside.
class RangedWrapperAccessibilityHandler : public juce::AccessibilityHandler
{
public:
    RangedWrapperAccessibilityHandler (juce::Component& owner, juce::Slider& slider);

    juce::String getTitle() const override;

    class ValueInterface : public juce::AccessibilityValueInterface
    {
    public:
        explicit ValueInterface (juce::Slider& sliderToUse) : slider (sliderToUse) {}

        bool isReadOnly() const override;
        double getCurrentValue() const override;
        juce::String getCurrentValueAsString() const override;
        void setValue (double newValue) override;
        void setValueAsString (const juce::String& newValue) override;
        AccessibleValueRange getRange() const override;

    private:
        juce::Slider& slider;
    };

private:
    juce::Slider& wrapped;
};
} // namespace TessarinKovo
