#include "generator/presets/PresetManager.h"
#include "generator/processor/state/GlobalSettings.h"
#include "support/ForkedChild.h"
#include "support/RunMessagesUntil.h"
#include "unit/processor/ProcessorTestHost.h"

#include <gtest/gtest.h>

// The per-user settings file: where it lies, what each build reads and writes, defaults for a
// missing or damaged file, and the delayed save.
namespace
{
using processor_test::makeProcessor;
constexpr auto standalone = juce::AudioProcessor::wrapperType_Standalone;
constexpr auto vst3 = juce::AudioProcessor::wrapperType_VST3;

juce::File settingsFile() { return GlobalSettings::makeOptions().getDefaultFile(); }

void writeSettings (std::initializer_list<std::pair<const char*, const char*>> values)
{
    juce::XmlElement root ("PROPERTIES");
    for (const auto& [key, value] : values)
    {
        auto* e = root.createNewChildElement ("VALUE");
        e->setAttribute ("name", key);
        e->setAttribute ("val", value);
    }
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (root.writeTo (settingsFile()));
}

// The key's text in the file on disk; empty when the file or key is missing.
juce::String onDisk (const char* key)
{
    auto xml = juce::parseXML (settingsFile());
    if (xml == nullptr)
        return {};
    for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
        if (e->getStringAttribute ("name") == key)
            return e->getStringAttribute ("val");
    return {};
}

void expectDefaults (TessarinKovoProcessor& p)
{
    EXPECT_EQ (p.loadArpEnabled.load(), 1);
    EXPECT_EQ (p.loadSequenceEnabled.load(), 1);
    EXPECT_EQ (p.beatMonitor.load(), 1.0f);
    EXPECT_EQ (p.padVelocityMode.load(), 1);
    EXPECT_EQ (p.padVelocityFixed.load(), 120);
    EXPECT_EQ (p.padVelocityMin.load(), 40);
    EXPECT_EQ (p.padVelocityMax.load(), 127);
    EXPECT_EQ (p.xyMapAnimationMode.load(), 2);
    EXPECT_EQ (p.getThemeName(), "Dark");
    EXPECT_EQ (p.getDrumNoteDisplay(), "name");
    EXPECT_EQ (p.getSecondPanelLastTab(), 5);
}
} // namespace

TEST (StateGlobalSettings, FileLiesInTheUsersConfigurationFolder)
{
    const auto f = settingsFile();
    const juce::File configHome (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
    ASSERT_TRUE (configHome.isAChildOf (juce::File ("~"))) << "the test's private home sets XDG_CONFIG_HOME";
    EXPECT_EQ (f, configHome.getChildFile ("TessarinKovo").getChildFile ("TessarinKovo.settings"));
    EXPECT_EQ (GlobalSettings::previousUserFile(), juce::File ("~").getChildFile ("TessarinKovo/TessarinKovo.settings"));
}

TEST (StateGlobalSettings, AnOlderHomeFolderFileIsTheStartingContentOnce)
{
    const auto previous = GlobalSettings::previousUserFile();
    ASSERT_TRUE (previous.getParentDirectory().createDirectory());
    ASSERT_TRUE (previous.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                           "  <VALUE name=\"theme_name\" val=\"Ocean (L)\"/>\n"
                                           "  <VALUE name=\"xy_map_animation_mode\" val=\"1\"/>\n</PROPERTIES>\n"));
    const auto oldText = previous.loadFileAsString();

    {
        auto p = makeProcessor (standalone);
        EXPECT_EQ (p->getThemeName(), "Ocean (L)");
        EXPECT_EQ (p->xyMapAnimationMode.load(), 1);
    }
    EXPECT_EQ (onDisk ("theme_name"), "Ocean (L)");
    EXPECT_EQ (previous.loadFileAsString(), oldText);

    // Taken over once: what the old file says later is not read again.
    ASSERT_TRUE (previous.replaceWithText (oldText.replace ("Ocean (L)", "Heat (D)")));
    auto again = makeProcessor (standalone);
    EXPECT_EQ (again->getThemeName(), "Ocean (L)");
    EXPECT_TRUE (previous.existsAsFile());
}

