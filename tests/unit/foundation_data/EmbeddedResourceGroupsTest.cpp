#include "ScratchFolder.h"

#include "foundation/content/FactoryFileSync.h"

#include "TessarinResources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

namespace
{
struct GroupCase
{
    const char* name;
    const EmbeddedResourceSet& (*group)();
    const char* (*lookup) (const char*, int&);
    int count;
    const char* rootTag;
};

const GroupCase groups[] = {
    { "presets", getFactoryPresetResources, getNamedPresetResource, 272, "TessarinKovo" },
    { "mappings", getFactoryKitMappingResources, getNamedMappingResource, 124, "KitMapping" },
    { "themes", getThemeResources, getNamedThemeResource, 36, "TessarinKovoTheme" },
};

std::unique_ptr<juce::XmlElement> parseResource (const EmbeddedResourceSet& set, int i)
{
    int size = 0;
    const char* data = set.lookup (set.symbolNames[i], size);
    if (data == nullptr || size <= 0)
        return {};
    return juce::parseXML (juce::String::fromUTF8 (data, size));
}

// Folder below the factory root of a resource, folder levels joined with "/".
juce::String folderOf (const char* fileName)
{
    auto pieces = splitFactoryResourcePath (juce::String::fromUTF8 (fileName));
    pieces.remove (pieces.size() - 1);
    return pieces.joinIntoString ("/");
}

TEST (FoundationDataResources, SymbolNameRule)
{
    const struct { const char* file; const char* symbol; } cases[] = {
        { "[Factory] Complex__A Boom.xml", "Factory_Complex__A_Boom_xml" },
        { "Dark (built-in).xml", "Dark_builtin_xml" },
        { "60s (D).xml", "_60s_D_xml" },
        { "Lato-Regular.ttf", "LatoRegular_ttf" },
        { "font-sizes.xml", "fontsizes_xml" },
        { "tessarin-kovo-icon.svg", "tessarinkovoicon_svg" },
        { "[Factory] Hardware__Korg__Electribe ER-1.xml", "Factory_Hardware__Korg__Electribe_ER1_xml" },
        { "\xc3\x9c" "ber.xml", "ber_xml" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (makeResourceSymbolName (juce::String::fromUTF8 (c.file)), c.symbol) << c.file;
}

TEST (FoundationDataResources, EveryGroupResourceIsListedFoundAndParses)
{
    for (const auto& g : groups)
    {
        const auto& set = g.group();
        ASSERT_EQ (set.count, g.count) << g.name;
        EXPECT_EQ (set.lookup, g.lookup) << g.name;

        std::set<juce::String> symbols;

        for (int i = 0; i < set.count; ++i)
        {
            const auto fileName = juce::String::fromUTF8 (set.originalFilenames[i]);
            SCOPED_TRACE (fileName);

            if (i > 0)
                EXPECT_LT (std::strcmp (set.originalFilenames[i - 1], set.originalFilenames[i]), 0) << "byte order";

            EXPECT_EQ (juce::String (set.symbolNames[i]), makeResourceSymbolName (fileName));
            EXPECT_TRUE (symbols.insert (set.symbolNames[i]).second);
            EXPECT_TRUE (fileName.endsWith (".xml"));

            const auto xml = parseResource (set, i);
            ASSERT_NE (xml, nullptr);
            EXPECT_TRUE (xml->hasTagName (g.rootTag)) << xml->getTagName();
        }
    }
}

TEST (FoundationDataResources, LookupMissesGiveNullAndZero)
{
    for (const auto& g : groups)
        for (const char* name : { (const char*) nullptr, "", "Factory_Complex__Nothing_xml", "Dark_builtin_xm" })
        {
            int size = 123;
            EXPECT_EQ (g.lookup (name, size), nullptr) << g.name << " " << (name != nullptr ? name : "null");
            EXPECT_EQ (size, 0);
        }

    int size = 0;
    EXPECT_NE (getNamedThemeResource ("Dark_builtin_xml", size), nullptr);
    EXPECT_GT (size, 0);
    EXPECT_EQ (getNamedPresetResource ("Dark_builtin_xml", size), nullptr) << "groups do not mix";
}

TEST (FoundationDataResources, FactoryFolderTalliesHold)
{
    const std::map<juce::String, int> presetFolders {
        { "", 1 }, { "[Factory] Complex", 81 }, { "[Factory] Euclidean", 77 }, { "[Factory] Euclidean Reset", 25 },
        { "[Factory] Harmonic", 34 }, { "[Factory] Less is More", 17 }, { "[Factory] Tutorial Presets", 37 },
    };
    const std::map<juce::String, int> mappingFolders {
        { "[Factory] General MIDI", 2 }, { "[Factory] Hardware", 5 }, { "[Factory] Hardware/Alesis", 2 },
        { "[Factory] Hardware/Korg", 2 }, { "[Factory] Hardware/Roland", 12 }, { "[Factory] Hardware/Yamaha", 3 },
        { "[Factory] Software", 13 }, { "[Factory] Software/Ableton Live", 37 },
        { "[Factory] Software/Tessarin Kovo", 1 }, { "[Factory] Software/Baby Audio", 5 },
        { "[Factory] Software/Bitwig", 6 }, { "[Factory] Software/Klevgrand", 6 }, { "[Factory] Software/Korg", 3 },
        { "[Factory] Software/Native Instruments", 6 }, { "[Factory] Software/Toontrack", 2 },
        { "[Factory] Software/Waldorf", 15 }, { "[Factory] Software/XLN Audio", 4 },
    };

    const struct { const EmbeddedResourceSet& set; const std::map<juce::String, int>& expected; } cases[] = {
        { getFactoryPresetResources(), presetFolders },
        { getFactoryKitMappingResources(), mappingFolders },
    };

    for (const auto& c : cases)
    {
        std::map<juce::String, int> tally;
        for (int i = 0; i < c.set.count; ++i)
        {
            tally[folderOf (c.set.originalFilenames[i])]++;
            EXPECT_TRUE (juce::String::fromUTF8 (c.set.originalFilenames[i]).startsWith ("[Factory] "))
                << c.set.originalFilenames[i];
        }
        EXPECT_EQ (tally, c.expected);
    }

    std::map<juce::String, int> themeFolders;
    for (int i = 0; i < getThemeResources().count; ++i)
        themeFolders[folderOf (getThemeResources().originalFilenames[i])]++;
    EXPECT_EQ (themeFolders, (std::map<juce::String, int> { { "", 36 } }));
}

TEST (FoundationDataResources, TutorialStepsAreOrderedAndDescribed)
{
    const auto& set = getFactoryPresetResources();
    int steps = 0;

    for (int i = 0; i < set.count; ++i)
    {
        if (folderOf (set.originalFilenames[i]) != "[Factory] Tutorial Presets")
            continue;

        const auto xml = parseResource (set, i);
        ASSERT_NE (xml, nullptr);
        ++steps;
        const auto name = splitFactoryResourcePath (juce::String::fromUTF8 (set.originalFilenames[i]))[1];
        // Numbered from 00: the first step is the one the settings' BUILT-IN TUTORIAL loads by name.
        EXPECT_EQ (name.substring (0, 2).getIntValue(), steps - 1) << name;
        if (steps == 1)
            EXPECT_EQ (name, "00 - WELCOME TO THE TUTORIAL.xml");
        EXPECT_TRUE (juce::StringArray ({ "PATTERN", "LINEAR", "VELOCITY", "KIT", "HARMONIC" })
                         .contains (xml->getStringAttribute ("tutorialTab"))) << name;

        const auto* description = xml->getChildByName ("Description");
        ASSERT_NE (description, nullptr) << name;
        EXPECT_GT (description->getAllSubText().length(), 100) << name;
        EXPECT_LE (description->getAllSubText().length(), 1000) << name;
    }

    EXPECT_EQ (steps, 37);
}

TEST (FoundationDataResources, KitMappingsSetEveryKitChannel)
{
    const auto& set = getFactoryKitMappingResources();
    std::map<juce::String, int> versions;
    const juce::StringArray channels { "bd", "sn", "hh", "bd_acc", "sn_acc", "hh_acc" };

    for (int i = 0; i < set.count; ++i)
    {
        const auto xml = parseResource (set, i);
        ASSERT_NE (xml, nullptr);
        SCOPED_TRACE (set.originalFilenames[i]);

        versions[xml->hasAttribute ("presetVersion") ? xml->getStringAttribute ("presetVersion")
                                                     : "version " + xml->getStringAttribute ("version")]++;
        EXPECT_NE (xml->getChildByName ("Description"), nullptr);
        EXPECT_NE (xml->getChildByName ("MIDI_Channel"), nullptr);

        for (int k = 1; k <= 4; ++k)
            for (const auto& ch : channels)
            {
                const auto key = "kit" + juce::String (k) + "_" + ch;
                auto* note = xml->getChildByName (key + "_note");
                ASSERT_NE (note, nullptr) << key;
                EXPECT_TRUE (juce::CharacterFunctions::isDigit (note->getStringAttribute ("value").getLastCharacter())) << key;
                auto* off = xml->getChildByName (key + "_note_off");
                ASSERT_NE (off, nullptr) << key;
                EXPECT_TRUE (off->getStringAttribute ("value") == "0" || off->getStringAttribute ("value") == "1");
                auto* port = xml->getChildByName (key + "_output_standalone_port");
                ASSERT_NE (port, nullptr) << key;
                EXPECT_EQ (port->getStringAttribute ("value"), "OFF");
                auto* channel = xml->getChildByName (key + "_output_standalone_midi_channel");
                ASSERT_NE (channel, nullptr) << key;
                EXPECT_EQ (channel->getStringAttribute ("value"), "10");
                auto* route = xml->getChildByName (key + "_output_pexa");
                ASSERT_NE (route, nullptr) << key;
                EXPECT_EQ (route->getStringAttribute ("value"), "0");
            }
    }

    EXPECT_EQ (versions, (std::map<juce::String, int> { { "1.0", 85 }, { "2.0", 25 }, { "3.0", 13 }, { "version 5.0", 1 } }));

    for (const char* gm : { "Factory_General_MIDI__General_MIDI_16_xml", "Factory_General_MIDI__General_MIDI_8_xml" })
    {
        int size = 0;
        const char* data = getNamedMappingResource (gm, size);
        ASSERT_NE (data, nullptr) << gm;
        const auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));
        const char* expected[] = { "C1", "D1", "F#1", "B0", "D#1", "A#1" };
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ (xml->getChildByName ("kit1_" + channels[c] + "_note")->getStringAttribute ("value"), expected[c]);
    }
}

TEST (FoundationDataResources, GroupsInstallIntoTheirFactoryFolders)
{
    ScratchFolder scratch;
    const struct { const EmbeddedResourceSet& set; const char* folder; const char* sample; } cases[] = {
        { getFactoryPresetResources(), "Presets/Factory", "[Factory] Init.xml" },
        { getFactoryKitMappingResources(), "Kit Mappings/Factory", "[Factory] Hardware/Korg/Electribe ER-1.xml" },
        { getThemeResources(), "Themes/Factory", "Dark (built-in).xml" },
    };

    for (const auto& c : cases)
    {
        const auto folder = scratch.file (c.folder);
        EXPECT_TRUE (syncFactoryFiles (c.set, folder, folder.getSiblingFile ("stamp"), folder.getSiblingFile ("manifest")));
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, true, "*.xml").size(), c.set.count) << c.folder;
        EXPECT_TRUE (folder.getChildFile (c.sample).existsAsFile()) << c.sample;
        EXPECT_EQ (juce::StringArray::fromLines (folder.getSiblingFile ("manifest").loadFileAsString()).size(), c.set.count);
    }
}

