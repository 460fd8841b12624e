#include "generator/presets/CorePresetManager.h"

#include "core/bindings/filesystem/DataRoot.h"
#include "foundation/FactoryFileSync.h"

namespace core::bindings::presets
{
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& tree) : parameters (tree)
{
    filesystem::prepareDataFolders();
    setPresetFolders (filesystem::getUserPresetsFolder(), filesystem::getFactoryPresetsFolder());
    installFactoryPresets();
    rescanPresets();
}

bool PresetManager::installFactoryPresets()
{
    const auto config = filesystem::getDataRootFolder().getChildFile ("Config");
    return syncFactoryFiles (getFactoryPresetResources(), factoryFolder,
                             config.getChildFile (".factory_presets_version"), config.getChildFile (".factory_presets_manifest"));
}

void PresetManager::setPresetFolders (const juce::File& user, const juce::File& factory)
{
    userFolder = user;
    factoryFolder = factory;
}

void PresetManager::rescanPresets()
{
    entries.clear();
    auto scan = [this] (const juce::File& root, bool factory) {
        if (! root.isDirectory())
            return;
        for (const auto& item : juce::RangedDirectoryIterator (root, true, "*.xml", juce::File::findFiles))
        {
            const auto file = item.getFile();
            entries.push_back ({ file.getFileNameWithoutExtension(),
                                 file.getParentDirectory().getRelativePathFrom (root).replaceCharacter ('\\', '/'),
                                 file, factory });
        }
    };
    scan (factoryFolder, true);
    scan (userFolder, false);
    for (auto& e : entries)
        if (e.category == ".")
            e.category = {};
    std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) {
        const int byCategory = a.category.compare (b.category);
        return byCategory != 0 ? byCategory < 0 : a.name.compare (b.name) < 0;
    });
}

bool PresetManager::loadPresetByName (const juce::String& name, const juce::String& category)
{
    for (const auto& e : entries)
        if (e.name == name && (category.isEmpty() || e.category == category))
        {
            setCurrentPresetFile (e.file);
            if (onPresetChanged)
                onPresetChanged();
            return true;
        }
    return false;
}

void PresetManager::setCurrentPresetFile (const juce::File& file)
{
    currentPresetFile = file;
    currentPresetName = file.getFileNameWithoutExtension();
    currentPresetCategory = {};
    for (const auto& root : { userFolder, factoryFolder })
        if (root != juce::File() && file.isAChildOf (root))
        {
            currentPresetCategory = file.getParentDirectory() == root
                ? juce::String()
                : file.getParentDirectory().getRelativePathFrom (root).replaceCharacter ('\\', '/');
            break;
        }
}

void PresetManager::clearCurrentPreset()
{
    currentPresetFile = juce::File();
    currentPresetName = {};
    currentPresetCategory = {};
}

juce::File PresetManager::getPresetFileFor (const PresetKey& key, const juce::File& folder)
{
    return key.category.isEmpty() ? folder.getChildFile (key.name + ".xml")
                                  : folder.getChildFile (key.category).getChildFile (key.name + ".xml");
}
} // namespace core::bindings::presets
