#pragma once
#include "foundation/animation/LedFlashEnvelope.h"
#include <juce_gui_basics/juce_gui_basics.h>

// A dot that is invisible at rest and flashes in its own or a given colour.
class ActivityDot : public juce::Component, public juce::Timer
{
public:
    ActivityDot() = default;
    ~ActivityDot() override;

    LedFlashEnvelope envelope;
    // The current flash keeps full level for its whole period instead of fading.
    bool solid = false;
    juce::Colour colour { 0xff008000 };
    juce::Colour flashColour { 0xff008000 };

    void flash (double bpm);
    void flashWithColour (juce::Colour colourToFlash, double bpm);
    float getLevel() const { return envelope.level; }

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    void begin (double bpm);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActivityDot)
};
