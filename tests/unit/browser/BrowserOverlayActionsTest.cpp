// The browser's actions on a real library: what each button does on disk, its status text, and the
// refusals for factory content.
#include "unit/browser/OverlayRig.h"

#include "generator/presets/LibraryFileOps.h"
#include "support/RunMessagesUntil.h"

#include <cstdlib>

using namespace overlay_test;
using namespace kovo_editor_test;

namespace
{
juce::File user (const juce::String& path) { return BrowserLibraryFixture::userPresets().getChildFile (path); }

juce::File trashed (const juce::String& name) { return BrowserLibraryFixture::trashFolder().getChildFile ("files").getChildFile (name); }

// Points deletions at a trash that cannot be made, for as long as it lives.
struct BlockedTrash
{
    BlockedTrash()
    {
        blocker.replaceWithText ("");
        ::setenv ("XDG_DATA_HOME", blocker.getFullPathName().toRawUTF8(), 1);
    }
    ~BlockedTrash()
    {
        ::setenv ("XDG_DATA_HOME", BrowserLibraryFixture::trashFolder().getParentDirectory().getFullPathName().toRawUTF8(), 1);
        blocker.deleteFile();
    }
    juce::File blocker = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("no-trash-here");
};
} // namespace

TEST (BrowserOverlayActions, SaveWritesTheCurrentFileAndFlashesSaved)
{
    OverlayRig r;
    auto& o = r.overlay;
    r.library.presets->loadEntry ("Groove", "Drums");
    r.openPresets();

    r.library.parameter ("topographic_x").setValueNotifyingHost (0.93f);
    r.press (o.saveButton);
    EXPECT_EQ (o.buttonLabel (o.saveButton), "SAVED");
    const auto saved = PresetFile::read (user ("Drums/Groove.xml"));
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (PresetFile::toText (*saved), PresetFile::toText (*r.library.processor->presetManager->createPresetXml()));

    o.saveButton.setState (juce::Button::buttonNormal); // off screen, the button's pressed look never ends
    const auto image = renderWith (o, r.lookAndFeel);
    EXPECT_GT (countNear (image.getClippedImage (o.saveButton.getBounds()), Ink::accent), 20) << "SAVED is drawn in Accent";

    EXPECT_TRUE (runMessagesUntil ([&] { return o.buttonLabel (o.saveButton) == "SAVE"; }, UnifiedBrowserOverlay::savedFlashMs + 10000));
    EXPECT_FALSE (o.savedFlash);

    // A save that cannot be written shows no SAVED.
    user ("Drums/Groove.xml").deleteFile();
    user ("Drums/Groove.xml/in the way").createDirectory();
    r.press (o.saveButton);
    EXPECT_EQ (o.buttonLabel (o.saveButton), "SAVE");

    // A factory file is never saved over: SAVE asks for a name instead.
    r.library.presets->loadEntry ("[Factory] Init", "");
    r.openPresets();
    o.saveClicked();
    ASSERT_NE (o.nameEditor, nullptr);
    EXPECT_EQ (o.editMode, editSaveAs);
}

