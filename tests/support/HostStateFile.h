#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// A state file the headless host saved: the framework's binary XML of the host record, whose
// "IComponent" child carries the plug-in's own state block (magic, length, text, zero, then the
// wrapper's trailer). Tests read the plug-in's document out of it and put another one in.
struct HostStateFile
{
    std::unique_ptr<juce::XmlElement> outer;
    juce::MemoryBlock component;
    size_t innerOffset = 0;

    bool read (const juce::File& file);
    std::unique_ptr<juce::XmlElement> inner() const;
    // Replaces the plug-in's document, keeping whatever the wrapper wrote around it.
    bool write (const juce::XmlElement& doc, const juce::File& file);
    // The same with the document's text as it stands, for documents no element tree should hold.
    bool writeText (const juce::String& docText, const juce::File& file);
};
