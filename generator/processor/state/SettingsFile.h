#pragma once

#include <juce_data_structures/juce_data_structures.h>

// A settings file of keys and values in the framework's properties-file XML form (a PROPERTIES
// element of VALUE elements), read within the document bounds and written through the safe
// writer. A change is saved after the delay given (at once for 0, never by itself for a negative
// delay) or by save / saveIfNeeded. Every instance of every process shares the file: a save reads
// it again under its lock, applies only this instance's own changes since it last read or wrote
// it, and writes the result, which then becomes this set, so no instance's stale copy erases
// another's change. A save that fails keeps the changes pending, so the next change or save writes
// them again; the file is never left part-written. Message thread only.
class SettingsFile : public juce::PropertySet, private juce::Timer
{
public:
    SettingsFile (const juce::File& file, int millisecondsBeforeSaving);
    // Saves a pending change.
    ~SettingsFile() override;

    const juce::File& getFile() const { return file; }

    // Writes this instance's changes now; false when the file could not be locked or written.
    bool save();
    // Writes only when a change is pending; true when nothing was pending.
    bool saveIfNeeded();
    bool needsToBeSaved() const;

private:
    void propertyChanged() override;
    void timerCallback() override;
    void load();
    juce::StringPairArray readValues() const;

    const juce::File file;
    const int delayMs;
    bool needsWriting = false;
    // The values the file held when last read or written; the set differs from them by this
    // instance's own changes.
    juce::StringPairArray synced { false };
};
