#include "generator/processor/SettingsFile.h"

#include "core/bindings/filesystem/BoundedXmlReader.h"
#include "core/bindings/filesystem/DocumentLimits.h"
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

void SettingsFile::load()
{
    const auto doc = fs::BoundedXmlReader::read (file, fs::DocumentLimits::settingsBytes);
    if (doc == nullptr || ! doc->hasTagName (fileTag))
        return;

    // Filled without announcing each key, so loading marks nothing to be saved.
    auto& values = getAllProperties();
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
}

bool SettingsFile::save()
{
    const juce::ScopedLock sl (getLock());
    stopTimer();

    juce::XmlElement doc (fileTag);
    const auto& values = getAllProperties();
    for (int i = 0; i < values.size(); ++i)
    {
        auto* e = doc.createNewChildElement (valueTag);
        e->setAttribute (nameAttribute, values.getAllKeys()[i]);
        if (auto child = fs::BoundedXmlReader::parse (values.getAllValues()[i], fs::DocumentLimits::settingsBytes))
            e->addChildElement (child.release());
        else
            e->setAttribute (valueAttribute, values.getAllValues()[i]);
    }

    const auto folder = file.getParentDirectory();
    if (file == juce::File() || (! folder.isDirectory() && ! folder.createDirectory()))
        return false;
    if (! fs::SafeFileWriter::replaceWithXml (file, doc))
        return false;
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
