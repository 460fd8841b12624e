// The coordinator's and receiver's editors never paint one line of text over another: rendered at
// their smallest, default and a large height, every text line is its own band of ink.
#include "coordinator/LumoEditor.h"
#include "coordinator/LumoProcessor.h"
#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/ColorScheme.h"
#include "receiver/ReceiverEditor.h"
#include "receiver/ReceiverProcessor.h"

#include <gtest/gtest.h>

namespace editors_test
{
namespace
{
struct Band
{
    int top, bottom; // bottom exclusive
};

// Runs of scan lines between y0 and y1 with any pixel in x0..x1 that stands out from the background.
std::vector<Band> inkBands (const juce::Image& image, int x0, int x1, int y0, int y1, juce::Colour background)
{
    std::vector<Band> bands;
    for (int y = y0; y < y1; ++y)
    {
        bool ink = false;
        for (int x = x0; x < x1 && ! ink; ++x)
        {
            const auto p = image.getPixelAt (x, y);
            ink = std::abs (p.getBrightness() - background.getBrightness()) > 0.15f;
        }
        if (ink && (bands.empty() || bands.back().bottom != y))
            bands.push_back ({ y, y + 1 });
        else if (ink)
            bands.back().bottom = y + 1;
    }
    return bands;
}

juce::String describe (const std::vector<Band>& bands)
{
    juce::StringArray parts;
    for (auto& b : bands)
        parts.add (juce::String (b.top) + ".." + juce::String (b.bottom));
    return parts.joinIntoString (" ");
}

void keepScreenshot (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (TESSARIN_ARTEFACT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// Lines a text of explicit lines takes at a width, counted from each line's own width.
int wrappedLines (const juce::Font& font, const juce::StringArray& lines, int width)
{
    int count = 0;
    for (auto& line : lines)
        count += juce::jmax (1, (int) std::ceil (juce::GlyphArrangement::getStringWidth (font, line) / (float) width));
    return count;
}

TEST (EditorsTextRows, CoordinatorTextLinesStayApartAtEveryHeight)
{
    LumoProcessor processor;
    LumoEditor editor (processor);
    const auto background = processor.getColourScheme().colour (ColorScheme::Background);
    const auto body = makeUnscaledSchemeFont (FontScheme::get().fontBody);
    const int descriptionLines = wrappedLines (body, { "Orchestrates communication between KOVO and PEXA plugins.",
                                                       "Do not remove the LUMO plugin from your project." },
                                               editor.getWidth() - 40);

    for (int height : { LumoEditor::minHeight, LumoEditor::defaultHeight, LumoEditor::maxHeight })
    {
        editor.setSize (LumoEditor::editorWidth, height);
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        keepScreenshot (image, "lumo-editor-" + juce::String (height) + ".png");

        // Title, the description's lines, the counts row and the tab label, top to bottom.
        const auto tab = editor.getTabLabel().getBounds();
        const auto bands = inkBands (image, 20, editor.getWidth() - 20, 20, tab.getBottom(), background);
        EXPECT_EQ ((int) bands.size(), 1 + descriptionLines + 1 + 1) << height << ": " << describe (bands);
        ASSERT_FALSE (bands.empty());
        EXPECT_GE (bands.back().top, tab.getY()) << "the tab label is the last line";
        EXPECT_GE (editor.getLogView().getY(), tab.getBottom()) << height;
        EXPECT_EQ (editor.getLogView().getBottom(), juce::jmax (editor.getLogView().getY(), height - 20)) << height;
    }
}

TEST (EditorsTextRows, ReceiverTitleAndSubtitleStayAboveItsControlRow)
{
    ReceiverProcessor processor;
    ReceiverEditor editor (processor);
    const auto background = ColorScheme::builtInDark().colour (ColorScheme::Background);

    for (int height : { 400, 700, 1400 })
    {
        editor.setSize (440, height);
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        keepScreenshot (image, "pexa-editor-" + juce::String (height) + ".png");

        const auto bands = inkBands (image, 20, editor.getWidth() - 20, 20, 128, background);
        EXPECT_EQ (bands.size(), 2u) << height << ": title and subtitle, got " << describe (bands);
    }
}
} // namespace
} // namespace editors_test
