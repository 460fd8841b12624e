#pragma once

#include <juce_core/juce_core.h>

#include <map>

// A fresh folder per test, removed afterwards, with small helpers to lay out file trees.
struct ScratchFolder
{
    // Test cases run as parallel processes, so the name must be unique, not merely unused.
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("tessarin-data-" + juce::Uuid().toString());

    ScratchFolder() { root.createDirectory(); }
    ~ScratchFolder() { root.deleteRecursively (false); }

    juce::File file (const juce::String& relative) const { return root.getChildFile (relative); }

    juce::File write (const juce::String& relative, const juce::String& content) const
    {
        auto f = file (relative);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (content);
        return f;
    }

    // Dates every file and folder below a folder years back, so a later rewrite shows in a snapshot
    // however soon it comes.
    static void backdate (const juce::File& folder)
    {
        const juce::Time longAgo (2001, 0, 1, 0, 0);
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                                    juce::File::FollowSymlinks::no))
            f.setLastModificationTime (longAgo);
    }

    // Every file and folder below a folder with its size and modification time, keyed by the
    // path relative to it: equal snapshots mean nothing was created, removed or rewritten.
    static std::map<juce::String, juce::String> snapshot (const juce::File& folder)
    {
        std::map<juce::String, juce::String> result;

        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                                    juce::File::FollowSymlinks::no))
            result[f.getRelativePathFrom (folder)] = juce::String (f.getSize()) + " "
                                                     + juce::String (f.getLastModificationTime().toMilliseconds())
                                                     + (f.isDirectory() ? " dir" : " file");
        return result;
    }
};
