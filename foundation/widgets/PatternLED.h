#pragma once
#include "foundation/animation/LedFlashEnvelope.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

// A row's step LED: flashes on reported activity and on a click.
class PatternLED : public juce::Component, public juce::Timer
{
public:
    PatternLED() = default;
    ~PatternLED() override;

    std::function<void()> onClick;
    LedFlashEnvelope envelope;
    juce::Colour colour { 0xff008000 };

    void flash (double bpm);
    float getLevel() const { return envelope.level; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void timerCallback() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternLED)
};
