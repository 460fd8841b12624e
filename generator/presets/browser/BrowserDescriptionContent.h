#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The description text inside its scrolling viewport.
class BrowserDescriptionContent : public juce::Component
{
public:
    juce::String text;
    juce::Font font { juce::FontOptions (16.0f) };
    void paint (juce::Graphics& g) override;
    // Height of the text laid out in a width.
    int textHeight (int width) const;
};
