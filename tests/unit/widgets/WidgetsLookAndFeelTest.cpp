// Look-and-feels rendered into images and checked against the geometry they should draw.
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/lookandfeel/BipolarKnobLookAndFeel.h"
#include "foundation/lookandfeel/CustomComboBoxLookAndFeel.h"
#include "foundation/lookandfeel/PatternKnobLookAndFeel.h"
#include "foundation/lookandfeel/TabLookAndFeel.h"
#include "foundation/themes/ColorScheme.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
constexpr float startAngle = juce::MathConstants<float>::pi * 1.2f;
constexpr float endAngle = juce::MathConstants<float>::pi * 2.8f;
constexpr int knobSize = 108; // radius 50 about (54, 54); body radius 48
const juce::Colour arcColour (0xffff0000);

struct Knob
{
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    explicit Knob (double value)
    {
        slider.setRange (0.0, 1.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setColour (juce::Slider::rotarySliderFillColourId, arcColour);
    }
};

juce::Image renderKnob (juce::LookAndFeel& lnf, juce::Slider& slider, int size = knobSize)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    lnf.drawRotarySlider (g, 0, 0, size, size, (float) slider.getValue(), startAngle, endAngle, slider);
    return image;
}

juce::Colour pixelAt (const juce::Image& image, float proportion, float distance)
{
    const float a = startAngle + proportion * (endAngle - startAngle);
    // The pixel whose square holds the point.
    return image.getPixelAt ((int) std::floor (54.0f + distance * std::sin (a)), (int) std::floor (54.0f - distance * std::cos (a)));
}

bool isArc (juce::Colour c)
{
    return c.getRed() > 200 && c.getGreen() < 60 && c.getAlpha() > 200;
}

template <typename LnF>
struct SchemedLookAndFeel : LnF
{
    SchemedLookAndFeel() { applySchemeToLookAndFeel (*this, ColorScheme::builtInDark()); }
};

// Samples on the arc's radius at proportions 0.05 .. 0.95.
std::vector<bool> arcCoverage (const juce::Image& image)
{
    std::vector<bool> covered;
    for (int i = 1; i <= 19; ++i)
        covered.push_back (isArc (pixelAt (image, (float) i / 20.0f, 48.0f)));
    return covered;
}
} // namespace

TEST (WidgetsLookAndFeel, EveryFontUsesTheEmbeddedRegularFace)
{
    KovoLookAndFeel lnf;
    TabLookAndFeel tabs;
    for (auto* l : { static_cast<juce::LookAndFeel*> (&lnf), static_cast<juce::LookAndFeel*> (&tabs) })
        for (const auto& font : { juce::Font (juce::FontOptions (12.0f)), juce::Font (juce::FontOptions ("Serif", 30.0f, juce::Font::bold)) })
            EXPECT_EQ (l->getTypefaceForFont (font).get(), getRegularTypeface().get());
}

TEST (WidgetsLookAndFeel, KnobArcsSpanTheirRange)
{
    struct Case
    {
        const char* name;
        bool bipolar;
        double value;
        float from, to; // arc expected strictly between these proportions (nothing when from >= to)
    };
    const Case cases[] = {
        { "bipolar at the middle", true, 0.5, 1.0f, 0.0f },
        { "bipolar just off the middle", true, 0.5005, 1.0f, 0.0f },
        { "bipolar at 0.25", true, 0.25, 0.25f, 0.5f },
        { "bipolar at 0.75", true, 0.75, 0.5f, 0.75f },
        { "pattern at 0", false, 0.0, 1.0f, 0.0f },
        { "pattern at 1", false, 1.0, 0.0f, 1.0f },
        { "pattern at 0.4", false, 0.4, 0.0f, 0.4f },
    };
    SchemedLookAndFeel<BipolarKnobLookAndFeel> bipolar;
    SchemedLookAndFeel<PatternKnobLookAndFeel> pattern;
    for (const auto& c : cases)
    {
        Knob knob (c.value);
        const auto image = renderKnob (c.bipolar ? static_cast<juce::LookAndFeel&> (bipolar) : pattern, knob.slider);
        const auto covered = arcCoverage (image);
        for (size_t i = 0; i < covered.size(); ++i)
        {
            const float q = (float) (i + 1) / 20.0f;
            if (std::abs (q - (float) c.value) < 0.03f)
                continue; // the pointer lies here
            const bool inside = q > c.from + 0.01f && q < c.to - 0.01f;
            const bool outside = q < c.from - 0.01f || q > c.to + 0.01f || c.from >= c.to;
            if (inside)
                EXPECT_TRUE (covered[i]) << c.name << ": no arc at " << q;
            else if (outside)
                EXPECT_FALSE (covered[i]) << c.name << ": arc at " << q;
        }
        // Pointer from the centre towards the value.
        EXPECT_TRUE (isArc (pixelAt (image, (float) c.value, 24.0f))) << c.name;
    }
}

