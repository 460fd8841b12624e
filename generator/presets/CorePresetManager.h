#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <vector>

namespace core::bindings::presets
{
// Interim preset library: prepares the data folders, installs the factory presets, scans the library
// and keeps the current-preset fields the generator core relies on. Loading a preset makes it current
// without applying its values yet.
class PresetManager
{
public:
    struct PresetKey
    {
        juce::String category;
        juce::String name;
    };

    struct Entry
    {
        juce::String name;
        juce::String category;
        juce::File file;
        bool factory = false;
    };

    // Prepares the user data folders, installs the factory presets and scans the library.
    explicit PresetManager (juce::AudioProcessorValueTreeState& tree);
    virtual ~PresetManager() = default;

    bool installFactoryPresets();
    void rescanPresets();
    bool loadPresetByName (const juce::String& name, const juce::String& category);
    void setCurrentPresetFile (const juce::File& file);
    void clearCurrentPreset();
    static juce::File getPresetFileFor (const PresetKey& key, const juce::File& folder);

    juce::File getUserPresetsFolder() const { return userFolder; }
    juce::File getFactoryPresetsFolder() const { return factoryFolder; }
    void setPresetFolders (const juce::File& user, const juce::File& factory);

    const std::vector<Entry>& getEntries() const { return entries; }

    juce::File currentPresetFile;
    juce::String currentPresetName;
    juce::String currentPresetCategory;
    bool modified = false;
    // While set, parameter changes do not mark the current preset modified.
    std::atomic<bool> restoring { false };
    std::atomic<bool>& suppressModified = restoring;
    std::function<void()> onPresetChanged;

protected:
    juce::AudioProcessorValueTreeState& parameters;

private:
    juce::File userFolder, factoryFolder;
    std::vector<Entry> entries;
};
} // namespace core::bindings::presets
