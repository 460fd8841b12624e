#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Runs a piece of a test in a forked copy of the test process, for faults that must not take the
// test itself down (a stack overflow) or that need a process limit (a file size cap standing in for
// a full disk). The body returns true for "as expected"; it must not use gtest assertions.
struct ChildProcessRun
{
    enum class Outcome
    {
        passed,  // the body returned true
        failed,  // the body returned false
        crashed, // the child died by a signal or exited otherwise (a sanitizer report, an abort)
    };

    static Outcome run (const std::function<bool()>& body);

    // The same, with every file the child writes capped at limitBytes: a write past the cap fails
    // with EFBIG (SIGXFSZ is ignored), as a write to a full disk does.
    static Outcome runWithFileSizeLimit (juce::int64 limitBytes, const std::function<bool()>& body);

    // Inside such a child: lifts the cap again, as if space had been freed.
    static void liftFileSizeLimit();
};

inline const char* toString (ChildProcessRun::Outcome outcome)
{
    switch (outcome)
    {
        case ChildProcessRun::Outcome::passed: return "passed";
        case ChildProcessRun::Outcome::failed: return "failed";
        case ChildProcessRun::Outcome::crashed: return "crashed";
    }
    return "?";
}
