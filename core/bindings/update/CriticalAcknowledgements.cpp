#include "core/bindings/update/CriticalAcknowledgements.h"

#include "core/bindings/update/ProcessWideShared.h"

namespace core::bindings::update
{
std::shared_ptr<CriticalAcknowledgements> CriticalAcknowledgements::getShared()
{
    return processWideShared<CriticalAcknowledgements>();
}

juce::String CriticalAcknowledgements::get (const juce::String& configPath) const
{
    const auto found = versions.find (configPath);
    return found == versions.end() ? juce::String() : found->second;
}

void CriticalAcknowledgements::acknowledge (const juce::String& configPath, const juce::String& version)
{
    versions[configPath] = version;
    sendChangeMessage();
}
} // namespace core::bindings::update
