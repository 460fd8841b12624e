// The About page and the one opener of web pages.
#include "KovoEditorPaint.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/GuiScale.h"
#include "foundation/fonts/SchemeFonts.h"
#include "generator/editor/AboutOverlay.h"
#include "generator/editor/WebPageOpener.h"

#include <gtest/gtest.h>

using editors_test::mouseAt;
using namespace kovo_editor_test;

namespace
{
struct AboutFixture
{
    explicit AboutFixture (int w = 1210, int h = 448)
    {
        root.setComponentID ("kovoGuiRoot");
        root.setSize (w, h);
        root.addChildComponent (about);
        about.setBounds (root.getLocalBounds());
    }
    ThemedDefaultLookAndFeel theme;
    juce::Component root;
    AboutOverlay about;
};
} // namespace

TEST (KovoEditorAbout, VersionLineShowsThePatchOnlyWhenItIsNotZero)
{
    EXPECT_EQ (AboutOverlay::versionLine ("2.0.0"), "Version 2.0");
    EXPECT_EQ (AboutOverlay::versionLine ("2.1.3"), "Version 2.1 (3)");
    EXPECT_EQ (AboutOverlay::versionLine ("1.9.0"), "Version 1.9"); // no BETA mark here
}

TEST (KovoEditorAbout, ShowsTheIconAndAScrollingAcknowledgementsView)
{
    AboutFixture f;
    ASSERT_NE (f.about.icon, nullptr);
    const auto shipped = juce::File (TESSARIN_SOURCE_DIR).getChildFile ("resources/ACKNOWLEDGEMENTS.txt").loadFileAsString();
    ASSERT_TRUE (shipped.isNotEmpty());
    EXPECT_EQ (f.about.acknowledgements.text, shipped);

    f.about.setVisible (true);
    auto& view = f.about.viewport;
    EXPECT_TRUE (view.isVerticalScrollBarShown());
    EXPECT_FALSE (view.isHorizontalScrollBarShown());
    EXPECT_EQ (view.getScrollBarThickness(), AboutOverlay::scrollBarThickness);
    EXPECT_EQ (f.about.acknowledgements.getWidth(), view.getMaximumVisibleWidth());
    EXPECT_GT (f.about.acknowledgements.getHeight(), 20 * view.getHeight()); // long text in a short view

    view.setViewPosition (0, 1000);
    EXPECT_EQ (view.getViewPositionY(), 1000);
    // A wheel turn goes to whatever takes the mouse under the pointer, as the framework sends it.
    const auto centre = view.getBounds().getCentre();
    auto* under = f.about.getComponentAt (centre);
    ASSERT_NE (under, nullptr);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -1.0f;
    const auto local = under->getLocalPoint (&f.about, centre).toFloat();
    under->mouseWheelMove (mouseAt (*under, local.x, local.y), wheel);
    EXPECT_GT (view.getViewPositionY(), 1000);

    // The icon fills its 90 u square under the panel's top, centred on the panel.
    PaintLookAndFeel laf;
    const auto image = renderWith (f.about, laf);
    const float u = getGuiWidthScale (f.about);
    const int cx = f.about.panel.getCentreX();
    const int iconTop = f.about.panel.getY() + (int) makeSchemeFont (FontScheme::get().fontBody, f.about).getHeight();
    const auto iconArea = juce::Rectangle<int> (cx - (int) (45 * u), iconTop, (int) (90 * u), (int) (90 * u)).reduced (6);
    const auto iconImage = image.getClippedImage (iconArea);
    EXPECT_LT (countNear (iconImage, Ink::background, 4), iconArea.getWidth() * iconArea.getHeight() / 2);
    // Outside the panel the editor is dimmed: black at half alpha.
    const auto dimmed = renderWith (f.about, laf, juce::Colours::white).getPixelAt (5, 5);
    EXPECT_NEAR (dimmed.getRed(), 0x7f, 1);
    EXPECT_NEAR (dimmed.getBlue(), 0x7f, 1);
    EXPECT_EQ (image.getPixelAt (f.about.panel.getCentreX(), f.about.panel.getBottom() - 3).withAlpha ((juce::uint8) 255),
               Ink::background);
}