TEST (StateGlobalSettings, NoFolderIsMadeDirectlyInTheHomeFolder)
{
    const auto home = juce::File ("~");
    const auto visibleEntries = [&home] {
        juce::StringArray names;
        for (const auto& entry : juce::RangedDirectoryIterator (home, false, "*", juce::File::findFilesAndDirectories))
            if (! entry.getFile().getFileName().startsWithChar ('.'))
                names.add (entry.getFile().getFileName());
        names.sort (false);
        return names;
    };
    const auto before = visibleEntries();
    {
        auto p = makeProcessor (standalone);
        p->getGlobalSettings().write ("beat_monitor", false);
    }
    EXPECT_TRUE (settingsFile().existsAsFile());
    EXPECT_EQ (visibleEntries(), before);
    EXPECT_FALSE (home.getChildFile ("TessarinKovo").exists());
}

TEST (StateGlobalSettings, MissingOrDamagedFileGivesDefaults)
{
    struct Case
    {
        const char* label;
        const char* content; // null: no file
    };
    const Case cases[] = {
        { "missing", nullptr },
        { "garbage", "\x01\x02 not a settings file <<<" },
        { "truncated", "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"pad_vel_fixed\" val=\"5\"" },
        { "wrong root", "<OTHER><VALUE name=\"pad_vel_fixed\" val=\"5\"/></OTHER>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        settingsFile().deleteFile();
        if (c.content != nullptr)
        {
            ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
            ASSERT_TRUE (settingsFile().replaceWithText (c.content));
        }
        auto p = makeProcessor (standalone);
        expectDefaults (*p);
    }
}

TEST (StateGlobalSettings, StandaloneReadsAndClampsItsKeys)
{
    struct Case
    {
        std::initializer_list<std::pair<const char*, const char*>> file;
        std::function<void (TessarinKovoProcessor&)> check;
    };
    const Case cases[] = {
        { { { "pad_vel_fixed", "0" }, { "pad_vel_min", "200" }, { "pad_vel_mode", "5" }, { "pad_routing", "7" } },
          [] (TessarinKovoProcessor& p) {
              EXPECT_EQ (p.padVelocityFixed.load(), 1);
              EXPECT_EQ (p.padVelocityMin.load(), 127);
              EXPECT_EQ (p.padVelocityMode.load(), 2);
              EXPECT_EQ (p.padRouting.load(), 1);
          } },
        { { { "xy_map_animation", "0" } }, [] (TessarinKovoProcessor& p) { EXPECT_EQ (p.xyMapAnimationMode.load(), 0); } },
        { { { "xy_map_animation_mode", "1" }, { "xy_map_animation", "0" } }, [] (TessarinKovoProcessor& p) { EXPECT_EQ (p.xyMapAnimationMode.load(), 1); } },
        { { { "load_arp_enabled", "0" }, { "load_sequence_enabled", "0" } },
          [] (TessarinKovoProcessor& p) {
              EXPECT_EQ (p.loadArpEnabled.load(), 0);
              EXPECT_EQ (p.loadSequenceEnabled.load(), 1);
              EXPECT_EQ (onDisk ("load_sequence_enabled"), "0") << "the file keeps what it said";
          } },
        { { { "beat_monitor", "0" }, { "master_limit_tick", "0" }, { "pad_monitor", "0" }, { "pad_note_display", "0" },
            { "popup_on_click_close", "1" }, { "theme_name", "Light" }, { "drum_note_display", "number" },
            { "second_panel_tab_state", "4" }, { "second_panel_last_tab", "2" } },
          [] (TessarinKovoProcessor& p) {
              EXPECT_EQ (p.beatMonitor.load(), 0.0f);
              EXPECT_EQ (p.masterLimitTick.load(), 0.0f);
              EXPECT_EQ (p.padMonitor.load(), 0.0f);
              EXPECT_EQ (p.padNoteDisplay.load(), 0.0f);
              EXPECT_EQ (p.popupOnClickClose.load(), 1);
              EXPECT_EQ (p.getThemeName(), "Light");
              EXPECT_EQ (p.getDrumNoteDisplay(), "number");
              EXPECT_EQ (p.getSecondPanelTabState(), 4);
              EXPECT_EQ (p.getSecondPanelLastTab(), 2);
          } },
    };
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        SCOPED_TRACE (i);
        writeSettings (cases[i].file);
        auto p = makeProcessor (standalone);
        cases[i].check (*p);
    }
}