TEST (BrowserOverlayActions, SaveAsWritesAUserCopyIntoThePickedFolder)
{
    OverlayRig r;
    auto& o = r.overlay;
    const auto initDescription = r.library.presets->getEntryInfo ("[Factory] Init", "").description;
    r.openPresets();

    r.click (0, "Drums");
    r.press (o.saveAsButton);
    ASSERT_NE (o.nameEditor, nullptr);
    EXPECT_EQ (o.editFolder, "Drums");
    EXPECT_TRUE (r.column (1).editActive) << "the column that will receive the file is marked";
    EXPECT_EQ (o.nameEditor->getText(), "");
    EXPECT_EQ (o.nameEditor->getTextToShowWhenEmpty(), "Save to Drums...");
    r.type ("New One");
    r.key (juce::KeyPress::returnKey);

    EXPECT_EQ (o.nameEditor, nullptr);
    EXPECT_FALSE (r.column (1).editActive);
    EXPECT_TRUE (user ("Drums/New One.xml").existsAsFile());
    EXPECT_EQ (r.authorOf (user ("Drums/New One.xml")), "User");
    EXPECT_EQ (r.library.presets->getEntryInfo ("New One", "Drums").description, initDescription);
    EXPECT_EQ (r.library.presets->getCurrentName(), "New One");
    EXPECT_EQ (r.column (1).selectedFileName, "New One") << "the columns show the new current file";

    // A factory folder is no target: the copy goes to the root.
    r.click (0, "[Factory] Harmonic");
    r.press (o.saveAsButton);
    EXPECT_EQ (o.editFolder, "");
    EXPECT_EQ (o.nameEditor->getTextToShowWhenEmpty(), "Save to root...");
    EXPECT_TRUE (r.column (0).editActive);
    r.type ("Rooted");
    o.okButton->triggerClick();
    OverlayRig::pump();
    EXPECT_TRUE (user ("Rooted.xml").existsAsFile());
}

TEST (BrowserOverlayActions, RenameFileKeepsItsFavouriteAndTheSelection)
{
    OverlayRig r;
    auto& o = r.overlay;
    SpyDataSource spy (*r.library.presets);
    const auto favourites = r.library.presets->getFavorites().getFilePath();
    o.open (spy);

    r.click (0, "Drums");
    r.click (1, "Groove");
    r.press (o.renameButton);
    ASSERT_NE (o.nameEditor, nullptr);
    EXPECT_EQ (o.editMode, editRenameFile);
    EXPECT_EQ (o.nameEditor->getText(), "Groove");
    EXPECT_EQ (r.column (1).editName, "Groove");

    // Its own name: no call at all.
    r.key (juce::KeyPress::returnKey);
    EXPECT_EQ (o.nameEditor, nullptr);
    EXPECT_FALSE (spy.calls.joinIntoString (",").contains ("rename"));

    r.click (1, "Groove");
    r.click (1, "Groove");
    r.press (o.renameButton);
    r.replaceName ("Beat");
    r.key (juce::KeyPress::returnKey);
    EXPECT_TRUE (spy.calls.contains ("rename Groove>Beat"));
    EXPECT_TRUE (user ("Drums/Beat.xml").existsAsFile());
    EXPECT_FALSE (user ("Drums/Groove.xml").exists());
    const auto stored = r.storedFavourites (favourites);
    EXPECT_EQ (stored.count ("Drums/Beat"), 1u);
    EXPECT_EQ (stored.count ("Drums/Groove"), 0u);
    EXPECT_EQ (o.selectedName, "Beat");
    EXPECT_EQ (r.column (1).selectedFileName, "Beat");

    // The same letters in another case reach the data source, which refuses; nothing moves.
    r.press (o.renameButton);
    r.replaceName ("beat");
    r.key (juce::KeyPress::returnKey);
    EXPECT_TRUE (spy.calls.contains ("rename Beat>beat (refused)"));
    EXPECT_TRUE (user ("Drums/Beat.xml").existsAsFile());
    EXPECT_EQ (r.storedFavourites (favourites).count ("Drums/Beat"), 1u);
    EXPECT_EQ (o.selectedName, "Beat");
    EXPECT_EQ (r.column (1).selectedFileName, "Beat");
}

TEST (BrowserOverlayActions, RenameInTheFavouritesViewActsOnTheClickedRow)
{
    OverlayRig r;
    auto& o = r.overlay;
    r.openPresets();
    r.press (o.favoritesToggle);

    r.click (0, "Groove", 1);
    r.press (o.renameButton);
    r.replaceName ("Stage Groove");
    r.key (juce::KeyPress::returnKey);
    EXPECT_TRUE (user ("Drums/Live/Stage Groove.xml").existsAsFile());
    EXPECT_TRUE (user ("Drums/Groove.xml").existsAsFile()) << "the other Groove is untouched";
    EXPECT_TRUE (r.rows (0).contains ("Stage Groove")) << "the favourites list is rebuilt";
    EXPECT_TRUE (o.favoritesOnly);
}

