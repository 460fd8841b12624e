#include "unit/presets/MappingRig.h"

#include "core/bindings/filesystem/DataRoot.h"
#include "generator/presets/menus/MidiMappingMenuAdapter.h"
#include "unit/presets/HostileBrowserInputs.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The browser's kit-mapping data source over the real factory set and a user folder on disk.
namespace
{
using namespace mapping_test;

struct AdapterRig
{
    MappingRig rig;
    MidiMappingMenuAdapter adapter { rig.manager, MidiMappingMenuAdapter::defaultFavoritesFile() };
    juce::File user = rig.manager.getUserFolder();
    juce::File factory = rig.manager.getFactoryFolder();
    int changes = 0;
    int currentChanges = 0;

    AdapterRig()
    {
        adapter.onChange = [this] { ++changes; };
        rig.manager.onCurrentMappingChanged = [this] { ++currentChanges; };
    }

    juce::File write (const juce::String& relative, const juce::String& text = "<KitMapping presetVersion='3.0'><kit1_bd_note value='D1'/></KitMapping>")
    {
        const auto f = user.getChildFile (relative);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (text);
        return f;
    }

    // "name|path|F(older)|f(actory)" per row, in display order.
    std::vector<juce::String> rows (const juce::String& folder)
    {
        std::vector<juce::String> out;
        for (const auto& e : adapter.getEntries (folder))
            out.push_back (e.name + "|" + e.path + "|" + (e.isFolder ? "F" : "-") + (e.isFactory ? "f" : "-"));
        return out;
    }
};

TEST (MidiMappingMenuAdapter, ListsFactoryAndUserAsOneTree)
{
    AdapterRig r;
    r.write ("Zed.xml");
    r.write ("alpha.xml");
    r.write ("Drums/Acoustic/Deep.xml");
    r.write ("Drums/Acoustic/Three/TooDeep.xml");
    r.write ("Drums/Loose.xml");
    r.user.getChildFile ("Empty").createDirectory();
    r.user.getChildFile ("[Factory] Hardware/Korg").createDirectory();
    r.adapter.refresh();

    EXPECT_EQ (r.rows (""), (std::vector<juce::String> {
                                "[Factory] General MIDI|[Factory] General MIDI|Ff", "[Factory] Hardware|[Factory] Hardware|Ff",
                                "[Factory] Software|[Factory] Software|Ff", "Drums|Drums|F-", "Empty|Empty|F-",
                                "alpha|alpha|--", "Zed|Zed|--" }));
    EXPECT_EQ (r.rows ("[Factory] General MIDI"), (std::vector<juce::String> {
                                                      "General MIDI 16|[Factory] General MIDI/General MIDI 16|-f",
                                                      "General MIDI 8|[Factory] General MIDI/General MIDI 8|-f" }));

    // Two levels of factory folders, all of them read-only rows.
    const auto hardware = r.adapter.getEntries ("[Factory] Hardware");
    int folders = 0, files = 0;
    for (const auto& e : hardware)
    {
        EXPECT_TRUE (e.isFactory) << e.name;
        (e.isFolder ? folders : files)++;
    }
    EXPECT_EQ (folders, 4);
    EXPECT_EQ (files, 5);
    EXPECT_EQ (r.rows ("[Factory] Hardware/Korg"), (std::vector<juce::String> {
                                                       "Electribe ER-1|[Factory] Hardware/Korg/Electribe ER-1|-f",
                                                       "volca beats|[Factory] Hardware/Korg/volca beats|-f" }));

    EXPECT_EQ (r.rows ("Drums"), (std::vector<juce::String> { "Acoustic|Drums/Acoustic|F-", "Loose|Drums/Loose|--" }));
    EXPECT_EQ (r.rows ("Drums/Acoustic"), (std::vector<juce::String> { "Three|Drums/Acoustic/Three|F-", "Deep|Drums/Acoustic/Deep|--" }));
    // Three levels down the library no longer lists it; the disk still does, and it loads.
    EXPECT_EQ (r.rows ("Drums/Acoustic/Three"), (std::vector<juce::String> { "TooDeep|Drums/Acoustic/Three/TooDeep|--" }));
    EXPECT_TRUE (r.adapter.loadEntry ("TooDeep", "Drums/Acoustic/Three"));
    EXPECT_EQ (r.adapter.getCurrentFolder(), "Drums/Acoustic/Three");

    EXPECT_TRUE (r.adapter.isFactoryEntry ("anything", "[Factory] Hardware/Korg"));
    EXPECT_FALSE (r.adapter.isFactoryEntry ("[Factory] Looks", ""));
    EXPECT_FALSE (r.adapter.canRandomize());
    EXPECT_EQ (r.adapter.getTitle(), "KIT MAPPING");
    EXPECT_EQ (r.adapter.getRootPath(), core::bindings::filesystem::getDataRootFolder().getChildFile ("Kit Mappings").getFullPathName() + "/");

    const auto before = r.rig.manager.createMappingXml()->toString();
    r.adapter.randomize();
    EXPECT_EQ (r.rig.manager.createMappingXml()->toString(), before);

    EXPECT_TRUE (r.adapter.isLiveFavorite ("[Factory] Hardware/Korg/volca beats"));
    EXPECT_TRUE (r.adapter.isLiveFavorite ("Zed"));
    EXPECT_FALSE (r.adapter.isLiveFavorite ("Drums"));
    EXPECT_FALSE (r.adapter.isLiveFavorite ("Gone/Zed"));
}

TEST (MidiMappingMenuAdapter, SavingAFactoryMappingMakesAUserCopy)
{
    AdapterRig r;
    const auto factoryFile = r.factory.getChildFile ("[Factory] General MIDI/General MIDI 8.xml");
    const auto factoryText = factoryFile.loadFileAsString();
    ASSERT_TRUE (r.adapter.loadEntry ("General MIDI 8", "[Factory] General MIDI"));
    EXPECT_EQ (r.adapter.getCurrentName(), "General MIDI 8");
    EXPECT_EQ (r.adapter.getCurrentFolder(), "[Factory] General MIDI");

    r.rig.manager.setInstrumentName (0, 0, "BOOM");
    EXPECT_TRUE (r.adapter.isModified());
    ASSERT_TRUE (r.adapter.saveCurrent());

    const auto copy = r.user.getChildFile ("[Factory] General MIDI/General MIDI 8.xml");
    EXPECT_TRUE (copy.existsAsFile());
    EXPECT_EQ (factoryFile.loadFileAsString(), factoryText);
    EXPECT_EQ (r.rig.manager.getCurrentMappingFile(), copy);
    EXPECT_FALSE (r.adapter.isModified());
    EXPECT_EQ (r.changes, 1);
    EXPECT_EQ (r.currentChanges, 1);

    // The file is the writer's document in the framework's default text form.
    const auto text = copy.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_EQ (text, r.rig.manager.createMappingXml()->toString());

    ASSERT_TRUE (r.adapter.saveAs ("Mine", "Drums/Kits"));
    EXPECT_TRUE (r.user.getChildFile ("Drums/Kits/Mine.xml").existsAsFile());
    EXPECT_EQ (r.adapter.getCurrentName(), "Mine");
    EXPECT_EQ (r.adapter.getCurrentFolder(), "Drums/Kits");
    EXPECT_EQ (r.changes, 2);

    // A failed write changes nothing but still reports the attempt.
    r.write ("Blocked", "a file where the folder should be");
    r.rig.manager.modified = true;
    EXPECT_FALSE (r.adapter.saveAs ("Other", "Blocked"));
    EXPECT_EQ (r.adapter.getCurrentName(), "Mine");
    EXPECT_TRUE (r.adapter.isModified());
    EXPECT_EQ (r.changes, 3);

    r.rig.manager.clearCurrentMapping();
    EXPECT_FALSE (r.adapter.saveCurrent());
    EXPECT_EQ (r.changes, 3);
}

TEST (MidiMappingMenuAdapter, DeleteAndRenameActOnTheAddressedFileOnly)
{
    AdapterRig r;
    const auto top = r.write ("Kick.xml");
    const auto nested = r.write ("Drums/Kick.xml");
    const auto other = r.write ("Drums/Snare.xml");
    r.adapter.refresh();

    ASSERT_TRUE (r.adapter.loadEntry ("Kick", "Drums"));
    EXPECT_TRUE (r.adapter.deleteEntry ("Kick", ""));
    EXPECT_FALSE (top.exists());
    EXPECT_TRUE (nested.existsAsFile()) << "an empty folder path is the root, never a sub-folder";
    EXPECT_EQ (r.adapter.getCurrentName(), "Kick") << "another file than the current one";
    EXPECT_EQ (r.changes, 1);

    EXPECT_FALSE (r.adapter.deleteEntry ("Kick", "")) << "already gone";
    EXPECT_TRUE (r.adapter.deleteEntry ("Kick", "Drums"));
    EXPECT_EQ (r.adapter.getCurrentName(), "") << "the current mapping was deleted";
    EXPECT_EQ (r.changes, 2);

    const auto trash = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash/files");
    EXPECT_TRUE (trash.getChildFile ("Kick.xml").existsAsFile());
    EXPECT_TRUE (trash.getChildFile ("Kick.xml.2").existsAsFile());

    // Factory files stay where they are whatever the browser asks.
    const auto gm = r.factory.getChildFile ("[Factory] General MIDI/General MIDI 8.xml");
    EXPECT_FALSE (r.adapter.deleteEntry ("General MIDI 8", "[Factory] General MIDI"));
    EXPECT_FALSE (r.adapter.renameEntry ("General MIDI 8", "GM", "[Factory] General MIDI"));
    EXPECT_FALSE (r.adapter.setEntryInfo ("General MIDI 8", "[Factory] General MIDI", "me", "mine"));
    EXPECT_TRUE (gm.existsAsFile());

    ASSERT_TRUE (r.adapter.loadEntry ("Snare", "Drums"));
    const struct { const char* from; const char* to; bool ok; } renames[] = {
        { "Snare", "snare", false },  // only the case differs: the same name on the target's file system
        { "Snare", "SNARE", false },
        { "Snare", "Snare", false },
        { "Missing", "Any", false },
        { "Snare", "Clap", true },
    };
    for (const auto& c : renames)
        EXPECT_EQ (r.adapter.renameEntry (c.from, c.to, "Drums"), c.ok) << c.from << " -> " << c.to;
    EXPECT_FALSE (other.exists());
    EXPECT_EQ (r.rig.manager.getCurrentMappingFile(), r.user.getChildFile ("Drums/Clap.xml"));
    EXPECT_EQ (r.adapter.getCurrentName(), "Clap");

    r.write ("Drums/Hat.xml");
    EXPECT_FALSE (r.adapter.renameEntry ("Clap", "hat", "Drums")) << "a sibling differing only in case";
    EXPECT_TRUE (r.user.getChildFile ("Drums/Clap.xml").existsAsFile());
}

TEST (MidiMappingMenuAdapter, FolderActionsStayInTheUserFolder)
{
    AdapterRig r;
    r.write ("Drums/Acoustic/Deep.xml");
    r.adapter.refresh();
    ASSERT_TRUE (r.adapter.loadEntry ("Deep", "Drums/Acoustic"));

    EXPECT_TRUE (r.adapter.createFolder ("New", "Drums"));
    EXPECT_TRUE (r.user.getChildFile ("Drums/New").isDirectory());
    EXPECT_FALSE (r.adapter.createFolder ("New", "Drums"));
    EXPECT_TRUE (r.adapter.createFolder ("Made", "Deep/Parents"));
    EXPECT_TRUE (r.user.getChildFile ("Deep/Parents/Made").isDirectory());

    EXPECT_FALSE (r.adapter.renameFolder ("Drums", "drums")) << "differs only in case";
    EXPECT_FALSE (r.adapter.renameFolder ("Drums", "Deep")) << "exists";
    EXPECT_FALSE (r.adapter.renameFolder ("", "Else"));
    EXPECT_FALSE (r.adapter.renameFolder ("[Factory] Hardware", "Mine"));
    EXPECT_FALSE (r.adapter.renameFolder ("Drums", "Drums/Inside"));
    EXPECT_TRUE (r.adapter.renameFolder ("Drums", "Percussion"));
    EXPECT_EQ (r.rig.manager.getCurrentMappingFile(), r.user.getChildFile ("Percussion/Acoustic/Deep.xml"));
    EXPECT_EQ (r.adapter.getCurrentFolder(), "Percussion/Acoustic");

    EXPECT_FALSE (r.adapter.deleteFolder (""));
    EXPECT_FALSE (r.adapter.deleteFolder ("[Factory] Hardware"));
    EXPECT_FALSE (r.adapter.deleteFolder ("Missing"));
    EXPECT_TRUE (r.factory.getChildFile ("[Factory] Hardware").isDirectory());
    const int before = r.changes;
    EXPECT_TRUE (r.adapter.deleteFolder ("Deep"));
    EXPECT_FALSE (r.user.getChildFile ("Deep").exists());
    EXPECT_EQ (r.changes, before + 1);
}

TEST (MidiMappingMenuAdapter, EntryInfoReadsEverywhereAndWritesOnlyUserFiles)
{
    AdapterRig r;
    const auto info = r.adapter.getEntryInfo ("General MIDI 8", "[Factory] General MIDI");
    EXPECT_EQ (info.author, "Tessarin Audio");
    EXPECT_TRUE (info.description.startsWith ("The eight core General MIDI drums"));
    EXPECT_EQ (info.rootElement, "") << "kit mappings show no reduced-edition warning";
    EXPECT_EQ (r.adapter.getEntryInfo ("Missing", "").author, "");

    const auto file = r.write ("Annotated.xml", "<KitMapping presetVersion='3.0'><Description>old</Description>"
                                                "<kit1_bd_note value='D1'/><Description>second</Description></KitMapping>");
    const auto longText = juce::String::repeatedString ("x", 1200);
    ASSERT_TRUE (r.adapter.setEntryInfo ("Annotated", "", "", longText));
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasAttribute ("author")) << "written even when empty";
    EXPECT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "Description");
    EXPECT_EQ (r.adapter.getEntryInfo ("Annotated", "").description.length(), 1000);

    ASSERT_TRUE (r.adapter.setEntryInfo ("Annotated", "", "Me", ""));
    xml = juce::parseXML (file);
    EXPECT_EQ (xml->getChildByName ("Description"), nullptr);
    EXPECT_EQ (xml->getStringAttribute ("author"), "Me");

    r.write ("Broken.xml", "not a document");
    EXPECT_FALSE (r.adapter.setEntryInfo ("Broken", "", "Me", "x"));
    EXPECT_EQ (r.user.getChildFile ("Broken.xml").loadFileAsString(), "not a document");

    r.adapter.setCurrentInfo ("Author", longText);
    EXPECT_EQ (r.rig.manager.author, "Author");
    EXPECT_EQ (r.rig.manager.description.length(), 1000);
}

