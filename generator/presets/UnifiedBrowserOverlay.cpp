#include "generator/presets/UnifiedBrowserOverlay.h"

#include "core/bindings/filesystem/FileNameInputFilter.h"
#include "core/bindings/filesystem/FileNameRules.h"
#include "foundation/FontScheme.h"
#include "foundation/GuiScale.h"
#include "foundation/KovoColourIds.h"
#include "foundation/SchemeFonts.h"
#include "generator/editor/CloseCross.h"
#include "generator/presets/BrowserIcons.h"
#include "generator/presets/FavoritesStore.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace fs = core::bindings::filesystem;
using namespace KovoColourIds;

namespace
{
const juce::String presetsTitle = "PRESETS";
const juce::String factoryPrefix = "[Factory]";
const juce::String noFavoritesRow = "(No favorites)";
const juce::String liteRootElement = "TessarinKovoLite";
const juce::String liteWarning =
    "Preset saved by Tessarin Kovo Lite. Only BD, SN and HH channels will be loaded. Master Sliders, Harmonic "
    "Drumming, and some Linear Drumming controls will stay as they are - this preset will sound different.";

// The file-name filter, also stopping at the longest name a save can take.
class CappedNameFilter final : public fs::FileNameInputFilter
{
public:
    juce::String filterNewText (juce::TextEditor& editor, const juce::String& newInput) override
    {
        const auto kept = fs::FileNameInputFilter::filterNewText (editor, newInput);
        const auto room = UnifiedBrowserOverlay::maxNameLength - (editor.getTotalNumChars() - editor.getHighlightedRegion().getLength());
        return kept.substring (0, juce::jmax (0, room));
    }
};

juce::PathStrokeType iconStroke (float k)
{
    return { 2.0f * k, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

int ceilWidth (const juce::Font& font, const juce::String& text)
{
    return (int) std::ceil (juce::GlyphArrangement::getStringWidth (font, text));
}

juce::TextLayout wrappedLayout (const juce::String& text, const juce::Font& font, juce::Colour colour, float width)
{
    juce::AttributedString s;
    s.append (text, font, colour);
    s.setWordWrap (juce::AttributedString::byWord);
    s.setJustification (juce::Justification::topLeft);
    juce::TextLayout layout;
    layout.createLayout (s, width);
    return layout;
}

juce::String stripTrailingDotsAndSpaces (juce::String s)
{
    while (s.endsWithChar ('.') || s.endsWithChar (' '))
        s = s.dropLastCharacters (1);
    return s;
}

void setThumbColourOfScrollBars (juce::Component& root, juce::Colour colour)
{
    for (auto* child : root.getChildren())
    {
        if (auto* bar = dynamic_cast<juce::ScrollBar*> (child))
            bar->setColour (juce::ScrollBar::thumbColourId, colour);
        setThumbColourOfScrollBars (*child, colour);
    }
}

juce::String lastComponent (const juce::String& path)
{
    return path.containsChar ('/') ? path.fromLastOccurrenceOf ("/", false, false) : path;
}
} // namespace

//==============================================================================
void UnifiedBrowserOverlay::ClickOutsideDetector::mouseDown (const juce::MouseEvent& e)
{
    if (! overlay->isVisible())
        return;
    if (juce::Time::getMillisecondCounter() - overlay->openedAtMs < clickOutsideGuardMs)
        return;
    auto* pressed = e.originalComponent;
    if (pressed == overlay || overlay->isParentOf (pressed))
        return;
    overlay->close();
}

void UnifiedBrowserOverlay::CloseButtonComponent::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

UnifiedBrowserOverlay::Toggle::Toggle (const juce::String& label)
{
    setTitle (label);
}

void UnifiedBrowserOverlay::Toggle::mouseDown (const juce::MouseEvent&)
{
    state = ! state;
    repaint();
    if (onToggle)
        onToggle (state);
}

void UnifiedBrowserOverlay::Toggle::paintCheck (juce::Graphics& g, juce::Colour offColour)
{
    const auto th = (float) getHeight();
    const auto k = th * 0.45f / 24.0f;
    const auto oy = th / 2.0f - 12.0f * k;
    const auto colour = state ? findColour (textPrimaryColourId) : offColour;
    g.setColour (colour);
    juce::Path box;
    box.addRoundedRectangle (2.0f + 3.0f * k, oy + 3.0f * k, 18.0f * k, 18.0f * k, 5.0f * k);
    g.strokePath (box, iconStroke (k));
    if (state)
    {
        juce::Path tick;
        tick.startNewSubPath (2.0f + 9.0f * k, oy + 12.0f * k);
        tick.lineTo (2.0f + 11.0f * k, oy + 14.0f * k);
        tick.lineTo (2.0f + 15.0f * k, oy + 10.0f * k);
        g.strokePath (tick, iconStroke (k));
    }
    paintLabel (g, colour);
}

void UnifiedBrowserOverlay::Toggle::paintLabel (juce::Graphics& g, juce::Colour colour)
{
    const auto th = (float) getHeight();
    const auto tw = (float) getWidth();
    g.setColour (colour);
    g.setFont (makeSchemeFont (FontScheme::get().fontBody, *this));
    g.drawText (getTitle(), juce::Rectangle<int> ((int) (th * 0.45f + 8.0f), 0, (int) (tw - th * 0.45f - 10.0f), (int) th),
                juce::Justification::centredLeft, true);
}

void UnifiedBrowserOverlay::KeepOpenToggle::paint (juce::Graphics& g)
{
    paintCheck (g, findColour (textInactiveColourId));
}

void UnifiedBrowserOverlay::LoadArpToggle::paint (juce::Graphics& g)
{
    paintCheck (g, findColour (accentColourId));
}

void UnifiedBrowserOverlay::LoadSequenceToggle::paint (juce::Graphics& g)
{
    paintCheck (g, findColour (accentColourId));
}

void UnifiedBrowserOverlay::FavoritesToggle::paint (juce::Graphics& g)
{
    const auto th = (float) getHeight();
    const auto k = th * 0.45f / 24.0f;
    const auto oy = th / 2.0f - 12.0f * k;
    const auto colour = findColour (state ? textPrimaryColourId : textInactiveColourId);
    g.setColour (colour);
    if (state)
        drawStarFilledIcon (g, 2.0f, oy, k, iconStroke (k));
    else
        drawStarOutlineIcon (g, 2.0f, oy, k, iconStroke (k));
    paintLabel (g, colour);
}

void UnifiedBrowserOverlay::InfoEditButton::mouseDown (const juce::MouseEvent&)
{
    if (active && onClick)
        onClick();
}

void UnifiedBrowserOverlay::InfoEditButton::paint (juce::Graphics& g)
{
    const auto k = (float) getHeight() * 0.45f / 24.0f;
    const auto x = (float) getWidth() - 24.0f * k - 7.0f;
    const auto y = (float) getHeight() / 2.0f - 12.0f * k;
    g.setColour (findColour (active ? textPrimaryColourId : textInactiveColourId));
    if (editing)
        drawCrossIcon (g, x, y, k, iconStroke (k));
    else
        drawRenameIcon (g, x, y, k, iconStroke (k));
}

int UnifiedBrowserOverlay::DescriptionContent::textHeight (int width) const
{
    return (int) std::ceil (wrappedLayout (text, font, juce::Colours::white, (float) width).getHeight());
}

void UnifiedBrowserOverlay::DescriptionContent::paint (juce::Graphics& g)
{
    const auto layout = wrappedLayout (text, font, findColour (textHeaderColourId), (float) getWidth());
    layout.draw (g, juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), layout.getHeight()));
}

