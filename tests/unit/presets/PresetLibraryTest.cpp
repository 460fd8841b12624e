#include "foundation/content/EmbeddedResourceSet.h"
#include "generator/presets/CorePresetManager.h"
#include "support/AssertionsFailTests.h"
#include "unit/foundation_data/ScratchFolder.h"

#include <gtest/gtest.h>

#include <thread>

// The library on its own: what it lists and in which order, the current preset and its category,
// loads by file, by name and by stepping, and renames on disk. The preset content is left to a
// small stand-in that accepts every document with a "PARAM" child.
namespace
{
using Library = core::bindings::presets::PresetManager;

const char* const presetText = "<TessarinKovo><PARAM id=\"map_x\" value=\"1\"/></TessarinKovo>";

class RecordingLibrary final : public Library
{
public:
    using Library::Library;

    std::unique_ptr<juce::XmlElement> createPresetXml() override { return std::make_unique<juce::XmlElement> ("TessarinKovo"); }
    bool applyPresetXml (const juce::XmlElement* preset) override
    {
        if (preset == nullptr || preset->getChildByName ("PARAM") == nullptr)
            return false;
        ++applied;
        return true;
    }
    void applyRandomMix (std::vector<std::unique_ptr<juce::XmlElement>>&, juce::Random&) override {}
    void rememberLastPreset() override { remembered.add (getCurrentCategory() + "|" + getCurrentName()); }

    int applied = 0;
    juce::StringArray remembered;
};

struct LibraryFixture
{
    ScratchFolder scratch;
    Library::Folders folders { scratch.file ("User"), scratch.file ("Factory"), scratch.file ("Legacy"), scratch.file ("Config") };

    LibraryFixture()
    {
        folders.user.createDirectory();
        folders.factory.createDirectory();
    }

    juce::File user (const juce::String& path) const { return scratch.write ("User/" + path, presetText); }
    juce::File factory (const juce::String& path) const { return scratch.write ("Factory/" + path, presetText); }

