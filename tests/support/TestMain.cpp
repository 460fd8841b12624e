// Each test process gets its own home and documents folder, so no test sees a user's data or
// another test's; ctest runs every test case as its own process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    auto home = juce::File::createTempFile ("home");
    home.createDirectory();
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
