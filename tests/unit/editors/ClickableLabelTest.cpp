#include "EditorMouse.h"

#include "coordinator/ClickableLabel.h"
#include "foundation/fonts/SchemeFonts.h"

#include <gtest/gtest.h>

namespace editors_test
{
namespace
{
struct ReleaseCase
{
    const char* name;
    float x, y;
    bool right;
    int expectedCalls;
};

TEST (EditorsClickableLabel, RunsOnClickOnlyForALeftReleaseInsideTheLabel)
{
    const ReleaseCase cases[] = {
        { "left inside", 10.0f, 5.0f, false, 1 },
        { "left at last column", 79.0f, 25.0f, false, 1 },
        { "right inside", 10.0f, 5.0f, true, 0 },
        { "at x = width", 80.0f, 5.0f, false, 0 },
        { "at y = height", 10.0f, 26.0f, false, 0 },
        { "left of the label", -1.0f, 5.0f, false, 0 },
    };

    for (const auto& c : cases)
    {
        ClickableLabel label;
        label.setBounds (0, 0, 80, 26);
        int calls = 0;
        label.onClick = [&calls] { ++calls; };
        label.mouseUp (mouseAt (label, c.x, c.y, c.right ? rightButton() : leftButton()));
        EXPECT_EQ (calls, c.expectedCalls) << c.name;
    }
}

TEST (EditorsClickableLabel, StartsWhiteAt14PixelsWithAPointingHandAndToleratesNoCallback)
{
    ClickableLabel label;
    label.setBounds (0, 0, 80, 26);
    EXPECT_EQ (label.colour.getARGB(), 0xffffffffu);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 14.0f);
    EXPECT_TRUE (label.getText().isEmpty());
    EXPECT_EQ (label.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    label.mouseUp (mouseAt (label, 5.0f, 5.0f));
}

TEST (EditorsCoordinatorFonts, UnscaledFontsKeepTheirSizeAndPickTheFaceByWeight)
{
    const auto thin = makeUnscaledSchemeFont ({ 9.0f, FontWeight::thin });
    EXPECT_FLOAT_EQ (thin.getHeight(), 9.0f);
    EXPECT_EQ (thin.getTypefacePtr().get(), getTypefaceForWeight (FontWeight::thin).get());

    const auto odd = makeUnscaledSchemeFont ({ 16.0f, (FontWeight) 7 });
    EXPECT_EQ (odd.getTypefacePtr().get(), getRegularTypeface().get());

    const auto title = makeUnscaledSchemeFont (FontScheme::get().fontTitle);
    EXPECT_FLOAT_EQ (title.getHeight(), 24.0f);
    EXPECT_EQ (title.getTypefacePtr().get(), getRegularTypeface().get());
    EXPECT_FLOAT_EQ (makeUnscaledSchemeFont (FontScheme::get().fontBody).getHeight(), 16.0f);

    EXPECT_EQ (getMonoTypeface().get(), getMonoTypeface().get());
    EXPECT_NE (getMonoTypeface().get(), nullptr);
}
} // namespace
} // namespace editors_test
