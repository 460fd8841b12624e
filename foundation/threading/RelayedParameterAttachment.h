#pragma once

#include "foundation/threading/MessageThreadPickup.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// A control's link to one parameter, as the framework's ParameterAttachment makes it, except for
// changes made off the message thread: host automation calls parameter listeners on the audio
// thread, where the framework's version posts a message (and the message queue allocates). Here the
// listener only marks a pickup, and the message thread hands the parameter's value to the callback
// on the pickup's next turn. Changes made on the message thread reach the callback at once.
class RelayedParameterAttachment : private juce::AudioProcessorParameter::Listener
{
public:
    // The callback takes the denormalised value, on the message thread.
    RelayedParameterAttachment (juce::RangedAudioParameter& parameter, std::function<void (float)> onValue,
                                juce::UndoManager* undoManager = nullptr);
    ~RelayedParameterAttachment() override;

    // Calls the callback with the current value.
    void sendInitialUpdate();

    // True while a callback runs for a change made on the message thread: inside the parameter's
    // listener call, under its lock. Writing another parameter from there takes two parameters'
    // locks at once, in whatever order the controls couple them.
    static bool isDeliveringAChange() noexcept;

    // Denormalised values; each changes the parameter only when the value differs.
    void setValueAsCompleteGesture (float newValue);
    void beginGesture();
    void setValueAsPartOfGesture (float newValue);
    void endGesture();

private:
    void parameterValueChanged (int, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void deliver (float normalisedValue);

    juce::RangedAudioParameter& parameter;
    juce::UndoManager* undoManager;
    std::function<void (float)> onValue;
    MessageThreadPickup pickup { [this] { deliver (parameter.getValue()); } };

    JUCE_DECLARE_NON_COPYABLE (RelayedParameterAttachment)
};
