#pragma once

#include "generator/presets/browser/BrowserClickOutsideDetector.h"
#include "generator/presets/browser/BrowserCloseButton.h"
#include "generator/presets/browser/BrowserColumn.h"
#include "generator/presets/browser/BrowserDescriptionContent.h"
#include "generator/presets/browser/BrowserFavoritesToggle.h"
#include "generator/presets/browser/BrowserInfoEditButton.h"
#include "generator/presets/browser/BrowserKeepOpenToggle.h"
#include "generator/presets/browser/BrowserLoadArpToggle.h"
#include "generator/presets/browser/BrowserLoadSequenceToggle.h"
#include "generator/presets/browser/BrowserToggle.h"
#include "generator/presets/menus/FileMenuDataSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

// The name editor's modes.
enum InlineEditMode
{
    editNone = 0,
    editSaveAs = 1,
    editNewFolder = 2,
    editRenameFile = 3,
    editRenameFolder = 4
};

// The one browser panel of the generator editor, for presets and kit mappings alike: three columns
// of the bound data source's tree, a left panel of actions and the favourites view, header toggles,
// an author and description panel, and in-place name editing. It never touches files itself.
class UnifiedBrowserOverlay : public juce::Component, private juce::Timer
{
public:
    // The widgets live in files of their own; these are the names the overlay's members go by.
    using ClickOutsideDetector = BrowserClickOutsideDetector;
    using CloseButtonComponent = BrowserCloseButton;
    using Toggle = BrowserToggle;
    using KeepOpenToggle = BrowserKeepOpenToggle;
    using LoadArpToggle = BrowserLoadArpToggle;
    using LoadSequenceToggle = BrowserLoadSequenceToggle;
    using FavoritesToggle = BrowserFavoritesToggle;
    using InfoEditButton = BrowserInfoEditButton;
    using DescriptionContent = BrowserDescriptionContent;

    static constexpr juce::uint32 clickOutsideGuardMs = 100;
    static constexpr int savedFlashMs = 1500;
    static constexpr int maxAuthorLength = 100;
    static constexpr int maxDescriptionLength = 1000;
    // Keeps name + ".xml" (and the trash's own suffixes) inside the file system's 255-byte limit.
    static constexpr int maxNameLength = 200;

    UnifiedBrowserOverlay();
    ~UnifiedBrowserOverlay() override;

    std::function<void()> onClose;
    std::function<void (bool)> onLoadArpChanged;
    std::function<void (bool)> onLoadSequenceChanged;

    ClickOutsideDetector clickOutsideDetector { this };
    FileMenuDataSource* dataSource = nullptr;
    juce::uint32 openedAtMs = 0;
    CloseButtonComponent closeButton;
    juce::TextButton openButton, saveButton, saveAsButton, renameButton, newFolderButton, deleteButton, favoriteButton,
        randomizeButton;
    bool favoritesOnly = false;
    KeepOpenToggle keepOpenToggle;
    LoadArpToggle loadArpToggle;
    LoadSequenceToggle loadSequenceToggle;
    FavoritesToggle favoritesToggle;
    bool deleteArmed = false;
    // SAVE AS onto an existing user file waits for a second press of the same name.
    bool saveAsArmed = false;
    juce::String saveAsArmedName;
    bool savedFlash = false;
    std::array<BrowserColumn, 3> columns;
    std::array<juce::String, 3> columnFolder;
    juce::String selectedName, selectedFolder;
    bool folderPicked = false;

    InlineEditMode editMode = editNone;
    juce::String editFolder, editOldName, editOldFolder, editFolderPath;
    int editColumn = -1;
    std::unique_ptr<juce::TextEditor> nameEditor;
    std::unique_ptr<juce::TextButton> okButton;

    juce::String infoAuthor, infoDescription, infoWarning;
    bool infoVisible = false;
    bool infoEditing = false;
    bool infoReadOnly = false;
    // The file the open info edit was begun on and what it held then; the edit is written there
    // and nowhere else.
    struct InfoEditOrigin
    {
        juce::String name, folder, author, description;
    };
    InfoEditOrigin infoEditOrigin;
    std::unique_ptr<juce::TextEditor> authorEditor, descriptionEditor;
    std::unique_ptr<juce::Viewport> descriptionViewport;
    std::unique_ptr<DescriptionContent> descriptionContent;
    InfoEditButton infoEditButton;

    // Binds the data source and shows the overlay on its current file.
    void open (FileMenuDataSource& source);
    // Cancels a name edit, commits an info edit, hides the overlay and calls onClose.
    void close();
    void applyScrollbarColours();

    // Selection and actions.
    void rebuildColumns();
    void showFavoritesColumn();
    void refreshColumnsUpTo (int column, const juce::String& name);
    void updateButtons();
    void updateHeaderToggles();
    void updateDescriptionPanel();
    void showDescription();
    void openSelected();
    void saveClicked();
    void renameClicked();
    void newFolderClicked();
    void deleteClicked();
    void favoriteClicked();
    void randomizeClicked();

    void columnFolderSelected (int column, const juce::String& name);
    void columnFolderDeselected (int column);
    void columnEntrySelected (int column, const juce::String& name);
    void columnEntryDeselected();
    void columnEntryDoubleClicked (int column, const juce::String& name);
    void columnEmptyClicked();

    // Name and info editing.
    void beginSaveAs();
    void beginInlineEdit (InlineEditMode mode, const juce::String& text, const juce::String& folder, int column,
                          const juce::String& oldName, const juce::String& oldFolder);
    void cancelPendingEdit();
    void commitInlineEdit();
    void toggleInfoEdit();
    void commitInfoEdit();

    // A typed name as it would be used: illegal characters dropped, trimmed, no trailing dots or
    // spaces, at most maxNameLength characters and as many UTF-8 bytes.
    static juce::String cleanTypedName (const juce::String& typed);
    static juce::String favouriteKey (const juce::String& folder, const juce::String& name);
    // What a left-panel button reads: its label, or its status ("YOU SURE?", "SAVED").
    juce::String buttonLabel (const juce::TextButton& button) const;

    // Geometry of the current size.
    struct Metrics
    {
        float scale;
        int header, left, columnWidth, row;
    };
    Metrics metrics() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

private:
    void timerCallback() override;

    int deepestPickedIndex() const;
    // The deepest picked folder that is not factory content, searched from column 2 down; -1 when none.
    int deepestUserFolderIndex() const;
    // Where SAVE AS and NEW FOLDER put their file or folder: the deepest picked user folder once a
    // folder was clicked since opening, else the root (-1).
    int targetFolderIndex() const;
    bool isProtectedFile (const juce::String& name, const juce::String& folder) const;
    // The presets browser shows the two load switches beside KEEP OPEN.
    bool showsPresets() const;
    static bool isProtectedFolder (const juce::String& path);
    // In the favourites view a row is told apart by its own key, not by its name.
    juce::String folderOfClickedRow (int column) const;
    void layoutHeaderToggles (const Metrics& m);
    void layoutDescriptionPanel (const Metrics& m);
    int warningHeight (const Metrics& m) const;
    void paintButtons (juce::Graphics& g);
    void repaintColumns();
    // No folder picked in any column and no file selected.
    void clearPicks();
    void removeDetector();
    void disarmSaveAs();
    // The file row of that name in the folder as the data source lists it; an empty row when none.
    FileMenuEntry findFileRow (const juce::String& name, const juce::String& folder);
};
