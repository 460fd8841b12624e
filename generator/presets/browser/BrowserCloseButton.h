#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The press area of the header's close cross; the overlay paints the cross.
class BrowserCloseButton : public juce::Component
{
public:
    std::function<void()> onClick;
    void mouseDown (const juce::MouseEvent&) override;
};
