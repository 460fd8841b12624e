#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/GuiScale.h"
#include "foundation/fonts/SchemeFonts.h"
#include "support/ParameterTreeHost.h"

#include <TessarinResources.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
// An editor shaped like the generator's: a root content component with the root ID, a label
// inside it and a pop-up attached beside it.
struct EditorFixture
{
    struct Editor : juce::AudioProcessorEditor
    {
        explicit Editor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) {}
    };

    EditorFixture (int editorWidth, int rootWidth)
    {
        editor.setSize (editorWidth, 500);
        root.setComponentID (kovoGuiRoot);
        root.setBounds (0, 0, rootWidth, 400);
        editor.addAndMakeVisible (root);
        root.addAndMakeVisible (inside);
        inside.addAndMakeVisible (deepInside);
        editor.addAndMakeVisible (popup);
        popup.addAndMakeVisible (insidePopup);
    }

    ~EditorFixture() { editor.removeAllChildren(); }

    ParameterTreeHost processor;
    Editor editor { processor };
    juce::Component root, inside, deepInside, popup, insidePopup;
};

float heightOf (const FontSpec& spec, const juce::Component& c)
{
    return makeSchemeFont (spec, c).getHeight();
}
} // namespace

TEST (ThemesFonts, EmbeddedSchemeFileHoldsTheDefaults)
{
    const auto text = juce::String::fromUTF8 (TessarinResources::fontsizes_xml, TessarinResources::fontsizes_xmlSize);
    auto xml = juce::XmlDocument::parse (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "FontScheme");

    struct Role { const char* name; float size; };
    const Role roles[] = { { "fontTitle", 24 }, { "fontBody", 16 }, { "fontParameterName", 14 },
                           { "fontParameterValue", 24 }, { "fontButton", 16 } };

    for (const auto& role : roles)
    {
        auto* element = xml->getChildByAttribute ("name", role.name);
        ASSERT_NE (element, nullptr) << role.name;
        EXPECT_EQ (element->getTagName(), "Font");
        EXPECT_FLOAT_EQ ((float) element->getDoubleAttribute ("size"), role.size) << role.name;
        EXPECT_EQ (element->getStringAttribute ("weight"), "Regular") << role.name;
    }

    const auto& scheme = FontScheme::get();
    EXPECT_EQ (&scheme, &FontScheme::get());
    const FontSpec* specs[] = { &scheme.fontTitle, &scheme.fontBody, &scheme.fontParameterName,
                                &scheme.fontParameterValue, &scheme.fontButton };
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ (specs[i]->size, roles[i].size) << roles[i].name;
        EXPECT_EQ (specs[i]->weight, FontWeight::regular) << roles[i].name;
    }
}

TEST (ThemesFonts, ParsesSchemeEntriesOneByOne)
{
    struct Case { const char* entry; float size; FontWeight weight; };
    const Case cases[] = {
        { R"(<Font name="fontBody" size="20.5" weight="Thin"/>)", 20.5f, FontWeight::thin },
        { R"(<Font name="fontBody" size="20" weight=" BLACK "/>)", 20.0f, FontWeight::black },
        { R"(<Font name="fontBody" size="20" weight="Bold"/>)", 20.0f, FontWeight::regular },
        { R"(<Font name="fontBody" size="20"/>)", 20.0f, FontWeight::regular },
        { R"(<Font name="fontBody" size="0" weight="thin"/>)", 16.0f, FontWeight::thin },
        { R"(<Font name="fontBody" weight="black"/>)", 16.0f, FontWeight::black },
        { R"(<Font name="fontBody" size="-3" weight="thin"/>)", 16.0f, FontWeight::thin },
        { R"(<Font name="fontBody" size="big" weight="thin"/>)", 16.0f, FontWeight::thin },
        { R"(<font name="fontBody" size="30" weight="thin"/>)", 30.0f, FontWeight::thin },
        { R"(<Font name="FontBody" size="30" weight="thin"/>)", 16.0f, FontWeight::regular },
        { R"(<Font name="fontHeadline" size="30" weight="thin"/>)", 16.0f, FontWeight::regular },
        { R"(<Typeface name="fontBody" size="30" weight="thin"/>)", 16.0f, FontWeight::regular },
        { R"(<Font name="fontBody" size="30" weight="thin"/><Font name="fontBody" size="31"/>)", 31.0f, FontWeight::regular },
    };

    for (const auto& c : cases)
    {
        const auto scheme = FontScheme::parse (juce::String ("<AnyRoot>") + c.entry + "</AnyRoot>");
        EXPECT_FLOAT_EQ (scheme.fontBody.size, c.size) << c.entry;
        EXPECT_EQ (scheme.fontBody.weight, c.weight) << c.entry;
        EXPECT_FLOAT_EQ (scheme.fontTitle.size, 24.0f) << c.entry;
    }

    const auto broken = FontScheme::parse ("<FontScheme><Font name=\"fontTitle\" size=\"40\"");
    EXPECT_FLOAT_EQ (broken.fontTitle.size, 24.0f);
    EXPECT_FLOAT_EQ (broken.fontParameterName.size, 14.0f);
}

