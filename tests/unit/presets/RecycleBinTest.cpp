#include "generator/presets/RecycleBin.h"
#include "unit/foundation_data/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

// Browser deletions go to the user's trash and never delete anything for good.
namespace
{
struct ScopedDataHome
{
    explicit ScopedDataHome (const juce::String& path)
    {
        if (const char* old = std::getenv ("XDG_DATA_HOME"))
            previous = old;
        ::setenv ("XDG_DATA_HOME", path.toRawUTF8(), 1);
    }
    ~ScopedDataHome()
    {
        if (previous.isEmpty())
            ::unsetenv ("XDG_DATA_HOME");
        else
            ::setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
    }
    juce::String previous;
};

TEST (RecycleBin, FilesAndFoldersLandInTheTrashWithTheirOrigin)
{
    ScratchFolder scratch;
    ScopedDataHome home (scratch.file ("data").getFullPathName());
    const auto trash = scratch.file ("data/Trash");
    EXPECT_EQ (RecycleBin::userTrashFolder(), trash);

    const auto first = scratch.write ("lib/My Kit%1.xml", "one");
    ASSERT_TRUE (RecycleBin::moveToTrash (first));
    EXPECT_FALSE (first.exists());
    EXPECT_EQ (trash.getChildFile ("files/My Kit%1.xml").loadFileAsString(), "one");
    for (const char* folder : { "", "files", "info" })
    {
        struct stat info {};
        ASSERT_EQ (::stat (trash.getChildFile (folder).getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0700u) << "the trash is private: " << folder;
    }

    const auto info = trash.getChildFile ("info/My Kit%1.xml.trashinfo").loadFileAsString();
    const auto lines = juce::StringArray::fromLines (info.trim());
    ASSERT_EQ (lines.size(), 3) << info;
    EXPECT_EQ (lines[0], "[Trash Info]");
    EXPECT_EQ (lines[1], "Path=" + scratch.root.getFullPathName().replace (" ", "%20") + "/lib/My%20Kit%251.xml");
    EXPECT_TRUE (lines[2].startsWith ("DeletionDate=")) << lines[2];
    EXPECT_EQ (lines[2].length(), juce::String ("DeletionDate=2024-01-01T00:00:00").length());

    // A second item of the same name gets a name of its own; nothing in the trash is replaced.
    const auto second = scratch.write ("lib/My Kit%1.xml", "two");
    ASSERT_TRUE (RecycleBin::moveToTrash (second));
    EXPECT_EQ (trash.getChildFile ("files/My Kit%1.xml").loadFileAsString(), "one");
    EXPECT_EQ (trash.getChildFile ("files/My Kit%1.xml.2").loadFileAsString(), "two");
    EXPECT_TRUE (trash.getChildFile ("info/My Kit%1.xml.2.trashinfo").existsAsFile());

    scratch.write ("lib/Folder/inner.xml", "x");
    ASSERT_TRUE (RecycleBin::moveToTrash (scratch.file ("lib/Folder")));
    EXPECT_TRUE (trash.getChildFile ("files/Folder/inner.xml").existsAsFile());
    EXPECT_FALSE (scratch.file ("lib/Folder").exists());

    EXPECT_FALSE (RecycleBin::moveToTrash (scratch.file ("lib/missing.xml")));
}

TEST (RecycleBin, ALinkIsTrashedItselfAndItsTargetStays)
{
    ScratchFolder scratch;
    ScopedDataHome home (scratch.file ("data").getFullPathName());
    const auto victim = scratch.write ("victim.txt", "keep me");
    const auto link = scratch.file ("lib/link.xml");
    link.getParentDirectory().createDirectory();
    ASSERT_TRUE (victim.createSymbolicLink (link, true));

    ASSERT_TRUE (RecycleBin::moveToTrash (link));
    EXPECT_EQ (victim.loadFileAsString(), "keep me");
    EXPECT_TRUE (scratch.file ("data/Trash/files/link.xml").isSymbolicLink());
}

TEST (RecycleBin, WithoutAWritableTrashTheItemStays)
{
    ScratchFolder scratch;
    const auto item = scratch.write ("lib/Kit.xml", "data");
    // A plain file where the data folder should be: no trash can be made below it, even as root.
    const auto blocker = scratch.write ("blocker", "");
    {
        ScopedDataHome home (blocker.getFullPathName());
        EXPECT_FALSE (RecycleBin::moveToTrash (item));
        EXPECT_FALSE (RecycleBin::moveToTrash (scratch.file ("lib")));
    }
    EXPECT_EQ (item.loadFileAsString(), "data");

    // An info folder that cannot be made stops the move too, and leaves no half entry behind.
    scratch.write ("trash2/info", "");
    EXPECT_FALSE (RecycleBin::moveToTrashFolder (item, scratch.file ("trash2")));
    EXPECT_EQ (item.loadFileAsString(), "data");
    EXPECT_EQ (scratch.file ("trash2/files").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // A relative XDG_DATA_HOME is not a place to trash into; the home folder's trash is used.
    ScopedDataHome relative ("relative/data");
    EXPECT_EQ (RecycleBin::userTrashFolder(),
               juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash"));
}
} // namespace
