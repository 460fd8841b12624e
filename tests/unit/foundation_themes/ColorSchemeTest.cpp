#include "foundation/content/EmbeddedResourceSet.h"
#include "foundation/themes/ColorScheme.h"
#include "foundation/themes/KovoColourIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
std::unique_ptr<juce::XmlElement> parse (const char* text)
{
    auto root = juce::XmlDocument::parse (juce::String (text));
    EXPECT_NE (root, nullptr) << text;
    return root;
}

struct CapturingLogger : juce::Logger
{
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};

struct ScopedLogger
{
    ScopedLogger() { juce::Logger::setCurrentLogger (&logger); }
    ~ScopedLogger() { juce::Logger::setCurrentLogger (nullptr); }
    CapturingLogger logger;
};

// A stand-in theme group with one resource whose name, bytes and size a test chooses.
struct FakeThemeGroup
{
    static inline const char* fileName = nullptr;
    static inline const char* bytes = nullptr;
    static inline int size = 0;

    static const char* lookup (const char* symbol, int& sizeOut)
    {
        if (symbol != nullptr && std::strcmp (symbol, "theme_xml") == 0 && bytes != nullptr)
        {
            sizeOut = size;
            return bytes;
        }

        sizeOut = 0;
        return nullptr;
    }

    EmbeddedResourceSet make() const
    {
        static const char* symbols[] = { "theme_xml" };
        static const char* names[1];
        names[0] = fileName;
        EmbeddedResourceSet set {};
        set.count = 1;
        set.symbolNames = symbols;
        set.originalFilenames = names;
        set.lookup = &FakeThemeGroup::lookup;
        return set;
    }
};

const ColorScheme::Values expectedDark { 0xff101010, 0xff313135, 0xff3c3c40, 0xff47474a, 0xff595e5f,
                                         0xffffffff, 0xffb0b0b0, 0xff888888, 0xff9b74f6, 0xffff4757,
                                         0xff5f9fec, 0xfffeca57, 0xffff6b9d, 0xff1dd1a1, 0xffff9f43 };
const ColorScheme::Values expectedLight { 0xfff0f0f0, 0xffcacaca, 0xffcdcdcd, 0xffcfcfcf, 0xffa0a5a6,
                                          0xff1a1a1a, 0xff888888, 0xff999999, 0xff7b52d9, 0xffe03040,
                                          0xff3d7fd4, 0xffc39a1d, 0xffe04878, 0xff15a67e, 0xffe07d20 };
} // namespace

TEST (ThemesColorScheme, BuiltInThemesReproduceTheirTablesExactly)
{
    EXPECT_EQ (ColorScheme::builtInDark().argb, expectedDark);
    EXPECT_EQ (ColorScheme::builtInLight().argb, expectedLight);
    EXPECT_FALSE (builtInThemeFailed.load());

    // The files hold exactly the 13 file roles of the tables, nothing derived and nothing else.
    const char* roles[] = { "Background", "Fill", "Border", "TextPrimary", "TextHeader", "TextInactive",
                            "Accent", "BD", "SN", "HH", "BD_Acc", "SN_Acc", "HH_Acc" };
    const int slots[] = { 0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 };

    for (auto [symbol, table] : { std::pair { "Dark_builtin_xml", ColorScheme::darkValues },
                                  std::pair { "Light_builtin_xml", ColorScheme::lightValues } })
    {
        int size = 0;
        const char* data = getNamedThemeResource (symbol, size);
        ASSERT_NE (data, nullptr) << symbol;
        auto root = juce::XmlDocument::parse (juce::String::fromUTF8 (data, size));
        ASSERT_TRUE (isThemeRoot (root.get())) << symbol;

        juce::StringArray seen;
        for (auto* child : root->getChildIterator())
            if (child->getTagName() != "Description")
                seen.add (child->getTagName());

        EXPECT_EQ (seen, juce::StringArray (roles, 13)) << symbol;

        for (int i = 0; i < 13; ++i)
            EXPECT_EQ (readThemeColour (*root, roles[i], 0), table[(size_t) slots[i]]) << symbol << " " << roles[i];
    }
}

