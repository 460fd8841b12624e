// The editor's header row at its smallest, default and largest widths, single and dual panel, in the
// plug-in build (with its letter badge) and the standalone build (with its transport button): every
// tab name keeps clear of every header control, no name is cut, and the strip ends where the first
// control begins. Each header is rendered and kept as a PNG artefact, and the render is checked:
// the names are drawn inside their rectangles and nothing is drawn between the strip and the controls.
#include "KovoEditorRig.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/ColorScheme.h"
#include "generator/editor/DrumTabbedComponent.h"
#include "generator/editor/HoldButton.h"
#include "generator/editor/SettingsButton.h"
#include "generator/editor/TransportButton.h"

#include <gtest/gtest.h>

using kovo_editor_test::EditorRig;
using R = juce::Rectangle<int>;

namespace
{
struct Build
{
    const char* name;
    juce::AudioProcessor::WrapperType type;
};

struct Size
{
    int width;
    bool dual;
};

struct Control
{
    const char* name;
    R bounds;
};

// The header controls that show, in the editor's coordinates.
std::vector<Control> headerControls (TessarinKovoEditor& e)
{
    std::vector<Control> controls;
    const auto add = [&] (const char* name, juce::Component* c) {
        if (c != nullptr && c->isVisible())
            controls.push_back ({ name, e.getLocalArea (c->getParentComponent(), c->getBounds()) });
    };
    add ("transport button", e.transportButton.get());
    add ("letter badge", e.letterBadge.get());
    add ("gear", e.settingsButton.get());
    add ("HOLD", e.holdButton.get());
    return controls;
}

// Where a tab's name is drawn: the look-and-feel centres it in the button's text band.
R nameArea (TessarinKovoEditor& e, juce::TabBarButton& button, const juce::Font& font, R& buttonArea)
{
    buttonArea = e.getLocalArea (&button, button.getLocalBounds());
    const auto width = (int) std::ceil (juce::GlyphArrangement::getStringWidth (font, button.getButtonText()));
    const auto height = (int) std::ceil (font.getHeight());
    const R band (buttonArea.getX(), buttonArea.getY() + 12, buttonArea.getWidth(), juce::jmax (0, buttonArea.getHeight() - 35));
    return R (width, height).withCentre (band.getCentre());
}

bool isBackground (juce::Colour p, juce::Colour background)
{
    return std::abs (p.getRed() - background.getRed()) <= 6 && std::abs (p.getGreen() - background.getGreen()) <= 6
        && std::abs (p.getBlue() - background.getBlue()) <= 6;
}

int inkIn (const juce::Image& image, R area, juce::Colour background)
{
    int n = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += isBackground (image.getPixelAt (x, y), background) ? 0 : 1;
    return n;
}
} // namespace

