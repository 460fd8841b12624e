#include "generator/presets/browser/UnifiedBrowserOverlay.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/presets/FavoritesStore.h"

#include <map>
#include <optional>
#include <set>
#include <utility>

using namespace KovoColourIds;

namespace
{
const juce::String factoryPrefix = "[Factory]";
const juce::String noFavoritesRow = "(No favorites)";
const juce::String liteRootElement = "TessarinKovoLite";
const juce::String liteWarning =
    "Preset saved by Tessarin Kovo Lite. Only BD, SN and HH channels will be loaded. Master Sliders, Harmonic "
    "Drumming, and some Linear Drumming controls will stay as they are - this preset will sound different.";

juce::String lastComponent (const juce::String& path)
{
    return path.containsChar ('/') ? path.fromLastOccurrenceOf ("/", false, false) : path;
}
} // namespace

UnifiedBrowserOverlay::UnifiedBrowserOverlay()
{
    setWantsKeyboardFocus (true);

    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);

    const std::pair<juce::TextButton*, const char*> buttons[] = {
        { &openButton, "OPEN" },         { &saveButton, "SAVE" },     { &saveAsButton, "SAVE AS" },
        { &renameButton, "RENAME" },     { &newFolderButton, "NEW FOLDER" }, { &deleteButton, "DELETE" },
        { &favoriteButton, "FAVORITE" }, { &randomizeButton, "RANDOMIZE" },
    };
    for (const auto& [button, label] : buttons)
    {
        for (const int id : { (int) juce::TextButton::buttonColourId, (int) juce::TextButton::buttonOnColourId,
                              (int) juce::TextButton::textColourOffId, (int) juce::ComboBox::outlineColourId })
            button->setColour (id, juce::Colours::transparentBlack);
        button->setTitle (label);
        addAndMakeVisible (*button);
    }

    openButton.onClick = [this] {
        cancelPendingEdit();
        openSelected();
    };
    saveButton.onClick = [this] { saveClicked(); };
    // Armed, the button reads "YOU SURE?" and a press confirms the replacement.
    saveAsButton.onClick = [this] {
        if (saveAsArmed && nameEditor != nullptr)
            commitInlineEdit();
        else
            beginSaveAs();
    };
    renameButton.onClick = [this] { renameClicked(); };
    newFolderButton.onClick = [this] { newFolderClicked(); };
    deleteButton.onClick = [this] { deleteClicked(); };
    favoriteButton.onClick = [this] { favoriteClicked(); };
    randomizeButton.onClick = [this] { randomizeClicked(); };

    keepOpenToggle.onToggle = [this] (bool) {
        cancelPendingEdit();
        repaint();
    };
    loadArpToggle.onToggle = [this] (bool on) {
        cancelPendingEdit();
        repaint();
        if (onLoadArpChanged)
            onLoadArpChanged (on);
    };
    loadSequenceToggle.onToggle = [this] (bool on) {
        cancelPendingEdit();
        repaint();
        if (onLoadSequenceChanged)
            onLoadSequenceChanged (on);
    };
    favoritesToggle.onToggle = [this] (bool on) {
        cancelPendingEdit();
        commitInfoEdit();
        repaint();
        favoritesOnly = on;
        if (on)
        {
            showFavoritesColumn();
            return;
        }
        for (auto& column : columns)
            column.showFactoryTag = false;
        rebuildColumns();
    };
    for (auto* toggle : std::initializer_list<Toggle*> { &keepOpenToggle, &loadArpToggle, &loadSequenceToggle, &favoritesToggle })
        addAndMakeVisible (*toggle);

    for (int i = 0; i < (int) columns.size(); ++i)
    {
        auto& column = columns[(size_t) i];
        column.onFolderSelected = [this, i] (const juce::String& name) { columnFolderSelected (i, name); };
        column.onFolderDeselected = [this, i] { columnFolderDeselected (i); };
        column.onEntrySelected = [this, i] (const juce::String& name) { columnEntrySelected (i, name); };
        column.onEntryDeselected = [this] { columnEntryDeselected(); };
        column.onEntryDoubleClicked = [this, i] (const juce::String& name) { columnEntryDoubleClicked (i, name); };
        column.onEmptyClicked = [this] { columnEmptyClicked(); };
        addAndMakeVisible (column);
    }

    // Shown once a file is selected.
    infoEditButton.onClick = [this] { toggleInfoEdit(); };
    addChildComponent (infoEditButton);
}

