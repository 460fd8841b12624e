#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The pencil of the DESCRIPTION row, a cross while the info is being edited.
class BrowserInfoEditButton : public juce::Component
{
public:
    bool editing = false;
    bool active = true;
    std::function<void()> onClick;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
};
