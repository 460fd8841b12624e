#pragma once

#include <juce_core/juce_core.h>

// Sends real X input through xdotool; true when it ran to the end without an error.
inline bool xdotool (const juce::StringArray& args, int timeoutMs = 20000)
{
    juce::ChildProcess tool;
    juce::StringArray command { "xdotool" };
    command.addArray (args);
    return tool.start (command, 0) && tool.waitForProcessToFinish (timeoutMs) && tool.getExitCode() == 0;
}