UnifiedBrowserOverlay::~UnifiedBrowserOverlay()
{
    stopTimer();
    removeDetector();
    descriptionViewport.reset();
    descriptionContent.reset();
}

void UnifiedBrowserOverlay::removeDetector()
{
    if (auto* parent = getParentComponent())
        parent->removeMouseListener (&clickOutsideDetector);
}

//==============================================================================
void UnifiedBrowserOverlay::open (FileMenuDataSource& source)
{
    // A name edit begun for another data source must not commit into this one.
    cancelPendingEdit();

    folderPicked = false;
    for (auto& column : columns)
        column.clear();
    for (auto& folder : columnFolder)
        folder.clear();

    commitInfoEdit();
    selectedName.clear();
    selectedFolder.clear();
    deleteArmed = false;

    dataSource = &source;
    randomizeButton.setVisible (source.canRandomize());
    source.refresh();

    // Another editor may have changed the favourites since this one last read them.
    auto& store = source.getFavorites();
    store.load();
    for (auto& column : columns)
        column.favorites = &store;
    // A key is dead only when its folder was listed and holds no file of its name: a folder that
    // cannot be listed now (a drive not mounted) keeps its favourites. Each folder is looked at once.
    std::map<juce::String, std::optional<std::set<juce::String>>> filesByFolder;
    std::vector<juce::String> dead;
    for (const auto& key : store.favorites)
    {
        const auto folder = FileMenuDataSource::parentOfKey (key);
        auto listed = filesByFolder.find (folder);
        if (listed == filesByFolder.end())
        {
            std::optional<std::set<juce::String>> files;
            if (source.isFolderListed (folder))
            {
                files.emplace();
                for (const auto& row : source.getEntries (folder))
                    if (! row.isFolder)
                        files->insert (row.name);
            }
            listed = filesByFolder.emplace (folder, std::move (files)).first;
        }
        if (listed->second.has_value() && listed->second->count (FileMenuDataSource::nameOfKey (key)) == 0)
            dead.push_back (key);
    }
    for (const auto& key : dead)
        store.favorites.erase (key);
    if (! dead.empty())
        store.save();

    favoritesOnly = false;
    favoritesToggle.state = false;
    favoritesToggle.repaint();
    updateHeaderToggles();
    rebuildColumns();
    resized();

    setVisible (true);
    toFront (true);
    applyScrollbarColours();
    repaint();

    openedAtMs = juce::Time::getMillisecondCounter();
    if (auto* parent = getParentComponent())
    {
        parent->removeMouseListener (&clickOutsideDetector);
        parent->addMouseListener (&clickOutsideDetector, true);
    }
}

void UnifiedBrowserOverlay::close()
{
    cancelPendingEdit();
    commitInfoEdit();
    setVisible (false);
    if (onClose)
        onClose();
}

void UnifiedBrowserOverlay::applyScrollbarColours()
{
    const auto fill = findColour (fillColourId);
    for (auto& column : columns)
        column.viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, fill);
    if (descriptionViewport != nullptr)
        descriptionViewport->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, fill);
    repaint();
}

//==============================================================================
juce::String UnifiedBrowserOverlay::favouriteKey (const juce::String& folder, const juce::String& name)
{
    return folder.isEmpty() ? name : folder + "/" + name;
}

int UnifiedBrowserOverlay::deepestPickedIndex() const
{
    for (int d = 2; d >= 0; --d)
        if (columnFolder[(size_t) d].isNotEmpty())
            return d;
    return -1;
}

int UnifiedBrowserOverlay::deepestUserFolderIndex() const
{
    for (int d = 2; d >= 0; --d)
        if (columnFolder[(size_t) d].isNotEmpty() && ! isProtectedFolder (columnFolder[(size_t) d]))
            return d;
    return -1;
}