TEST (KovoEditorHeader, TabNamesKeepClearOfEveryHeaderControlAtEverySizeInBothBuilds)
{
    const Build builds[] = { { "plugin", juce::AudioProcessor::wrapperType_VST3 },
                             { "standalone", juce::AudioProcessor::wrapperType_Standalone } };
    const Size sizes[] = { { 910, false }, { 1210, false }, { 3840, false }, { 910, true }, { 1210, true }, { 3840, true } };
    const auto artefacts = juce::File (TESSARIN_ARTEFACT_DIR);
    artefacts.createDirectory();

    for (const auto& build : builds)
        for (const auto& size : sizes)
        {
            EditorRig rig (build.type, [&size] (TessarinKovoProcessor& p) {
                if (size.dual)
                    p.secondPanelTabState.store (3.0f);
            });
            auto& e = rig.e();
            e.linkSlotOverride = 1; // a plug-in registered with the coordinator shows its letter
            const int height = juce::roundToInt (size.width * (size.dual ? 840.0 : 448.0) / 1210.0);
            e.setSize (size.width, height);
            e.resized(); // the badge is placed by the layout, which the default size does not rerun
            const auto label = juce::String (build.name) + " " + juce::String (size.width) + (size.dual ? " dual" : " single");

            const auto controls = headerControls (e);
            if (build.type == juce::AudioProcessor::wrapperType_Standalone)
                ASSERT_EQ (controls.size(), 3u) << label; // transport, gear, HOLD
            else
                ASSERT_EQ (controls.size(), 3u) << label; // letter badge, gear, HOLD
            int firstControlX = std::numeric_limits<int>::max();
            for (const auto& c : controls)
                firstControlX = juce::jmin (firstControlX, c.bounds.getX());

            auto& bar = e.tabs->getTabbedButtonBar();
            const auto font = e.tabLookAndFeel.font;
            const auto title = makeSchemeFont (FontScheme::get().fontTitle, *e.tabs);
            EXPECT_LE (font.getHeight(), title.getHeight() + 0.01f) << label;
            EXPECT_EQ (e.tabs->getTabBarDepth(), (int) title.getHeight() + 33) << label; // the strip keeps its depth

            juce::Image shot (juce::Image::RGB, e.getWidth(), e.getHeight(), true, juce::SoftwareImageType());
            {
                juce::Graphics g (shot);
                e.paintEntireComponent (g, true);
            }
            const int headerDepth = e.tabs->getY() + e.tabs->getTabBarDepth();
            const auto header = shot.getClippedImage (R (0, 0, e.getWidth(), headerDepth)).createCopy();
            juce::PNGImageFormat png;
            const auto file = artefacts.getChildFile ("kovo-header-" + juce::String (build.name) + "-" + (size.dual ? "dual-" : "single-")
                                                      + juce::String (size.width) + ".png");
            file.deleteFile();
            if (juce::FileOutputStream out (file); out.openedOk())
                png.writeImageToStream (header, out);

            // Each control inside the header and clear of the others.
            for (size_t i = 0; i < controls.size(); ++i)
            {
                EXPECT_GE (controls[i].bounds.getY(), 0) << label << " " << controls[i].name << " " << controls[i].bounds.toString();
                EXPECT_LE (controls[i].bounds.getBottom(), headerDepth) << label << " " << controls[i].name;
                EXPECT_LE (controls[i].bounds.getRight(), e.getWidth()) << label << " " << controls[i].name;
                for (size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE (controls[i].bounds.intersects (controls[j].bounds)) << label << " " << controls[i].name << " and "
                                                                                     << controls[j].name;
            }

            const auto background = juce::Colour (rig.processor->getColourScheme()[ColorScheme::Background]);
            int stripRight = 0, namesRight = 0;
            R namesBand;
            ASSERT_EQ (bar.getNumTabs(), size.dual ? 4 : 5) << label;
            for (int i = 0; i < bar.getNumTabs(); ++i)
            {
                auto* button = bar.getTabButton (i);
                ASSERT_NE (button, nullptr);
                ASSERT_TRUE (button->isVisible()) << label << " tab " << i;
                R buttonArea;
                const auto name = nameArea (e, *button, font, buttonArea);
                const auto tabLabel = label + " \"" + button->getButtonText() + "\"";
                EXPECT_LE (name.getWidth(), buttonArea.getWidth()) << tabLabel << " is cut";
                EXPECT_GE (buttonArea.getWidth(), e.tabLookAndFeel.getTabButtonBestWidth (*button, e.tabs->getTabBarDepth()))
                    << tabLabel << " squeezed by the bar";
                for (const auto& c : controls)
                {
                    EXPECT_FALSE (name.intersects (c.bounds)) << tabLabel << " " << name.toString() << " crosses the " << c.name << " "
                                                              << c.bounds.toString();
                    EXPECT_FALSE (buttonArea.intersects (c.bounds)) << tabLabel << " tab crosses the " << c.name;
                }
                EXPECT_GT (inkIn (header, name, background), name.getWidth()) << tabLabel << " not drawn in its rectangle";
                stripRight = juce::jmax (stripRight, buttonArea.getRight());
                namesRight = juce::jmax (namesRight, name.getRight());
                namesBand = namesBand.isEmpty() ? name : namesBand.getUnion (name);
            }
            EXPECT_LE (stripRight, firstControlX) << label;

            // Between the last name and the first control, at the names' height, nothing is drawn
            // (two pixels left for the last glyph's smoothing).
            const R gap (namesRight + 2, namesBand.getY(), firstControlX - namesRight - 2, namesBand.getHeight());
            EXPECT_EQ (inkIn (header, gap, background), 0) << label << " in " << gap.toString() << ", see " << file.getFileName();
        }
}
