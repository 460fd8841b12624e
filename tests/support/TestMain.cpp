// Each test process gets its own home and documents folder, so no test sees a user's data or
// another test's; ctest runs every test case as its own process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/AssertionsFailTests.h"
#include "support/PrivateHome.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
// What the runner handed down (the machine-wide live lock among it) stays with this process: a
// tool or program a test starts, and anything that outlives it, holds none of it.
void keepInheritedDescriptorsFromChildren()
{
    ::close_range (3, ~0u, CLOSE_RANGE_CLOEXEC);
}

// A window test that ctest gave one of the test command's displays (resource "displays", set
// out as "id:<display number>,slots:1") draws there.
void useAllottedDisplay()
{
    const char* count = std::getenv ("CTEST_RESOURCE_GROUP_COUNT");
    for (int group = 0; count != nullptr && group < std::atoi (count); ++group)
    {
        const auto prefix = "CTEST_RESOURCE_GROUP_" + std::to_string (group);
        const char* type = std::getenv (prefix.c_str());
        const char* allotted = std::getenv ((prefix + "_DISPLAYS").c_str());
        if (type == nullptr || std::string (type) != "displays" || allotted == nullptr)
            continue;
        const std::string text (allotted);
        const auto id = text.substr (0, text.find (',')); // "id:<n>"
        if (id.rfind ("id:", 0) == 0)
            ::setenv ("DISPLAY", (":" + id.substr (3)).c_str(), 1);
    }
}
} // namespace

int main (int argc, char** argv)
{
    keepInheritedDescriptorsFromChildren();
    auto& assertions = AssertionsFailTests::install();
    useAllottedDisplay();

    const auto home = makePrivateHome ("tessarin-test-home");
    if (home == juce::File())
        return 2;

    // A child process (a host, a scene) that ended early makes a write to it fail, not the test die.
    std::signal (SIGPIPE, SIG_IGN);

    ::testing::InitGoogleMock (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        result = RUN_ALL_TESTS();
        assertions.testsEnded();
    }
    home.deleteRecursively();
    return result;
}