int UnifiedBrowserOverlay::targetFolderIndex() const
{
    return folderPicked ? deepestUserFolderIndex() : -1;
}

bool UnifiedBrowserOverlay::isProtectedFolder (const juce::String& path)
{
    return path.startsWith (factoryPrefix);
}

bool UnifiedBrowserOverlay::isProtectedFile (const juce::String& name, const juce::String& folder) const
{
    return (dataSource != nullptr && dataSource->isFactoryEntry (name, folder)) || isProtectedFolder (folder);
}

bool UnifiedBrowserOverlay::showsPresets() const
{
    return dataSource != nullptr && dataSource->getTitle() == "PRESETS";
}

juce::String UnifiedBrowserOverlay::folderOfClickedRow (int column) const
{
    if (favoritesOnly && column == 0)
    {
        const auto& key = columns[0].clickedPath;
        return key.isNotEmpty() ? FileMenuDataSource::parentOfKey (key) : selectedFolder;
    }
    return column == 0 ? juce::String() : columnFolder[(size_t) column - 1];
}

void UnifiedBrowserOverlay::repaintColumns()
{
    for (auto& column : columns)
    {
        column.repaint();
        column.content.repaint();
    }
}

void UnifiedBrowserOverlay::clearPicks()
{
    for (auto& folder : columnFolder)
        folder.clear();
    selectedName.clear();
    selectedFolder.clear();
}

void UnifiedBrowserOverlay::rebuildColumns()
{
    if (dataSource == nullptr)
        return;

    clearPicks();

    const auto cur = dataSource->getCurrentName();
    const auto curF = dataSource->getCurrentFolder();

    columns[0].folderPath.clear();
    columns[0].setEntries (dataSource->getEntries ({}), curF.isEmpty() ? cur : juce::String(), {});
    if (curF.isNotEmpty())
    {
        columnFolder[0] = curF;
        columns[1].folderPath = curF;
        columns[1].setEntries (dataSource->getEntries (curF), cur, {});
    }
    if (cur.isNotEmpty())
    {
        selectedName = cur;
        selectedFolder = curF;
    }
    for (size_t i = curF.isEmpty() ? 1 : 2; i < columns.size(); ++i)
        columns[i].clear();

    updateButtons();
    updateDescriptionPanel();
}

void UnifiedBrowserOverlay::showFavoritesColumn()
{
    if (dataSource == nullptr)
        return;

    clearPicks();

    auto& store = dataSource->getFavorites();
    store.load();
    std::vector<FileMenuEntry> rows;
    for (const auto& key : store.getSortedFavorites())
    {
        auto name = FileMenuDataSource::nameOfKey (key);
        if (name.isEmpty())
            name = key;
        rows.push_back ({ name, key, false, key.startsWith (factoryPrefix) });
    }
    if (rows.empty())
        rows.push_back ({ noFavoritesRow, {}, false, false, true });

    columns[0].showFactoryTag = true;
    columns[0].setEntries (rows, {}, {});
    columns[1].clear();
    columns[2].clear();

    updateButtons();
    updateDescriptionPanel();
}

void UnifiedBrowserOverlay::refreshColumnsUpTo (int c, const juce::String& name)
{
    if (dataSource == nullptr || c < 0)
        return;
    for (int i = 0; i <= juce::jmin (c, 2); ++i)
    {
        const auto path = i == 0 ? juce::String() : columnFolder[(size_t) i - 1];
        auto& column = columns[(size_t) i];
        if (i == c)
            column.setEntries (dataSource->getEntries (path), name, {});
        else
            column.setEntries (dataSource->getEntries (path), {}, column.openFolderName);
    }
}

