#include "foundation/threading/RelayedButtonAttachment.h"

RelayedButtonAttachment::RelayedButtonAttachment (juce::RangedAudioParameter& param, juce::Button& b, juce::UndoManager* um)
    : button (b), attachment (param, [this] (float f) { setValue (f); }, um)
{
    sendInitialUpdate();
    button.addListener (this);
}

RelayedButtonAttachment::~RelayedButtonAttachment()
{
    button.removeListener (this);
}

void RelayedButtonAttachment::setValue (float newValue)
{
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    button.setToggleState (newValue >= 0.5f, juce::sendNotificationSync);
}

void RelayedButtonAttachment::buttonClicked (juce::Button*)
{
    if (! ignoreCallbacks)
        attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
