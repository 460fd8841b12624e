#include "foundation/themes/ThemeList.h"

#include "core/bindings/filesystem/DataRoot.h"

#include <gtest/gtest.h>

namespace
{
juce::String themeXml (const juce::String& background, const juce::String& root = "TessarinKovoTheme")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " version=\"1\" author=\"test\">"
           "<Background color=\"" + background + "\"/></" + root + ">\n";
}

class ThemesThemeList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = juce::File::createTempFile ("themes-root");
        ASSERT_TRUE (root.createDirectory().wasOk());
        ensureThemeFolders (root);
    }

    void TearDown() override { root.deleteRecursively(); }

    juce::File write (const juce::String& relativePath, const juce::String& text)
    {
        auto file = root.getChildFile ("Themes").getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    ThemeList scan()
    {
        ThemeList list;
        list.push_back ({ "stale", {}, false, false });
        scanThemes (list, root);
        return list;
    }

    static juce::StringArray names (const ThemeList& list)
    {
        juce::StringArray result;
        for (const auto& e : list)
            result.add (e.name);
        return result;
    }

    static const ThemeEntry* find (const ThemeList& list, const juce::String& name)
    {
        for (const auto& e : list)
            if (e.name == name)
                return &e;
        return nullptr;
    }

    juce::File root;
};
} // namespace

TEST_F (ThemesThemeList, CreatesTheThreeFolders)
{
    for (auto* path : { "Themes", "Themes/Factory", "Themes/User" })
        EXPECT_TRUE (root.getChildFile (path).isDirectory()) << path;
}

TEST_F (ThemesThemeList, ListsBuiltInsFirstThenValidFilesSortedIgnoringCase)
{
    write ("Factory/zeta.xml", themeXml ("010101"));
    write ("Factory/Alpha.xml", themeXml ("020202"));
    write ("Factory/Dark.xml", themeXml ("030303"));            // reserved for the built-in
    write ("Factory/Light.xml", themeXml ("040404"));
    write ("Factory/dark.xml", themeXml ("050505"));            // other case: an ordinary theme
    write ("Factory/broken.xml", "<TessarinKovoTheme><Fill");    // does not parse
    write ("Factory/foreign.xml", themeXml ("060606", "Theme")); // other root
    write ("Factory/upper.xml", themeXml ("070707", "TESSARINKOVOTHEME"));
    write ("Factory/notes.txt", themeXml ("080808"));
    write ("Factory/Sub/Nested.xml", themeXml ("090909"));
    write ("User/beta.xml", themeXml ("0a0a0a"));
    write ("User/Omega.xml", themeXml ("0c0c0c"));
    write ("User/Light.xml", themeXml ("0b0b0b"));

    const auto list = scan();
    EXPECT_EQ (names (list), juce::StringArray ({ "Dark", "Light", "Alpha", "beta", "dark", "Omega", "upper", "zeta" }));

    EXPECT_TRUE (list[0].isBuiltIn && ! list[0].isFactory && list[0].file == juce::File());
    EXPECT_TRUE (list[1].isBuiltIn && ! list[1].isFactory && list[1].file == juce::File());

    const auto* alpha = find (list, "Alpha");
    ASSERT_NE (alpha, nullptr);
    EXPECT_TRUE (alpha->isFactory && ! alpha->isBuiltIn);
    EXPECT_EQ (alpha->file, root.getChildFile ("Themes/Factory/Alpha.xml"));

    const auto* beta = find (list, "beta");
    ASSERT_NE (beta, nullptr);
    EXPECT_TRUE (! beta->isFactory && ! beta->isBuiltIn);

    // Files named like a built-in never replace it.
    ColorScheme out;
    EXPECT_TRUE (selectThemeByName (list, "Light", out));
    EXPECT_EQ (out, ColorScheme::builtInLight());
    EXPECT_TRUE (selectThemeByName (list, "dark", out));
    EXPECT_EQ (out[ColorScheme::Background], 0xff050505u);
}