//==============================================================================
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
    const auto presets = dataSource != nullptr && dataSource->getTitle() == presetsTitle;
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
juce::String UnifiedBrowserOverlay::cleanTypedName (const juce::String& typed)
{
    auto name = stripTrailingDotsAndSpaces (fs::sanitizeFileName (typed).trim());
    if (name.length() > maxNameLength)
        name = name.substring (0, maxNameLength);
    while ((int) name.getNumBytesAsUTF8() > maxNameLength)
        name = name.dropLastCharacters (1);
    return stripTrailingDotsAndSpaces (name.trimEnd());
}

void UnifiedBrowserOverlay::beginSaveAs()
{
    if (dataSource == nullptr)
        return;

    const auto d = targetFolderIndex();
    const auto target = d >= 0 ? columnFolder[(size_t) d] : juce::String();
    beginInlineEdit (editSaveAs, target.isEmpty() ? "Save to root..." : "Save to " + target + "...", target, juce::jmin (d + 1, 2), {}, {});
}

void UnifiedBrowserOverlay::beginInlineEdit (InlineEditMode mode, const juce::String& text, const juce::String& folder,
                                             int column, const juce::String& oldName, const juce::String& oldFolder)
{
    cancelPendingEdit();
    commitInfoEdit();
    editMode = mode;
    editFolder = folder;
    editOldName = oldName;
    editOldFolder = oldFolder;
    editColumn = column;

    nameEditor = std::make_unique<juce::TextEditor>();
    nameEditor->setMultiLine (false);
    nameEditor->setPasswordCharacter (0);
    nameEditor->setInputFilter (new CappedNameFilter(), true);
    nameEditor->setTitle ("NAME");
    nameEditor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    nameEditor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    nameEditor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    nameEditor->setColour (juce::TextEditor::textColourId, findColour (textPrimaryColourId));
    nameEditor->setFont (makeSchemeFont (FontScheme::get().fontTitle, *this));
    nameEditor->setJustification (juce::Justification::centred);
    if (mode == editRenameFile || mode == editRenameFolder)
    {
        nameEditor->setText (text, false);
        nameEditor->moveCaretToEnd();
    }
    else
    {
        // The prompt shows until something is typed.
        nameEditor->setTextToShowWhenEmpty (text, findColour (textInactiveColourId));
    }

    okButton = std::make_unique<juce::TextButton>();
    okButton->setTitle ("OK");
    okButton->setColour (juce::TextButton::buttonColourId, findColour (fillColourId));
    okButton->setColour (juce::TextButton::buttonOnColourId, findColour (fillColourId));
    okButton->setColour (juce::TextButton::textColourOffId, juce::Colours::transparentBlack);
    okButton->setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);

    // Posted: the commit deletes the editor and the button whose callback would still be running.
    const auto later = [safe = SafePointer<UnifiedBrowserOverlay> (this)] (void (UnifiedBrowserOverlay::*action)()) {
        juce::MessageManager::callAsync ([safe, action] {
            if (safe != nullptr)
                (safe.getComponent()->*action)();
        });
    };
    nameEditor->onReturnKey = [later] { later (&UnifiedBrowserOverlay::commitInlineEdit); };
    okButton->onClick = [later] { later (&UnifiedBrowserOverlay::commitInlineEdit); };
    nameEditor->onEscapeKey = [later] { later (&UnifiedBrowserOverlay::cancelPendingEdit); };
    // A confirmation is for the name it was asked for.
    nameEditor->onTextChange = [this] { disarmSaveAs(); };

    addAndMakeVisible (*nameEditor);
    addAndMakeVisible (*okButton);

    if (column >= 0 && column <= 2)
    {
        auto& target = columns[(size_t) column];
        if (mode == editRenameFile || mode == editRenameFolder)
        {
            target.editName = oldName;
            target.editIsFolder = mode == editRenameFolder;
            target.content.repaint();
        }
        else
        {
            target.editActive = true;
            target.repaint();
        }
    }

    updateHeaderToggles();
    resized();
    nameEditor->toFront (false);
    okButton->toFront (false);
    nameEditor->grabKeyboardFocus();
    repaint();
}

