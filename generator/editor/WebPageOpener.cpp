#include "generator/editor/WebPageOpener.h"

#include "core/bindings/process/DetachedProcess.h"
#include "core/bindings/update/WebAddressRules.h"

namespace
{
WebPageOpener::Launcher& installedLauncher()
{
    static WebPageOpener::Launcher launcher;
    return launcher;
}

juce::String& openerProgram()
{
    static juce::String program ("xdg-open");
    return program;
}
} // namespace

bool WebPageOpener::open (const juce::String& url)
{
    if (! core::bindings::update::isOpenableWebPage (url))
        return false;
    const juce::StringArray arguments { openerProgram(), url };
    if (auto& launcher = installedLauncher())
        return launcher (arguments);
    return core::bindings::process::DetachedProcess::start (arguments);
}

void WebPageOpener::setLauncher (Launcher launcher)
{
    installedLauncher() = std::move (launcher);
}

void WebPageOpener::setOpenerProgram (const juce::String& program)
{
    openerProgram() = program.isNotEmpty() ? program : juce::String ("xdg-open");
}
