// The browser overlay's geometry at the design width and below, its header toggles for presets and
// kit mappings, and what it paints before and after it is bound.
#include "unit/browser/OverlayRig.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"

using namespace overlay_test;
using namespace kovo_editor_test;

TEST (BrowserOverlayLayout, GeometryAtTheDesignWidthAndAtHalfScale)
{
    struct Case
    {
        int width, height;
        int header, left, columnWidth, row;
    };
    for (const auto& c : { Case { 1210, 840, 64, 157, 263, 34 }, Case { 600, 400, 48, 80, 130, 26 } })
    {
        SCOPED_TRACE (c.width);
        OverlayRig r (c.width, c.height);
        r.openPresets();
        const auto m = r.overlay.metrics();
        EXPECT_EQ (m.header, c.header);
        EXPECT_EQ (m.left, c.left);
        EXPECT_EQ (m.columnWidth, c.columnWidth);
        EXPECT_EQ (m.row, c.row);

        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (r.column (i).getBounds(), juce::Rectangle<int> (c.left + i * c.columnWidth + 1, c.header, c.columnWidth - 1, c.height - c.header));
            EXPECT_EQ (r.column (i).rowHeight(), c.row);
        }
        const juce::Component* panel[] = { &r.overlay.openButton,      &r.overlay.saveButton,    &r.overlay.saveAsButton,
                                           &r.overlay.renameButton,    &r.overlay.newFolderButton, &r.overlay.deleteButton,
                                           &r.overlay.favoriteButton,  &r.overlay.favoritesToggle, &r.overlay.randomizeButton };
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ (panel[k]->getBounds(), juce::Rectangle<int> (8, c.header + k * c.row, c.left - 16, c.row)) << k;
        EXPECT_EQ (r.overlay.closeButton.getBounds(), juce::Rectangle<int> (c.width - 47, (c.header - 39) / 2, 39, 39));

        // The description column: once a file is selected, its edit button sits on the DESCRIPTION row.
        r.click (0, "Top");
        const auto x3 = c.left + 3 * c.columnWidth;
        EXPECT_EQ (r.overlay.infoEditButton.getBounds(), juce::Rectangle<int> (x3 + 8, c.header + c.row, c.width - x3 - 16, c.row));
        ASSERT_NE (r.overlay.descriptionViewport, nullptr);
        EXPECT_EQ (r.overlay.descriptionViewport->getBounds(),
                   juce::Rectangle<int> (x3 + 8, c.header + 2 * c.row, c.width - x3 - 16, juce::jmax (40, c.height - (c.header + 2 * c.row) - 7)));
    }
}

TEST (BrowserOverlayLayout, HeaderTogglesForPresetsAndForKitMappings)
{
    OverlayRig r;
    auto& o = r.overlay;
    r.openPresets();
    const auto m = o.metrics();
    const auto x0 = m.left + m.columnWidth + 12;
    EXPECT_TRUE (o.loadSequenceToggle.isVisible() && o.loadArpToggle.isVisible() && o.keepOpenToggle.isVisible());
    EXPECT_EQ (o.loadSequenceToggle.getX(), x0);
    EXPECT_LT (o.loadSequenceToggle.getRight(), o.loadArpToggle.getX()) << "a separator between them";
    EXPECT_LT (o.loadArpToggle.getRight(), o.keepOpenToggle.getX());
    EXPECT_EQ (o.loadArpToggle.getX() - o.loadSequenceToggle.getRight(), o.keepOpenToggle.getX() - o.loadArpToggle.getRight());
    EXPECT_EQ (o.keepOpenToggle.getY(), (m.header - m.row) / 2);

    // The two separators are painted between the toggles.
    const auto image = editors_test::render (r.root);
    const juce::Rectangle<int> gap (o.loadSequenceToggle.getRight(), OverlayRig::top + o.loadSequenceToggle.getY(),
                                    o.loadArpToggle.getX() - o.loadSequenceToggle.getRight(), o.loadSequenceToggle.getHeight());
    EXPECT_GT (countNear (image.getClippedImage (gap), Ink::textInactive), 0);

    // In the kit-mapping browser only KEEP OPEN shows.
    r.openMappings();
    EXPECT_FALSE (o.loadSequenceToggle.isVisible());
    EXPECT_FALSE (o.loadArpToggle.isVisible());
    EXPECT_TRUE (o.keepOpenToggle.isVisible());
    EXPECT_EQ (o.keepOpenToggle.getX(), x0);
    EXPECT_FALSE (o.randomizeButton.isVisible()) << "kit mappings cannot be randomised";

    // While a name is typed the toggles make room for the editor.
    r.openPresets();
    r.press (o.saveAsButton);
    EXPECT_FALSE (o.loadSequenceToggle.isVisible() || o.loadArpToggle.isVisible() || o.keepOpenToggle.isVisible());
    ASSERT_NE (o.nameEditor, nullptr);
    EXPECT_EQ (o.nameEditor->getBounds(), juce::Rectangle<int> (m.left + m.columnWidth, (m.header - 39) / 2, 2 * m.columnWidth - 47, 39));
    EXPECT_EQ (o.okButton->getBounds(), juce::Rectangle<int> (m.left + 3 * m.columnWidth - 43, (m.header - 39) / 2, 39, 39));
    o.cancelPendingEdit();
    EXPECT_TRUE (o.keepOpenToggle.isVisible() && o.loadArpToggle.isVisible());
}

