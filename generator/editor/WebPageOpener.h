#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Opens a web page with the desktop's opener ("xdg-open" with the address as its one argument,
// no shell in between, started detached with no descriptor of the host), and only pages that
// pass isOpenableWebPage. Message thread.
struct WebPageOpener
{
    using Launcher = std::function<bool (const juce::StringArray& arguments)>;

    // False when the address was refused or the opener could not be started.
    static bool open (const juce::String& url);

    // Tests put a recorder here so that nothing is started; an empty function restores the real one.
    static void setLauncher (Launcher launcher);

    // Tests start this program in place of the desktop's opener, the real way; empty restores it.
    static void setOpenerProgram (const juce::String& program);
};