void UnifiedBrowserOverlay::disarmSaveAs()
{
    if (! saveAsArmed)
        return;
    saveAsArmed = false;
    saveAsArmedName.clear();
    repaint();
}

FileMenuEntry UnifiedBrowserOverlay::findFileRow (const juce::String& name, const juce::String& folder)
{
    if (dataSource != nullptr)
        for (const auto& row : dataSource->getEntries (folder))
            if (! row.isFolder && row.name == name)
                return row;
    return {};
}

void UnifiedBrowserOverlay::cancelPendingEdit()
{
    const auto hadFocus = (nameEditor != nullptr && nameEditor->hasKeyboardFocus (true))
                          || (okButton != nullptr && okButton->hasKeyboardFocus (true));
    if (nameEditor != nullptr)
    {
        removeChildComponent (nameEditor.get());
        nameEditor.reset();
    }
    if (okButton != nullptr)
    {
        removeChildComponent (okButton.get());
        okButton.reset();
    }
    for (auto& column : columns)
    {
        column.editActive = false;
        column.editName.clear();
        column.repaint();
        column.content.repaint();
    }
    editMode = editNone;
    editColumn = -1;
    disarmSaveAs();
    updateHeaderToggles();
    repaint();

    // Escape must still reach the overlay once the editor is gone.
    if (hadFocus && isShowing())
        grabKeyboardFocus();
}

