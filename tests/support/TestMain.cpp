// Each test process gets its own home and documents folder, so no test sees a user's data or
// another test's; ctest runs every test case as its own process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/PrivateHome.h"

int main (int argc, char** argv)
{
    const auto home = makePrivateHome ("tessarin-test-home");
    if (home == juce::File())
        return 2;

    ::testing::InitGoogleMock (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        result = RUN_ALL_TESTS();
    }
    home.deleteRecursively();
    return result;
}
