#include "unit/presets/MappingRig.h"

#include <gtest/gtest.h>

#include <thread>

// The kit mapping manager: instrument names and their listeners, the library and the current mapping.
namespace
{
using namespace mapping_test;

struct CountingListener final : MidiMappingManager::InstrumentNameListener
{
    void instrumentNamesChanged() override
    {
        ++calls;
        onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
    }
    int calls = 0;
    bool onMessageThread = true;
};

void writeMapping (const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<KitMapping presetVersion='3.0'><kit1_bd_note value='D1'/></KitMapping>");
}

TEST (MidiMappingManager, InstrumentNamesAndTheActiveKit)
{
    MappingRig rig;
    CountingListener listener;
    rig.manager.addInstrumentNameListener (&listener);
    rig.manager.addInstrumentNameListener (&listener);
    rig.manager.addInstrumentNameListener (nullptr);

    rig.manager.setInstrumentName (0, 0, "KICKDRUM");
    EXPECT_EQ (rig.manager.getInstrumentNameOfKit (0, 0), "KICKDR");
    EXPECT_EQ (listener.calls, 1) << "called at once on the message thread, and once although added twice";
    EXPECT_TRUE (rig.manager.modified.load());

    rig.manager.modified = false;
    const struct { int kit, channel; const char* name; } ignored[] = { { 0, 0, "" }, { 4, 0, "X" }, { 0, 6, "X" }, { -1, 0, "X" }, { 0, -1, "X" } };
    for (const auto& c : ignored)
        rig.manager.setInstrumentName (c.kit, c.channel, c.name);
    EXPECT_EQ (listener.calls, 1);
    EXPECT_FALSE (rig.manager.modified.load());
    EXPECT_EQ (rig.manager.getInstrumentNameOfKit (0, 0), "KICKDR");

    rig.manager.suppressModified = true;
    rig.manager.setInstrumentName (3, 2, "RIDE");
    EXPECT_FALSE (rig.manager.modified.load()) << "renames during a state restore do not count as edits";
    EXPECT_EQ (listener.calls, 2);

    EXPECT_EQ (rig.manager.getInstrumentName (0), "KICKDR");
    EXPECT_EQ (rig.manager.getInstrumentName (6), "");
    EXPECT_EQ (rig.manager.getInstrumentName (-1), "");
    rig.set ("active_kit", 3.0f);
    EXPECT_EQ (rig.manager.getInstrumentName (2), "RIDE");
    EXPECT_EQ (rig.manager.getInstrumentName (0), "BD");

    rig.manager.removeInstrumentNameListener (&listener);
    rig.manager.setInstrumentName (1, 1, "CLAP");
    pumpMessages();
    EXPECT_EQ (listener.calls, 2);

    // A tree without "active_kit" reads the names of KIT 1.
    ParameterTreeHost bare;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "bd_note", 1 }, "BD", 0, 127, 36));
    juce::AudioProcessorValueTreeState tree (bare, nullptr, "PARAMS", std::move (layout));
    MidiMappingManager lone (tree);
    lone.setInstrumentName (0, 1, "SNARE");
    EXPECT_EQ (lone.getInstrumentName (1), "SNARE");
}

TEST (MidiMappingManager, OtherThreadsReachTheListenersOnTheMessageThreadOnce)
{
    MappingRig rig;
    CountingListener listener;
    rig.manager.addInstrumentNameListener (&listener);
    pumpMessages();
    listener.calls = 0;

    // The host's state thread renames; the listener hears it on the message thread.
    std::thread ([&] { rig.manager.setInstrumentName (2, 4, "CLAP"); }).join();
    EXPECT_EQ (listener.calls, 0);
    pumpMessages();
    EXPECT_EQ (listener.calls, 1);
    EXPECT_TRUE (listener.onMessageThread);
    EXPECT_EQ (rig.manager.getInstrumentNameOfKit (2, 4), "CLAP");

    // "active_kit" changes made elsewhere meanwhile (host automation) reach the listeners as one
    // call on the message thread.
    std::thread ([&] {
        rig.set ("active_kit", 1.0f);
        rig.set ("active_kit", 2.0f);
        rig.set ("active_kit", 3.0f);
    }).join();
    pumpMessages();
    EXPECT_EQ (listener.calls, 2);
    EXPECT_TRUE (listener.onMessageThread);

    // Other parameters are not its business.
    rig.set ("bd_note", 40.0f);
    pumpMessages();
    EXPECT_EQ (listener.calls, 2);
}

TEST (MidiMappingManager, QueuedNotificationsFindNothingOnceTheManagerIsGone)
{
    CountingListener listener;
    {
        MappingRig rig;
        rig.manager.addInstrumentNameListener (&listener);
        std::thread ([&] {
            rig.set ("active_kit", 1.0f);
            rig.manager.setInstrumentName (0, 0, "GONE");
        }).join();
    }
    pumpMessages();
    EXPECT_EQ (listener.calls, 0);
}

