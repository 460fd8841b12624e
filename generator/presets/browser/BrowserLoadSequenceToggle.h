#pragma once

#include "generator/presets/browser/BrowserToggle.h"

class BrowserLoadSequenceToggle : public BrowserToggle
{
public:
    BrowserLoadSequenceToggle() : BrowserToggle ("LOAD SEQUENCE") { state = true; }
    void paint (juce::Graphics& g) override;
};