TEST (FoundationDataResources, DirectResourcesAreEmbedded)
{
    const struct { const char* data; int size; const char* what; } fonts[] = {
        { TessarinResources::LatoRegular_ttf, TessarinResources::LatoRegular_ttfSize, "Lato Regular" },
        { TessarinResources::LatoThin_ttf, TessarinResources::LatoThin_ttfSize, "Lato Thin" },
        { TessarinResources::LatoBlack_ttf, TessarinResources::LatoBlack_ttfSize, "Lato Black" },
        { TessarinResources::JetBrainsMonoRegular_ttf, TessarinResources::JetBrainsMonoRegular_ttfSize, "JetBrains Mono" },
    };

    for (const auto& f : fonts)
    {
        ASSERT_GT (f.size, 100000) << f.what;
        EXPECT_EQ (std::memcmp (f.data, "\x00\x01\x00\x00", 4), 0) << f.what << " is a TrueType file";
    }

    const auto icon = juce::parseXML (juce::String::fromUTF8 (TessarinResources::tessarinkovoicon_svg,
                                                              TessarinResources::tessarinkovoicon_svgSize));
    ASSERT_NE (icon, nullptr);
    EXPECT_TRUE (icon->hasTagName ("svg"));
    EXPECT_EQ (icon->getStringAttribute ("width"), "1024");
    EXPECT_EQ (icon->getStringAttribute ("height"), "1024");

    const auto fonts2 = juce::parseXML (juce::String::fromUTF8 (TessarinResources::fontsizes_xml,
                                                                TessarinResources::fontsizes_xmlSize));
    ASSERT_NE (fonts2, nullptr);
    EXPECT_TRUE (fonts2->hasTagName ("FontScheme"));

    const auto acknowledgements = juce::String::fromUTF8 (TessarinResources::ACKNOWLEDGEMENTS_txt,
                                                          TessarinResources::ACKNOWLEDGEMENTS_txtSize);
    for (const char* credit : { "JUCE", "AGPL", "VST3 SDK", "Lato (OFL-1.1)", "JetBrains Mono (OFL-1.1)",
                                "Grids drum-map data (GPL-3.0)", "SIL Open Font License", "GNU GENERAL PUBLIC LICENSE" })
        EXPECT_TRUE (acknowledgements.contains (credit)) << credit;
}
} // namespace