TEST (BrowserOverlayActions, RenameFolderMovesTheFavouritesInside)
{
    OverlayRig r;
    auto& o = r.overlay;
    const auto favourites = r.library.presets->getFavorites().getFilePath();
    r.openPresets();

    r.click (0, "Drums");
    r.press (o.renameButton);
    ASSERT_NE (o.nameEditor, nullptr);
    EXPECT_EQ (o.editMode, editRenameFolder);
    EXPECT_EQ (o.editFolderPath, "Drums");
    EXPECT_EQ (r.column (0).editName, "Drums");
    EXPECT_TRUE (r.column (0).editIsFolder);
    r.replaceName ("Beats");
    r.key (juce::KeyPress::returnKey);

    EXPECT_TRUE (user ("Beats/Live/Groove.xml").existsAsFile());
    EXPECT_FALSE (user ("Drums").exists());
    const auto stored = r.storedFavourites (favourites);
    EXPECT_EQ (stored.count ("Beats/Groove"), 1u);
    EXPECT_EQ (stored.count ("Beats/Live/Groove"), 1u);
    EXPECT_EQ (o.columnFolder[0], "Beats");
    EXPECT_TRUE (r.rows (0).contains ("Beats/"));
    EXPECT_EQ (r.column (0).openFolderName, "Beats");
    EXPECT_EQ (r.rows (1), juce::StringArray ({ "Live/", "Fill", "Groove" }));

    // A folder one level down keeps its parent.
    r.click (1, "Live");
    r.press (o.renameButton);
    r.replaceName ("Stage");
    r.key (juce::KeyPress::returnKey);
    EXPECT_TRUE (user ("Beats/Stage/Groove.xml").existsAsFile());
    EXPECT_EQ (r.storedFavourites (favourites).count ("Beats/Stage/Groove"), 1u);
    EXPECT_EQ (o.columnFolder[1], "Beats/Stage");
}

TEST (BrowserOverlayActions, NewFolderInTheRootAndInThePickedFolder)
{
    OverlayRig r;
    auto& o = r.overlay;
    r.openPresets();

    r.press (o.newFolderButton);
    ASSERT_NE (o.nameEditor, nullptr);
    EXPECT_EQ (o.nameEditor->getTextToShowWhenEmpty(), "New folder in root...");
    EXPECT_TRUE (r.column (0).editActive);
    r.type ("Ideas");
    r.key (juce::KeyPress::returnKey);
    EXPECT_TRUE (user ("Ideas").isDirectory());
    EXPECT_EQ (r.column (0).openFolderName, "Ideas");
    EXPECT_EQ (o.columnFolder[0], "Ideas");
    EXPECT_TRUE (r.column (1).rows.empty());

    r.click (0, "Drums");
    r.press (o.newFolderButton);
    EXPECT_EQ (o.nameEditor->getTextToShowWhenEmpty(), "New folder in Drums...");
    EXPECT_TRUE (r.column (1).editActive);
    r.type ("Later");
    r.key (juce::KeyPress::returnKey);
    EXPECT_TRUE (user ("Drums/Later").isDirectory());
    EXPECT_EQ (r.column (1).openFolderName, "Later");
    EXPECT_EQ (o.columnFolder[1], "Drums/Later");
    EXPECT_EQ (r.column (2).folderPath, "Drums/Later");

    // Not below the third level, and not in factory folders.
    r.click (1, "Live");
    r.click (2, "Deep");
    EXPECT_FALSE (o.newFolderButton.isEnabled());
    o.newFolderClicked();
    EXPECT_EQ (o.nameEditor, nullptr);
    r.click (0, "[Factory] Harmonic");
    EXPECT_FALSE (o.newFolderButton.isEnabled());
}

