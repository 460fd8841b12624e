#include "generator/editor/WebPageOpener.h"

#include "core/bindings/update/WebAddressRules.h"

#include <memory>
#include <vector>

namespace
{
WebPageOpener::Launcher& installedLauncher()
{
    static WebPageOpener::Launcher launcher;
    return launcher;
}

bool startDetached (const juce::StringArray& arguments)
{
    // Openers that have ended are reaped here; the ones still running keep going on their own.
    static std::vector<std::unique_ptr<juce::ChildProcess>> started;
    started.erase (std::remove_if (started.begin(), started.end(), [] (auto& p) { return ! p->isRunning(); }), started.end());

    auto process = std::make_unique<juce::ChildProcess>();
    if (! process->start (arguments, 0)) // 0: its output goes nowhere
        return false;
    started.push_back (std::move (process));
    return true;
}
} // namespace

bool WebPageOpener::open (const juce::String& url)
{
    if (! core::bindings::update::isOpenableWebPage (url))
        return false;
    const juce::StringArray arguments { "xdg-open", url };
    if (auto& launcher = installedLauncher())
        return launcher (arguments);
    return startDetached (arguments);
}

void WebPageOpener::setLauncher (Launcher launcher)
{
    installedLauncher() = std::move (launcher);
}