    std::unique_ptr<RecordingLibrary> make() const { return std::make_unique<RecordingLibrary> (folders, nullptr); }
};

juce::StringArray listed (const Library& library)
{
    juce::StringArray out;
    for (const auto& e : library.getPresetList())
        out.add (e.category + "|" + e.name + (e.isFactory ? " F" : " U"));
    return out;
}

TEST (PresetLibrary, InitAloneIsOneFactoryEntry)
{
    LibraryFixture f;
    f.factory ("[Factory] Init.xml");
    auto library = f.make();
    ASSERT_EQ (library->entries.size(), 1u);
    EXPECT_EQ (library->entries[0].name, "[Factory] Init");
    EXPECT_EQ (library->entries[0].category, "");
    EXPECT_TRUE (library->entries[0].isFactory);
    EXPECT_EQ (library->entries[0].file, f.folders.factory.getChildFile ("[Factory] Init.xml"));
}

TEST (PresetLibrary, ScansOneFolderLevelAndSortsByCodePoint)
{
    LibraryFixture f;
    f.user ("Drums/Fat.xml");
    f.user ("Drums/Old/Deep.xml");          // two levels down: not listed
    f.user ("beats/low.xml");
    f.user ("Beats/High.XML");              // the extension in any case
    f.user (".hidden/Ghost.xml");           // hidden folders and files count
    f.user ("Loose.xml");
    f.user ("notes.txt");
    f.factory ("[Factory] Complex/A Boom.xml");
    f.factory ("[Factory] Init.xml");
    auto library = f.make();

    EXPECT_EQ (listed (*library), juce::StringArray ({ "|Loose U", "|[Factory] Init F", ".hidden|Ghost U", "Beats|High U",
                                                      "Drums|Fat U", "[Factory] Complex|A Boom F", "beats|low U" }));
}

TEST (PresetLibrary, LinkedFoldersAndFilesAreNotListed)
{
    LibraryFixture f;
    f.user ("Drums/Fat.xml");
    const auto outside = f.scratch.write ("Elsewhere/Stray.xml", presetText);
    ASSERT_TRUE (outside.getParentDirectory().createSymbolicLink (f.folders.user.getChildFile ("Linked"), false));
    ASSERT_TRUE (outside.createSymbolicLink (f.folders.user.getChildFile ("Drums/Link.xml"), false));
    auto library = f.make();

    EXPECT_EQ (listed (*library), juce::StringArray ({ "Drums|Fat U" }));
}

TEST (PresetLibrary, UserPresetOfAFactoryNameNeverShadowsIt)
{
    LibraryFixture f;
    const auto factoryFile = f.factory ("[Factory] Complex/A Boom.xml");
    const auto before = factoryFile.loadFileAsString();
    f.user ("[Factory] Complex/A Boom.xml");
    f.user ("Mine.xml");
    auto library = f.make();

    EXPECT_EQ (listed (*library), juce::StringArray ({ "|Mine U", "[Factory] Complex|A Boom F", "[Factory] Complex|A Boom U" }));
    ASSERT_TRUE (library->loadPresetByName ("A Boom", "[Factory] Complex"));
    EXPECT_EQ (library->getCurrentFile(), factoryFile);
    EXPECT_EQ (factoryFile.loadFileAsString(), before);
}

TEST (PresetLibrary, CategoryOfTheCurrentFile)
{
    LibraryFixture f;
    auto library = f.make();
    struct Case
    {
        juce::File file;
        const char* name;
        const char* category;
    };
    const Case cases[] = {
        { f.folders.user.getChildFile ("Drums/Old/Fat.xml"), "Fat", "Drums/Old" },
        { f.folders.user.getChildFile ("Top.xml"), "Top", "" },
        { f.folders.factory.getChildFile ("[Factory] Harmonic/Block Chords.xml"), "Block Chords", "[Factory] Harmonic" },
        { f.folders.legacy.getChildFile ("Shared/Deep/One.xml"), "One", "Shared/Deep" },
        { f.scratch.file ("Elsewhere/Mine/Two.xml"), "Two", "Mine" },
        { f.folders.user.getChildFile ("Back\\Slash/Three.xml"), "Three", "Back\\Slash" }, // a name character here
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFullPathName());
        library->setCurrentPresetFile (c.file);
        EXPECT_EQ (library->getCurrentFile(), c.file);
        EXPECT_EQ (library->getCurrentName(), c.name);
        EXPECT_EQ (library->getCurrentCategory(), c.category);
    }
    library->clearCurrentPreset();
    EXPECT_EQ (library->getCurrentFile(), juce::File());
    EXPECT_TRUE (library->getCurrentName().isEmpty() && library->getCurrentCategory().isEmpty());
    EXPECT_EQ (library->getCurrentPresetIndex(), -1);
}

