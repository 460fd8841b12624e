#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A header or left-panel toggle; a press flips it.
class BrowserToggle : public juce::Component
{
public:
    explicit BrowserToggle (const juce::String& label);
    bool state = false;
    std::function<void (bool)> onToggle;
    void mouseDown (const juce::MouseEvent&) override;

protected:
    // The tick box of the check toggles, in the colour it is drawn with while off.
    void paintCheck (juce::Graphics& g, juce::Colour offColour);
    void paintLabel (juce::Graphics& g, juce::Colour colour);
};
