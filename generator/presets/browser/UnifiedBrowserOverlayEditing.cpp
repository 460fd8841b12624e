// The overlay's name editing (SAVE AS, NEW FOLDER, RENAME) and its author and description editing.
#include "generator/presets/browser/UnifiedBrowserOverlay.h"

#include "core/bindings/filesystem/FileNameRules.h"
#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/presets/FavoritesStore.h"
#include "generator/presets/browser/CappedNameFilter.h"

#include <utility>

namespace fs = core::bindings::filesystem;
using namespace KovoColourIds;

namespace
{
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
} // namespace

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
    nameEditor->setInputFilter (new CappedNameFilter (maxNameLength), true);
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
    // Only an editor on screen takes the focus.
    if (nameEditor->isShowing())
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

