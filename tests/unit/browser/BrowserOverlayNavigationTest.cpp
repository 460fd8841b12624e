// Moving through the library in the browser: opening on the current file, mouse navigation across
// the three columns, opening files, the keys, closing from outside, the favourites view and the
// load switches.
#include "unit/browser/OverlayRig.h"

using namespace overlay_test;

TEST (BrowserOverlayNavigation, OpensOnTheCurrentFile)
{
    OverlayRig r;
    auto& o = r.overlay;
    r.openPresets();
    EXPECT_TRUE (o.isVisible());
    EXPECT_EQ (r.rows (0), juce::StringArray ({ "[Factory] Complex/", "[Factory] Euclidean/", "[Factory] Euclidean Reset/",
                                                "[Factory] Harmonic/", "[Factory] Less is More/", "[Factory] Tutorial Presets/",
                                                "Drums/", "Sketches/", "[Factory] Init", "Top" }));
    EXPECT_EQ (r.column (0).selectedFileName, "[Factory] Init");
    EXPECT_EQ (o.selectedName, "[Factory] Init");
    EXPECT_TRUE (r.column (1).rows.empty() && r.column (2).rows.empty());
    EXPECT_TRUE (o.infoVisible);
    EXPECT_TRUE (o.infoReadOnly);
    EXPECT_TRUE (o.openButton.isEnabled());
    EXPECT_FALSE (o.saveButton.isEnabled()) << "factory files are not saved over";
    EXPECT_FALSE (o.renameButton.isEnabled());
    EXPECT_FALSE (o.deleteButton.isEnabled());

    // With a current file in a folder, the second column shows that folder with the file selected.
    r.library.presets->loadEntry ("Groove", "Drums/Live");
    r.openPresets();
    EXPECT_EQ (o.columnFolder[0], "Drums/Live");
    EXPECT_EQ (r.rows (1), juce::StringArray ({ "Deep/", "Groove" }));
    EXPECT_EQ (r.column (1).selectedFileName, "Groove");
    EXPECT_EQ (o.selectedFolder, "Drums/Live");
    EXPECT_TRUE (o.saveButton.isEnabled());
    EXPECT_TRUE (o.renameButton.isEnabled());
}

TEST (BrowserOverlayNavigation, MouseAcrossTheThreeColumns)
{
    OverlayRig r;
    auto& o = r.overlay;
    r.openPresets();

    r.click (0, "Drums");
    EXPECT_TRUE (o.folderPicked);
    EXPECT_EQ (o.columnFolder[0], "Drums");
    EXPECT_EQ (r.rows (1), juce::StringArray ({ "Live/", "Fill", "Groove" }));
    EXPECT_EQ (o.selectedName, "") << "a folder click ends the file selection";
    EXPECT_EQ (r.column (0).selectedFileName, "");
    EXPECT_FALSE (o.infoVisible);

    r.click (1, "Live");
    EXPECT_EQ (o.columnFolder[1], "Drums/Live");
    EXPECT_EQ (r.rows (2), juce::StringArray ({ "Deep/", "Groove" }));

    r.click (2, "Groove");
    EXPECT_EQ (o.selectedName, "Groove");
    EXPECT_EQ (o.selectedFolder, "Drums/Live");
    EXPECT_TRUE (o.infoVisible);
    EXPECT_FALSE (o.infoReadOnly);
    EXPECT_TRUE (o.openButton.isEnabled() && o.renameButton.isEnabled() && o.deleteButton.isEnabled());

    // A folder picked in the third column: its contents are not listed, and no folder goes below it.
    r.click (2, "Deep");
    EXPECT_EQ (o.columnFolder[2], "Drums/Live/Deep");
    EXPECT_EQ (o.selectedName, "");
    EXPECT_FALSE (o.newFolderButton.isEnabled());
    EXPECT_TRUE (o.renameButton.isEnabled()) << "the picked folder can be renamed";
    r.click (2, "Deep");
    EXPECT_EQ (o.columnFolder[2], "");
    EXPECT_TRUE (o.newFolderButton.isEnabled());

    // Clicking the open folder of the first column again closes everything to its right.
    r.click (0, "Drums");
    EXPECT_EQ (o.columnFolder[0], "");
    EXPECT_EQ (o.columnFolder[1], "");
    EXPECT_TRUE (r.column (1).rows.empty() && r.column (2).rows.empty());

    // A file in the first column closes the columns to its right.
    r.click (0, "Drums");
    r.click (1, "Live");
    r.click (0, "Top");
    EXPECT_EQ (o.selectedName, "Top");
    EXPECT_EQ (o.selectedFolder, "");
    EXPECT_TRUE (r.column (1).rows.empty());
    EXPECT_EQ (r.column (0).openFolderName, "");

    // Below the rows: nothing changes.
    auto& content = r.column (0).content;
    content.mouseDown (mouseAt (content, 40.0f, (float) r.column (0).contentHeight() + 20.0f));
    content.mouseUp (mouseAt (content, 40.0f, (float) r.column (0).contentHeight() + 20.0f));
    EXPECT_EQ (o.selectedName, "Top");

    // Clicking the selected file again deselects it.
    r.click (0, "Top");
    EXPECT_EQ (o.selectedName, "");
    EXPECT_FALSE (o.openButton.isEnabled());
}