TEST (BrowserOverlayActions, DeleteAsksOnceThenTrashes)
{
    OverlayRig r;
    auto& o = r.overlay;
    r.openPresets();

    r.click (0, "Top");
    r.press (o.deleteButton);
    EXPECT_EQ (o.buttonLabel (o.deleteButton), "YOU SURE?");
    EXPECT_TRUE (user ("Top.xml").existsAsFile());
    o.deleteButton.setState (juce::Button::buttonNormal);
    const auto image = renderWith (o, r.lookAndFeel);
    EXPECT_GT (countNear (image.getClippedImage (o.deleteButton.getBounds()), Ink::accent), 20);

    // Another click in between disarms it.
    r.click (0, "Drums");
    r.click (0, "Top");
    EXPECT_EQ (o.buttonLabel (o.deleteButton), "DELETE");
    r.press (o.deleteButton);
    EXPECT_TRUE (user ("Top.xml").existsAsFile());
    r.press (o.deleteButton);
    EXPECT_FALSE (user ("Top.xml").exists());
    EXPECT_TRUE (trashed ("Top.xml").existsAsFile());
    EXPECT_FALSE (r.rows (0).contains ("Top"));
    EXPECT_EQ (o.selectedName, "");
    EXPECT_EQ (o.buttonLabel (o.deleteButton), "DELETE");
}

TEST (BrowserOverlayActions, DeleteTakesTheFavouriteOnlyWithTheFile)
{
    OverlayRig r;
    auto& o = r.overlay;
    const auto favourites = r.library.presets->getFavorites().getFilePath();
    r.openPresets();
    r.press (o.favoritesToggle);

    // Refused by the trash: file and favourite both stay.
    {
        BlockedTrash blocked;
        r.click (0, "Groove", 1);
        r.press (o.deleteButton);
        r.press (o.deleteButton);
    }
    EXPECT_TRUE (user ("Drums/Live/Groove.xml").existsAsFile());
    EXPECT_EQ (r.storedFavourites (favourites).count ("Drums/Live/Groove"), 1u);
    EXPECT_EQ (r.rows (0).size(), 3) << "the favourites view stays on";

    // The clicked favourite goes, with its file; the other of the same name stays.
    r.click (0, "Groove", 1);
    r.press (o.deleteButton);
    r.press (o.deleteButton);
    EXPECT_FALSE (user ("Drums/Live/Groove.xml").exists());
    EXPECT_TRUE (user ("Drums/Groove.xml").existsAsFile());
    EXPECT_EQ (r.storedFavourites (favourites), (std::set<juce::String> { "Drums/Groove", "[Factory] Harmonic/" + r.library.firstFactoryHarmonic() }));
    EXPECT_EQ (r.rows (0).size(), 2);
    EXPECT_TRUE (o.favoritesOnly);
}

TEST (BrowserOverlayActions, DeleteFolderClearsTheColumnsShowingIt)
{
    OverlayRig r;
    auto& o = r.overlay;
    r.openPresets();

    r.click (0, "Drums");
    r.click (1, "Live");
    EXPECT_TRUE (o.deleteButton.isEnabled());
    r.press (o.deleteButton);
    r.press (o.deleteButton);
    EXPECT_FALSE (user ("Drums/Live").exists());
    EXPECT_TRUE (trashed ("Live").isDirectory());
    EXPECT_EQ (o.columnFolder[1], "");
    EXPECT_TRUE (r.column (2).rows.empty());
    EXPECT_EQ (r.rows (1), juce::StringArray ({ "Fill", "Groove" }));

    r.click (0, "Drums");
    r.click (0, "Drums");
    EXPECT_EQ (o.columnFolder[0], "Drums");
    r.press (o.deleteButton);
    r.press (o.deleteButton);
    EXPECT_FALSE (user ("Drums").exists());
    EXPECT_EQ (o.columnFolder[0], "");
    EXPECT_TRUE (r.column (1).rows.empty());
    EXPECT_FALSE (r.rows (0).contains ("Drums/"));
}