TEST (KovoEditorAbout, GeometryOfPanelCloseCrossAndView)
{
    AboutFixture f;
    f.about.setVisible (true);
    EXPECT_EQ (f.about.panel, juce::Rectangle<int> ((int) (0.34 * 1210), (int) (0.12 * 448), (int) (0.35 * 1210), (int) (0.86 * 448)));
    const float titleH = makeSchemeFont (FontScheme::get().fontTitle, f.about).getHeight();
    const int s = juce::jmax (28, (int) (1.6f * titleH));
    EXPECT_EQ (f.about.closeButton, juce::Rectangle<int> (f.about.panel.getRight() - 13 - s, f.about.panel.getY() + 4, s, s));
    EXPECT_EQ (f.about.viewport.getX(), (int) (0.34 * 1210) + (int) makeSchemeFont (FontScheme::get().fontBody, f.about).getHeight());
    EXPECT_GT (f.about.versionLink.getWidth(), 10);

    // A very small page: no room for the view, the text still at least 20 pixels wide.
    AboutFixture tiny (120, 60);
    tiny.about.setVisible (true);
    EXPECT_EQ (tiny.about.viewport.getHeight(), 0);
    EXPECT_GE (tiny.about.acknowledgements.getWidth(), 20);
}

TEST (KovoEditorAbout, EscapeTheCrossOrTheDimmedAreaCloseItThePanelDoesNot)
{
    AboutFixture f;
    f.about.setVisible (true);
    f.about.mouseDown (mouseAt (f.about, (float) f.about.panel.getCentreX(), (float) f.about.panel.getY() + 60.0f));
    EXPECT_TRUE (f.about.isVisible());
    EXPECT_FALSE (f.about.keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (f.about.isVisible());
    EXPECT_TRUE (f.about.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (f.about.isVisible());

    f.about.setVisible (true);
    f.about.mouseDown (mouseAt (f.about, 5.0f, 5.0f));
    EXPECT_FALSE (f.about.isVisible());

    f.about.setVisible (true);
    f.about.mouseDown (mouseAt (f.about, (float) f.about.closeButton.getCentreX(), (float) f.about.closeButton.getCentreY()));
    EXPECT_FALSE (f.about.isVisible());
}

TEST (KovoEditorAbout, HoverUnderlinesTheVersionLink)
{
    AboutFixture f;
    f.about.setVisible (true);
    PaintLookAndFeel laf;
    f.about.setLookAndFeel (&laf);
    const auto link = f.about.versionLink;
    f.about.mouseMove (mouseAt (f.about, (float) link.getCentreX(), (float) link.getCentreY()));
    EXPECT_EQ (f.about.hoveredLink, 0);
    const auto underlined = renderWith (f.about, laf);
    f.about.mouseMove (mouseAt (f.about, 5.0f, 5.0f));
    EXPECT_EQ (f.about.hoveredLink, -1);
    const auto plain = renderWith (f.about, laf);
    const int y = link.getBottom() - 1;
    int lit = 0;
    for (int x = link.getX(); x < link.getRight(); ++x)
        lit += underlined.getPixelAt (x, y) != plain.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (lit, link.getWidth() / 2);
    f.about.setLookAndFeel (nullptr);
}

TEST (KovoEditorAbout, TheOpenerStartsXdgOpenWithOneCleanHttpsArgumentOnly)
{
    std::vector<juce::StringArray> calls;
    WebPageOpener::setLauncher ([&] (const juce::StringArray& a) {
        calls.push_back (a);
        return true;
    });
    struct Case { const char* url; bool opens; };
    const Case cases[] = { { "https://tessarin.test/kovo/user-manual/", true }, { "https://d.test/x?y=1&z=2#k", true },
                           { "http://d.test/", false }, { "https://d.test/a b", false }, { "https://d.test/$(rm -rf ~)", false },
                           { "https://d.test/`id`", false }, { "https://d.test/'q'", false }, { "https://d.test/\"q\"", false },
                           { "file:///etc/passwd", false }, { "--help", false }, { "", false } };
    for (const auto& c : cases)
    {
        calls.clear();
        EXPECT_EQ (WebPageOpener::open (c.url), c.opens) << c.url;
        if (c.opens)
            EXPECT_EQ (calls, (std::vector<juce::StringArray> { { "xdg-open", c.url } })) << c.url;
        else
            EXPECT_TRUE (calls.empty()) << c.url;
    }
    WebPageOpener::setLauncher (nullptr);
}

TEST (KovoEditorAbout, AcknowledgementsTakeTheThemesTextColourEachTimeThePageShows)
{
    AboutFixture f;
    PaintLookAndFeel laf;
    f.root.setLookAndFeel (&laf);
    f.about.setVisible (true);
    EXPECT_EQ (f.about.acknowledgements.textColour, Ink::textPrimary);
    f.about.setVisible (false);
    // A theme change writes new colours into the same look-and-feel object.
    laf.setColour (KovoColourIds::textPrimaryColourId, juce::Colour (0xff336699));
    f.about.setVisible (true);
    EXPECT_EQ (f.about.acknowledgements.textColour, juce::Colour (0xff336699));
    f.root.setLookAndFeel (nullptr);
}
