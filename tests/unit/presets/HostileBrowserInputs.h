#pragma once

#include "generator/presets/menus/FileMenuDataSource.h"
#include "unit/foundation_data/ScratchFolder.h"

#include <gtest/gtest.h>

// Plants victim files beside a library's user folder, above it and outside it, links from the user
// folder to them, and runs every browser action with names and folders that would leave the user
// folder. None may succeed, nothing outside the user folder may change, nothing reaches the trash.
namespace browser_test
{
inline void expectHostileInputsActOnNothing (FileMenuDataSource& source, const juce::File& user,
                                            const juce::File& watched, const juce::String& rootTag)
{
    ScratchFolder outside;
    const auto document = "<" + rootTag + " presetVersion='3.0'><Description>victim</Description></" + rootTag + ">";
    const auto beside = user.getSiblingFile ("victim.xml");
    beside.replaceWithText (document);
    watched.getChildFile ("victim.xml").replaceWithText (document);
    const auto victimOutside = outside.write ("victim.xml", document);
    outside.write ("Folder/victim.xml", document);
    user.getChildFile ("Box").createDirectory();
    user.getChildFile ("Real.xml").replaceWithText (document);
    user.getChildFile ("Box/Inner.xml").replaceWithText (document);
    ASSERT_TRUE (outside.file ("Folder").createSymbolicLink (user.getChildFile ("Linked"), true));
    ASSERT_TRUE (victimOutside.createSymbolicLink (user.getChildFile ("link.xml"), true));
    source.refresh();

    const auto userPrefix = user.getRelativePathFrom (watched) + "/";
    auto snapshotOutsideUser = [&] {
        auto all = ScratchFolder::snapshot (watched);
        for (auto it = all.begin(); it != all.end();)
            it = it->first.startsWith (userPrefix) ? all.erase (it) : std::next (it);
        for (const auto& [path, stamp] : ScratchFolder::snapshot (outside.root))
            all["outside/" + path] = stamp;
        return all;
    };
    const auto before = snapshotOutsideUser();
    const auto userBefore = ScratchFolder::snapshot (user);

    const juce::String names[] = { "../victim", "..", ".", "../../victim", victimOutside.getFullPathName(),
                                   "/victim", "a/../../victim", "..\\victim", "link", juce::String::fromUTF8 ("..\0x", 4), "" };
    const juce::String folders[] = { "..", "../..", "../../..", "Linked", "a/../..", "/", outside.root.getFullPathName(),
                                     "..\\..", "User/../..", "./..", "Linked/.." };

    for (const auto& name : names)
        for (const auto& folder : { juce::String(), juce::String ("Linked"), juce::String ("..") })
        {
            SCOPED_TRACE ("name '" + name + "' in '" + folder + "'");
            EXPECT_FALSE (source.deleteEntry (name, folder));
            EXPECT_FALSE (source.renameEntry (name, "Renamed", folder));
            EXPECT_FALSE (source.renameEntry ("Real", name, folder));
            EXPECT_FALSE (source.setEntryInfo (name, folder, "owned", "owned"));
            EXPECT_FALSE (source.saveAs (name, folder));
            EXPECT_FALSE (source.loadEntry (name, folder));
            if (name != "link" || folder.isNotEmpty()) // a real folder called "link" would be fine
            {
                EXPECT_FALSE (source.createFolder (name, folder));
            }
            EXPECT_EQ (source.getEntryInfo (name, folder).description, "");
        }

    for (const auto& folder : folders)
    {
        SCOPED_TRACE ("folder '" + folder + "'");
        EXPECT_FALSE (source.deleteFolder (folder));
        EXPECT_FALSE (source.renameFolder (folder, "Moved"));
        EXPECT_FALSE (source.renameFolder ("Box", folder));
        EXPECT_FALSE (source.saveAs ("Dropped", folder));
        EXPECT_FALSE (source.createFolder ("Made", folder));
        EXPECT_FALSE (source.deleteEntry ("victim", folder));
        EXPECT_TRUE (source.getEntries (folder).empty());
    }

    for (const auto& row : source.getEntries (""))
        EXPECT_NE (row.name, "Linked") << "a linked folder is not listed";

    EXPECT_EQ (snapshotOutsideUser(), before);
    EXPECT_EQ (ScratchFolder::snapshot (user), userBefore);
    EXPECT_EQ (beside.loadFileAsString(), document);
    EXPECT_FALSE (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash/files/victim.xml").exists());
}
} // namespace browser_test