TEST (BrowserOverlayLayout, HeaderTogglesShrinkTogetherWhenNarrow)
{
    OverlayRig r (640, 400);
    auto& o = r.overlay;
    r.openPresets();
    const auto m = o.metrics();
    const auto room = 2 * m.columnWidth - 24;
    const auto font = makeSchemeFont (FontScheme::get().fontBody, o);
    const auto natural = [&] (const juce::Component& t) {
        return (int) std::ceil (juce::GlyphArrangement::getStringWidth (font, t.getTitle())) + 20 + (int) ((float) m.row * 0.45f);
    };
    ASSERT_GT (natural (o.loadSequenceToggle) + natural (o.loadArpToggle) + natural (o.keepOpenToggle), room);
    EXPECT_LE (o.keepOpenToggle.getRight() - o.loadSequenceToggle.getX(), room);
    EXPECT_LT (o.loadSequenceToggle.getWidth(), natural (o.loadSequenceToggle));
    EXPECT_LT (o.keepOpenToggle.getWidth(), natural (o.keepOpenToggle));
}

TEST (BrowserOverlayLayout, PaintsOnlyItsBackgroundUntilBound)
{
    OverlayRig r;
    juce::Image image (juce::Image::ARGB, 1210, 840, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        r.overlay.paint (g);
    }
    EXPECT_EQ (countNear (image.getClippedImage ({ 10, 10, 1190, 820 }), Ink::background, 0), 1190 * 820);
    for (const auto ink : { Ink::border, Ink::accent, Ink::fill, Ink::textPrimary, Ink::textInactive })
        EXPECT_EQ (countNear (image, ink), 0);

    r.openPresets();
    const auto bound = renderWith (r.overlay, r.lookAndFeel);
    const auto m = r.overlay.metrics();
    EXPECT_GT (countNear (bound.getClippedImage ({ 12, 0, 200, m.header }), Ink::accent), 50) << "the title";
    EXPECT_GT (countNear (bound.getClippedImage ({ 0, 0, 1210, 1 }), Ink::border), 1000) << "the border";
    EXPECT_EQ (countNear (bound.getClippedImage ({ m.left, m.header + 5, 1, 100 }), Ink::fill), 100) << "the left divider";
}

TEST (BrowserOverlayLayout, DescriptionPanelWarnsAboutReducedEditionPresets)
{
    OverlayRig r;
    BrowserLibraryFixture::userPresets().getChildFile ("Small.xml").replaceWithText ("<TessarinKovoLite author='Lite'><Description>d</Description></TessarinKovoLite>");
    r.openPresets();
    const auto m = r.overlay.metrics();

    r.click (0, "Top");
    EXPECT_EQ (r.overlay.infoWarning, "");
    EXPECT_EQ (r.overlay.infoEditButton.getY(), m.header + m.row);

    r.click (0, "Small");
    EXPECT_EQ (r.overlay.infoAuthor, "Lite");
    EXPECT_TRUE (r.overlay.infoWarning.startsWith ("Preset saved by Tessarin Kovo Lite. Only BD, SN and HH channels will be loaded."));
    EXPECT_GT (r.overlay.infoEditButton.getY(), m.header + m.row + 40) << "AUTHOR and DESCRIPTION move below the warning";
    const auto image = renderWith (r.overlay, r.lookAndFeel);
    const auto x3 = m.left + 3 * m.columnWidth;
    EXPECT_GT (countNear (image.getClippedImage ({ x3 + 8, m.header + 8, m.columnWidth - 16, 30 }), Ink::textPrimary), 20);
}
