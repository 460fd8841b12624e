#pragma once

#include "generator/presets/PresetEntry.h"
#include "generator/presets/PresetInfo.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

struct EmbeddedResourceSet;

namespace core::bindings::presets
{
// The preset library: where preset files live, the sorted list of the factory and user presets,
// the current preset and the loads by file, by name and by stepping through a category. What a
// preset holds is the business of the subclass. Message thread only, except for the current preset,
// which the host's state thread also reads and sets: it is guarded, and read as a copy.
class PresetManager
{
public:
    struct PresetKey
    {
        juce::String category;
        juce::String name;
    };

    // The folders the library works in; tests pass their own.
    struct Folders
    {
        juce::File user, factory, legacy;
        juce::File config; // holds the factory install's stamp and manifest

        static Folders fromDataRoot();
    };

    // Prepares the user data folders, installs the embedded factory presets and scans the library.
    PresetManager();
    // Installs the given set into folders.factory (none for a null set) and scans; prepares nothing.
    PresetManager (Folders folders, const EmbeddedResourceSet* factorySet);
    virtual ~PresetManager();

    virtual std::unique_ptr<juce::XmlElement> createPresetXml() = 0;
    virtual bool applyPresetXml (const juce::XmlElement* preset) = 0;
    virtual void applyRandomMix (std::vector<std::unique_ptr<juce::XmlElement>>& presets, juce::Random& random) = 0;
    virtual void rememberLastPreset() = 0;

    bool installFactoryPresets (const EmbeddedResourceSet& set);
    void rescanPresets();
    void scanPresetFolder (juce::File folder, bool isFactory);
    std::vector<PresetInfo> getPresetList() const;

    // The loads refuse to run off the message thread.
    bool loadPresetFile (const juce::File& file);
    bool loadPresetByName (const juce::String& name, const juce::String& category);
    bool loadNextPreset();
    bool loadPreviousPreset();

    struct CurrentPreset
    {
        juce::File file;
        juce::String name, category;
    };

    int getCurrentPresetIndex() const;
    void setCurrentPresetFile (const juce::File& file);
    void clearCurrentPreset();
    // Any thread: the current preset's file, name and category, taken together.
    CurrentPreset getCurrentPreset() const;
    juce::File getCurrentFile() const { return getCurrentPreset().file; }
    juce::String getCurrentName() const { return getCurrentPreset().name; }
    juce::String getCurrentCategory() const { return getCurrentPreset().category; }
    // base/category/name.xml (base/name.xml without a category); an empty file when the name or
    // category could lead outside base.
    static juce::File getPresetFileFor (const PresetKey& key, const juce::File& base);
    void currentFileMoved (const juce::File& oldFile, const juce::File& newFile);
    juce::File getLegacySharedRoot() const { return folders.legacy; }

    // The category of a file by where it lies: relative to the user, factory or legacy root, else
    // the name of its own folder.
    juce::String categoryOf (const juce::File& file) const;

    juce::File getUserPresetsFolder() const { return folders.user; }
    juce::File getFactoryPresetsFolder() const { return folders.factory; }

    std::function<void()> onPresetChanged;
    juce::String author, description;
    std::atomic<bool> modified { false };
    std::vector<PresetEntry> entries;
    // While set, parameter changes do not mark the current preset modified (state restore).
    std::atomic<bool> suppressModified { false };

private:
    bool step (int direction);

    Folders folders;
    mutable juce::SpinLock currentLock;
    CurrentPreset current;

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
} // namespace core::bindings::presets