TEST (BrowserOverlayNavigation, OpenLoadsAndClosesUnlessKeptOpen)
{
    OverlayRig r;
    auto& o = r.overlay;
    auto& manager = *r.library.processor->presetManager;
    r.openPresets();

    r.click (0, "Drums");
    r.click (1, "Groove");
    r.press (o.openButton);
    EXPECT_EQ (manager.getCurrentName(), "Groove");
    EXPECT_EQ (manager.getCurrentCategory(), "Drums");
    EXPECT_FALSE (o.isVisible());
    EXPECT_EQ (r.closes, 1);

    r.openPresets();
    r.press (o.keepOpenToggle);
    EXPECT_TRUE (o.keepOpenToggle.state);
    r.click (0, "Top");
    r.press (o.openButton);
    EXPECT_EQ (manager.getCurrentName(), "Top");
    EXPECT_TRUE (o.isVisible());
    EXPECT_EQ (r.column (0).selectedFileName, "Top") << "the newly loaded file shows as selected";
    EXPECT_EQ (r.closes, 1);

    // Double-clicking a file opens it.
    r.click (0, "Drums");
    r.doubleClick (1, "Fill");
    EXPECT_EQ (manager.getCurrentName(), "Fill");
    EXPECT_EQ (manager.getCurrentCategory(), "Drums");

    // KEEP OPEN lasts from one opening to the next.
    r.press (o.keepOpenToggle);
    r.openPresets();
    EXPECT_FALSE (o.keepOpenToggle.state);
    r.doubleClick (0, "Top");
    EXPECT_EQ (manager.getCurrentName(), "Top");
    EXPECT_FALSE (o.isVisible());
}

