// The widget gallery on the virtual display, screenshotted as a test artefact.
#include "foundation/ColorScheme.h"
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <thread>

namespace
{
bool nearColour (juce::Colour actual, juce::uint32 expected)
{
    const juce::Colour e (expected);
    return std::abs (actual.getRed() - e.getRed()) <= 3 && std::abs (actual.getGreen() - e.getGreen()) <= 3
           && std::abs (actual.getBlue() - e.getBlue()) <= 3;
}
} // namespace

TEST (WidgetsGallery, ShowsBothThemesOnScreen)
{
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "window tests need DISPLAY (scripts/test.sh starts Xvfb)";

    juce::ChildProcess gallery;
    ASSERT_TRUE (gallery.start (juce::StringArray { TESSARIN_WIDGET_GALLERY }, 0));

    bool shown = false;
    for (int i = 0; i < 100 && ! shown; ++i)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        juce::ChildProcess windows;
        if (windows.start (juce::StringArray { "xwininfo", "-root", "-tree" }))
            shown = windows.readAllProcessOutput().contains ("Tessarin Widget Gallery");
    }
    ASSERT_TRUE (shown) << "the gallery window never appeared";
    std::this_thread::sleep_for (std::chrono::seconds (1)); // first paint

    const auto shots = juce::File (TESSARIN_ARTEFACT_DIR);
    shots.createDirectory();
    const auto file = shots.getChildFile ("widget-gallery.png");
    file.deleteFile();
    juce::ChildProcess shot;
    ASSERT_TRUE (shot.start (juce::StringArray { "import", "-window", "root", "-crop", "1040x440+0+0", file.getFullPathName() }));
    shot.waitForProcessToFinish (20000);
    gallery.kill();

    const auto image = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (image.isValid()) << file.getFullPathName();
    ASSERT_EQ (image.getWidth(), 1040);
    ASSERT_EQ (image.getHeight(), 440);

    // Each half on its theme's background; the lit square LED (channel 5) in that theme's colour.
    struct Case
    {
        const char* theme;
        int offset;
        ColorScheme scheme;
    };
    for (const auto& c : { Case { "Dark", 0, ColorScheme::builtInDark() }, Case { "Light", 520, ColorScheme::builtInLight() } })
    {
        EXPECT_TRUE (nearColour (image.getPixelAt (c.offset + 5, 430), c.scheme[ColorScheme::Background])) << c.theme;
        EXPECT_TRUE (nearColour (image.getPixelAt (c.offset + 252, 346), c.scheme[ColorScheme::HH_Acc])) << c.theme;
        EXPECT_TRUE (nearColour (image.getPixelAt (c.offset + 450, 250), c.scheme[ColorScheme::Fill])) << c.theme << ": pop-up rows";
    }
}
