#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class UnifiedBrowserOverlay;

// Listens on the overlay's parent and closes the overlay on a press outside it.
class BrowserClickOutsideDetector : public juce::MouseListener
{
public:
    explicit BrowserClickOutsideDetector (UnifiedBrowserOverlay* owner) : overlay (owner) {}
    void mouseDown (const juce::MouseEvent& e) override;

private:
    UnifiedBrowserOverlay* overlay;
};
