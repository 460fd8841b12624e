#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reading and writing preset documents on disk.
namespace PresetFile
{
// The document of a file, parsed from its text, so nothing outside the file is ever read; null
// when the file is missing, is a folder, does not parse, or declares a document type (no preset
// needs one, and its entities are how a file would reach outside itself).
std::unique_ptr<juce::XmlElement> read (const juce::File& file);
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

// UTF-8 with the standard declaration, two-space indentation, attribute lists wrapped at 60
// characters and CR LF line ends; the file is replaced as a whole. False when it was not written.
bool write (const juce::XmlElement& document, const juce::File& file);
juce::String toText (const juce::XmlElement& document);
} // namespace PresetFile
