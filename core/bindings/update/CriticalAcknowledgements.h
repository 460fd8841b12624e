#pragma once

#include <juce_events/juce_events.h>

#include <map>
#include <memory>

namespace core::bindings::update
{
// The critical versions the user acknowledged in this process, per configuration folder; every
// update check of the process listens, so one acknowledgement hides the notice everywhere.
class CriticalAcknowledgements : public juce::ChangeBroadcaster
{
public:
    // The process-wide object, made by the first caller and kept while someone holds it.
    static std::shared_ptr<CriticalAcknowledgements> getShared();

    // Message thread.
    juce::String get (const juce::String& configPath) const;
    void acknowledge (const juce::String& configPath, const juce::String& version);

private:
    std::map<juce::String, juce::String> versions;
};
} // namespace core::bindings::update
