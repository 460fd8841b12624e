// Documents from outside that would take the process down: nested tens of thousands deep, the
// framework's recursive parsers overflow the stack. Each entry point runs in a child process, so a
// crash fails the test instead of ending the run; a refused document reads as a malformed one.
#include "coordinator/LumoProcessor.h"
#include "core/bindings/filesystem/BoundedJsonReader.h"
#include "core/bindings/filesystem/BoundedXmlReader.h"
#include "core/bindings/filesystem/DocumentDepth.h"
#include "core/bindings/filesystem/DocumentLimits.h"
#include "core/bindings/update/UpdateManifest.h"
#include "foundation/themes/ThemeList.h"
#include "generator/presets/FavoritesStore.h"
#include "generator/presets/format/PresetFile.h"
#include "generator/processor/state/GlobalSettings.h"
#include "receiver/ReceiverProcessor.h"
#include "support/BrowserLibraryFixture.h"
#include "support/ChildProcessRun.h"
#include "unit/foundation_data/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = core::bindings::filesystem;

constexpr int hostileDepth = 30000;

juce::String repeated (const char* piece, int times)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < times; ++i)
        out << piece;
    return out.toString();
}

// A document whose root is the one its reader expects, with a chain of elements inside.
juce::String deepXml (const juce::String& rootTag, int depth, const juce::String& rootAttributes = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootTag + " " + rootAttributes + ">"
           + repeated ("<a>", depth) + repeated ("</a>", depth) + "</" + rootTag + ">";
}

juce::MemoryBlock pluginState (const juce::String& xmlText)
{
    // The framework's wrapping: tag, length, text and its terminating zero.
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) xmlText.getNumBytesAsUTF8() + 1);
    out.write (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8() + 1);
    return out.getMemoryBlock();
}

void expectSurvives (const std::function<bool()>& refused)
{
    const auto outcome = ChildProcessRun::run (refused);
    EXPECT_EQ (outcome, ChildProcessRun::Outcome::passed) << toString (outcome);
}