void UnifiedBrowserOverlay::commitInlineEdit()
{
    if (nameEditor == nullptr || dataSource == nullptr)
        return;

    const auto name = cleanTypedName (nameEditor->getText());
    if (name.isEmpty())
    {
        cancelPendingEdit();
        return;
    }
    if (fs::isReservedFileName (name))
        return;

    if (editMode == editSaveAs)
    {
        const auto existing = findFileRow (name, editFolder);
        // A factory file is never replaced; the name stays for another try.
        if (existing.isFactory)
            return;
        // An existing user file is replaced only on a second press for the same name.
        if (existing.name.isNotEmpty() && ! (saveAsArmed && saveAsArmedName == name))
        {
            saveAsArmed = true;
            saveAsArmedName = name;
            repaint();
            return;
        }
    }

    const auto mode = editMode;
    const auto folder = editFolder;
    const auto oldName = editOldName;
    const auto oldFolder = editOldFolder;
    const auto folderPath = editFolderPath;
    const auto column = editColumn;
    cancelPendingEdit();

    auto& source = *dataSource;
    switch (mode)
    {
        case editSaveAs:
        {
            // A copy under a new name is the user's, with the current file's description.
            const auto info = source.getEntryInfo (source.getCurrentName(), source.getCurrentFolder());
            source.setCurrentInfo ("User", info.description);
            source.saveAs (name, folder);
            source.refresh();
            rebuildColumns();
            break;
        }
        case editNewFolder:
        {
            source.createFolder (name, folder);
            source.refresh();
            const auto newPath = folder.isEmpty() ? name : folder + "/" + name;
            if (column < 1)
            {
                columns[0].setEntries (source.getEntries ({}), {}, name);
                columnFolder[0] = newPath;
                columns[1].folderPath = newPath;
                columns[1].setEntries (source.getEntries (newPath), {}, {});
            }
            else
            {
                const auto c = (size_t) juce::jmin (column, 2);
                columns[c].setEntries (source.getEntries (folder), {}, name);
                columnFolder[c] = newPath;
                if (c < 2)
                {
                    columns[c + 1].folderPath = newPath;
                    columns[c + 1].setEntries (source.getEntries (newPath), {}, {});
                }
            }
            selectedName.clear();
            selectedFolder.clear();
            updateButtons();
            updateDescriptionPanel();
            break;
        }
        case editRenameFile:
        {
            if (name == oldName)
                break;
            const auto oldKey = favouriteKey (oldFolder, oldName);
            const auto newKey = favouriteKey (oldFolder, name);
            const auto ok = source.renameEntry (oldName, name, oldFolder);
            auto& store = source.getFavorites();
            if (ok && store.favorites.erase (oldKey) > 0)
            {
                store.favorites.insert (newKey);
                store.save();
            }
            source.refresh();
            if (favoritesOnly)
            {
                showFavoritesColumn();
                break;
            }
            if (ok)
                selectedName = name;
            // A refused rename keeps the old row highlighted, as the selection still names it.
            refreshColumnsUpTo (column, ok ? name : oldName);
            break;
        }
        case editRenameFolder:
        {
            if (name == oldName)
                break;
            const auto newPath = folderPath.containsChar ('/') ? folderPath.upToLastOccurrenceOf ("/", true, false) + name : name;
            const auto ok = source.renameFolder (folderPath, newPath);
            if (ok)
            {
                source.getFavorites().renameKey (folderPath, newPath);
                source.refresh();
                if (column >= 0 && column <= 2)
                    columnFolder[(size_t) column] = newPath;
            }
            else
            {
                source.refresh();
            }
            refreshColumnsUpTo (column, name);
            // The renamed folder stays open and the next column lists it under its new path.
            if (ok && column >= 0 && column < 2)
            {
                columns[(size_t) column].openFolderName = name;
                columns[(size_t) column].content.repaint();
                columns[(size_t) column + 1].folderPath = newPath;
                columns[(size_t) column + 1].setEntries (source.getEntries (newPath), {}, {});
            }
            break;
        }
        case editNone:
            break;
    }
}

