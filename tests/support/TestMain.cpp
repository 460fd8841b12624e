// Each test process gets its own home and documents folder, so no test sees a user's data or
// another test's; ctest runs every test case as its own process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <unistd.h>

int main (int argc, char** argv)
{
    // mkdtemp, not a merely unused name: many test processes start at the same moment.
    char pattern[] = "/tmp/tessarin-test-home-XXXXXX";
    if (::mkdtemp (pattern) == nullptr)
        return 2;
    const juce::File home (pattern);
    home.getChildFile ("Documents").createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_DOCUMENTS_DIR", home.getChildFile ("Documents").getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

    ::testing::InitGoogleMock (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        result = RUN_ALL_TESTS();
    }
    home.deleteRecursively();
    return result;
}
