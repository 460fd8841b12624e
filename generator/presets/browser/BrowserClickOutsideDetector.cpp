#include "generator/presets/browser/BrowserClickOutsideDetector.h"

#include "generator/presets/browser/UnifiedBrowserOverlay.h"

void BrowserClickOutsideDetector::mouseDown (const juce::MouseEvent& e)
{
    if (! overlay->isVisible())
        return;
    if (juce::Time::getMillisecondCounter() - overlay->openedAtMs < UnifiedBrowserOverlay::clickOutsideGuardMs)
        return;
    auto* pressed = e.originalComponent;
    if (pressed == overlay || overlay->isParentOf (pressed))
        return;
    overlay->close();
}
