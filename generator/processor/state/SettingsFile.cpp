#include "generator/processor/state/SettingsFile.h"

#include "core/bindings/filesystem/BoundedXmlReader.h"
#include "core/bindings/filesystem/DocumentLimits.h"
#include "core/bindings/filesystem/FileLock.h"
#include "core/bindings/filesystem/SafeFileWriter.h"

namespace
{
namespace fs = core::bindings::filesystem;

constexpr const char* fileTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "val";
} // namespace

SettingsFile::SettingsFile (const juce::File& f, int millisecondsBeforeSaving) : file (f), delayMs (millisecondsBeforeSaving)
{
    load();
}

SettingsFile::~SettingsFile()
{
    saveIfNeeded();
}

juce::StringPairArray SettingsFile::readValues() const
{
    juce::StringPairArray values (false);
    const auto doc = fs::BoundedXmlReader::read (file, fs::DocumentLimits::settingsBytes);
    if (doc == nullptr || ! doc->hasTagName (fileTag))
        return values;

    for (auto* e : doc->getChildWithTagNameIterator (valueTag))
    {
        const auto name = e->getStringAttribute (nameAttribute);
        if (name.isEmpty())
            continue;
        // A value that is itself XML is kept as an element, as the framework's own settings files do.
        values.set (name, e->getFirstChildElement() != nullptr
                              ? e->getFirstChildElement()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                              : e->getStringAttribute (valueAttribute));
    }
    return values;
}

void SettingsFile::load()
{
    // Filled without announcing each key, so loading marks nothing to be saved.
    synced = readValues();
    getAllProperties().addArray (synced);
}

bool SettingsFile::save()
{
    const juce::ScopedLock sl (getLock());
    stopTimer();

    // Another process may make the folder at the same moment: what counts is that it is there.
    // A folder that lies deeper (the configuration folder's product folder) is made level by level;
    // a level the other made first fails that attempt, so it is tried again.
    const auto folder = file.getParentDirectory();
    for (int attempt = 0; attempt < 4 && file != juce::File() && ! folder.isDirectory(); ++attempt)
        folder.createDirectory();
    if (file == juce::File() || ! folder.isDirectory())
        return false;

    // The file as it is now, with only this instance's own changes since it last read or wrote it:
    // what other instances wrote meanwhile stays. No other save comes between the read and the write.
    const fs::FileLock lock (file);
    const auto onDisk = readValues();
    auto merged = onDisk;
    const auto& mine = getAllProperties();
    for (const auto& key : mine.getAllKeys())
        if (! synced.containsKey (key) || synced[key] != mine[key])
            merged.set (key, mine[key]);
    for (const auto& key : synced.getAllKeys())
        if (! mine.containsKey (key))
            merged.remove (juce::StringRef (key));

    juce::XmlElement doc (fileTag);
    for (int i = 0; i < merged.size(); ++i)
    {
        auto* e = doc.createNewChildElement (valueTag);
        e->setAttribute (nameAttribute, merged.getAllKeys()[i]);
        if (auto child = fs::BoundedXmlReader::parse (merged.getAllValues()[i], fs::DocumentLimits::settingsBytes))
            e->addChildElement (child.release());
        else
            e->setAttribute (valueAttribute, merged.getAllValues()[i]);
    }
    const auto written = lock.isLocked() && fs::SafeFileWriter::replaceWithXml (file, doc);

    // Either way the others' values show now; on failure this instance's changes stay pending.
    getAllProperties().clear();
    getAllProperties().addArray (merged);
    if (! written)
    {
        synced = onDisk;
        return false;
    }
    synced = merged;
    needsWriting = false;
    return true;
}

bool SettingsFile::saveIfNeeded()
{
    const juce::ScopedLock sl (getLock());
    return ! needsWriting || save();
}

bool SettingsFile::needsToBeSaved() const
{
    const juce::ScopedLock sl (getLock());
    return needsWriting;
}

void SettingsFile::propertyChanged()
{
    needsWriting = true;
    if (delayMs > 0)
        startTimer (delayMs);
    else if (delayMs == 0)
        saveIfNeeded();
}

void SettingsFile::timerCallback()
{
    saveIfNeeded();
}
