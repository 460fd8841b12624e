#pragma once

#include "support/ScopedChildProcess.h"

// Sends real X input through xdotool; true when it ran to the end without an error.
inline bool xdotool (const juce::StringArray& args, int timeoutMs = 20000)
{
    juce::StringArray command { "xdotool" };
    command.addArray (args);
    return ScopedChildProcess::run (command, timeoutMs);
}
