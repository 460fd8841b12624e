#include "generator/presets/PresetFile.h"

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
    juce::XmlDocument document (text);
    return document.getDocumentElement();
}

std::unique_ptr<juce::XmlElement> read (const juce::File& file)
{
    if (! file.existsAsFile())
        return nullptr;
    return parse (file.loadFileAsString());
}

juce::String toText (const juce::XmlElement& document)
{
    return document.toString (presetTextFormat());
}

bool write (const juce::XmlElement& document, const juce::File& file)
{
    return document.writeTo (file, presetTextFormat());
}
} // namespace PresetFile
