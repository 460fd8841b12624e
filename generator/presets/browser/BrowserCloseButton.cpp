#include "generator/presets/browser/BrowserCloseButton.h"

void BrowserCloseButton::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}