void UnifiedBrowserOverlay::toggleInfoEdit()
{
    if (infoEditing)
    {
        commitInfoEdit();
        return;
    }
    if (! infoVisible || infoReadOnly)
        return;

    infoEditing = true;
    infoEditOrigin = { selectedName, selectedFolder, infoAuthor, infoDescription };
    infoEditButton.editing = true;
    infoEditButton.repaint();
    if (descriptionViewport != nullptr)
        descriptionViewport->setVisible (false);

    const auto fill = findColour (fillColourId);
    const auto body = makeSchemeFont (FontScheme::get().fontBody, *this);

    authorEditor = std::make_unique<juce::TextEditor>();
    authorEditor->setMultiLine (false);
    authorEditor->setColour (juce::TextEditor::backgroundColourId, fill);
    authorEditor->setColour (juce::TextEditor::textColourId, findColour (accentColourId));
    authorEditor->setColour (juce::TextEditor::outlineColourId, fill);
    authorEditor->setColour (juce::TextEditor::focusedOutlineColourId, fill);
    authorEditor->setFont (body);
    authorEditor->setInputRestrictions (maxAuthorLength);
    authorEditor->setText (infoAuthor, false);
    addAndMakeVisible (*authorEditor);

    descriptionEditor = std::make_unique<juce::TextEditor>();
    descriptionEditor->setMultiLine (true, true);
    descriptionEditor->setReturnKeyStartsNewLine (true);
    descriptionEditor->setColour (juce::TextEditor::backgroundColourId, fill);
    descriptionEditor->setColour (juce::TextEditor::textColourId, findColour (textHeaderColourId));
    descriptionEditor->setColour (juce::TextEditor::outlineColourId, fill);
    descriptionEditor->setColour (juce::TextEditor::focusedOutlineColourId, fill);
    descriptionEditor->setIndents (0, 0);
    descriptionEditor->setFont (body);
    descriptionEditor->setInputRestrictions (maxDescriptionLength);
    descriptionEditor->setText (infoDescription, false);
    setThumbColourOfScrollBars (*descriptionEditor, fill);
    addAndMakeVisible (*descriptionEditor);

    resized();
    repaint();
}

void UnifiedBrowserOverlay::commitInfoEdit()
{
    if (! infoEditing)
        return;

    // Into the file the edit was begun on; where that file is gone the data source refuses and the
    // edit is dropped.
    const auto origin = std::exchange (infoEditOrigin, {});
    const auto& name = origin.name;
    const auto& folder = origin.folder;
    if (dataSource != nullptr && name.isNotEmpty() && ! infoReadOnly)
    {
        const auto author = authorEditor != nullptr ? authorEditor->getText().trim() : origin.author;
        const auto description = descriptionEditor != nullptr
                                     ? descriptionEditor->getText().trim().substring (0, maxDescriptionLength)
                                     : origin.description;
        if ((author != origin.author || description != origin.description)
            && dataSource->setEntryInfo (name, folder, author, description))
        {
            if (name == selectedName && folder == selectedFolder)
            {
                infoAuthor = author;
                infoDescription = description;
            }
            if (name == dataSource->getCurrentName() && folder == dataSource->getCurrentFolder())
            {
                dataSource->setCurrentInfo (author, description);
                if (dataSource->onChange)
                    dataSource->onChange();
            }
        }
    }

    infoEditing = false;
    infoEditButton.editing = false;
    infoEditButton.repaint();
    showDescription();
    for (auto* editor : { authorEditor.get(), descriptionEditor.get() })
        if (editor != nullptr)
            removeChildComponent (editor);
    authorEditor.reset();
    descriptionEditor.reset();
    resized();
    repaint();
}

