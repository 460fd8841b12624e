#pragma once

#include <juce_data_structures/juce_data_structures.h>

// A settings file of keys and values in the framework's properties-file XML form (a PROPERTIES
// element of VALUE elements), read within the document bounds and written through the safe
// writer. A change is saved after the delay given (at once for 0, never by itself for a negative
// delay) or by save / saveIfNeeded. A save that fails keeps the change pending, so the next change
// or save writes everything again; the file is never left part-written. Message thread only.
class SettingsFile : public juce::PropertySet, private juce::Timer
{
public:
    SettingsFile (const juce::File& file, int millisecondsBeforeSaving);
    // Saves a pending change.
    ~SettingsFile() override;

    const juce::File& getFile() const { return file; }

    // Writes every key now; false when the file could not be written.
    bool save();
    // Writes only when a change is pending; true when nothing was pending.
    bool saveIfNeeded();
    bool needsToBeSaved() const;

private:
    void propertyChanged() override;
    void timerCallback() override;
    void load();

    const juce::File file;
    const int delayMs;
    bool needsWriting = false;
};
