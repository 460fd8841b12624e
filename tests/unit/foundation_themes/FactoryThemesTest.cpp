#include "foundation/themes/ThemeList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// The theme group's names in list order: ignoring case, so "Voltage" comes before "VS".
const char* const factoryNames[] = {
    "60s (D)", "70s (D)", "80s (D)", "Acid (D)", "Agile (D)", "Alert (D)", "Blush (D)", "Calc (D)",
    "Coral (L)", "Cubic (D)", "Cyan (D)", "Dark (built-in)", "Fairground (L)", "Golden (D)", "Heat (D)",
    "Hytrast (D)", "Light (built-in)", "Lime (D)", "Linen (L)", "Manifesto (D)", "Matrix (D)", "Mint (D)",
    "Nebula (D)", "Ocean (L)", "Slate (D)", "Slate (L)", "Steel (D)", "Studio (D)", "Techno B (D)",
    "Topaz (L)", "Tristick (D)", "Turquoise (L)", "Voltage (D)", "VS (D)", "Wood (D)", "Zinc (D)"
};

const char* const fileRoles[] = { "Background", "Fill", "Border", "TextPrimary", "TextHeader", "TextInactive",
                                  "Accent", "BD", "SN", "HH", "BD_Acc", "SN_Acc", "HH_Acc" };

double relativeLuminance (juce::uint32 argb)
{
    auto channel = [] (juce::uint32 c)
    {
        const auto v = (double) c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel ((argb >> 16) & 0xff) + 0.7152 * channel ((argb >> 8) & 0xff) + 0.0722 * channel (argb & 0xff);
}

double contrast (juce::uint32 a, juce::uint32 b)
{
    const auto la = relativeLuminance (a), lb = relativeLuminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}
} // namespace

TEST (ThemesFactoryThemes, EveryInstalledThemeParsesIsCompleteDistinctAndLegible)
{
    auto root = juce::File::createTempFile ("factory-themes");
    ASSERT_TRUE (root.createDirectory().wasOk());
    ensureThemeFolders (root);
    EXPECT_TRUE (installFactoryThemes (root));

    ThemeList list;
    scanThemes (list, root);

    juce::StringArray listed;
    for (size_t i = 2; i < list.size(); ++i)
    {
        EXPECT_TRUE (list[i].isFactory) << list[i].name;
        listed.add (list[i].name);
    }

    EXPECT_EQ (listed, juce::StringArray (factoryNames, (int) std::size (factoryNames)));
    EXPECT_EQ (list[0].name, "Dark");
    EXPECT_EQ (list[1].name, "Light");

    std::set<ColorScheme::Values> palettes;

    for (size_t i = 2; i < list.size(); ++i)
    {
        const auto& entry = list[i];
        auto xml = juce::XmlDocument::parse (entry.file.loadFileAsString());
        ASSERT_TRUE (isThemeRoot (xml.get())) << entry.name;

        for (auto* role : fileRoles)
        {
            auto* element = xml->getChildByName (role);
            ASSERT_NE (element, nullptr) << entry.name << " lacks " << role;
            const auto value = element->getStringAttribute ("color");
            EXPECT_TRUE (value.length() == 6 && value.containsOnly ("0123456789abcdefABCDEF")) << entry.name << " " << role;
        }

        ColorScheme scheme;
        ASSERT_TRUE (selectThemeByName (list, entry.name, scheme)) << entry.name;
        palettes.insert (scheme.argb);

        const auto background = scheme[ColorScheme::Background];
        EXPECT_GE (contrast (scheme[ColorScheme::TextPrimary], background), 4.5) << entry.name;

        const bool darkBackground = relativeLuminance (background) < relativeLuminance (scheme[ColorScheme::TextPrimary]);
        if (entry.name.contains ("(D)"))
        {
            EXPECT_TRUE (darkBackground) << entry.name;
        }
        else if (entry.name.contains ("(L)"))
        {
            EXPECT_FALSE (darkBackground) << entry.name;
        }
    }

    EXPECT_EQ (palettes.size(), std::size (factoryNames));

    // The installed built-in files read back as the built-in schemes.
    ColorScheme scheme;
    EXPECT_TRUE (selectThemeByName (list, "Dark (built-in)", scheme));
    EXPECT_EQ (scheme, ColorScheme::builtInDark());
    EXPECT_TRUE (selectThemeByName (list, "Light (built-in)", scheme));
    EXPECT_EQ (scheme, ColorScheme::builtInLight());

    // Installed once per product version.
    EXPECT_TRUE (root.getChildFile ("Config/.factory_themes_manifest").existsAsFile());
    EXPECT_EQ (root.getChildFile ("Config/.factory_themes_version").loadFileAsString(), "2.0.0");
    EXPECT_FALSE (installFactoryThemes (root));

    root.deleteRecursively();
}