//==============================================================================
UnifiedBrowserOverlay::Metrics UnifiedBrowserOverlay::metrics() const
{
    const auto w = getWidth();
    Metrics m;
    m.scale = juce::jmax (0.5f, (float) w / 1210.0f);
    m.header = (int) juce::jmax (48.0f, m.scale * 64.0f);
    m.left = (int) juce::jmax (80.0f, (float) w * 0.13f);
    m.columnWidth = (w - m.left) / 4;
    m.row = (int) juce::jmax (26.0f, m.scale * 34.0f);
    return m;
}

int UnifiedBrowserOverlay::warningHeight (const Metrics& m) const
{
    const auto width = m.columnWidth - 16;
    if (infoWarning.isEmpty() || width < 1)
        return 0;
    const auto font = makeSchemeFont (FontScheme::get().fontBody, *this);
    return (int) std::ceil (wrappedLayout (infoWarning, font, juce::Colours::white, (float) width).getHeight()) + 14;
}

void UnifiedBrowserOverlay::resized()
{
    const auto m = metrics();
    const auto h = getHeight();
    const auto w = getWidth();
    const auto L = m.left, cw = m.columnWidth, H = m.header, R = m.row;

    for (int i = 0; i < 3; ++i)
    {
        auto& column = columns[(size_t) i];
        column.scale = m.scale;
        column.setBounds (L + i * cw + 1, H, cw - 1, h - H);
        column.updateLayout();
    }

    const std::pair<juce::Component*, int> panel[] = {
        { &openButton, 0 },      { &saveButton, 1 },   { &saveAsButton, 2 },    { &renameButton, 3 },    { &newFolderButton, 4 },
        { &deleteButton, 5 },    { &favoriteButton, 6 }, { &favoritesToggle, 7 }, { &randomizeButton, 8 },
    };
    for (const auto& [component, k] : panel)
        if (component != &randomizeButton || randomizeButton.isVisible())
            component->setBounds (8, H + k * R, L - 16, R);

    closeButton.setBounds (w - 47, (H - 39) / 2, 39, 39);
    layoutHeaderToggles (m);

    if (nameEditor != nullptr)
        nameEditor->setBounds (L + cw, (H - 39) / 2, 2 * cw - 47, 39);
    if (okButton != nullptr)
        okButton->setBounds (L + 3 * cw - 43, (H - 39) / 2, 39, 39);

    layoutDescriptionPanel (m);
}

void UnifiedBrowserOverlay::layoutHeaderToggles (const Metrics& m)
{
    const auto R = m.row;
    const auto y = (m.header - R) / 2;
    const auto x0 = m.left + m.columnWidth + 12;
    const auto room = juce::jmax (0, 2 * m.columnWidth - 24);
    const auto b = (int) ((float) R * 0.45f);
    const auto font = makeSchemeFont (FontScheme::get().fontBody, *this);
    const auto natural = [&] (const Toggle& t) { return ceilWidth (font, t.getTitle()) + 20 + b; };

    if (dataSource != nullptr && dataSource->getTitle() == presetsTitle)
    {
        auto ws = natural (loadSequenceToggle), wa = natural (loadArpToggle), wk = natural (keepOpenToggle);
        auto sep = ceilWidth (font, "  |  ");
        const auto total = ws + wa + wk + 2 * sep;
        if (! (total <= room || total < 1))
        {
            const auto f = (double) room / (double) total;
            ws = (int) (ws * f);
            wa = (int) (wa * f);
            wk = (int) (wk * f);
            sep = (int) (sep * f);
        }
        loadSequenceToggle.setBounds (x0, y, ws, R);
        loadArpToggle.setBounds (x0 + ws + sep, y, wa, R);
        keepOpenToggle.setBounds (x0 + ws + sep + wa + sep, y, wk, R);
    }
    else
    {
        keepOpenToggle.setBounds (x0, y, juce::jmin (natural (keepOpenToggle), room), R);
        loadArpToggle.setBounds (x0, y, 0, R);
        loadSequenceToggle.setBounds (x0, y, 0, R);
    }
}

