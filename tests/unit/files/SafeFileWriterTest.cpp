#include "core/bindings/filesystem/SafeFileWriter.h"
#include "support/ChildProcessRun.h"
#include "support/ForkedChild.h"

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

using core::bindings::filesystem::SafeFileWriter;

namespace
{
struct Folder
{
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("tessarin-writer-" + juce::Uuid().toString());
    Folder() { root.createDirectory(); }
    ~Folder() { root.deleteRecursively(); }

    juce::StringArray names() const
    {
        juce::StringArray result;
        for (const auto& f : root.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            result.add (f.getFileName());
        result.sort (false);
        return result;
    }
};

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// Distinct bytes at every position, so a file cut short or mixed with another shows.
juce::MemoryBlock pattern (size_t size, int seed)
{
    juce::MemoryBlock block (size);
    for (size_t i = 0; i < size; ++i)
        static_cast<char*> (block.getData())[i] = (char) ('a' + (int) ((i * 7 + (size_t) seed) % 26));
    return block;
}
} // namespace

TEST (SafeFileWriter, ReplacesTheWholeFileAndLeavesNothingElse)
{
    Folder folder;
    const auto target = folder.root.getChildFile ("Fill.xml");
    ASSERT_TRUE (SafeFileWriter::replaceWithData (target, pattern (9146, 1)));
    ASSERT_TRUE (SafeFileWriter::replaceWithData (target, pattern (300, 2)));

    EXPECT_TRUE (bytesOf (target) == pattern (300, 2));
    EXPECT_EQ (folder.names(), juce::StringArray ("Fill.xml"));

    ASSERT_TRUE (SafeFileWriter::replaceWithData (target, nullptr, 0));
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);
}

TEST (SafeFileWriter, TextTakesTheLineEndingsAskedFor)
{
    Folder folder;
    const auto target = folder.root.getChildFile ("a.json");
    ASSERT_TRUE (SafeFileWriter::replaceWithText (target, juce::String::fromUTF8 ("{\n  \"k\": \"\xc3\xa9\"\n}"), "\r\n"));
    EXPECT_EQ (target.loadFileAsString(), juce::String::fromUTF8 ("{\r\n  \"k\": \"\xc3\xa9\"\r\n}"));
    EXPECT_EQ (target.getSize(), 17); // UTF-8, no byte-order mark

    ASSERT_TRUE (SafeFileWriter::replaceWithText (target, "one\ntwo"));
    EXPECT_EQ (target.loadFileAsString(), "one\ntwo");
}

TEST (SafeFileWriter, RefusesATargetItCannotReplace)
{
    Folder folder;
    const auto subFolder = folder.root.getChildFile ("sub");
    ASSERT_TRUE (subFolder.createDirectory());

    EXPECT_FALSE (SafeFileWriter::replaceWithText (folder.root.getChildFile ("missing/a.txt"), "x"));
    EXPECT_FALSE (SafeFileWriter::replaceWithText (subFolder, "x"));
    EXPECT_FALSE (SafeFileWriter::replaceWithText ({}, "x"));
    EXPECT_TRUE (subFolder.isDirectory());
    EXPECT_EQ (folder.names(), juce::StringArray ("sub"));
}

// A full disk: every file the child writes may grow to 4 KiB only. A write that fits goes through;
// one that does not reports failure and leaves the old file byte for byte, with no temporary file.
TEST (SafeFileWriter, AWriteThatDoesNotFitLeavesTheOldFileWhole)
{
    struct Case
    {
        size_t oldSize, newSize;
        bool fits;
    };
    const Case cases[] = {
        { 9146, 9000, false }, // the preset that became its new version's first 4 KiB
        { 100, 4097, false },  // one byte over
        { 9146, 4096, true },
        { 1, 10, true },       // shorter than the stream's own buffer
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.oldSize) + " -> " + juce::String (c.newSize));
        Folder folder;
        const auto target = folder.root.getChildFile ("Fill.xml");
        ASSERT_TRUE (target.replaceWithData (pattern (c.oldSize, 1).getData(), c.oldSize));

        const auto outcome = ChildProcessRun::runWithFileSizeLimit (4096, [&]
                                                                    { return SafeFileWriter::replaceWithData (target, pattern (c.newSize, 2)) == c.fits; });
        EXPECT_EQ (outcome, ChildProcessRun::Outcome::passed) << toString (outcome);
        const auto expected = pattern (c.fits ? c.newSize : c.oldSize, c.fits ? 2 : 1);
        EXPECT_EQ (target.getSize(), (juce::int64) expected.getSize());
        EXPECT_TRUE (bytesOf (target) == expected);
        EXPECT_EQ (folder.names(), juce::StringArray ("Fill.xml"));
    }
}

TEST (SafeFileWriter, AWriterKilledMidWriteLeavesNothingAListingOfTheFolderShows)
{
    Folder folder;
    const auto target = folder.root.getChildFile ("Fill.xml");
    ASSERT_TRUE (target.replaceWithData (pattern (9146, 1).getData(), 9146));

    // The writer writes in 64 KiB pieces: the second starts at the cap, where the kernel kills it with
    // SIGXFSZ, as a crash would, its temporary file half written.
    ForkedChild child ([&]
                       {
                           ::signal (SIGXFSZ, SIG_DFL);
                           const rlimit cap { 1 << 16, 1 << 16 };
                           ::setrlimit (RLIMIT_FSIZE, &cap);
                           SafeFileWriter::replaceWithData (target, pattern (100000, 2));
                           return true;
                       });
    EXPECT_FALSE (child.succeeded()) << "the writer was meant to be killed";

    EXPECT_TRUE (bytesOf (target) == pattern (9146, 1));
    EXPECT_EQ (folder.names().size(), 2) << "the killed writer's temporary file stays";
    EXPECT_EQ (folder.root.findChildFiles (juce::File::findFiles, false, "*.xml", juce::File::FollowSymlinks::no).size(), 1)
        << folder.names().joinIntoString (", ");
}