TEST (PresetLibrary, StepsWithinTheCategory)
{
    LibraryFixture f;
    for (auto* path : { "A.xml", "B.xml", "Drums/One.xml", "Drums/Two.xml", "Drums/Three.xml", "Solo/Only.xml" })
        f.user (path);
    auto library = f.make();
    auto at = [&] (const char* path) { return f.folders.user.getChildFile (path); };

    struct Case
    {
        const char* label;
        const char* start; // empty: no current preset
        int direction;
        const char* expected;
    };
    const Case cases[] = {
        { "next inside (One, Three, Two)", "Drums/One.xml", 1, "Drums/Three.xml" },
        { "next wraps, skipping other categories", "Drums/Two.xml", 1, "Drums/One.xml" },
        { "previous wraps", "Drums/One.xml", -1, "Drums/Two.xml" },
        { "alone in its category reloads", "Solo/Only.xml", 1, "Solo/Only.xml" },
        { "no current: first of the empty category", "", 1, "A.xml" },
        { "no current: last of the empty category", "", -1, "B.xml" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        if (juce::String (c.start).isEmpty())
            library->clearCurrentPreset();
        else
            library->setCurrentPresetFile (at (c.start));
        ASSERT_TRUE (c.direction > 0 ? library->loadNextPreset() : library->loadPreviousPreset());
        EXPECT_EQ (library->getCurrentFile(), at (c.expected));
    }
}

TEST (PresetLibrary, SteppingFindsNothing)
{
    LibraryFixture f;
    auto empty = f.make();
    EXPECT_FALSE (empty->loadNextPreset());
    EXPECT_FALSE (empty->loadPreviousPreset());

    f.user ("Drums/One.xml");
    auto library = f.make();
    EXPECT_FALSE (library->loadNextPreset()) << "no entry of the empty category";
    EXPECT_EQ (library->applied, 0);
}

TEST (PresetLibrary, LoadByNameTakesTheFirstInListOrder)
{
    LibraryFixture f;
    f.user ("Zed/Groove.xml");
    f.user ("Alpha/Groove.xml");
    auto library = f.make();

    ASSERT_TRUE (library->loadPresetByName ("Groove", ""));
    EXPECT_EQ (library->getCurrentCategory(), "Alpha");
    ASSERT_TRUE (library->loadPresetByName ("Groove", "Zed"));
    EXPECT_EQ (library->getCurrentCategory(), "Zed");
    EXPECT_FALSE (library->loadPresetByName ("groove", ""));
    EXPECT_FALSE (library->loadPresetByName ("Groove", "Alpha/"));
    EXPECT_FALSE (library->loadPresetByName ("../Alpha/Groove", ""));
}

TEST (PresetLibrary, SuccessfulLoadMakesCurrentRemembersAndNotifies)
{
    LibraryFixture f;
    const auto file = f.user ("Drums/Fat.xml");
    auto library = f.make();
    int changes = 0;
    library->onPresetChanged = [&] { ++changes; };

    ASSERT_TRUE (library->loadPresetFile (file));
    EXPECT_EQ (library->getCurrentName(), "Fat");
    EXPECT_EQ (library->getCurrentCategory(), "Drums");
    EXPECT_EQ (library->getCurrentPresetIndex(), 0);
    EXPECT_EQ (library->remembered, juce::StringArray ({ "Drums|Fat" }));
    EXPECT_EQ (changes, 1);
}

TEST (PresetLibrary, FailedLoadsChangeNothing)
{
    LibraryFixture f;
    const auto good = f.user ("Good.xml");
    auto library = f.make();
    ASSERT_TRUE (library->loadPresetFile (good));
    int changes = 0;
    library->onPresetChanged = [&] { ++changes; };

    const std::pair<const char*, juce::File> cases[] = {
        { "empty path", juce::File() },
        { "missing file", f.folders.user.getChildFile ("Gone.xml") },
        { "folder", f.folders.user },
        { "not XML", f.scratch.write ("User/Broken.xml", "<TessarinKovo><PARAM id=\"map_x\"") },
        { "empty file", f.scratch.write ("User/Empty.xml", "") },
        { "no preset entry", f.scratch.write ("User/Theme.xml", "<TessarinKovoTheme name=\"x\"/>") },
        { "document type", f.scratch.write ("User/Entity.xml",
                                            "<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>"
                                            "<TessarinKovo><PARAM id=\"map_x\" value=\"&e;\"/></TessarinKovo>") },
    };
    for (const auto& [label, file] : cases)
    {
        SCOPED_TRACE (label);
        EXPECT_FALSE (library->loadPresetFile (file));
        EXPECT_EQ (library->getCurrentFile(), good);
        EXPECT_EQ (library->getCurrentName(), "Good");
    }
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (library->remembered.size(), 1);
    EXPECT_EQ (library->applied, 1);
}

TEST (PresetLibrary, LoadsOnlyOnTheMessageThread)
{
    LibraryFixture f;
    const auto file = f.user ("Fat.xml");
    auto library = f.make();
    bool result = true;
    const AssertionsFailTests::Expected misuse ("CorePresetManager.cpp");
    std::thread other ([&] { result = library->loadPresetFile (file); });
    other.join();
    EXPECT_FALSE (result);
    EXPECT_EQ (library->applied, 0);
    EXPECT_EQ (library->getCurrentFile(), juce::File());
}

TEST (PresetLibrary, CurrentPresetFollowsRenames)
{
    LibraryFixture f;
    auto library = f.make();
    int changes = 0;
    library->onPresetChanged = [&] { ++changes; };
    const auto user = f.folders.user;

    library->setCurrentPresetFile (user.getChildFile ("Drums/Fat.xml"));
    library->currentFileMoved (user.getChildFile ("Drums/Fat.xml"), user.getChildFile ("Drums/Phat.xml"));
    EXPECT_EQ (library->getCurrentName(), "Phat");
    EXPECT_EQ (changes, 1);

    library->currentFileMoved (user.getChildFile ("Drums"), user.getChildFile ("Kits/Heavy"));
    EXPECT_EQ (library->getCurrentFile(), user.getChildFile ("Kits/Heavy/Phat.xml"));
    EXPECT_EQ (library->getCurrentCategory(), "Kits/Heavy");
    EXPECT_EQ (changes, 2);
    EXPECT_EQ (library->remembered, juce::StringArray ({ "Drums|Phat", "Kits/Heavy|Phat" }));

    library->currentFileMoved (user.getChildFile ("Other.xml"), user.getChildFile ("New.xml"));
    library->currentFileMoved (user.getChildFile ("Kits/Heavy/phat.xml"), user.getChildFile ("X.xml")); // paths compare exactly
    EXPECT_EQ (library->getCurrentFile(), user.getChildFile ("Kits/Heavy/Phat.xml"));
    EXPECT_EQ (changes, 2);
}

TEST (PresetLibrary, PresetFileForAKey)
{
    const juce::File base ("/data/Presets/User");
    struct Case
    {
        const char* category;
        const char* name;
        const char* expected; // relative to base; empty: refused
    };
    const Case cases[] = {
        { "", "Fat", "Fat.xml" },
        { "Drums", "Fat", "Drums/Fat.xml" },
        { "Drums/Old", "Fat", "Drums/Old/Fat.xml" },
        { "", "", "" },
        { "..", "Fat", "" },
        { "Drums/../..", "Fat", "" },
        { "", "../Fat", "" },
        { "", "..", "" },
        { "/etc", "passwd", "" },
        { "Drums", "a/b", "" },
        { "Drums\\..", "Fat", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.category) + " | " + c.name);
        const auto file = Library::getPresetFileFor ({ c.category, c.name }, base);
        if (juce::String (c.expected).isEmpty())
            EXPECT_EQ (file, juce::File());
        else
            EXPECT_EQ (file, base.getChildFile (c.expected));
    }
}

TEST (PresetLibrary, InstallsTheFactorySetAndLeavesTheLegacyRootAlone)
{
    LibraryFixture f;
    const auto user = f.user ("Drums/Mine.xml");
    RecordingLibrary library (f.folders, &getFactoryPresetResources());

    std::map<juce::String, int> perCategory;
    for (const auto& e : library.getPresetList())
        if (e.isFactory)
            ++perCategory[e.category];
    const std::map<juce::String, int> expected {
        { "", 1 }, { "[Factory] Complex", 81 }, { "[Factory] Euclidean", 77 }, { "[Factory] Euclidean Reset", 25 },
        { "[Factory] Harmonic", 34 }, { "[Factory] Less is More", 17 }, { "[Factory] Tutorial Presets", 37 },
    };
    EXPECT_EQ (perCategory, expected);
    EXPECT_EQ (library.entries.size(), 273u);
    EXPECT_TRUE (user.existsAsFile());
    EXPECT_TRUE (f.folders.config.getChildFile (".factory_presets_version").existsAsFile());
    EXPECT_FALSE (f.folders.legacy.exists());
    EXPECT_EQ (library.getLegacySharedRoot(), f.folders.legacy);
}
} // namespace