TEST (StateGlobalSettings, PlugInReadsOnlyThePresetLoadSwitches)
{
    writeSettings ({ { "load_arp_enabled", "0" }, { "pad_vel_fixed", "9" }, { "theme_name", "Light" }, { "beat_monitor", "0" } });
    auto p = makeProcessor (vst3);
    EXPECT_EQ (p->loadArpEnabled.load(), 0);
    EXPECT_EQ (p->loadSequenceEnabled.load(), 1);
    EXPECT_EQ (p->padVelocityFixed.load(), 120);
    EXPECT_EQ (p->getThemeName(), "Dark");
    EXPECT_EQ (p->beatMonitor.load(), 1.0f);
}

TEST (StateGlobalSettings, SettersWriteTheirKeysAtOnceOnlyInTheStandaloneProgram)
{
    {
        settingsFile().deleteFile();
        auto p = makeProcessor (standalone);
        p->setPadVelocityMin (0);
        EXPECT_EQ (onDisk ("pad_vel_min"), "1");
        p->setPadVelocityMode (9);
        EXPECT_EQ (onDisk ("pad_vel_mode"), "2");
        p->setSecondPanelTabState (3);
        p->setSecondPanelTabState (0);
        EXPECT_EQ (onDisk ("second_panel_tab_state"), "0");
        EXPECT_EQ (onDisk ("second_panel_last_tab"), "3");
        p->setSecondPanelTabState (9);
        EXPECT_EQ (onDisk ("second_panel_last_tab"), "5");
        p->setMasterSliderSelect (8);
        EXPECT_EQ (p->getMasterSliderSelect(), 5);
        EXPECT_FALSE (settingsFile().loadFileAsString().contains ("master_slider")) << "the selection lives only in the saved state";
    }
    {
        settingsFile().deleteFile();
        auto p = makeProcessor (vst3);
        p->setPadVelocityMin (5);
        p->setSecondPanelTabState (2);
        EXPECT_EQ (p->padVelocityMin.load(), 5);
        // Every build may write the preset-load switches through the holder.
        p->getGlobalSettings().write ("load_arp_enabled", false);
        EXPECT_EQ (onDisk ("load_arp_enabled"), "0");
        EXPECT_TRUE (onDisk ("pad_vel_min").isEmpty());
        EXPECT_TRUE (onDisk ("second_panel_tab_state").isEmpty());
    }
}

TEST (StateGlobalSettings, AChangeLeftUnsavedIsWrittenOnceAfterTheDelay)
{
    settingsFile().deleteFile();
    GlobalSettings settings;
    auto* file = settings.getUserSettings();
    ASSERT_NE (file, nullptr);

    // A burst of changes, each less than the delay after the last: nothing reaches the disk
    // until the delay has passed after the final one.
    for (int i = 1; i <= 3; ++i)
    {
        file->setValue ("theme_name", "Burst" + juce::String (i));
        EXPECT_FALSE (settingsFile().existsAsFile()) << "not written at once";
        juce::MessageManager::getInstance()->runDispatchLoopUntil (GlobalSettings::saveDelayMs / 3);
    }
    EXPECT_FALSE (settingsFile().existsAsFile()) << "each change restarts the delay";
    EXPECT_TRUE (runMessagesUntil ([] { return settingsFile().existsAsFile(); }, GlobalSettings::saveDelayMs * 4));
    EXPECT_EQ (onDisk ("theme_name"), "Burst3");

    const auto written = settingsFile().getLastModificationTime();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (GlobalSettings::saveDelayMs + 500);
    EXPECT_EQ (settingsFile().getLastModificationTime(), written) << "written once for the burst";
}

