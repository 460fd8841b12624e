#include "generator/processor/state/GlobalSettings.h"

#include "core/bindings/filesystem/UserConfigFolder.h"

#include "generator/processor/TessarinKovoProcessor.h"

#include <algorithm>

juce::PropertiesFile::Options GlobalSettings::makeOptions()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "TessarinKovo";
    o.filenameSuffix = ".settings";
#if JUCE_LINUX || JUCE_BSD
    // The framework would put the folder straight into the home folder.
    o.folderName = core::bindings::filesystem::UserConfigFolder::productFolder().getFullPathName();
#else
    o.folderName = "TessarinKovo";
#endif
    o.osxLibrarySubFolder = {};
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    o.millisecondsBeforeSaving = saveDelayMs;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.processLock = nullptr;
    return o;
}

juce::File GlobalSettings::previousUserFile()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("TessarinKovo").getChildFile ("TessarinKovo.settings");
}

SettingsFile* GlobalSettings::getUserSettings()
{
    if (user == nullptr)
    {
        auto options = makeOptions();
#if JUCE_LINUX || JUCE_BSD
        core::bindings::filesystem::UserConfigFolder::takeOver (options.getDefaultFile(), previousUserFile());
#endif
        user = std::make_unique<SettingsFile> (options.getDefaultFile(), options.millisecondsBeforeSaving);
        options.commonToAllUsers = true;
#if JUCE_LINUX || JUCE_BSD
        options.folderName = "TessarinKovo"; // the all-users file stays in /var
#endif
        common = std::make_unique<SettingsFile> (options.getDefaultFile(), -1);
        user->setFallbackPropertySet (common.get());
    }
    return user.get();
}

void GlobalSettings::readInto (TessarinKovoProcessor& p, bool standalone)
{
    auto* file = getUserSettings();
    if (file == nullptr)
        return;

    const bool arp = file->getBoolValue ("load_arp_enabled", true);
    bool sequence = file->getBoolValue ("load_sequence_enabled", true);
    if (! arp && ! sequence)
        sequence = true; // in memory only; the file keeps what it says
    p.loadArpEnabled.store (arp ? 1 : 0);
    p.loadSequenceEnabled.store (sequence ? 1 : 0);

    if (! standalone)
        return;

    auto onOff = [file] (const char* key) { return file->getBoolValue (key, true) ? 1.0f : 0.0f; };
    p.beatMonitor.store (onOff ("beat_monitor"));
    p.masterLimitTick.store (onOff ("master_limit_tick"));
    p.padMonitor.store (onOff ("pad_monitor"));
    p.padNoteDisplay.store (onOff ("pad_note_display"));
    p.xyMapAnimationMode.store (file->containsKey ("xy_map_animation_mode") ? file->getIntValue ("xy_map_animation_mode", 2)
                                                                            : 2 * (file->getBoolValue ("xy_map_animation", true) ? 1 : 0));
    p.popupOnClickClose.store (file->getBoolValue ("popup_on_click_close", false) ? 1 : 0);
    p.padVelocityMode.store (std::clamp (file->getIntValue ("pad_vel_mode", 1), 0, 2));
    p.padVelocityFixed.store (std::clamp (file->getIntValue ("pad_vel_fixed", 120), 1, 127));
    p.padVelocityMin.store (std::clamp (file->getIntValue ("pad_vel_min", 40), 1, 127));
    p.padVelocityMax.store (std::clamp (file->getIntValue ("pad_vel_max", 127), 1, 127));
    p.padRouting.store (std::clamp (file->getIntValue ("pad_routing", 0), 0, 1));
    p.setThemeName (file->getValue ("theme_name", "Dark"));
    p.setDrumNoteDisplay (file->getValue ("drum_note_display", "name"));
    p.secondPanelTabState.store ((float) file->getIntValue ("second_panel_tab_state", 0));
    p.secondPanelLastTab.store (file->getIntValue ("second_panel_last_tab", 5));
}

GlobalSettings::RememberedPreset GlobalSettings::rememberedPreset()
{
    RememberedPreset remembered;
    if (auto* file = getUserSettings())
    {
        remembered.name = file->getValue ("last_preset_name");
        remembered.category = file->getValue ("last_preset_category");
    }
    return remembered;
}

void GlobalSettings::write (const juce::String& key, const juce::var& value)
{
    if (auto* file = getUserSettings())
    {
        file->setValue (key, value);
        file->saveIfNeeded();
    }
}