void UnifiedBrowserOverlay::updateButtons()
{
    if (dataSource == nullptr)
        return;

    const auto hasSelection = selectedName.isNotEmpty();
    openButton.setEnabled (hasSelection);
    favoriteButton.setEnabled (hasSelection);

    const auto cur = dataSource->getCurrentName();
    const auto curF = dataSource->getCurrentFolder();
    saveButton.setEnabled (cur.isNotEmpty() && ! dataSource->isFactoryEntry (cur, curF) && ! isProtectedFolder (curF));
    saveAsButton.setEnabled (true);

    const auto d = deepestPickedIndex();
    const auto deepest = d >= 0 ? columnFolder[(size_t) d] : juce::String();
    newFolderButton.setEnabled (! favoritesOnly && ! isProtectedFolder (deepest) && d != 2);

    // Without a picked folder, the open folder row of the deepest column that shows one.
    auto folderForRules = deepest;
    if (d < 0)
        for (int i = 2; i >= 0; --i)
            if (const auto& open = columns[(size_t) i].openFolderName; open.isNotEmpty())
            {
                folderForRules = i == 0 || columns[(size_t) i].folderPath.isEmpty() ? open : columns[(size_t) i].folderPath + "/" + open;
                break;
            }

    const auto fileAllowed = hasSelection && ! isProtectedFile (selectedName, selectedFolder) && ! isProtectedFolder (deepest);
    const auto folderAllowed = ! hasSelection && folderForRules.isNotEmpty() && ! isProtectedFolder (folderForRules);
    renameButton.setEnabled (fileAllowed || (folderAllowed && ! favoritesOnly));
    deleteButton.setEnabled (fileAllowed || folderAllowed);

    if (deleteArmed)
    {
        deleteArmed = false;
        repaint();
    }
}

void UnifiedBrowserOverlay::updateHeaderToggles()
{
    const auto editing = nameEditor != nullptr;
    const auto presets = showsPresets();
    loadArpToggle.setVisible (presets && ! editing);
    loadSequenceToggle.setVisible (presets && ! editing);
    keepOpenToggle.setVisible (! editing);
}

void UnifiedBrowserOverlay::updateDescriptionPanel()
{
    // The editors never stay open over another file's info.
    if (infoEditing && (selectedName != infoEditOrigin.name || selectedFolder != infoEditOrigin.folder))
        commitInfoEdit();

    if (dataSource != nullptr && selectedName.isNotEmpty())
    {
        const auto info = dataSource->getEntryInfo (selectedName, selectedFolder);
        infoAuthor = info.author;
        infoDescription = info.description;
        infoWarning = info.rootElement == liteRootElement ? liteWarning : juce::String();
        infoVisible = true;
        infoReadOnly = dataSource->isFactoryEntry (selectedName, selectedFolder) || isProtectedFolder (selectedFolder);
        infoEditButton.active = ! infoReadOnly;
        infoEditButton.setVisible (true);
        infoEditButton.repaint();
        if (! infoEditing)
            showDescription();
        resized();
        repaint();
        return;
    }

    infoVisible = false;
    infoAuthor.clear();
    infoDescription.clear();
    infoWarning.clear();
    infoReadOnly = false;
    infoEditButton.setVisible (false);
    if (descriptionViewport != nullptr)
        removeChildComponent (descriptionViewport.get());
    descriptionViewport.reset();
    descriptionContent.reset();
    repaint();
}

void UnifiedBrowserOverlay::showDescription()
{
    if (descriptionContent == nullptr)
    {
        descriptionContent = std::make_unique<DescriptionContent>();
        descriptionViewport = std::make_unique<juce::Viewport>();
        descriptionViewport->setViewedComponent (descriptionContent.get(), false);
        descriptionViewport->setScrollBarsShown (true, false);
        descriptionViewport->setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::all);
        descriptionViewport->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, findColour (fillColourId));
        addAndMakeVisible (*descriptionViewport);
    }
    descriptionContent->text = infoDescription;
    descriptionContent->font = makeSchemeFont (FontScheme::get().fontBody, *this);
    descriptionContent->repaint();
    descriptionViewport->setVisible (! infoEditing);
    resized();
}

