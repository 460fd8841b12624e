// The VST3 generator in the headless host, beside a running coordinator: its editor opens in a real
// window and shows the instance letter the coordinator gave it, at the top right of the header.
#include "support/HeadlessHostProcess.h"
#include "support/ScreenCapture.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "foundation/themes/ColorScheme.h"
#include "generator/editor/TessarinKovoEditor.h"

#include <gtest/gtest.h>

namespace
{
// The badge's place at 1210 x 448 in a plug-in build: column 11 of the header row.
const juce::Rectangle<int> badgeArea { 1150, 10, 43, 37 };

// The ink of a letter drawn in the Dark theme's TextPrimary, as a mask of its own bounds.
struct Ink
{
    juce::Rectangle<int> bounds;
    std::vector<bool> mask;
};

std::optional<Ink> inkOf (const juce::Image& image)
{
    const auto text = juce::Colour (ColorScheme::darkValues[ColorScheme::TextPrimary]);
    const auto background = juce::Colour (ColorScheme::darkValues[ColorScheme::Background]);
    // A pixel is ink when it lies nearer the text colour than the background.
    const auto inked = [&] (juce::Colour c) { return c.getBrightness() > (text.getBrightness() + background.getBrightness()) / 2.0f; };
    juce::Rectangle<int> box;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (inked (image.getPixelAt (x, y)))
                box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });
    if (box.getWidth() < 5 || box.getHeight() < 8)
        return std::nullopt;
    Ink ink { box, {} };
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            ink.mask.push_back (inked (image.getPixelAt (x, y)));
    return ink;
}

// A letter's outline in the badge's own font, stretched over the same bounds: the same typeface at
// another size covers nearly the same pixels, another letter does not.
double overlap (const Ink& shown, const juce::String& letter)
{
    KovoLookAndFeel lookAndFeel;
    TessarinKovoEditor::KovoLetterBadge badge;
    badge.setLookAndFeel (&lookAndFeel);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (makeSchemeFont (FontScheme::get().fontTitle, badge), letter, 0.0f, 0.0f);
    badge.setLookAndFeel (nullptr);
    juce::Path outline;
    glyphs.createPath (outline);
    const auto w = shown.bounds.getWidth(), h = shown.bounds.getHeight();
    juce::Image drawn (juce::Image::RGB, w, h, true);
    {
        juce::Graphics g (drawn);
        g.setColour (juce::Colours::white);
        g.fillPath (outline, juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                                 .getTransformToFit (outline.getBounds(), juce::Rectangle<float> ((float) w, (float) h)));
    }
    int both = 0, either = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bool a = shown.mask[(size_t) (y * w + x)], b = drawn.getPixelAt (x, y).getBrightness() > 0.5f;
            both += a && b ? 1 : 0;
            either += a || b ? 1 : 0;
        }
    return either > 0 ? (double) both / either : 0.0;
}

// The letter the badge shows: of a few candidates, the one whose outline covers its ink best, when
// it does so clearly.
juce::String letterIn (const juce::Image& badge)
{
    const auto shown = inkOf (badge);
    if (! shown)
        return {};
    juce::String best;
    double bestScore = 0.0, secondScore = 0.0;
    for (const juce::String letter : { "A", "B", "C", "D", "E", "H", "R", "V" })
    {
        const auto score = overlap (*shown, letter);
        if (score > bestScore)
        {
            secondScore = bestScore;
            bestScore = score;
            best = letter;
        }
        else
            secondScore = juce::jmax (secondScore, score);
    }
    return bestScore > 0.6 && bestScore - secondScore > 0.1 ? best : juce::String();
}
} // namespace

TEST (KovoVst3Editor, ShowsItsInstanceLetterBesideARunningCoordinator)
{
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "window tests need DISPLAY (scripts/test.sh starts Xvfb)";

    // Both play in real time, step by step, as long as the test needs them.
    HeadlessHostProcess coordinator, generator;
    ASSERT_TRUE (coordinator.startWithCommands (TESSARIN_LUMO_VST3, { "--realtime" }));
    ASSERT_TRUE (generator.startWithCommands (TESSARIN_KOVO_VST3, { "--realtime" }));
    ASSERT_TRUE (generator.send ("tempo 120") && generator.send ("play") && generator.send ("editor open"));
    ASSERT_TRUE (HeadlessHostProcess::playTogether ({ &coordinator, &generator },
                                                    [&] { return generator.lines().contains ("editor open 1210 448"); }))
        << generator.lines().joinIntoString ("\n");

    // The first generator on the coordinator is A; the letter shows once the generator registered.
    juce::String shown;
    const bool registered = HeadlessHostProcess::playTogether ({ &coordinator, &generator }, [&]
    {
        shown = letterIn (captureScreen (badgeArea));
        return shown.isNotEmpty();
    });
    captureScreen ({ 0, 0, 1210, 448 }, "kovo-vst3-editor-badge.png");
    EXPECT_TRUE (registered) << "no letter in the badge's place";
    EXPECT_EQ (shown, "A");

    generator.send ("editor close");
    generator.send ("quit");
    coordinator.send ("quit");
    EXPECT_TRUE (generator.endsCleanly (20000));
    EXPECT_TRUE (coordinator.endsCleanly (20000));
}