TEST (BrowserOverlayActions, RandomizeLeavesAnUnsavedMix)
{
    OverlayRig r;
    auto& o = r.overlay;
    SpyDataSource spy (*r.library.presets);
    spy.loadEntry ("Top", "");
    o.open (spy);
    EXPECT_TRUE (o.randomizeButton.isVisible());
    r.press (o.randomizeButton);
    EXPECT_TRUE (spy.calls.contains ("randomize"));
    EXPECT_FALSE (spy.calls.contains ("save"));
    EXPECT_EQ (spy.getCurrentName(), "");
    EXPECT_TRUE (spy.isModified());
    EXPECT_TRUE (o.isVisible());

    // The buttons still offer SAVE, which on the unnamed mix asks for a name.
    EXPECT_TRUE (o.saveButton.isEnabled());
    r.press (o.saveButton);
    ASSERT_NE (o.nameEditor, nullptr);
    EXPECT_EQ (o.editMode, editSaveAs);
}

TEST (BrowserOverlayActions, FactoryContentIsRefusedHereAndByTheDataSource)
{
    OverlayRig r;
    auto& o = r.overlay;
    SpyDataSource spy (*r.library.presets);
    const auto harmonic = r.library.firstFactoryHarmonic();
    const auto factoryFile = core::bindings::filesystem::getFactoryPresetsFolder().getChildFile ("[Factory] Harmonic/" + harmonic + ".xml");
    ASSERT_TRUE (factoryFile.existsAsFile());
    o.open (spy);

    r.click (0, "[Factory] Harmonic");
    EXPECT_FALSE (o.renameButton.isEnabled());
    EXPECT_FALSE (o.deleteButton.isEnabled());
    o.renameClicked();
    o.deleteClicked();
    o.deleteClicked();
    EXPECT_EQ (o.nameEditor, nullptr);

    r.click (1, harmonic);
    EXPECT_FALSE (o.renameButton.isEnabled());
    EXPECT_FALSE (o.deleteButton.isEnabled());
    o.renameClicked();
    o.deleteClicked();
    o.deleteClicked();
    o.toggleInfoEdit();
    EXPECT_EQ (o.nameEditor, nullptr);
    EXPECT_FALSE (o.infoEditing) << "the info button is inert";
    EXPECT_FALSE (o.deleteArmed);
    EXPECT_TRUE (spy.calls.isEmpty()) << spy.calls.joinIntoString (", ");

    // Even an edit that reached the commit is refused by the data source.
    o.beginInlineEdit (editRenameFile, harmonic, "[Factory] Harmonic", 1, harmonic, "[Factory] Harmonic");
    r.replaceName ("Mine");
    r.key (juce::KeyPress::returnKey);
    EXPECT_EQ (spy.calls, juce::StringArray ({ "rename " + harmonic + ">Mine (refused)" }));
    EXPECT_TRUE (factoryFile.existsAsFile());
    EXPECT_FALSE (spy.deleteEntry (harmonic, "[Factory] Harmonic"));
    EXPECT_FALSE (spy.setEntryInfo (harmonic, "[Factory] Harmonic", "me", "mine"));
    EXPECT_TRUE (factoryFile.existsAsFile());
}