//==============================================================================
void UnifiedBrowserOverlay::columnFolderSelected (int i, const juce::String& name)
{
    cancelPendingEdit();
    commitInfoEdit();
    folderPicked = true;
    if (dataSource == nullptr)
        return;

    const auto path = i == 0 || columnFolder[(size_t) i - 1].isEmpty() ? name : columnFolder[(size_t) i - 1] + "/" + name;
    columnFolder[(size_t) i] = path;
    for (int k = i + 1; k < 3; ++k)
    {
        columnFolder[(size_t) k].clear();
        columns[(size_t) k].clear();
    }
    if (i < 2)
    {
        auto& next = columns[(size_t) i + 1];
        next.folderPath = path;
        next.setEntries (dataSource->getEntries (path),
                         dataSource->getCurrentFolder() == path ? dataSource->getCurrentName() : juce::String(), {});
    }

    selectedName.clear();
    selectedFolder.clear();
    for (auto& column : columns)
    {
        column.selectedFileName.clear();
        column.content.repaint();
    }
    updateButtons();
    updateDescriptionPanel();
}

void UnifiedBrowserOverlay::columnFolderDeselected (int i)
{
    cancelPendingEdit();
    commitInfoEdit();
    for (int k = i; k < 3; ++k)
        columnFolder[(size_t) k].clear();
    for (int k = i + 1; k < 3; ++k)
        columns[(size_t) k].clear();
    selectedName.clear();
    selectedFolder.clear();
    updateButtons();
    updateDescriptionPanel();
}

void UnifiedBrowserOverlay::columnEntrySelected (int i, const juce::String& name)
{
    cancelPendingEdit();
    commitInfoEdit();
    selectedName = name;
    selectedFolder = folderOfClickedRow (i);
    for (int k = i; k < 3; ++k)
        columnFolder[(size_t) k].clear();
    for (int k = i + 1; k < 3; ++k)
        columns[(size_t) k].clear();
    for (int k = 0; k < 3; ++k)
        if (k != i)
        {
            columns[(size_t) k].selectedFileName.clear();
            columns[(size_t) k].content.repaint();
        }
    updateButtons();
    updateDescriptionPanel();
}

void UnifiedBrowserOverlay::columnEntryDeselected()
{
    cancelPendingEdit();
    commitInfoEdit();
    selectedName.clear();
    selectedFolder.clear();
    updateButtons();
    updateDescriptionPanel();
}

void UnifiedBrowserOverlay::columnEntryDoubleClicked (int i, const juce::String& name)
{
    selectedName = name;
    selectedFolder = folderOfClickedRow (i);
    openSelected();
}

void UnifiedBrowserOverlay::columnEmptyClicked()
{
    cancelPendingEdit();
    commitInfoEdit();
}

//==============================================================================
void UnifiedBrowserOverlay::openSelected()
{
    commitInfoEdit();
    if (dataSource == nullptr || selectedName.isEmpty())
        return;

    dataSource->loadEntry (selectedName, selectedFolder);
    rebuildColumns();
    if (keepOpenToggle.state)
        toFront (true);
    else
        close();
}

void UnifiedBrowserOverlay::saveClicked()
{
    cancelPendingEdit();
    // Committed first, so the current file's own edit is part of what is saved.
    commitInfoEdit();
    if (dataSource == nullptr)
        return;

    const auto cur = dataSource->getCurrentName();
    const auto curF = dataSource->getCurrentFolder();
    if (cur.isNotEmpty() && ! dataSource->isFactoryEntry (cur, curF))
    {
        const auto ok = dataSource->saveCurrent();
        updateButtons();
        if (ok)
        {
            savedFlash = true;
            startTimer (savedFlashMs);
            repaint();
        }
        return;
    }
    beginSaveAs();
}

void UnifiedBrowserOverlay::renameClicked()
{
    if (dataSource == nullptr)
        return;

    if (selectedName.isNotEmpty())
    {
        if (isProtectedFile (selectedName, selectedFolder))
            return;
        const auto column = juce::jmin (deepestPickedIndex() + 1, 2);
        beginInlineEdit (editRenameFile, selectedName, selectedFolder, column, selectedName, selectedFolder);
        return;
    }

    const auto d = deepestUserFolderIndex();
    if (d < 0)
        return;
    const auto path = columnFolder[(size_t) d];
    const auto name = lastComponent (path);
    beginInlineEdit (editRenameFolder, name, {}, d, name, {});
    editFolderPath = path;
}