TEST_F (ThemesThemeList, UserThemeReplacesTheFactoryThemeOfItsName)
{
    write ("Factory/Acid (D).xml", themeXml ("111111"));
    write ("Factory/acid (d).xml", themeXml ("121212"));
    write ("User/Acid (D).xml", themeXml ("222222"));

    // Names equal but for case sort in no particular order.
    const auto list = scan();
    ASSERT_EQ (list.size(), 4u);
    EXPECT_EQ (names (list).indexOf ("Acid (D)") + names (list).indexOf ("acid (d)"), 5) << names (list).joinIntoString ("|");

    int acid = 0;
    for (const auto& e : list)
        if (e.name == "Acid (D)")
        {
            ++acid;
            EXPECT_FALSE (e.isFactory);
            EXPECT_EQ (e.file, root.getChildFile ("Themes/User/Acid (D).xml"));
        }
    EXPECT_EQ (acid, 1);

    // The factory theme that differs only in case is a different name and stays.
    const auto* other = find (list, "acid (d)");
    ASSERT_NE (other, nullptr);
    EXPECT_TRUE (other->isFactory);

    ColorScheme out;
    EXPECT_TRUE (selectThemeByName (list, "Acid (D)", out));
    EXPECT_EQ (out[ColorScheme::Background], 0xff222222u);
}

TEST_F (ThemesThemeList, SelectingByName)
{
    const auto good = write ("Factory/Good.xml", themeXml ("333333"));
    const auto gone = write ("Factory/Gone.xml", themeXml ("444444"));
    const auto spoilt = write ("Factory/Spoilt.xml", themeXml ("555555"));
    const auto list = scan();
    gone.deleteFile();
    spoilt.replaceWithText ("<TessarinKovoTheme><Background");

    // Duplicate names: a later entry of the same name is used when an earlier one fails.
    auto withDuplicates = list;
    withDuplicates.push_back ({ "Twin", spoilt, false, true });
    withDuplicates.push_back ({ "Twin", good, false, false });
    withDuplicates.push_back ({ "Twin", write ("User/Twin.xml", themeXml ("666666")), false, false });
    withDuplicates.push_back ({ "NoFile", {}, false, false });
    withDuplicates.push_back ({ "Folder", root.getChildFile ("Themes/User"), false, false });

    auto fromFile = [] (juce::uint32 background)
    {
        auto scheme = ColorScheme::builtInDark();
        scheme[ColorScheme::Background] = background;
        return scheme;
    };

    struct Case { const char* name; bool found; ColorScheme expected; };
    const Case cases[] = {
        { "Good", true, fromFile (0xff333333) },
        { "Twin", true, fromFile (0xff333333) },
        { "Dark", true, ColorScheme::builtInDark() },
        { "Light", true, ColorScheme::builtInLight() },
        { "Gone", false, ColorScheme::builtInDark() },   // vanished since the scan
        { "Spoilt", false, ColorScheme::builtInDark() }, // unreadable since the scan
        { "good", false, ColorScheme::builtInDark() },   // names compared with case
        { "", false, ColorScheme::builtInDark() },
        { "Missing", false, ColorScheme::builtInDark() },
        { "NoFile", false, ColorScheme::builtInDark() },
        { "Folder", false, ColorScheme::builtInDark() },
    };

    for (const auto& c : cases)
    {
        // Start from a scheme unlike any result, so a partly written scheme would show.
        ColorScheme out;
        out.argb.fill (0xff0000ffu);
        EXPECT_EQ (selectThemeByName (withDuplicates, c.name, out), c.found) << c.name;
        EXPECT_EQ (out, c.expected) << c.name;
    }
}

TEST_F (ThemesThemeList, SelectsUnderTheDefaultDataRoot)
{
    const auto dataRoot = core::bindings::filesystem::getDataRootFolder();
    ensureThemeFolders();
    for (auto* path : { "Themes", "Themes/Factory", "Themes/User" })
        EXPECT_TRUE (dataRoot.getChildFile (path).isDirectory()) << path;

    dataRoot.getChildFile ("Themes/User/Mine.xml").replaceWithText (themeXml ("abcdef"));
    ThemeList list;
    scanThemes (list);
    ColorScheme out;
    EXPECT_TRUE (selectThemeByName (list, "Mine", out));
    EXPECT_EQ (out[ColorScheme::Background], 0xffabcdefu);
}
