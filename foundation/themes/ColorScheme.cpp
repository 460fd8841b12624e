#include "foundation/themes/ColorScheme.h"

#include "foundation/content/EmbeddedResourceSet.h"

#include <cstring>

std::atomic<bool> builtInThemeFailed { false };

namespace
{
// Theme-file element names of the slots; the two derived shades are never read from a file.
constexpr const char* fileRoleNames[ColorScheme::numSlots] = {
    "Background", "Fill", nullptr, nullptr, "Border", "TextPrimary", "TextHeader", "TextInactive",
    "Accent", "BD", "SN", "HH", "BD_Acc", "SN_Acc", "HH_Acc"
};

// 255 - (255 - c) * k per channel, truncated, alpha kept: the framework's brighter (amount).
juce::uint32 brightenArgb (juce::uint32 argb, float k)
{
    auto channel = [k] (juce::uint32 c) { return (juce::uint32) (255.0f - (255.0f - (float) c) * k); };
    return (argb & 0xff000000u)
         | (channel ((argb >> 16) & 0xffu) << 16)
         | (channel ((argb >> 8) & 0xffu) << 8)
         | channel (argb & 0xffu);
}

// One line per built-in and process, however often the fallback happens.
std::atomic<bool> loggedFailure[2] { { false }, { false } };
} // namespace

ColorScheme ColorScheme::emergencyDark()
{
    ColorScheme s;
    s.argb = darkValues;
    return s;
}

ColorScheme ColorScheme::emergencyLight()
{
    ColorScheme s;
    s.argb = lightValues;
    return s;
}

juce::uint32 readThemeColour (const juce::XmlElement& themeRoot, const juce::String& roleName, juce::uint32 defaultArgb)
{
    for (auto* child : themeRoot.getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (roleName))
            continue;

        const auto value = child->getStringAttribute ("color");

        if (value.length() != 6)
            return defaultArgb;

        // Non-hex characters are skipped by the hex reader, so six of them give black.
        return 0xff000000u | ((juce::uint32) value.getHexValue32() & 0x00ffffffu);
    }

    return defaultArgb;
}

bool isThemeRoot (const juce::XmlElement* root)
{
    return root != nullptr && root->getTagName().equalsIgnoreCase ("TessarinKovoTheme");
}

ColorScheme ColorScheme::fromThemeXml (const juce::XmlElement& themeRoot)
{
    ColorScheme s;

    for (int slot = 0; slot < numSlots; ++slot)
        if (fileRoleNames[slot] != nullptr)
            s.argb[(size_t) slot] = readThemeColour (themeRoot, fileRoleNames[slot], darkValues[(size_t) slot]);

    s.argb[FillBright] = brightenArgb (s.argb[Fill], 1.0f / 1.06f);
    s.argb[FillBrighter] = brightenArgb (s.argb[Fill], 1.0f / 1.12f);
    return s;
}

ColorScheme ColorScheme::loadBuiltIn (const EmbeddedResourceSet& themes, bool light, const ColorScheme& emergency)
{
    const char* const fileName = light ? "Light (built-in).xml" : "Dark (built-in).xml";

    for (int i = 0; i < themes.count; ++i)
    {
        if (themes.originalFilenames[i] == nullptr || std::strcmp (themes.originalFilenames[i], fileName) != 0)
            continue;

        int size = 0;
        const char* data = themes.lookup != nullptr ? themes.lookup (themes.symbolNames[i], size) : nullptr;

        if (data != nullptr && size > 0)
        {
            const auto text = juce::String::fromUTF8 (data, size);

            if (auto root = juce::XmlDocument::parse (text); isThemeRoot (root.get()))
                return fromThemeXml (*root);
        }

        break;
    }

    if (! loggedFailure[light ? 1 : 0].exchange (true))
        juce::Logger::writeToLog (juce::String ("ColorScheme: built-in theme resource '") + fileName
                                  + "' is missing or unparseable. Falling back to the emergency palette.");

    builtInThemeFailed.exchange (true);
    return emergency;
}

ColorScheme ColorScheme::loadBuiltIn (bool light, const ColorScheme& emergency)
{
    return loadBuiltIn (getThemeResources(), light, emergency);
}

ColorScheme ColorScheme::builtInDark()
{
    static const ColorScheme cached = loadBuiltIn (false, emergencyDark());
    return cached;
}

ColorScheme ColorScheme::builtInLight()
{
    static const ColorScheme cached = loadBuiltIn (true, emergencyLight());
    return cached;
}

juce::Colour ColorScheme::getChannelColour (const ColorScheme& scheme, int channel)
{
    if (channel < 0 || channel > 5)
        return juce::Colour (0xff808080);

    return scheme.colour ((Slot) (BD + channel));
}

void applySchemeToLookAndFeel (juce::LookAndFeel& lookAndFeel, const ColorScheme& scheme)
{
    for (int slot = 0; slot < ColorScheme::numSlots; ++slot)
        lookAndFeel.setColour (ColorScheme::firstColourId + slot, juce::Colour (scheme[slot]));
}
