#pragma once

#include "generator/presets/browser/BrowserToggle.h"

// Shows the favourites view while on; drawn with a star instead of a tick box.
class BrowserFavoritesToggle : public BrowserToggle
{
public:
    BrowserFavoritesToggle() : BrowserToggle ("SHOW") {}
    void paint (juce::Graphics& g) override;
};
