// The standalone generator opens its window on a real (virtual) display, paints it and keeps running.
#include "foundation/themes/ColorScheme.h"
#include "support/ScreenCapture.h"
#include "support/StandaloneWindowProcess.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

TEST (ProductsStandalone, OpensAWindowAndKeepsRunning)
{
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "window tests need DISPLAY (scripts/test.sh starts Xvfb)";

    TempHome home;
    StandaloneWindowProcess app;
    ASSERT_TRUE (app.start (home.folder)) << app.lastError();
    EXPECT_TRUE (app.waitForEditorSize (1210, 448)) << app.editorBounds().toString();

    // A fresh program shows the Dark theme: its background right of the header's buttons.
    const auto background = ColorScheme::builtInDark().colour (ColorScheme::Background);
    const juce::Rectangle<int> beside (1196, 60, 12, 40);
    const auto shot = app.screenshotWhen ([&] (const juce::Image& i) { return countNear (i, beside, background, 6) > 300; },
                                          "standalone-window.png");
    EXPECT_GT (countNear (shot, beside, background, 6), 300);
    EXPECT_TRUE (app.isRunning());
    EXPECT_TRUE (app.close());
}
