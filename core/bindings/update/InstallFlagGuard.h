#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <set>

namespace core::bindings::update
{
// The configuration folders whose first-run flag some update check of this process is sending,
// so two instances never both report the same first run.
class InstallFlagGuard
{
public:
    static std::shared_ptr<InstallFlagGuard> getShared();

    // Message thread. True when the folder was free and is now claimed.
    bool claim (const juce::String& configPath);
    void release (const juce::String& configPath);

private:
    std::set<juce::String> claimed;
};
} // namespace core::bindings::update