void UnifiedBrowserOverlay::layoutDescriptionPanel (const Metrics& m)
{
    const auto x3 = m.left + 3 * m.columnWidth;
    const auto w4 = getWidth() - x3;
    const auto R = m.row;
    const auto y0 = m.header + warningHeight (m);
    const auto a = ceilWidth (makeSchemeFont (FontScheme::get().fontBody, *this), "AUTHOR");

    if (authorEditor != nullptr)
        authorEditor->setBounds (x3 + a + 20, y0 + 5, w4 - a - 28, R - 7);
    infoEditButton.setBounds (x3 + 8, y0 + R, w4 - 16, R);

    const juce::Rectangle<int> area (x3 + 8, y0 + 2 * R, w4 - 16, juce::jmax (40, getHeight() - (y0 + 2 * R) - 7));
    if (descriptionEditor != nullptr)
        descriptionEditor->setBounds (area);
    if (descriptionViewport != nullptr && descriptionContent != nullptr)
    {
        descriptionViewport->setBounds (area);
        auto width = descriptionViewport->getWidth() - 10;
        if (width < 20)
            width = 200;
        descriptionContent->setSize (width, juce::jmax (descriptionContent->textHeight (width) + 4, descriptionViewport->getHeight()));
    }
}

//==============================================================================
void UnifiedBrowserOverlay::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto corner = getScaledUnit (*this);
    g.setColour (findColour (backgroundColourId));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), corner);
    if (dataSource == nullptr)
        return;

    const auto m = metrics();
    const auto L = m.left, cw = m.columnWidth, H = m.header, R = m.row;
    const auto fill = findColour (fillColourId);
    const auto primary = findColour (textPrimaryColourId);
    const auto body = makeSchemeFont (FontScheme::get().fontBody, *this);

    if (nameEditor != nullptr && nameEditor->isVisible())
    {
        g.setColour (fill);
        g.fillRoundedRectangle (nameEditor->getBounds().toFloat(), corner);
    }

    g.setColour (findColour (accentColourId));
    g.setFont (makeSchemeFont (FontScheme::get().fontTitle, *this));
    g.drawText (dataSource->getTitle(), juce::Rectangle<int> (12, 0, juce::jmax (0, w - 24), H), juce::Justification::centredLeft, true);

    g.setColour (primary);
    drawCloseCross (g, closeButton.getBounds().toFloat());

    g.setColour (fill);
    if (h > H)
        for (const auto x : { L, L + cw, L + 2 * cw, L + 3 * cw })
            g.fillRect (x, H, 1, h - H);
    g.fillRect (0, H - 1, w, 1);

    if (infoVisible)
    {
        const auto x3 = L + 3 * cw;
        const auto y0 = H + warningHeight (m);
        const auto a = ceilWidth (body, "AUTHOR");
        if (infoWarning.isNotEmpty() && cw > 16)
        {
            const auto layout = wrappedLayout (infoWarning, body, primary, (float) (cw - 16));
            layout.draw (g, juce::Rectangle<float> ((float) x3 + 8.0f, (float) H + 8.0f, (float) (cw - 16), layout.getHeight()));
        }
        g.setFont (body);
        g.setColour (primary);
        g.drawText ("AUTHOR", juce::Rectangle<int> (x3 + 8, y0, a + 12, R), juce::Justification::centredLeft, false);
        if (! infoEditing)
        {
            g.setColour (findColour (accentColourId));
            g.drawText (infoAuthor, juce::Rectangle<int> (x3 + a + 20, y0, cw - a - 28, R), juce::Justification::centredLeft, true);
        }
        g.setColour (primary);
        g.drawText ("DESCRIPTION", juce::Rectangle<int> (x3 + 8, y0 + R, ceilWidth (body, "DESCRIPTION") + 12, R),
                    juce::Justification::centredLeft, false);
    }

    g.setColour (findColour (borderColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, w - 1), (float) juce::jmax (0, h - 1), corner, 1.0f);

    paintButtons (g);
}

