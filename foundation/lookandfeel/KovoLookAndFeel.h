#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The family's base look-and-feel: every text in the embedded regular sans-serif face.
// Owners must apply the colour scheme to each instance (applySchemeToLookAndFeel).
class KovoLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KovoLookAndFeel() = default;
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
};
