// The widget gallery on the virtual display: both themes' halves show their background, a lit LED
// and the open pop-up's rows in the theme's colours.
#include "foundation/themes/ColorScheme.h"
#include "support/ScopedChildProcess.h"
#include "support/ScreenCapture.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
struct Half
{
    const char* theme;
    int offset;
    ColorScheme scheme;
};

const Half halves[] = { { "Dark", 0, ColorScheme::builtInDark() }, { "Light", 520, ColorScheme::builtInLight() } };

// Each half on its theme's background; the lit square LED (channel 5) in that theme's colour.
::testing::AssertionResult galleryShown (const juce::Image& image)
{
    if (image.getWidth() != 1040 || image.getHeight() != 440)
        return ::testing::AssertionFailure() << "a shot of " << image.getWidth() << " x " << image.getHeight();
    for (const auto& h : halves)
    {
        if (! isNear (image.getPixelAt (h.offset + 5, 430), juce::Colour (h.scheme[ColorScheme::Background])))
            return ::testing::AssertionFailure() << h.theme << ": background";
        if (! isNear (image.getPixelAt (h.offset + 252, 346), juce::Colour (h.scheme[ColorScheme::HH_Acc])))
            return ::testing::AssertionFailure() << h.theme << ": the lit LED";
        if (! isNear (image.getPixelAt (h.offset + 450, 250), juce::Colour (h.scheme[ColorScheme::Fill])))
            return ::testing::AssertionFailure() << h.theme << ": pop-up rows";
    }
    return ::testing::AssertionSuccess();
}
} // namespace

TEST (WidgetsGallery, ShowsBothThemesOnScreen)
{
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "window tests need DISPLAY (scripts/test.sh starts Xvfb)";

    ScopedChildProcess gallery;
    ASSERT_TRUE (gallery.start (juce::StringArray { TESSARIN_WIDGET_GALLERY }, 0));

    // The gallery sits at the screen's origin; its first paints follow its window.
    const auto image = captureWhen ({ 0, 0, 1040, 440 }, [] (const juce::Image& i) { return (bool) galleryShown (i); },
                                    "widget-gallery.png", 20000);
    const bool running = gallery.isRunning();
    gallery.kill();
    ASSERT_TRUE (image.isValid());
    EXPECT_TRUE (galleryShown (image));
    EXPECT_TRUE (running) << "the gallery ended";
}