TEST (MidiMappingMenuAdapter, DeleteWithoutAWritableTrashKeepsTheFileAndItsFavourite)
{
    AdapterRig r;
    const auto file = r.write ("Keep.xml");
    r.write ("Drums/Kept.xml");
    r.adapter.refresh();
    r.adapter.getFavorites().favorites.insert ("Keep");
    r.adapter.getFavorites().save();

    const auto blocker = r.user.getParentDirectory().getSiblingFile ("not-a-folder");
    blocker.replaceWithText ("");
    ::setenv ("XDG_DATA_HOME", blocker.getFullPathName().toRawUTF8(), 1);
    EXPECT_FALSE (r.adapter.deleteEntry ("Keep", ""));
    EXPECT_FALSE (r.adapter.deleteFolder ("Drums"));
    ::unsetenv ("XDG_DATA_HOME");

    EXPECT_TRUE (file.existsAsFile());
    EXPECT_TRUE (r.user.getChildFile ("Drums/Kept.xml").existsAsFile());
    EXPECT_EQ (r.changes, 0);
    EXPECT_TRUE (r.adapter.isLiveFavorite ("Keep"));
    EXPECT_EQ (FavoritesStore (MidiMappingMenuAdapter::defaultFavoritesFile()).favorites, (std::set<juce::String> { "Keep" }));
}

TEST (MidiMappingMenuAdapter, HostileNamesActOnNothingOutsideTheUserFolder)
{
    AdapterRig r;
    browser_test::expectHostileInputsActOnNothing (r.adapter, r.user, core::bindings::filesystem::getDataRootFolder(), "KitMapping");
}
} // namespace