void UnifiedBrowserOverlay::paintButtons (juce::Graphics& g)
{
    using Painter = void (*) (juce::Graphics&, float, float, float, const juce::PathStrokeType&);
    const std::pair<juce::TextButton*, Painter> buttons[] = {
        { &openButton, drawOpenIcon },       { &saveButton, drawSaveIcon },           { &saveAsButton, drawSaveIcon },
        { &renameButton, drawRenameIcon },   { &newFolderButton, drawNewFolderIcon }, { &deleteButton, drawDeleteIcon },
        { &favoriteButton, drawStarOutlineIcon }, { &randomizeButton, drawRandomizeIcon },
    };

    const auto selectedIsFavourite = dataSource != nullptr && selectedName.isNotEmpty()
                                     && dataSource->getFavorites().favorites.count (favouriteKey (selectedFolder, selectedName)) > 0;
    g.setFont (makeSchemeFont (FontScheme::get().fontBody, *this));

    for (auto [button, painter] : buttons)
    {
        if (! button->isVisible())
            continue;
        const auto b = button->getBounds().toFloat();
        auto colour = findColour (button->isEnabled() ? textPrimaryColourId : textInactiveColourId);
        if ((button == &deleteButton && deleteArmed) || (button == &saveAsButton && saveAsArmed) || (button == &saveButton && savedFlash))
            colour = findColour (accentColourId);
        if (button == &favoriteButton && button->isEnabled() && selectedIsFavourite)
            painter = drawStarFilledIcon;

        const auto i = b.getHeight() * 0.45f;
        const auto k = i / 24.0f;
        g.setColour (colour);
        painter (g, b.getX() + 4.0f, b.getY() + b.getHeight() / 2.0f - 12.0f * k, k, iconStroke (k));

        g.drawText (buttonLabel (*button), juce::Rectangle<int> ((int) (b.getX() + i + 8.0f), (int) b.getY(), (int) (b.getWidth() - i - 12.0f), (int) b.getHeight()),
                    juce::Justification::centredLeft, true);
    }
}

juce::String UnifiedBrowserOverlay::buttonLabel (const juce::TextButton& button) const
{
    if ((&button == &deleteButton && deleteArmed) || (&button == &saveAsButton && saveAsArmed))
        return "YOU SURE?";
    if (&button == &saveButton && savedFlash)
        return "SAVED";
    return button.getTitle();
}

void UnifiedBrowserOverlay::paintOverChildren (juce::Graphics& g)
{
    if (okButton != nullptr && okButton->isVisible())
    {
        const auto b = okButton->getBounds().toFloat();
        const auto k = b.getHeight() * 0.5f / 24.0f;
        g.setColour (findColour (textPrimaryColourId));
        drawSaveIcon (g, b.getCentreX() - 12.0f * k, b.getCentreY() - 12.0f * k, k, iconStroke (k));
    }

    g.setColour (findColour (textInactiveColourId));
    g.setFont (makeSchemeFont (FontScheme::get().fontBody, *this));
    for (const auto& [left, right] : { std::pair<Toggle*, Toggle*> { &loadSequenceToggle, &loadArpToggle },
                                       std::pair<Toggle*, Toggle*> { &loadArpToggle, &keepOpenToggle } })
    {
        const auto gap = right->getX() - left->getRight();
        if (left->isVisible() && right->isVisible() && left->getWidth() > 0 && right->getWidth() > 0 && gap > 0)
            g.drawText ("|", juce::Rectangle<int> (left->getRight(), left->getY(), gap, left->getHeight()),
                        juce::Justification::centred, false);
    }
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
