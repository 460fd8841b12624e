#include "core/bindings/update/InstallFlagGuard.h"

#include "core/bindings/update/ProcessWideShared.h"

namespace core::bindings::update
{
std::shared_ptr<InstallFlagGuard> InstallFlagGuard::getShared()
{
    return processWideShared<InstallFlagGuard>();
}

bool InstallFlagGuard::claim (const juce::String& configPath)
{
    return claimed.insert (configPath).second;
}

void InstallFlagGuard::release (const juce::String& configPath)
{
    claimed.erase (configPath);
}
} // namespace core::bindings::update
