#include "support/AssertionsFailTests.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// Present in a sanitizer build: a stack with function names, files and lines.
extern "C" void __sanitizer_print_stack_trace() __attribute__ ((weak));

std::atomic<int> AssertionsFailTests::lateHits { 0 };
std::atomic<const char*> AssertionsFailTests::expectedIn { nullptr };
std::atomic<int> AssertionsFailTests::expectedHits { 0 };

namespace
{
juce::String stackOfTheHit()
{
    if (__sanitizer_print_stack_trace != nullptr)
    {
        __sanitizer_print_stack_trace();
        return "(its stack is printed above)";
    }
    return juce::SystemStats::getStackBacktrace();
}
} // namespace

AssertionsFailTests& AssertionsFailTests::install()
{
    // Never destroyed: the leak check that may still report runs among the static destructors.
    static auto* const instance = new AssertionsFailTests();
    static const bool registered = []
    {
        // Registered before the framework's statics exist, so it runs after their destructors.
        std::atexit ([]
        {
            if (lateHits.load() > 0)
            {
                std::fprintf (stderr, "%d assertion(s) hit after the tests ended\n", lateHits.load());
                std::fflush (stderr);
                std::_Exit (1);
            }
        });
        return true;
    }();
    juce::ignoreUnused (registered);
    juce::Logger::setCurrentLogger (instance);
    return *instance;
}

bool AssertionsFailTests::isAssertion (const juce::String& message)
{
    return message.startsWith ("JUCE Assertion failure");
}

AssertionsFailTests::Expected::Expected (const char* sourceFileName)
{
    expectedHits.store (0);
    expectedIn.store (sourceFileName);
}

AssertionsFailTests::Expected::~Expected()
{
    expectedIn.store (nullptr);
}

int AssertionsFailTests::Expected::hits() const
{
    return expectedHits.load();
}

void AssertionsFailTests::logMessage (const juce::String& message)
{
    if (! isAssertion (message))
    {
        std::fprintf (stderr, "%s\n", message.toRawUTF8());
        return;
    }

    // "JUCE Assertion failure in <file>:<line>"
    if (const char* expected = expectedIn.load();
        expected != nullptr && message.fromFirstOccurrenceOf (" in ", false, false).startsWith (juce::String (expected) + ":"))
    {
        expectedHits.fetch_add (1);
        return;
    }

    const auto report = message + "\n" + stackOfTheHit();
    if (running.load())
    {
        ADD_FAILURE() << report;
        return;
    }
    lateHits.fetch_add (1);
    std::fprintf (stderr, "%s\n", report.toRawUTF8());
}