TEST (ThemesFonts, EveryRoleAndWeightUsesTheEmbeddedTypeface)
{
    struct Face { juce::Typeface::Ptr typeface; const char* family; const char* style; };
    const Face faces[] = {
        { getRegularTypeface(), "Lato", "Regular" },
        { getTypefaceForWeight (FontWeight::thin), "Lato", "Thin" },
        { getBlackTypeface(), "Lato", "Black" },
        { getMonoTypeface(), "JetBrains Mono", "Regular" },
    };

    for (const auto& face : faces)
    {
        ASSERT_NE (face.typeface, nullptr) << face.style;
        EXPECT_TRUE (face.typeface->getName().startsWith (face.family)) << face.typeface->getName();
        EXPECT_TRUE ((face.typeface->getName() + " " + face.typeface->getStyle()).contains (face.style))
            << face.typeface->getName() << " / " << face.typeface->getStyle();
    }

    // Made once: every call hands out the same objects.
    EXPECT_EQ (getRegularTypeface(), getRegularTypeface());
    EXPECT_EQ (getBlackTypeface(), getBlackTypeface());
    EXPECT_EQ (getMonoTypeface(), getMonoTypeface());
    EXPECT_EQ (getTypefaceForWeight (FontWeight::thin), getTypefaceForWeight (FontWeight::thin));
    EXPECT_NE (getRegularTypeface(), getBlackTypeface());
    EXPECT_NE (getRegularTypeface(), getTypefaceForWeight (FontWeight::thin));
    EXPECT_EQ (getTypefaceForWeight (FontWeight::regular), getRegularTypeface());
    EXPECT_EQ (getTypefaceForWeight ((FontWeight) 7), getRegularTypeface());

    const auto& scheme = FontScheme::get();
    juce::Component c;
    c.setSize (1210, 100);

    for (const auto* spec : { &scheme.fontTitle, &scheme.fontBody, &scheme.fontParameterName,
                              &scheme.fontParameterValue, &scheme.fontButton })
    {
        EXPECT_EQ (makeSchemeFont (*spec, c).getTypefacePtr(), getRegularTypeface());
        EXPECT_EQ (makeUnscaledSchemeFont (*spec).getTypefacePtr(), getRegularTypeface());
    }

    for (auto [weight, typeface] : { std::pair { FontWeight::thin, getTypefaceForWeight (FontWeight::thin) },
                                     std::pair { FontWeight::black, getBlackTypeface() },
                                     std::pair { FontWeight::regular, getRegularTypeface() } })
    {
        const FontSpec spec { 18.0f, weight };
        EXPECT_EQ (makeSchemeFont (spec, c).getTypefacePtr(), typeface);
        EXPECT_EQ (makeUnscaledSchemeFont (spec).getTypefacePtr(), typeface);
        EXPECT_FALSE (makeSchemeFont (spec, c).isBold());
        EXPECT_FALSE (makeSchemeFont (spec, c).isItalic());
    }
}

TEST (ThemesFonts, SizesFollowTheEditorWidthWithAnElevenPointFloor)
{
    const auto& s = FontScheme::get();

    struct Case { int rootWidth; float body, title, parameterName; };
    const Case cases[] = {
        { 1210, 16.0f, 24.0f, 14.0f },
        { 605, 11.0f, 12.0f, 11.0f },
        { 2420, 32.0f, 48.0f, 28.0f },
        { 302, 11.0f, 11.0f, 11.0f },
    };

    for (const auto& c : cases)
    {
        EditorFixture f (c.rootWidth + 50, c.rootWidth);
        for (auto* component : { (juce::Component*) &f.editor, &f.root, &f.deepInside, &f.insidePopup })
        {
            EXPECT_FLOAT_EQ (heightOf (s.fontBody, *component), c.body) << c.rootWidth;
            EXPECT_FLOAT_EQ (heightOf (s.fontTitle, *component), c.title) << c.rootWidth;
            EXPECT_FLOAT_EQ (heightOf (s.fontParameterName, *component), c.parameterName) << c.rootWidth;
        }
        EXPECT_FLOAT_EQ (getScaledUnit (f.deepInside), 6.0f * (float) c.rootWidth / 1210.0f);
    }

    // Unscaled fonts keep the design size in pixels, with no floor.
    EXPECT_FLOAT_EQ (makeUnscaledSchemeFont ({ 9.0f, FontWeight::thin }).getHeight(), 9.0f);
    EXPECT_EQ (makeUnscaledSchemeFont ({ 9.0f, FontWeight::thin }).getTypefacePtr(), getTypefaceForWeight (FontWeight::thin));
    EXPECT_FLOAT_EQ (makeUnscaledSchemeFont (s.fontTitle).getHeight(), 24.0f);
    EXPECT_FLOAT_EQ (makeUnscaledSchemeFont (s.fontBody).getHeight(), 16.0f);
}

