#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A text label that runs a callable when a left click is released inside it.
class ClickableLabel : public juce::Component
{
public:
    ClickableLabel();
    ~ClickableLabel() override;

    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }
    void setFont (const juce::Font& newFont);
    const juce::Font& getFont() const noexcept { return font; }

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

    std::function<void()> onClick;
    juce::Colour colour { 0xffffffff };

private:
    juce::String text;
    juce::Font font { juce::FontOptions (14.0f) };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClickableLabel)
};
