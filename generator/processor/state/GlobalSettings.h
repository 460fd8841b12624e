#pragma once

#include "generator/processor/state/SettingsFile.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

class TessarinKovoProcessor;

// The generator's per-user settings file, shared by every instance of every build. Each processor
// owns one, reads it once at construction and writes single keys back as settings change.
class GlobalSettings
{
public:
    static constexpr int saveDelayMs = 3000;

    static juce::PropertiesFile::Options makeOptions();
    // Where Linux builds kept the user file before it moved to the configuration folder; read once
    // as the new file's starting content when that does not exist yet.
    static juce::File previousUserFile();

    // Opens the user file (with the all-users file as its fallback) when not open yet; null when none results.
    SettingsFile* getUserSettings();

    // Applies the file to the processor: the two preset-load switches in every build, the rest in the standalone program.
    void readInto (TessarinKovoProcessor& processor, bool standalone);

    struct RememberedPreset
    {
        juce::String name, category;
    };
    // The preset the standalone program loaded last; an empty name when it remembers none.
    RememberedPreset rememberedPreset();

    // Sets one key on the user file and saves at once when that changed the file; a change whose
    // save failed is written again with the next one.
    void write (const juce::String& key, const juce::var& value);

private:
    std::unique_ptr<SettingsFile> common, user;
};