TEST (ThemesColorScheme, EmergencyPalettesCarryTheFixedShades)
{
    EXPECT_EQ (ColorScheme::emergencyDark()[ColorScheme::FillBright], 0xff444444u);
    EXPECT_EQ (ColorScheme::emergencyDark()[ColorScheme::FillBrighter], 0xff505050u);
    EXPECT_EQ (ColorScheme::emergencyLight()[ColorScheme::FillBright], 0xffbbbbbbu);
    EXPECT_EQ (ColorScheme::emergencyLight()[ColorScheme::FillBrighter], 0xffb0b0b0u);
    EXPECT_EQ (ColorScheme().argb, ColorScheme::darkValues);
}

TEST (ThemesColorScheme, ReadsOneColourValue)
{
    constexpr juce::uint32 fallback = 0xff123456;
    struct Case { const char* xml; juce::uint32 expected; };
    const Case cases[] = {
        { R"(<T><Accent color="1c1814"/></T>)", 0xff1c1814 },
        { R"(<T><Accent color="ABCdef"/></T>)", 0xffabcdef },
        { R"(<T><accent color="00ff00"/></T>)", 0xff00ff00 },        // element name ignores case
        { R"(<T><Accent color="12345"/></T>)", fallback },           // five characters
        { R"(<T><Accent color="#123456"/></T>)", fallback },         // seven characters
        { R"(<T><Accent color="zzzzzz"/></T>)", 0xff000000 },        // no hex digit at all
        { R"(<T><Accent color="1x2y3z"/></T>)", 0xff000123 },        // non-hex characters skipped
        { R"(<T><Accent/></T>)", fallback },                         // no attribute
        { R"(<T><Accent colour="ffffff"/></T>)", fallback },         // other attribute name
        { R"(<T><Other color="ffffff"/></T>)", fallback },           // no such role
        { R"(<T><Accent color="bad"/><Accent color="ffffff"/></T>)", fallback }, // only the first counts
        { R"(<T><Accent color="010203"/><Accent color="ffffff"/></T>)", 0xff010203 },
    };

    for (const auto& c : cases)
    {
        auto root = parse (c.xml);
        EXPECT_EQ (readThemeColour (*root, "Accent", fallback), c.expected) << c.xml;
    }
}

TEST (ThemesColorScheme, DerivesBothBrighterShadesFromFill)
{
    struct Case { const char* fill; juce::uint32 bright, brighter; };
    const Case cases[] = {
        { "313135", 0xff3c3c40, 0xff47474a },
        { "000000", 0xff0e0e0e, 0xff1b1b1b },
        { "ffffff", 0xffffffff, 0xffffffff },
        { "cacaca", 0xffcdcdcd, 0xffcfcfcf },
    };

    for (const auto& c : cases)
    {
        auto root = parse (juce::String ("<TessarinKovoTheme><Fill color=\"" + juce::String (c.fill) + "\"/>"
                                         "<FillBright color=\"ff0000\"/><FillBrighter color=\"ff0000\"/></TessarinKovoTheme>").toRawUTF8());
        const auto s = ColorScheme::fromThemeXml (*root);
        EXPECT_EQ (s[ColorScheme::Fill], 0xff000000u | (juce::uint32) juce::String (c.fill).getHexValue32()) << c.fill;
        EXPECT_EQ (s[ColorScheme::FillBright], c.bright) << c.fill;
        EXPECT_EQ (s[ColorScheme::FillBrighter], c.brighter) << c.fill;
    }
}

TEST (ThemesColorScheme, MissingRolesTakeDarkDefaultsWhateverTheRootIsCalled)
{
    auto root = parse (R"(<Anything><Description>x</Description><Background color="fafafa"/><HH_Acc color="#00ff00"/></Anything>)");
    const auto s = ColorScheme::fromThemeXml (*root);

    auto expected = expectedDark;
    expected[ColorScheme::Background] = 0xfffafafa;
    EXPECT_EQ (s.argb, expected);
}

TEST (ThemesColorScheme, DamagedBuiltInFallsBackToEmergencyAndLogsOncePerTheme)
{
    ScopedLogger log;
    FakeThemeGroup group;

    struct Case { const char* name; const char* bytes; int size; };
    const char* good = "<TessarinKovoTheme><Background color=\"222222\"/></TessarinKovoTheme>";
    const Case damaged[] = {
        { "Dark (built-in)", good, (int) std::strlen (good) },     // name without extension
        { "dark (built-in).xml", good, (int) std::strlen (good) }, // name compared with case
        { "Dark (built-in).xml", nullptr, 0 },                     // no bytes
        { "Dark (built-in).xml", good, 0 },                        // empty
        { "Dark (built-in).xml", "<TessarinKovoTheme><Fill", -1 }, // cut off
        { "Dark (built-in).xml", "<Theme><Background color=\"222222\"/></Theme>", -1 }, // foreign root
    };

    auto emergency = ColorScheme::emergencyDark();
    emergency[ColorScheme::Accent] = 0xff00ff00; // returned unchanged, not rebuilt

    for (const auto& c : damaged)
    {
        group.fileName = c.name;
        group.bytes = c.bytes;
        group.size = c.size < 0 ? (int) std::strlen (c.bytes) : c.size;
        EXPECT_EQ (ColorScheme::loadBuiltIn (group.make(), false, emergency), emergency) << c.name;
    }

    EXPECT_TRUE (builtInThemeFailed.load());
    ASSERT_EQ (log.logger.lines.size(), 1);
    EXPECT_EQ (log.logger.lines[0], "ColorScheme: built-in theme resource 'Dark (built-in).xml' is missing or "
                                    "unparseable. Falling back to the emergency palette.");

    group.fileName = "Dark (built-in).xml";
    group.bytes = nullptr;
    EXPECT_EQ (ColorScheme::loadBuiltIn (group.make(), true, ColorScheme::emergencyLight()), ColorScheme::emergencyLight());
    ASSERT_EQ (log.logger.lines.size(), 2);
    EXPECT_TRUE (log.logger.lines[1].contains ("'Light (built-in).xml'"));

    // A readable built-in still loads after an earlier failure, and the flag stays raised.
    group.fileName = "Light (built-in).xml";
    group.bytes = good;
    group.size = (int) std::strlen (good);
    EXPECT_EQ (ColorScheme::loadBuiltIn (group.make(), true, ColorScheme::emergencyLight())[ColorScheme::Background], 0xff222222u);
    EXPECT_TRUE (builtInThemeFailed.load());
    EXPECT_EQ (log.logger.lines.size(), 2);
}

TEST (ThemesColorScheme, ChannelColoursAndLookAndFeelIds)
{
    auto s = ColorScheme::builtInDark();
    for (int i = 0; i < ColorScheme::numSlots; ++i)
        s[i] = 0xff000000u | (juce::uint32) (i + 1) * 0x010101u;

    for (int channel = 0; channel < 6; ++channel)
        EXPECT_EQ (ColorScheme::getChannelColour (s, channel).getARGB(), s[ColorScheme::BD + channel]) << channel;

    for (int channel : { -1, 6, 100 })
        EXPECT_EQ (ColorScheme::getChannelColour (s, channel).getARGB(), 0xff808080u) << channel;

    juce::LookAndFeel_V4 laf;
    applySchemeToLookAndFeel (laf, s);

    const int ids[] = { KovoColourIds::backgroundColourId, KovoColourIds::fillColourId, KovoColourIds::fillBrighterColourId,
                        KovoColourIds::fillBrightestColourId, KovoColourIds::borderColourId, KovoColourIds::textPrimaryColourId,
                        KovoColourIds::textHeaderColourId, KovoColourIds::textInactiveColourId, KovoColourIds::accentColourId,
                        KovoColourIds::bdColourId, KovoColourIds::snColourId, KovoColourIds::hhColourId,
                        KovoColourIds::bdAccColourId, KovoColourIds::snAccColourId, KovoColourIds::hhAccColourId };

    for (int slot = 0; slot < ColorScheme::numSlots; ++slot)
    {
        EXPECT_EQ (ids[slot], 0x2000001 + slot);
        EXPECT_EQ (laf.findColour (ids[slot]).getARGB(), s[slot]) << slot;
    }
}