TEST (StateGlobalSettings, StartupPresetChoice)
{
    struct Case
    {
        const char* label;
        const char* lastName;
        const char* expected;
    };
    const Case cases[] = {
        { "nothing remembered", "", "[Factory] Init" },
        { "remembered preset is gone", "Deleted Groove", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        writeSettings ({ { "last_preset_name", c.lastName }, { "last_preset_category", "" } });
        auto p = makeProcessor (standalone);
        EXPECT_EQ (p->presetManager->getCurrentName(), c.expected);
    }
}

// Two generators in one project share the settings file: each save writes only that instance's own
// change into what the file holds then, and the next instance to read sees both.
TEST (StateGlobalSettings, TwoInstancesKeepEachOthersChanges)
{
    settingsFile().deleteFile();
    writeSettings ({ { "theme_name", "Light" }, { "pad_vel_fixed", "100" } });
    auto a = makeProcessor (vst3);
    auto b = makeProcessor (standalone);

    a->getGlobalSettings().write ("load_arp_enabled", false);
    b->getGlobalSettings().write ("popup_on_click_close", true);
    EXPECT_EQ (onDisk ("load_arp_enabled"), "0") << "B's stale copy did not undo A's change";
    EXPECT_EQ (onDisk ("popup_on_click_close"), "1");
    EXPECT_EQ (onDisk ("theme_name"), "Light");

    // A value set back in one instance stays so when the other, which never saw it change, writes.
    a->getGlobalSettings().write ("load_arp_enabled", true);
    b->setPadVelocityFixed (64);
    EXPECT_EQ (onDisk ("load_arp_enabled"), "1");
    EXPECT_EQ (onDisk ("pad_vel_fixed"), "64");

    // A key removed in one instance goes from the file and stays gone.
    auto* fileOfA = a->getGlobalSettings().getUserSettings();
    ASSERT_NE (fileOfA, nullptr);
    fileOfA->removeValue ("theme_name");
    ASSERT_TRUE (fileOfA->saveIfNeeded());
    b->getGlobalSettings().write ("pad_routing", 1);
    EXPECT_EQ (onDisk ("theme_name"), "");
    EXPECT_EQ (onDisk ("pad_routing"), "1");

    auto c = makeProcessor (standalone);
    EXPECT_EQ (c->loadArpEnabled.load(), 1);
    EXPECT_EQ (c->popupOnClickClose.load(), 1);
    EXPECT_EQ (c->padVelocityFixed.load(), 64);
    EXPECT_EQ (c->getThemeName(), "Dark");
    EXPECT_EQ (c->padRouting.load(), 1);
}

// Two processes writing the settings at once: the file's lock keeps each read-change-write whole.
TEST (StateGlobalSettings, TwoProcessesWritingAtOnceLoseNothing)
{
    settingsFile().deleteFile();
    constexpr int writesEach = 100;
    ForkedChild::Signal go;
    const auto writer = [&] (const juce::String& prefix) {
        // Saving at each change, so the child starts no timer: a forked copy has no timer thread.
        return [&, prefix] {
            SettingsFile settings (settingsFile(), 0);
            if (! go.wait())
                return false;
            // A save may give up while the other holds the lock for long (a loaded machine): what it
            // leaves pending goes out with the next one.
            for (int i = 0; i < writesEach; ++i)
                settings.setValue (prefix + juce::String (i), i);
            for (int attempt = 0; attempt < 100; ++attempt)
                if (settings.saveIfNeeded())
                    return true;
            return false;
        };
    };
    ForkedChild first (writer ("first_")), second (writer ("second_"));
    go.raise();
    go.raise();
    EXPECT_TRUE (first.succeeded());
    EXPECT_TRUE (second.succeeded());

    const auto xml = juce::parseXML (settingsFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 2 * writesEach);
    EXPECT_EQ (onDisk ("first_99"), "99");
    EXPECT_EQ (onDisk ("second_0"), "0");
}
