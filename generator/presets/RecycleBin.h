#pragma once

#include <juce_core/juce_core.h>

// Browser deletions: files and folders go to the user's trash, where they can be restored from.
// Nothing is ever deleted for good: when no trash can be written the item stays and the call fails.
class RecycleBin
{
public:
    static bool moveToTrash (const juce::File& item);

    // The freedesktop layout below trashFolder: the item in "files", its origin and time in
    // "info/<name>.trashinfo"; both folders are created when missing.
    static bool moveToTrashFolder (const juce::File& item, const juce::File& trashFolder);

    // $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when that variable is unset or not absolute.
    static juce::File userTrashFolder();
};
