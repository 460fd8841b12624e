#pragma once

#include <juce_core/juce_core.h>

// A tool or server a test starts, killed when the test leaves its scope on any path, an ASSERT's
// early return included. A juce::ChildProcess destroyed while its child runs leaves the child
// running past the test, holding whatever it inherited (a display connection, a lock).
class ScopedChildProcess : public juce::ChildProcess
{
public:
    ScopedChildProcess() = default;
    ~ScopedChildProcess()
    {
        if (isRunning())
            kill();
    }

    // Runs a tool to its end; true when it ended with 0 in time. One that overruns is killed.
    static bool run (const juce::StringArray& command, int timeoutMs = 20000)
    {
        ScopedChildProcess tool;
        return tool.start (command, 0) && tool.waitForProcessToFinish (timeoutMs) && tool.getExitCode() == 0;
    }

    ScopedChildProcess (const ScopedChildProcess&) = delete;
    ScopedChildProcess& operator= (const ScopedChildProcess&) = delete;
};