void UnifiedBrowserOverlay::newFolderClicked()
{
    if (dataSource == nullptr)
        return;

    const auto d = targetFolderIndex();
    if (d == 2)
        return;
    const auto target = d >= 0 ? columnFolder[(size_t) d] : juce::String();
    beginInlineEdit (editNewFolder, target.isEmpty() ? "New folder in root..." : "New folder in " + target + "...", target,
                     d + 1, {}, {});
}

void UnifiedBrowserOverlay::deleteClicked()
{
    cancelPendingEdit();
    commitInfoEdit();
    if (dataSource == nullptr)
        return;

    const auto deletingFile = selectedName.isNotEmpty();
    const auto d = deepestPickedIndex();
    const auto folder = d >= 0 ? columnFolder[(size_t) d] : juce::String();
    if (deletingFile ? isProtectedFile (selectedName, selectedFolder) : (folder.isEmpty() || isProtectedFolder (folder)))
        return;

    if (! deleteArmed)
    {
        deleteArmed = true;
        repaint();
        return;
    }
    deleteArmed = false;

    if (! deletingFile)
    {
        dataSource->deleteFolder (folder);
        for (size_t i = 0; i < columnFolder.size(); ++i)
            if (columnFolder[i] == folder || columnFolder[i].startsWith (folder + "/"))
            {
                columnFolder[i].clear();
                if (i + 1 < columns.size())
                    columns[i + 1].clear();
            }
        dataSource->refresh();
        refreshColumnsUpTo (deepestPickedIndex() + 1, {});
    }
    else
    {
        const auto key = favouriteKey (selectedFolder, selectedName);
        // The favourite goes only with the file: a refused or failed trash keeps both.
        if (dataSource->deleteEntry (selectedName, selectedFolder))
        {
            auto& store = dataSource->getFavorites();
            if (store.favorites.erase (key) > 0)
                store.save();
        }
        selectedName.clear();
        selectedFolder.clear();
        dataSource->refresh();
        if (favoritesOnly)
            showFavoritesColumn();
        else
            refreshColumnsUpTo (juce::jmin (d + 1, 2), {});
    }
    updateDescriptionPanel();
    repaint();
}

void UnifiedBrowserOverlay::favoriteClicked()
{
    cancelPendingEdit();
    commitInfoEdit();
    if (dataSource == nullptr || selectedName.isEmpty())
        return;

    auto& store = dataSource->getFavorites();
    const auto key = favouriteKey (selectedFolder, selectedName);
    if (store.favorites.erase (key) == 0)
        store.favorites.insert (key);
    store.save();
    if (favoritesOnly)
        showFavoritesColumn();
    repaintColumns();
    updateButtons();
    repaint();
}

void UnifiedBrowserOverlay::randomizeClicked()
{
    cancelPendingEdit();
    commitInfoEdit();
    if (dataSource == nullptr || ! dataSource->canRandomize())
        return;
    dataSource->randomize();
    toFront (true);
}

//==============================================================================
void UnifiedBrowserOverlay::mouseDown (const juce::MouseEvent& e)
{
    if (nameEditor == nullptr)
        return;
    const auto p = e.getEventRelativeTo (this).getPosition();
    if (! nameEditor->getBounds().contains (p) && (okButton == nullptr || ! okButton->getBounds().contains (p)))
        cancelPendingEdit();
}

void UnifiedBrowserOverlay::visibilityChanged()
{
    if (! isVisible())
    {
        removeDetector();
        return;
    }
    if (descriptionViewport != nullptr)
        descriptionViewport->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, findColour (fillColourId));
}

bool UnifiedBrowserOverlay::hitTest (int x, int y)
{
    return x >= 0 && x < getWidth() && y >= 0 && y < getHeight();
}

bool UnifiedBrowserOverlay::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::escapeKey))
        return false;
    close();
    return true;
}

void UnifiedBrowserOverlay::timerCallback()
{
    stopTimer();
    savedFlash = false;
    repaint();
}
