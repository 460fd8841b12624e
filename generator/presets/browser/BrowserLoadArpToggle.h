#pragma once

#include "generator/presets/browser/BrowserToggle.h"

class BrowserLoadArpToggle : public BrowserToggle
{
public:
    BrowserLoadArpToggle() : BrowserToggle ("LOAD HARMONIC") { state = true; }
    void paint (juce::Graphics& g) override;
};
