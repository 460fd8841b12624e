// Where the per-user configuration lives on Linux (the XDG configuration folder) and how a file
// kept at an older place is taken over once.
#include "ScratchFolder.h"

#include "core/bindings/filesystem/UserConfigFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using core::bindings::filesystem::UserConfigFolder;

namespace
{
// Sets XDG_CONFIG_HOME (or removes it for a null value) while in scope.
struct ConfigHomeVariable
{
    explicit ConfigHomeVariable (const char* value)
    {
        if (const char* old = std::getenv ("XDG_CONFIG_HOME"))
            previous = old;
        if (value != nullptr)
            ::setenv ("XDG_CONFIG_HOME", value, 1);
        else
            ::unsetenv ("XDG_CONFIG_HOME");
    }
    ~ConfigHomeVariable()
    {
        if (previous.isNotEmpty())
            ::setenv ("XDG_CONFIG_HOME", previous.toRawUTF8(), 1);
        else
            ::unsetenv ("XDG_CONFIG_HOME");
    }
    juce::String previous;
};
} // namespace

TEST (UserConfigFolder, FollowsAnAbsoluteXdgConfigHomeElseTheDotConfigFolder)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    struct Case
    {
        const char* value; // null: not set
        juce::File expected;
    };
    const Case cases[] = {
        { "/srv/someone/settings", juce::File ("/srv/someone/settings") },
        { nullptr, home.getChildFile (".config") },
        { "", home.getChildFile (".config") },
        { "relative/config", home.getChildFile (".config") }, // invalid by the XDG rules
        { "~/elsewhere", home.getChildFile (".config") },
    };
    for (const auto& c : cases)
    {
        ConfigHomeVariable variable (c.value);
        EXPECT_EQ (UserConfigFolder::configHome(), c.expected) << (c.value != nullptr ? c.value : "(unset)");
        EXPECT_EQ (UserConfigFolder::productFolder(), c.expected.getChildFile ("TessarinKovo"));
    }
}

TEST (UserConfigFolder, TakesAnOlderFileOverOnceAndNeverTouchesIt)
{
    ScratchFolder scratch;
    const auto previous = scratch.write ("home/TessarinKovo/TessarinKovo.settings", "<PROPERTIES><VALUE name=\"a\" val=\"1\"/></PROPERTIES>");
    const auto file = scratch.file ("home/.config/TessarinKovo/TessarinKovo.settings");
    ScratchFolder::backdate (previous.getParentDirectory());
    const auto before = ScratchFolder::snapshot (previous.getParentDirectory());

    ASSERT_TRUE (UserConfigFolder::takeOver (file, previous));
    EXPECT_EQ (file.loadFileAsString(), previous.loadFileAsString());
    EXPECT_EQ (ScratchFolder::snapshot (previous.getParentDirectory()), before);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1); // no temporary left

    // Once the new file exists, the old one is never read again.
    previous.replaceWithText ("changed later");
    file.replaceWithText ("kept");
    EXPECT_FALSE (UserConfigFolder::takeOver (file, previous));
    EXPECT_EQ (file.loadFileAsString(), "kept");
    EXPECT_TRUE (previous.existsAsFile());
}

TEST (UserConfigFolder, NothingToTakeOverLeavesNoFileOrFolder)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("config/TessarinKovo/TessarinKovo.settings");

    struct Case
    {
        const char* label;
        juce::File previous;
    };
    const auto folder = scratch.file ("a-folder");
    folder.createDirectory();
    const auto tooLarge = scratch.file ("large.settings");
    {
        juce::FileOutputStream out (tooLarge);
        juce::MemoryBlock block ((size_t) UserConfigFolder::maxTakeOverBytes + 1, true);
        ASSERT_TRUE (out.write (block.getData(), block.getSize()));
    }
    const Case cases[] = {
        { "no older file", scratch.file ("missing.settings") },
        { "a folder in its place", folder },
        { "larger than any settings file", tooLarge },
        { "the file itself", file },
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE (UserConfigFolder::takeOver (file, c.previous)) << c.label;
        EXPECT_FALSE (file.exists()) << c.label;
        EXPECT_FALSE (scratch.file ("config").exists()) << c.label;
    }
}

TEST (UserConfigFolder, AFolderThatCannotBeMadeMakesNoCopy)
{
    ScratchFolder scratch;
    const auto previous = scratch.write ("old.settings", "content");
    scratch.write ("blocked", "a file where the folder should go");
    const auto file = scratch.file ("blocked/TessarinKovo/TessarinKovo.settings");
    EXPECT_FALSE (UserConfigFolder::takeOver (file, previous));
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (previous.loadFileAsString(), "content");
}
