#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// In a build with assertions on, every assertion the framework or the product hits fails the test
// that hit it, from whichever thread. A hit after the tests ended (the framework's leak check runs
// as the process exits) ends the process with a failure code.
//
// It takes the framework's assertion log: a test that puts up a logger of its own hands this one
// back when it is done (ScopedLogger in the theme tests).
class AssertionsFailTests final : public juce::Logger
{
public:
    // Installs the one instance; it lives until the process ends.
    static AssertionsFailTests& install();

    // Hits from here on no longer reach a test; they are counted and fail the process at its exit.
    void testsEnded() { running.store (false); }

    static bool isAssertion (const juce::String& message);

    // A test of how the product refuses a misuse that it also asserts on names the source file of
    // that assertion: while this lives, hits in that file are counted instead of failing the test.
    // One at a time.
    class Expected
    {
    public:
        explicit Expected (const char* sourceFileName);
        ~Expected();
        int hits() const;

        JUCE_DECLARE_NON_COPYABLE (Expected)
    };

private:
    AssertionsFailTests() = default;
    void logMessage (const juce::String& message) override;

    std::atomic<bool> running { true };
    static std::atomic<int> lateHits;
    static std::atomic<const char*> expectedIn;
    static std::atomic<int> expectedHits;
};