TEST (MidiMappingManager, LibraryListsTwoLevelsInItsOrder)
{
    MappingRig rig;
    const auto user = rig.manager.getUserFolder();
    for (const char* path : { "Root.xml", "Drums/Acoustic/Deep.xml", "Drums/Acoustic/Three/TooDeep.xml", "Drums/notes.txt",
                              "vintage/b.xml", "hardware/a.xml", "Hardware/Brush.xml", "Hardware/acoustic.xml", "Hardware/X.XML" })
        writeMapping (user.getChildFile (path));
    rig.manager.rescanMappings();

    std::vector<juce::String> userRows;
    for (const auto& e : rig.manager.getMappingList())
        if (e.file.isAChildOf (user))
            userRows.push_back (e.category + "|" + e.name);

    // The extension matches as the framework's wildcard does, here ignoring case.
    EXPECT_EQ (userRows, (std::vector<juce::String> { "|Root", "Drums/Acoustic|Deep", "Hardware|acoustic", "Hardware|Brush",
                                                       "Hardware|X", "hardware|a", "vintage|b" }));

    // Empty categories first, code-point order between categories.
    const auto all = rig.manager.getMappingList();
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_FALSE (MidiMappingManager::compareMappingEntries (all[i], all[i - 1])) << i;

    EXPECT_EQ (rig.manager.findMappingByName ("Deep"), user.getChildFile ("Drums/Acoustic/Deep.xml"));
    EXPECT_EQ (rig.manager.findMappingByName ("Nope"), juce::File());
    EXPECT_FALSE (rig.manager.loadMappingByName ("Deep", "Drums")) << "name and category must both match";
    EXPECT_TRUE (rig.manager.loadMappingByName ("Deep", "Drums/Acoustic"));
    EXPECT_EQ (rig.manager.getCurrentMappingName(), "Deep");
    EXPECT_EQ (rig.manager.getCurrentMappingFolder(), "Drums/Acoustic");
}

TEST (MidiMappingManager, LoadingAFileThatFailsKeepsTheCurrentMapping)
{
    MappingRig rig;
    const auto user = rig.manager.getUserFolder();
    const auto good = user.getChildFile ("Good.xml");
    writeMapping (good);
    ASSERT_TRUE (rig.manager.loadMappingFile (good));

    const auto broken = user.getChildFile ("Broken.xml");
    broken.replaceWithText ("not a document");
    const auto foreign = user.getChildFile ("Foreign.xml");
    foreign.replaceWithText ("<Preset/>");
    for (const auto& f : { broken, foreign, user.getChildFile ("Missing.xml"), user, juce::File() })
        EXPECT_FALSE (rig.manager.loadMappingFile (f)) << f.getFullPathName();
    EXPECT_EQ (rig.manager.getCurrentMappingFile(), good);
}

TEST (MidiMappingManager, CurrentMappingFollowsMovesAndKnowsItsFolder)
{
    MappingRig rig;
    int changes = 0;
    rig.manager.onCurrentMappingChanged = [&] { ++changes; };
    const auto user = rig.manager.getUserFolder();
    const auto factory = rig.manager.getFactoryFolder();

    const struct { juce::File file; const char* folder; } folders[] = {
        { user.getChildFile ("Top.xml"), "" },
        { user.getChildFile ("Drums/Acoustic/Deep.xml"), "Drums/Acoustic" },
        { factory.getChildFile ("[Factory] Hardware/Korg/volca beats.xml"), "[Factory] Hardware/Korg" },
        { juce::File ("/elsewhere/Other.xml"), "" },
    };
    for (const auto& c : folders)
    {
        rig.manager.setCurrentMappingFile (c.file);
        EXPECT_EQ (rig.manager.getCurrentMappingFolder(), c.folder) << c.file.getFullPathName();
    }
    rig.manager.clearCurrentMapping();
    EXPECT_EQ (rig.manager.getCurrentMappingFolder(), "");
    EXPECT_EQ (rig.manager.getCurrentMappingName(), "");

    const auto current = user.getChildFile ("Drums/Acoustic/Deep.xml");
    rig.manager.setCurrentMappingFile (current);
    rig.manager.currentFileMoved (user.getChildFile ("Drums/Other.xml"), user.getChildFile ("Drums/New.xml"));
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (rig.manager.getCurrentMappingFile(), current);

    rig.manager.currentFileMoved (user.getChildFile ("Drums"), user.getChildFile ("Percussion"));
    EXPECT_EQ (rig.manager.getCurrentMappingFile(), user.getChildFile ("Percussion/Acoustic/Deep.xml"));
    EXPECT_EQ (rig.manager.getCurrentMappingFolder(), "Percussion/Acoustic");
    EXPECT_EQ (changes, 1);

    rig.manager.currentFileMoved (user.getChildFile ("Percussion/Acoustic/Deep.xml"), user.getChildFile ("Percussion/Acoustic/Deeper.xml"));
    EXPECT_EQ (rig.manager.getCurrentMappingName(), "Deeper");
    EXPECT_EQ (changes, 2);
}
} // namespace