TEST (BrowserOverlayNavigation, KeysAndClicksThatClose)
{
    OverlayRig r;
    auto& o = r.overlay;
    r.openPresets();
    EXPECT_TRUE (o.getWantsKeyboardFocus());
    EXPECT_FALSE (o.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (o.keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (o.isVisible());

    // Escape in the name editor ends the edit only.
    r.press (o.saveAsButton);
    ASSERT_NE (o.nameEditor, nullptr);
    r.key (juce::KeyPress::escapeKey);
    EXPECT_EQ (o.nameEditor, nullptr);
    EXPECT_TRUE (o.isVisible());

    EXPECT_TRUE (o.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (o.isVisible());
    EXPECT_EQ (r.closes, 1);

    // A press beside the overlay closes it, but not within 100 ms of opening, and never one on it.
    r.openPresets();
    const auto pressOn = [&] (juce::Component& c) { o.clickOutsideDetector.mouseDown (mouseAt (c, 2.0f, 2.0f)); };
    pressOn (r.outside);
    EXPECT_TRUE (o.isVisible()) << "too soon after opening";
    o.openedAtMs -= UnifiedBrowserOverlay::clickOutsideGuardMs;
    pressOn (r.column (1).content);
    pressOn (o);
    EXPECT_TRUE (o.isVisible());
    pressOn (r.outside);
    EXPECT_FALSE (o.isVisible());
    EXPECT_EQ (r.closes, 2);

    // The close cross.
    r.openPresets();
    o.closeButton.mouseDown (mouseAt (o.closeButton, 5.0f, 5.0f));
    EXPECT_FALSE (o.isVisible());
    EXPECT_EQ (r.closes, 3);

    // Hidden, the overlay no longer listens to its parent.
    o.openedAtMs -= 1000;
    pressOn (r.outside);
    EXPECT_EQ (r.closes, 3);
}

TEST (BrowserOverlayNavigation, FavouritesViewResolvesRowsByTheirOwnKey)
{
    OverlayRig r;
    auto& o = r.overlay;
    auto& manager = *r.library.processor->presetManager;
    const auto harmonic = r.library.firstFactoryHarmonic();
    r.openPresets();

    r.press (o.favoritesToggle);
    EXPECT_TRUE (o.favoritesOnly);
    EXPECT_EQ (r.rows (0), juce::StringArray (harmonic, "Groove", "Groove"));
    EXPECT_TRUE (r.column (0).showFactoryTag);
    EXPECT_TRUE (r.column (0).rows[0].isFactory);
    EXPECT_FALSE (o.newFolderButton.isEnabled());

    // The second "Groove" is the one in Drums/Live, and that is the one opened.
    r.click (0, "Groove", 1);
    EXPECT_EQ (o.selectedFolder, "Drums/Live");
    EXPECT_EQ (r.column (0).selectedFilePath, "Drums/Live/Groove") << "only the clicked row is highlighted";
    r.click (0, "Groove", 0);
    EXPECT_EQ (o.selectedFolder, "Drums") << "the other row of that name is a new selection, not a deselection";
    r.press (o.keepOpenToggle);
    r.doubleClick (0, "Groove", 1);
    EXPECT_EQ (manager.getCurrentName(), "Groove");
    EXPECT_EQ (manager.getCurrentCategory(), "Drums/Live");

    // Back to the tree; the factory tags go.
    r.openPresets();
    r.press (o.favoritesToggle);
    r.press (o.favoritesToggle);
    EXPECT_FALSE (o.favoritesOnly);
    EXPECT_FALSE (r.column (0).showFactoryTag);
    EXPECT_EQ (r.column (1).selectedFileName, "Groove") << "rebuilt on the current file";
}

TEST (BrowserOverlayNavigation, FavouritesToggleAndLastAcrossReopening)
{
    OverlayRig r;
    auto& o = r.overlay;
    const auto file = r.library.presets->getFavorites().getFilePath();
    r.openPresets();

    r.click (0, "Top");
    r.press (o.favoriteButton);
    EXPECT_EQ (r.storedFavourites (file).count ("Top"), 1u);
    r.click (0, "Drums");
    r.click (1, "Groove");
    r.press (o.favoriteButton);
    EXPECT_EQ (r.storedFavourites (file).count ("Drums/Groove"), 0u) << "a second FAVORITE takes it back";

    // Closed and opened again, and through a new data source on the same file (a new editor).
    o.close();
    r.openPresets();
    r.press (o.favoritesToggle);
    EXPECT_EQ (r.rows (0).size(), 3);
    EXPECT_TRUE (r.rows (0).contains ("Top"));

    PresetMenuAdapter second (*r.library.processor->presetManager, file);
    second.getFavorites().load();
    o.open (second);
    EXPECT_FALSE (o.favoritesToggle.state) << "SHOW is off after every opening";
    r.press (o.favoritesToggle);
    EXPECT_TRUE (r.rows (0).contains ("Top"));

    // A favourite whose file is gone is dropped on opening, and the file is rewritten.
    BrowserLibraryFixture::userPresets().getChildFile ("Top.xml").deleteFile();
    o.open (second);
    EXPECT_EQ (r.storedFavourites (file).count ("Top"), 0u);
    EXPECT_EQ (r.storedFavourites (file).count ("Drums/Live/Groove"), 1u);

    // With no favourites the view says so.
    second.getFavorites().favorites.clear();
    r.press (o.favoritesToggle);
    EXPECT_EQ (r.rows (0), juce::StringArray ({ "(No favorites)" }));
}

TEST (BrowserOverlayNavigation, LoadSwitchesReportAndKeepTheOwnersState)
{
    OverlayRig r;
    auto& o = r.overlay;
    EXPECT_TRUE (o.loadArpToggle.state && o.loadSequenceToggle.state) << "both on at first";
    r.openPresets();

    r.press (o.loadSequenceToggle);
    r.press (o.loadArpToggle);
    EXPECT_EQ (r.sequenceCalls, std::vector<bool> ({ false }));
    EXPECT_EQ (r.arpCalls, std::vector<bool> ({ false }));

    // The owner keeps one switch on and writes the result back; it stays over closing and opening.
    o.loadSequenceToggle.state = true;
    o.close();
    r.openPresets();
    EXPECT_TRUE (o.loadSequenceToggle.state);
    EXPECT_FALSE (o.loadArpToggle.state);

    // A name edit in progress is dropped by a toggle.
    r.press (o.saveAsButton);
    ASSERT_NE (o.nameEditor, nullptr);
    r.press (o.keepOpenToggle);
    EXPECT_EQ (o.nameEditor, nullptr);
}

TEST (BrowserOverlayNavigation, KitMappingsThreeLevelsDeep)
{
    OverlayRig r;
    auto& o = r.overlay;
    r.openMappings();
    EXPECT_EQ (r.rows (0), juce::StringArray ({ "[Factory] General MIDI/", "[Factory] Hardware/", "[Factory] Software/", "My Kits/", "Loose" }));

    r.click (0, "[Factory] Hardware");
    EXPECT_TRUE (r.rows (1).contains ("Alesis/"));
    EXPECT_FALSE (o.renameButton.isEnabled()) << "factory folders are never offered";
    EXPECT_FALSE (o.deleteButton.isEnabled());
    EXPECT_FALSE (o.newFolderButton.isEnabled());
    r.click (1, "Alesis");
    EXPECT_TRUE (r.rows (2).contains ("SR-16"));
    r.click (2, "SR-16");
    EXPECT_EQ (o.selectedFolder, "[Factory] Hardware/Alesis");
    EXPECT_TRUE (o.infoReadOnly);
    EXPECT_FALSE (o.infoEditButton.active);

    r.press (o.openButton);
    EXPECT_EQ (r.library.processor->mappingManager->getCurrentMappingName(), "SR-16");
}

// "(No favorites)" only says so: no click selects it and no action takes it for a file.
TEST (BrowserOverlayNavigation, TheEmptyFavouritesRowIsNoEntry)
{
    OverlayRig r;
    auto& o = r.overlay;
    SpyDataSource spy (*r.library.presets);
    const auto file = spy.getFavorites().getFilePath();
    ASSERT_TRUE (juce::File (file).replaceWithText (R"({"version": 1, "favorites": []})"));
    spy.getFavorites().load();
    o.open (spy);
    r.press (o.favoritesToggle);
    ASSERT_EQ (r.rows (0), juce::StringArray ({ "(No favorites)" }));

    r.click (0, "(No favorites)");
    EXPECT_EQ (o.selectedName, "");
    EXPECT_EQ (r.column (0).selectedFileName, "");
    EXPECT_FALSE (o.infoVisible);
    for (auto* button : { &o.openButton, &o.favoriteButton, &o.renameButton, &o.deleteButton })
        EXPECT_FALSE (button->isEnabled()) << button->getTitle();

    // Even reached directly, the actions find nothing to act on.
    o.openSelected();
    o.favoriteClicked();
    o.renameClicked();
    o.deleteClicked();
    o.deleteClicked();
    r.doubleClick (0, "(No favorites)");
    EXPECT_EQ (o.nameEditor, nullptr);
    EXPECT_TRUE (spy.calls.isEmpty()) << spy.calls.joinIntoString (", ");
    EXPECT_TRUE (r.storedFavourites (file).empty());
    EXPECT_TRUE (o.isVisible());
}

// Opening drops a favourite only when its folder was listed and its file is known gone.
TEST (BrowserOverlayNavigation, FavouritesOfFoldersThatCannotBeListedStay)
{
    OverlayRig r;
    auto& store = r.library.presets->getFavorites();
    const auto harmonic = "[Factory] Harmonic/" + r.library.firstFactoryHarmonic();
    const auto file = juce::File (store.getFilePath());
    const auto writeKeys = [&] (const juce::StringArray& keys) {
        ASSERT_TRUE (file.replaceWithText (R"({"version": 1, "favorites": [")" + keys.joinIntoString (R"(", ")") + R"("]})"));
        store.load();
    };
    using Keys = std::set<juce::String>;

    writeKeys ({ "Top", "Drums/Groove", "Drums/Gone", "Away/Kit", "Away/Deeper/Kit", "Vanished", harmonic, "[Factory] Harmonic/No Such" });
    r.openPresets();
    EXPECT_EQ (r.storedFavourites (file.getFullPathName()), (Keys { "Top", "Drums/Groove", "Away/Kit", "Away/Deeper/Kit", harmonic }));

    // The whole user folder away, as on a drive not mounted: every user favourite stays.
    const auto users = BrowserLibraryFixture::userPresets();
    const auto away = users.getSiblingFile ("User (unmounted)");
    writeKeys ({ "Top", "Drums/Groove", "Drums/Live/Groove", harmonic, "[Factory] Harmonic/No Such" });
    r.overlay.close();
    ASSERT_TRUE (users.moveFileTo (away));
    r.openPresets();
    EXPECT_EQ (r.storedFavourites (file.getFullPathName()), (Keys { "Top", "Drums/Groove", "Drums/Live/Groove", harmonic }));
    r.overlay.close();
    ASSERT_TRUE (away.moveFileTo (users));
    r.openPresets();
    EXPECT_EQ (r.storedFavourites (file.getFullPathName()), (Keys { "Top", "Drums/Groove", "Drums/Live/Groove", harmonic }));
}

// Two generators' editors over one library: a favourite set in one survives the other's next save,
// and each sees the other's the next time it reads.
TEST (BrowserOverlayNavigation, TwoEditorsKeepEachOthersFavourites)
{
    OverlayRig a;
    OverlayRig b (1210, 840, false);
    const auto file = a.library.presets->getFavorites().getFilePath();
    ASSERT_EQ (b.library.presets->getFavorites().getFilePath(), file);
    const auto harmonic = "[Factory] Harmonic/" + a.library.firstFactoryHarmonic();
    using Keys = std::set<juce::String>;
    a.openPresets();
    b.openPresets();

    a.click (0, "Top");
    a.press (a.overlay.favoriteButton);
    b.click (0, "Drums");
    b.click (1, "Fill");
    b.press (b.overlay.favoriteButton);
    EXPECT_EQ (a.storedFavourites (file), (Keys { "Top", "Drums/Fill", "Drums/Groove", "Drums/Live/Groove", harmonic }));

    // A takes one away; B, which still shows it, takes away another: both stay away.
    a.click (0, "Drums");
    a.click (1, "Groove");
    a.press (a.overlay.favoriteButton);
    EXPECT_EQ (b.library.presets->getFavorites().favorites.count ("Drums/Groove"), 1u) << "B has not read since";
    b.click (1, "Live");
    b.click (2, "Groove");
    b.press (b.overlay.favoriteButton);
    EXPECT_EQ (a.storedFavourites (file), (Keys { "Top", "Drums/Fill", harmonic }));

    // Each editor's favourites view reads the file.
    a.press (a.overlay.favoritesToggle);
    EXPECT_EQ (a.rows (0).size(), 3);
    EXPECT_TRUE (a.rows (0).contains ("Fill"));
    b.overlay.close();
    b.openPresets();
    b.press (b.overlay.favoritesToggle);
    EXPECT_EQ (b.rows (0).size(), 3);
    EXPECT_TRUE (b.rows (0).contains ("Top"));
}