TEST (ThemesFonts, WidthScaleFallsBackWithoutRootOrEditor)
{
    // A root not laid out yet: the editor's own width, no zoom.
    {
        EditorFixture f (605, 0);
        f.root.setTransform (juce::AffineTransform::scale (2.0f));
        EXPECT_FLOAT_EQ (getGuiWidthScale (f.popup), 0.5f);
        EXPECT_FLOAT_EQ (getGuiTransformScale (f.popup), 1.0f);
        EXPECT_FLOAT_EQ (heightOf (FontScheme::get().fontTitle, f.popup), 12.0f);
    }

    // No editor: the top-most ancestor's width, or the component's own.
    juce::Component top, middle, leaf;
    top.setSize (2420, 10);
    middle.setSize (100, 10);
    top.addAndMakeVisible (middle);
    middle.addAndMakeVisible (leaf);
    EXPECT_FLOAT_EQ (getGuiWidthScale (leaf), 2.0f);
    EXPECT_FLOAT_EQ (getGuiTransformScale (leaf), 1.0f);

    juce::Component alone;
    alone.setSize (605, 10);
    EXPECT_FLOAT_EQ (getGuiWidthScale (alone), 0.5f);
    EXPECT_FLOAT_EQ (getGuiTransformScale (alone), 1.0f);
    alone.setSize (0, 10);
    EXPECT_FLOAT_EQ (getGuiWidthScale (alone), 1.0f);
    EXPECT_FLOAT_EQ (heightOf (FontScheme::get().fontButton, alone), 16.0f);

    // An editor without a root: its own width.
    EditorFixture f (2420, 1210);
    f.root.setComponentID ("other");
    EXPECT_FLOAT_EQ (getGuiWidthScale (f.deepInside), 2.0f);
    EXPECT_FLOAT_EQ (getGuiTransformScale (f.popup), 1.0f);
}

TEST (ThemesFonts, TextBesideAZoomedRootMatchesTextInsideIt)
{
    struct Case { juce::AffineTransform transform; float factor; };
    const Case cases[] = {
        { juce::AffineTransform::scale (1.5f), 1.5f },
        { juce::AffineTransform::scale (2.0f, 0.5f), 1.0f },
        { juce::AffineTransform::scale (1.5f).translated (40.0f, 10.0f), 1.5f },
        { juce::AffineTransform::rotation (0.3f).scaled (2.0f), 2.0f },
        { juce::AffineTransform::scale (-1.5f, 1.5f), 1.5f },
        { {}, 1.0f },
    };

    for (const auto& c : cases)
    {
        EditorFixture f (1210, 605);
        f.root.setTransform (c.transform);

        for (auto* beside : { &f.popup, &f.insidePopup })
            EXPECT_NEAR (getGuiTransformScale (*beside), c.factor, 1.0e-5f);

        for (auto* within : { &f.root, &f.inside, &f.deepInside })
            EXPECT_FLOAT_EQ (getGuiTransformScale (*within), 1.0f);

        // The floor comes before the zoom: 24 * 0.5 = 12, 16 * 0.5 = 8 -> 11.
        EXPECT_NEAR (heightOf (FontScheme::get().fontTitle, f.popup), 12.0f * c.factor, 1.0e-4f);
        EXPECT_NEAR (heightOf (FontScheme::get().fontBody, f.popup), 11.0f * c.factor, 1.0e-4f);
        EXPECT_FLOAT_EQ (heightOf (FontScheme::get().fontBody, f.deepInside), 11.0f);
        EXPECT_NEAR (getScaledUnit (f.popup), 3.0f * c.factor, 1.0e-4f);
    }
}
