// Each test process gets its own home and documents folder, so no test sees a user's data or
// another test's; ctest runs every test case as its own process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/AssertionsFailTests.h"
#include "support/PrivateHome.h"

#include <csignal>

int main (int argc, char** argv)
{
    auto& assertions = AssertionsFailTests::install();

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
