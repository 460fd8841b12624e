#include "foundation/threading/RelayedParameterAttachment.h"

namespace
{
thread_local int deliveriesRunning = 0;
} // namespace

bool RelayedParameterAttachment::isDeliveringAChange() noexcept
{
    return deliveriesRunning > 0;
}

RelayedParameterAttachment::RelayedParameterAttachment (juce::RangedAudioParameter& p, std::function<void (float)> callback,
                                                        juce::UndoManager* um)
    : parameter (p), undoManager (um), onValue (std::move (callback))
{
    parameter.addListener (this);
}

RelayedParameterAttachment::~RelayedParameterAttachment()
{
    parameter.removeListener (this);
}

void RelayedParameterAttachment::sendInitialUpdate()
{
    parameterValueChanged (0, parameter.getValue());
}

void RelayedParameterAttachment::setValueAsCompleteGesture (float newValue)
{
    const auto normalised = parameter.convertTo0to1 (newValue);
    if (juce::approximatelyEqual (parameter.getValue(), normalised))
        return;
    beginGesture();
    parameter.setValueNotifyingHost (normalised);
    endGesture();
}

void RelayedParameterAttachment::beginGesture()
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();
    parameter.beginChangeGesture();
}

void RelayedParameterAttachment::setValueAsPartOfGesture (float newValue)
{
    const auto normalised = parameter.convertTo0to1 (newValue);
    if (! juce::approximatelyEqual (parameter.getValue(), normalised))
        parameter.setValueNotifyingHost (normalised);
}

void RelayedParameterAttachment::endGesture()
{
    parameter.endChangeGesture();
}

void RelayedParameterAttachment::parameterValueChanged (int, float newValue)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        pickup.mark();
        return;
    }
    // This value supersedes one marked from another thread.
    pickup.cancel();
    ++deliveriesRunning;
    deliver (newValue);
    --deliveriesRunning;
}

void RelayedParameterAttachment::deliver (float normalisedValue)
{
    if (onValue)
        onValue (parameter.convertFrom0to1 (normalisedValue));
}
