#pragma once

#include "foundation/threading/RelayedParameterAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// A flat horizontal slider bound to one parameter: press or drag to set, double-click for the
// default (then onReset). Wide whole-number ranges snap to whole numbers.
class MasterSliderComponent : public juce::Component
{
public:
    MasterSliderComponent (juce::RangedAudioParameter& parameter, float minimum, float maximum, bool bipolar,
                           float centre, float defaultValue);
    ~MasterSliderComponent() override;

    std::function<void()> onReset;
    std::function<void (float)> onValueChanged;
    std::unique_ptr<RelayedParameterAttachment> attachment;
    float value = 0.0f;
    float minValue = 0.0f, maxValue = 1.0f;
    bool bipolar = false;
    float centreValue = 0.0f;
    float defaultValue = 0.0f;
    float thumbRadius = 6.7f;

    // The value a press or drag at local x sets.
    float valueAtX (float x) const;
    float thumbX() const;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

private:
    float xOf (float v) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterSliderComponent)
};
