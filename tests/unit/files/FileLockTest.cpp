// The lock a read-change-write of a shared file holds: it keeps out a second holder in this process
// and in another one, and is free again once its holder is gone, even when the holder died.
#include "core/bindings/filesystem/FileLock.h"
#include "support/ForkedChild.h"

#include <gtest/gtest.h>

using core::bindings::filesystem::FileLock;

namespace
{
struct Folder
{
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("tessarin-lock-" + juce::Uuid().toString());
    Folder() { root.createDirectory(); }
    ~Folder() { root.deleteRecursively(); }
};

TEST (FileLock, KeepsOutASecondHolderInThisProcessUntilTheFirstIsGone)
{
    Folder folder;
    const auto target = folder.root.getChildFile ("favorites.json");
    {
        const FileLock first (target);
        ASSERT_TRUE (first.isLocked());
        EXPECT_TRUE (FileLock::lockFileFor (target).existsAsFile());
        EXPECT_EQ (FileLock::lockFileFor (target).getFileName(), ".favorites.json.lock");
        EXPECT_FALSE (FileLock (target, 0).isLocked()) << "a second instance in the same process is kept out";
        EXPECT_TRUE (FileLock (folder.root.getChildFile ("other.json"), 0).isLocked()) << "another file is not";
    }
    EXPECT_TRUE (FileLock (target, 0).isLocked());
    EXPECT_FALSE (target.exists()) << "the target itself is not touched";

    EXPECT_FALSE (FileLock (folder.root.getChildFile ("missing/favorites.json"), 0).isLocked()) << "no folder, no lock";
    EXPECT_FALSE (FileLock (juce::File(), 0).isLocked());
}

TEST (FileLock, KeepsOutAnotherProcessUntilItsHolderEnds)
{
    Folder folder;
    const auto target = folder.root.getChildFile ("TessarinKovo.settings");

    for (const bool holderDies : { false, true })
    {
        SCOPED_TRACE (holderDies ? "holder killed" : "holder ends");
        ForkedChild::Signal held, release;
        ForkedChild holder ([&] {
            const FileLock lock (target);
            if (! lock.isLocked())
                return false;
            held.raise();
            release.wait();
            if (holderDies)
                ::_exit (9); // ends without any clean-up of its own
            return true;
        });

        ASSERT_TRUE (held.wait());
        EXPECT_FALSE (FileLock (target, 0).isLocked()) << "held by the other process";
        release.raise();
        EXPECT_EQ (holder.succeeded(), ! holderDies);
        EXPECT_TRUE (FileLock (target, 0).isLocked()) << "free once the holder is gone";
    }
}

TEST (FileLock, AWaitingHolderGetsTheLockWhenItIsFreed)
{
    Folder folder;
    const auto target = folder.root.getChildFile ("favorites.json");
    ForkedChild::Signal locked, waiting;

    // Forked before the lock is taken: a child forked while it is held would share its holder's
    // open file, and with it the lock.
    ForkedChild waiter ([&] {
        if (! locked.wait())
            return false;
        waiting.raise();
        // Waits far longer than the test takes; the lock is freed as soon as the child says it waits.
        return FileLock (target, 60 * 1000).isLocked();
    });

    auto lock = std::make_unique<FileLock> (target);
    ASSERT_TRUE (lock->isLocked());
    locked.raise();
    ASSERT_TRUE (waiting.wait());
    lock.reset();
    EXPECT_TRUE (waiter.succeeded());
}
} // namespace
