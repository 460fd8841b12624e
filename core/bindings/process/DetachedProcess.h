#pragma once

#include <juce_core/juce_core.h>

namespace core::bindings::process
{
// Starts a program that runs on by itself: the first argument names it (searched on PATH), each
// further argument reaches it unchanged, no shell in between. The child gets the null device as
// standard input, output and error and no other descriptor of this process, so it cannot keep a
// socket or file of the host alive; its signal mask and dispositions start clear.
class DetachedProcess
{
public:
    // False when the program could not be started. Children that have ended are reaped here.
    static bool start (const juce::StringArray& arguments);
};
} // namespace core::bindings::process