TEST (WidgetsLookAndFeel, ModulatedProportionMovesArcAndPointer)
{
    SchemedLookAndFeel<PatternKnobLookAndFeel> lnf;
    Knob knob (0.2);
    knob.slider.getProperties().set ("modArcProportion", 0.8);
    const auto image = renderKnob (lnf, knob.slider);
    EXPECT_TRUE (isArc (pixelAt (image, 0.7f, 48.0f)));
    EXPECT_TRUE (isArc (pixelAt (image, 0.8f, 24.0f)));
    EXPECT_FALSE (isArc (pixelAt (image, 0.2f, 24.0f))) << "the slider's own value is not drawn";
}

TEST (WidgetsLookAndFeel, LimitTicksOnlyForPresentProperties)
{
    struct Case
    {
        const char* first;
        const char* second;
    };
    SchemedLookAndFeel<BipolarKnobLookAndFeel> lnf;
    const Case cases[] = { { nullptr, nullptr }, { "0", nullptr }, { "0.3", "0.9" }, { nullptr, "0.6" } };
    for (const auto& c : cases)
    {
        Knob knob (0.5);
        if (c.first != nullptr)
            knob.slider.getProperties().set ("masterLimitProportion", juce::String (c.first).getDoubleValue());
        if (c.second != nullptr)
            knob.slider.getProperties().set ("masterLimitProportion2", juce::String (c.second).getDoubleValue());
        const auto image = renderKnob (lnf, knob.slider);
        for (float q : { 0.0f, 0.3f, 0.6f, 0.9f })
        {
            const bool wanted = (c.first != nullptr && std::abs (juce::String (c.first).getFloatValue() - q) < 1e-4f)
                                || (c.second != nullptr && std::abs (juce::String (c.second).getFloatValue() - q) < 1e-4f);
            // Outside the ring (radius 50) only a tick draws: 1.0 .. 1.2 of the body radius 48.
            EXPECT_EQ (isArc (pixelAt (image, q, 53.0f)), wanted) << (c.first ? c.first : "-") << "/" << (c.second ? c.second : "-") << " at " << q;
        }
    }
}

TEST (WidgetsLookAndFeel, RingAndBodyColoursAndDimming)
{
    const auto scheme = ColorScheme::builtInDark();
    struct Case
    {
        bool bipolar;
        bool dim;
        int alpha;
    };
    const Case cases[] = { { true, false, 255 }, { true, true, 102 }, { false, true, 255 } };
    SchemedLookAndFeel<BipolarKnobLookAndFeel> bipolar;
    SchemedLookAndFeel<PatternKnobLookAndFeel> pattern;
    for (const auto& c : cases)
    {
        Knob knob (0.5);
        knob.slider.getProperties().set ("dimBody", c.dim);
        const auto image = renderKnob (c.bipolar ? static_cast<juce::LookAndFeel&> (bipolar) : pattern, knob.slider);
        // Away from the arc of either knob at 0.5.
        const auto body = pixelAt (image, 0.75f, 30.0f);
        EXPECT_NEAR (body.getAlpha(), c.alpha, 2) << c.bipolar << c.dim;
        EXPECT_NEAR (body.getRed(), scheme.colour (ColorScheme::Fill).getRed(), 2);
        const auto ring = pixelAt (image, 0.75f, 49.5f);
        const int toBackground = std::abs (ring.getRed() - scheme.colour (ColorScheme::Background).getRed());
        const int toFill = std::abs (ring.getRed() - scheme.colour (ColorScheme::Fill).getRed());
        EXPECT_LT (toBackground, toFill) << "the ring is drawn in Background";
    }
}

