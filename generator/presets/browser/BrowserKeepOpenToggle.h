#pragma once

#include "generator/presets/browser/BrowserToggle.h"

class BrowserKeepOpenToggle : public BrowserToggle
{
public:
    BrowserKeepOpenToggle() : BrowserToggle ("KEEP OPEN") {}
    void paint (juce::Graphics& g) override;
};
