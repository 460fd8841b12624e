#pragma once

#include "foundation/threading/RelayedParameterAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A toggle button kept in step with a parameter, as the framework's ButtonParameterAttachment keeps
// it, but following changes made off the message thread through RelayedParameterAttachment: host
// automation posts nothing and allocates nothing on the audio thread.
class RelayedButtonAttachment : private juce::Button::Listener
{
public:
    RelayedButtonAttachment (juce::RangedAudioParameter& parameter, juce::Button& button, juce::UndoManager* undoManager = nullptr);
    ~RelayedButtonAttachment() override;

    void sendInitialUpdate() { attachment.sendInitialUpdate(); }

private:
    void setValue (float newValue);
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    RelayedParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (RelayedButtonAttachment)
};