TEST (DocumentDepth, CountsOnlyRealNesting)
{
    const struct { const char* text; int depth; } xml[] = {
        { "<a/>", 1 },
        { "<a><b><c/></b></a>", 3 },
        { "<?xml version=\"1.0\"?><!-- <x><y><z> --><a x=\"<b><c>\" y='/>'><![CDATA[<d><e>]]></a>", 1 },
        { "<a></a><b></b><c><d/></c>", 2 },
        { "<!DOCTYPE a><a><b>text &amp; more</b></a>", 2 },
        { "<a><b/><b/><b/></a>", 2 },
        { "<a><b></x><b></x><b>", 2 }, // any end tag closes the element open, as the parser reads it
        { "<a", 1 },
        { "", 0 },
    };
    for (const auto& c : xml)
    {
        EXPECT_TRUE (fs::DocumentDepth::xmlWithin (c.text, c.depth)) << c.text;
        EXPECT_EQ (fs::DocumentDepth::xmlWithin (c.text, c.depth - 1), c.depth == 0) << c.text;
    }

    const struct { const char* text; int depth; } json[] = {
        { "[]", 1 },
        { R"({"a": [1, {"b": []}]})", 4 },
        { R"(["[[[", "\"[[", "{{\\"])", 1 },
        { R"([[], [], {}])", 2 },
        { "\"[[[", 0 },
        { "", 0 },
    };
    for (const auto& c : json)
    {
        EXPECT_TRUE (fs::DocumentDepth::jsonWithin (c.text, c.depth)) << c.text;
        EXPECT_EQ (fs::DocumentDepth::jsonWithin (c.text, c.depth - 1), c.depth == 0) << c.text;
    }

    EXPECT_TRUE (fs::DocumentDepth::xmlWithin (deepXml ("r", fs::DocumentLimits::maxDepth - 1), fs::DocumentLimits::maxDepth));
    EXPECT_FALSE (fs::DocumentDepth::xmlWithin (deepXml ("r", fs::DocumentLimits::maxDepth), fs::DocumentLimits::maxDepth));
    EXPECT_FALSE (fs::DocumentDepth::jsonWithin (repeated ("[", 1'000'000), fs::DocumentLimits::maxDepth));
}

TEST (BoundedReaders, RefuseWhatIsTooDeepOrTooLargeAndReadTheRest)
{
    const auto fine = deepXml ("r", 100);
    EXPECT_NE (fs::BoundedXmlReader::parse (fine, 1 << 20), nullptr);
    EXPECT_EQ (fs::BoundedXmlReader::parse (fine, 100), nullptr) << "over its size cap";
    EXPECT_EQ (fs::BoundedXmlReader::parse (deepXml ("r", 300), 1 << 20), nullptr);
    EXPECT_NE (fs::BoundedXmlReader::parsePluginState (pluginState (fine).getData(), (int) pluginState (fine).getSize(), 1 << 20), nullptr);
    EXPECT_EQ (fs::BoundedXmlReader::parsePluginState ("VC2!", 4, 1 << 20), nullptr);

    juce::var value;
    EXPECT_TRUE (fs::BoundedJsonReader::parse (R"({"a": [[1]]})", 100, value).wasOk());
    EXPECT_EQ ((int) value["a"][0][0], 1);
    EXPECT_TRUE (fs::BoundedJsonReader::parse (R"({"a": [[1]]})", 5, value).failed());
    EXPECT_TRUE (value.isVoid());
    EXPECT_TRUE (fs::BoundedJsonReader::parse (repeated ("[", 300) + repeated ("]", 300), 1 << 20, value).failed());

    // A file over its cap is refused before it is loaded.
    ScratchFolder scratch;
    const auto large = scratch.write ("large.xml", "<r>" + repeated (" ", 2000) + "</r>");
    EXPECT_EQ (fs::BoundedXmlReader::read (large, 1000), nullptr);
    EXPECT_NE (fs::BoundedXmlReader::read (large, 3000), nullptr);
    EXPECT_TRUE (fs::BoundedJsonReader::read (scratch.file ("missing.json"), 1000, value).failed());
}

TEST (HostileDocuments, SelectingADeepUserPresetReadsNoInfo)
{
    BrowserLibraryFixture library;
    const auto deep = deepXml ("TessarinKovoPreset", hostileDepth, "author=\"x\"");
    ASSERT_GT (deep.length(), 200000);
    BrowserLibraryFixture::userPresets().getChildFile ("Deep.xml").replaceWithText (deep);
    library.presets->refresh();

    expectSurvives ([&]
                    {
                        const auto info = library.presets->getEntryInfo ("Deep", "");
                        return info.author.isEmpty() && info.rootElement.isEmpty() && ! library.presets->loadEntry ("Deep", "");
                    });
}

TEST (HostileDocuments, ADeepKitMappingLoadsNothing)
{
    BrowserLibraryFixture library;
    BrowserLibraryFixture::userMappings().getChildFile ("Deep.xml").replaceWithText (deepXml ("MidiMapping", hostileDepth));
    library.mappings->refresh();

    expectSurvives ([&] { return library.mappings->getEntryInfo ("Deep", "").author.isEmpty() && ! library.mappings->loadEntry ("Deep", ""); });
}

TEST (HostileDocuments, DeepSavedStatesChangeNoProcessor)
{
    const auto lumoState = pluginState (deepXml ("KovoLumoState", hostileDepth, "editorHeight=\"777\""));
    const auto pexaState = pluginState (deepXml ("KovoReceiverState", hostileDepth));

    {
        BrowserLibraryFixture library (juce::AudioProcessor::wrapperType_VST3, false);
        auto& p = *library.processor;
        const auto kovoState = pluginState (deepXml ("TessarinKovo", hostileDepth));
        juce::MemoryBlock before;
        p.getStateInformation (before);
        expectSurvives ([&]
                        {
                            p.setStateInformation (kovoState.getData(), (int) kovoState.getSize());
                            juce::MemoryBlock after;
                            p.getStateInformation (after);
                            return after == before;
                        });
    }
    {
        LumoProcessor lumo;
        expectSurvives ([&]
                        {
                            lumo.setStateInformation (lumoState.getData(), (int) lumoState.getSize());
                            return lumo.getEditorHeight() != 777;
                        });
    }
    {
        ReceiverProcessor pexa;
        juce::MemoryBlock before;
        pexa.getStateInformation (before);
        expectSurvives ([&]
                        {
                            pexa.setStateInformation (pexaState.getData(), (int) pexaState.getSize());
                            juce::MemoryBlock after;
                            pexa.getStateInformation (after);
                            return after == before;
                        });
    }
}

TEST (HostileDocuments, AnUpdateManifestOfBracketsIsNoUpdate)
{
    expectSurvives ([] { return ! core::bindings::update::parseManifest (repeated ("[", 65000)).has_value(); });
    expectSurvives ([] { return ! core::bindings::update::parseManifest (R"({"version": )" + repeated ("{\"a\":", hostileDepth)).has_value(); });
}

TEST (HostileDocuments, DeepFavouritesSettingsAndThemesReadAsMalformed)
{
    ScratchFolder scratch;
    // The JSON parser's frames are smaller: it takes the depth of the manifest below to overflow.
    const auto favourites = scratch.write ("favorites.json", R"({"version": 1, "favorites": )" + repeated ("[", 65000)
                                                                  + repeated ("]", 65000) + "}");
    expectSurvives ([&] { return FavoritesStore (favourites.getFullPathName()).favorites.empty(); });

    const auto settingsFile = GlobalSettings::makeOptions().getDefaultFile();
    settingsFile.getParentDirectory().createDirectory();
    settingsFile.replaceWithText ("<PROPERTIES><VALUE name=\"theme_name\" val=\"Light\"/><VALUE name=\"deep\">"
                                  + repeated ("<a>", hostileDepth) + repeated ("</a>", hostileDepth) + "</VALUE></PROPERTIES>");
    expectSurvives ([]
                    {
                        GlobalSettings settings;
                        return settings.getUserSettings()->getAllProperties().size() == 0;
                    });
    settingsFile.deleteFile();

    const auto root = scratch.file ("data");
    ensureThemeFolders (root);
    scratch.write ("data/Themes/User/Deep.xml", deepXml ("TessarinKovoTheme", hostileDepth, "name=\"Deep\""));
    expectSurvives ([&]
                    {
                        ThemeList list;
                        scanThemes (list, root);
                        ColorScheme scheme;
                        return ! selectThemeByName (list, "Deep", scheme);
                    });
}
} // namespace
