#pragma once

#include "foundation/threading/RelayedParameterAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A slider kept in step with a parameter, as the framework's SliderParameterAttachment keeps it,
// but following changes made off the message thread through RelayedParameterAttachment: host
// automation posts nothing and allocates nothing on the audio thread. The slider takes the
// parameter's range, its texts and its default as the double-click value.
class RelayedSliderAttachment : private juce::Slider::Listener
{
public:
    RelayedSliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& slider, juce::UndoManager* undoManager = nullptr);
    ~RelayedSliderAttachment() override;

    void sendInitialUpdate() { attachment.sendInitialUpdate(); }

private:
    void setValue (float newValue);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { attachment.beginGesture(); }
    void sliderDragEnded (juce::Slider*) override { attachment.endGesture(); }

    juce::Slider& slider;
    RelayedParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (RelayedSliderAttachment)
};
