// The standalone generator opens its window on a real (virtual) display and keeps running.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <thread>

TEST (ProductsStandalone, OpensAWindowAndKeepsRunning)
{
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "window tests need DISPLAY (scripts/test.sh starts Xvfb)";

    juce::ChildProcess app;
    ASSERT_TRUE (app.start (juce::StringArray { TESSARIN_KOVO_STANDALONE }, 0));

    // Give it time to build its processor and window.
    std::this_thread::sleep_for (std::chrono::seconds (5));
    EXPECT_TRUE (app.isRunning());

    juce::ChildProcess windows;
    ASSERT_TRUE (windows.start (juce::StringArray { "xwininfo", "-root", "-tree" }));
    const auto tree = windows.readAllProcessOutput();
    EXPECT_TRUE (tree.contains ("Tessarin Kovo")) << tree;

    const auto shots = juce::File (TESSARIN_ARTEFACT_DIR);
    shots.createDirectory();
    juce::ChildProcess shot;
    if (shot.start (juce::StringArray { "import", "-window", "root", shots.getChildFile ("standalone-window.png").getFullPathName() }))
        shot.waitForProcessToFinish (20000);

    app.kill();
}
