#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace core::bindings::filesystem
{
// Keeps every other writer of one file out while a read-change-write of it runs: an exclusive lock
// on a hidden lock file beside the target, held from construction until destruction. It keeps out
// other processes and other instances in this process alike. It waits at most the time given for a
// writer that holds it; isLocked() tells whether it was had. The target's folder must exist.
// Programs started while it is held do not inherit it; a process forked without a new program
// shares it until that process ends.
class FileLock
{
public:
    static constexpr int defaultWaitMs = 2000;

    explicit FileLock (const juce::File& target, int maxWaitMs = defaultWaitMs);
    ~FileLock();

    bool isLocked() const;

    // ".<name>.lock" in the target's folder. It stays there: removing it could let two writers
    // lock two different files.
    static juce::File lockFileFor (const juce::File& target);

private:
    struct Held;
    std::unique_ptr<Held> held;

    JUCE_DECLARE_NON_COPYABLE (FileLock)
};
} // namespace core::bindings::filesystem