TEST (WidgetsLookAndFeel, TinyKnobDegeneratesToItsCentre)
{
    SchemedLookAndFeel<BipolarKnobLookAndFeel> lnf;
    for (int size : { 8, 5, 0 })
    {
        Knob knob (0.9);
        const auto image = renderKnob (lnf, knob.slider, juce::jmax (size, 1));
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                EXPECT_LE (std::hypot (x + 0.5f - image.getWidth() / 2.0f, y + 0.5f - image.getHeight() / 2.0f) * (image.getPixelAt (x, y).getAlpha() > 0 ? 1.0f : 0.0f), 3.0f);
    }
}

TEST (WidgetsLookAndFeel, PopupItemsLookTheSameInEveryState)
{
    SchemedLookAndFeel<CustomComboBoxLookAndFeel> lnf;
    const auto draw = [&] (bool highlighted, bool ticked)
    {
        juce::Image image (juce::Image::ARGB, 120, 24, true);
        juce::Graphics g (image);
        const juce::Colour red (0xffff0000);
        lnf.drawPopupMenuItem (g, { 0, 0, 120, 24 }, false, true, highlighted, ticked, ticked, "CH 10", "Ctrl+X", nullptr, &red);
        return image;
    };
    const auto plain = draw (false, false);
    const auto highlighted = draw (true, true);
    int textPixels = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x)
        {
            ASSERT_EQ (plain.getPixelAt (x, y), highlighted.getPixelAt (x, y)) << x << "," << y;
            textPixels += plain.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
            if (x < 8)
                EXPECT_EQ (plain.getPixelAt (x, y).getARGB(), ColorScheme::builtInDark()[ColorScheme::Fill]) << "text starts 8 px in";
        }
    EXPECT_GT (textPixels, 10) << "the item text is drawn in TextPrimary";

    struct SizeCase
    {
        int standard, height;
    };
    for (const auto& c : { SizeCase { 30, 30 }, SizeCase { 0, 20 }, SizeCase { -4, 20 } })
    {
        int w = -1, h = -1;
        lnf.getIdealPopupMenuItemSize ("a long item text", false, c.standard, w, h);
        EXPECT_EQ (w, 60);
        EXPECT_EQ (h, c.height);
    }
    EXPECT_EQ (lnf.getPopupMenuBorderSize(), 1);
}

TEST (WidgetsLookAndFeel, TabWidthsAndFrontTabText)
{
    SchemedLookAndFeel<TabLookAndFeel> lnf;
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setLookAndFeel (&lnf);
    bar.addTab ("PATTERN", juce::Colours::black, -1);
    bar.addTab ("KIT", juce::Colours::black, -1);
    bar.setCurrentTabIndex (0);
    auto* front = bar.getTabButton (0);
    auto* back = bar.getTabButton (1);

    EXPECT_EQ (lnf.getTabButtonBestWidth (*front, 51), 100);
    EXPECT_EQ (lnf.getTabButtonBestWidth (*back, 51), 100);
    lnf.layoutWidth = 1210;
    lnf.font = juce::Font (juce::FontOptions (getRegularTypeface()).withHeight (20.5f));
    const int nameWidth = (int) std::ceil (juce::GlyphArrangement::getStringWidth (lnf.font, "PATTERN"));
    EXPECT_EQ (lnf.getTabButtonBestWidth (*front, 51), nameWidth + 41) << "plus twice the height, truncated";
    EXPECT_GT (lnf.getTabButtonBestWidth (*front, 51), lnf.getTabButtonBestWidth (*back, 51));

    juce::Rectangle<int> textArea (0, 0, 50, 20);
    EXPECT_TRUE (lnf.getTabButtonExtraComponentBounds (*front, textArea, bar).isEmpty());

    const auto brightest = [&] (juce::TabBarButton& button)
    {
        button.setSize (140, 60);
        juce::Image image (juce::Image::ARGB, 140, 60, true);
        juce::Graphics g (image);
        lnf.drawTabButton (button, g, false, false);
        float best = 0.0f;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 140; ++x)
                best = std::max (best, image.getPixelAt (x, y).getBrightness());
        return best;
    };
    const float header = ColorScheme::builtInDark().colour (ColorScheme::TextHeader).getBrightness();
    EXPECT_GT (brightest (*front), 0.95f) << "the front tab in TextPrimary";
    EXPECT_LE (brightest (*back), header + 0.01f);
    lnf.overlayOpen = true;
    EXPECT_LE (brightest (*front), header + 0.01f) << "no tab in TextPrimary while an overlay is open";
    bar.setLookAndFeel (nullptr);
}