// SAVE AS onto an existing user file asks first, as DELETE does; factory files are never replaced.
TEST (BrowserOverlayActions, SaveAsOntoAnExistingNameAsksFirst)
{
    struct Case
    {
        const char* label;
        bool mappings;
        const char* folder;
        const char* name;
    };
    for (const auto& c : { Case { "preset", false, "Drums", "Groove" }, Case { "kit mapping", true, "My Kits", "Studio" } })
    {
        SCOPED_TRACE (c.label);
        OverlayRig r;
        auto& o = r.overlay;
        FileMenuDataSource& source = c.mappings ? (FileMenuDataSource&) *r.library.mappings : *r.library.presets;
        const auto root = c.mappings ? BrowserLibraryFixture::userMappings() : BrowserLibraryFixture::userPresets();
        const auto existing = root.getChildFile (juce::String (c.folder) + "/" + c.name + ".xml");
        ASSERT_TRUE (source.setEntryInfo (c.name, c.folder, "Owner", "the one to keep"));
        const auto before = existing.loadFileAsString();
        c.mappings ? r.openMappings() : r.openPresets();

        const auto askFor = [&] (const juce::String& name) {
            // The folder picked by a click (a click on it open closes it).
            for (int i = 0; i < 2 && ! (o.folderPicked && o.columnFolder[0] == c.folder); ++i)
                r.click (0, c.folder);
            r.press (o.saveAsButton);
            EXPECT_EQ (o.editFolder, c.folder);
            r.type (name);
            OverlayRig::pump();
            r.key (juce::KeyPress::returnKey);
        };

        askFor (c.name);
        EXPECT_EQ (existing.loadFileAsString(), before) << "untouched after the first press";
        EXPECT_EQ (o.buttonLabel (o.saveAsButton), "YOU SURE?");
        ASSERT_NE (o.nameEditor, nullptr) << "the name stays for the second press";
        o.saveAsButton.setState (juce::Button::buttonNormal);
        const auto image = kovo_editor_test::renderWith (o, r.lookAndFeel);
        EXPECT_GT (kovo_editor_test::countNear (image.getClippedImage (o.saveAsButton.getBounds()), kovo_editor_test::Ink::accent), 20);

        // Another name asks anew; a click elsewhere drops the question with the editor.
        r.replaceName ("Other");
        OverlayRig::pump();
        EXPECT_EQ (o.buttonLabel (o.saveAsButton), "SAVE AS");
        r.replaceName (c.name);
        OverlayRig::pump();
        r.key (juce::KeyPress::returnKey);
        EXPECT_EQ (existing.loadFileAsString(), before) << "a changed name is a first press again";
        r.click (0, c.folder);
        EXPECT_EQ (o.nameEditor, nullptr);
        EXPECT_EQ (o.buttonLabel (o.saveAsButton), "SAVE AS");

        // The second Return replaces the file with the user's copy.
        askFor (c.name);
        r.key (juce::KeyPress::returnKey);
        EXPECT_EQ (o.nameEditor, nullptr);
        EXPECT_EQ (LibraryFileOps::readInfo (existing).author, "User");
        EXPECT_EQ (o.buttonLabel (o.saveAsButton), "SAVE AS");

        // So does the armed button itself.
        ASSERT_TRUE (source.setEntryInfo (c.name, c.folder, "Owner", "again"));
        askFor (c.name);
        EXPECT_EQ (LibraryFileOps::readInfo (existing).author, "Owner");
        r.press (o.saveAsButton);
        EXPECT_EQ (o.nameEditor, nullptr);
        EXPECT_EQ (LibraryFileOps::readInfo (existing).author, "User");
    }

    // A factory name is refused however often it is confirmed; nothing shadows the factory file.
    OverlayRig r;
    auto& o = r.overlay;
    SpyDataSource spy (*r.library.presets);
    o.open (spy);
    r.press (o.saveAsButton);
    r.type ("[Factory] Init");
    r.key (juce::KeyPress::returnKey);
    r.key (juce::KeyPress::returnKey);
    EXPECT_NE (o.nameEditor, nullptr);
    EXPECT_FALSE (spy.calls.joinIntoString (",").contains ("saveAs")) << spy.calls.joinIntoString (",");
    EXPECT_FALSE (user ("[Factory] Init.xml").exists());
}
