#include "generator/presets/format/PresetFile.h"

#include "core/bindings/filesystem/BoundedXmlReader.h"
#include "core/bindings/filesystem/DocumentLimits.h"
#include "core/bindings/filesystem/SafeFileWriter.h"

namespace
{
juce::XmlElement::TextFormat presetTextFormat()
{
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";
    return format;
}
} // namespace

namespace PresetFile
{
std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return nullptr;
    using namespace core::bindings::filesystem;
    return BoundedXmlReader::parse (text, DocumentLimits::presetBytes);
}

std::unique_ptr<juce::XmlElement> read (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > (juce::int64) core::bindings::filesystem::DocumentLimits::presetBytes)
        return nullptr;
    return parse (file.loadFileAsString());
}

juce::String toText (const juce::XmlElement& document)
{
    return document.toString (presetTextFormat());
}

bool write (const juce::XmlElement& document, const juce::File& file)
{
    return core::bindings::filesystem::SafeFileWriter::replaceWithXml (file, document, presetTextFormat());
}
} // namespace PresetFile
