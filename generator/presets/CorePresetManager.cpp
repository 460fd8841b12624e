#include "generator/presets/CorePresetManager.h"

#include "core/bindings/filesystem/DataRoot.h"
#include "foundation/content/EmbeddedResourceSet.h"
#include "foundation/content/FactoryFileSync.h"
#include "generator/presets/LibraryFileOps.h"
#include "generator/presets/format/PresetFile.h"
#include "generator/processor/state/KovoPluginState.h"

#include <algorithm>
#include <utility>

namespace core::bindings::presets
{
namespace
{
bool isPresetFileName (const juce::File& file)
{
    // Whatever the case of the extension.
    return file.getFileExtension().equalsIgnoreCase (".xml");
}

bool onMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}
} // namespace

PresetManager::Folders PresetManager::Folders::fromDataRoot()
{
    Folders f;
    f.user = filesystem::getUserPresetsFolder();
    f.factory = filesystem::getFactoryPresetsFolder();
    f.legacy = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory)
                   .getChildFile ("Tessarin Audio")
                   .getChildFile ("TessarinKovo");
    f.config = filesystem::getDataRootFolder().getChildFile ("Config");
    return f;
}

PresetManager::PresetManager()
{
    filesystem::prepareDataFolders();
    folders = Folders::fromDataRoot();
    installFactoryPresets (getFactoryPresetResources());
    rescanPresets();
}

PresetManager::PresetManager (Folders f, const EmbeddedResourceSet* factorySet) : folders (std::move (f))
{
    if (factorySet != nullptr)
        installFactoryPresets (*factorySet);
    rescanPresets();
}

PresetManager::~PresetManager() = default;

bool PresetManager::installFactoryPresets (const EmbeddedResourceSet& set)
{
    return syncFactoryFiles (set, folders.factory, folders.config.getChildFile (".factory_presets_version"),
                             folders.config.getChildFile (".factory_presets_manifest"));
}

void PresetManager::scanPresetFolder (juce::File folder, bool isFactory)
{
    if (folder.getFullPathName().isEmpty() || ! folder.exists())
        return;

    auto addFilesOf = [this, isFactory] (const juce::File& dir, const juce::String& category) {
        for (const auto& item : juce::RangedDirectoryIterator (dir, false, "*", juce::File::findFiles))
            if (isPresetFileName (item.getFile()) && ! item.getFile().isSymbolicLink())
                entries.push_back ({ item.getFile().getFileNameWithoutExtension(), item.getFile(), isFactory, category });
    };

    addFilesOf (folder, {});
    // Links are left out, as the browser leaves them out: a link could list files from anywhere.
    for (const auto& item : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findDirectories))
        if (! item.getFile().isSymbolicLink())
            addFilesOf (item.getFile(), item.getFile().getFileName());
}

void PresetManager::rescanPresets()
{
    entries.clear();
    scanPresetFolder (folders.factory, true);
    scanPresetFolder (folders.user, false);
    // Equal category and name keep factory before user, and the order of the disk stays out of it.
    std::sort (entries.begin(), entries.end(), [] (const PresetEntry& a, const PresetEntry& b) {
        if (const int c = a.category.compare (b.category); c != 0)
            return c < 0;
        if (const int n = a.name.compare (b.name); n != 0)
            return n < 0;
        if (a.isFactory != b.isFactory)
            return a.isFactory;
        return a.file.getFullPathName().compare (b.file.getFullPathName()) < 0;
    });
}

std::vector<PresetInfo> PresetManager::getPresetList() const
{
    std::vector<PresetInfo> list;
    list.reserve (entries.size());
    for (const auto& e : entries)
        list.push_back ({ e.name, e.category, e.isFactory });
    return list;
}

bool PresetManager::loadPresetFile (const juce::File& file)
{
    if (! onMessageThread())
    {
        jassertfalse; // presets are applied on the message thread only
        return false;
    }
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return false;

    const auto document = PresetFile::read (file);
    if (! applyPresetXml (document.get()))
        return false;

    setCurrentPresetFile (file);
    rememberLastPreset();
    if (onPresetChanged)
        onPresetChanged();
    return true;
}

bool PresetManager::loadPresetByName (const juce::String& name, const juce::String& category)
{
    for (const auto& e : entries)
        if (e.name == name && (category.isEmpty() || e.category == category))
            return loadPresetFile (e.file);
    return false;
}

bool PresetManager::loadNextPreset()
{
    return step (1);
}

bool PresetManager::loadPreviousPreset()
{
    return step (-1);
}

bool PresetManager::step (int direction)
{
    const int n = (int) entries.size();
    if (n == 0)
        return false;
    const int i = getCurrentPresetIndex();
    const auto category = i >= 0 ? entries[(size_t) i].category : juce::String();

    int j = i >= 0 ? i : (direction > 0 ? -1 : n);
    for (int visited = 0; visited < n; ++visited)
    {
        j = (j + direction + n) % n;
        if (entries[(size_t) j].category == category)
            return loadPresetFile (entries[(size_t) j].file);
    }
    return false;
}

int PresetManager::getCurrentPresetIndex() const
{
    const auto currentFile = getCurrentFile();
    if (currentFile == juce::File())
        return -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].file == currentFile)
            return (int) i;
    return -1;
}

juce::String PresetManager::categoryOf (const juce::File& file) const
{
    const auto folder = file.getParentDirectory();
    for (const auto& root : { folders.user, folders.factory, folders.legacy })
    {
        if (root.getFullPathName().isEmpty())
            continue;
        if (folder == root)
            return {};
        if (folder.isAChildOf (root))
            return folder.getRelativePathFrom (root);
    }
    return folder.getFileName();
}

void PresetManager::setCurrentPresetFile (const juce::File& file)
{
    CurrentPreset next { file, file.getFileNameWithoutExtension(), categoryOf (file) };
    const juce::SpinLock::ScopedLockType sl (currentLock);
    std::swap (current, next); // the old texts are let go outside the lock
}

void PresetManager::clearCurrentPreset()
{
    CurrentPreset none;
    const juce::SpinLock::ScopedLockType sl (currentLock);
    std::swap (current, none);
}

PresetManager::CurrentPreset PresetManager::getCurrentPreset() const
{
    const juce::SpinLock::ScopedLockType sl (currentLock);
    return current;
}

juce::File PresetManager::getPresetFileFor (const PresetKey& key, const juce::File& base)
{
    if (! KovoPluginState::isPlainName (key.name) || ! KovoPluginState::isPlainCategory (key.category))
        return {};
    const auto folder = key.category.isEmpty() ? base : base.getChildFile (key.category);
    const auto file = folder.getChildFile (key.name + ".xml");
    return file.isAChildOf (base) ? file : juce::File();
}

void PresetManager::currentFileMoved (const juce::File& oldFile, const juce::File& newFile)
{
    const auto moved = LibraryFileOps::followMove (getCurrentFile(), oldFile, newFile);
    if (! moved.has_value())
        return;

    setCurrentPresetFile (*moved);
    rememberLastPreset();
    if (onPresetChanged)
        onPresetChanged();
}
} // namespace core::bindings::presets
