#include "generator/presets/MidiMappingManager.h"

#include "core/bindings/filesystem/DataRoot.h"
#include "foundation/FactoryFileSync.h"

MidiMappingManager::MidiMappingManager (juce::AudioProcessorValueTreeState& tree) : parameters (tree)
{
    static const char* const defaults[kNumChannels] = { "BD", "SN", "HH", "BD'", "SN'", "HH'" };
    for (auto& kit : names)
        for (int c = 0; c < kNumChannels; ++c)
            kit[c] = defaults[c];

    namespace fs = core::bindings::filesystem;
    fs::prepareDataFolders();
    const auto config = fs::getDataRootFolder().getChildFile ("Config");
    syncFactoryFiles (getFactoryKitMappingResources(), fs::getFactoryKitMappingsFolder(),
                      config.getChildFile (".factory_midi_mappings_version"),
                      config.getChildFile (".factory_midi_mappings_manifest"));
}

void MidiMappingManager::setInstrumentName (int kit, int channel, const juce::String& name)
{
    if (kit < 0 || kit >= kNumKits || channel < 0 || channel >= kNumChannels || name.isEmpty())
        return;
    names[kit][channel] = name.substring (0, 6);
    if (! restoring.load())
        modified = true;
    nameListeners.call ([] (InstrumentNameListener& l) { l.instrumentNamesChanged(); });
}

juce::String MidiMappingManager::getInstrumentName (int kit, int channel) const
{
    if (kit < 0 || kit >= kNumKits || channel < 0 || channel >= kNumChannels)
        return {};
    return names[kit][channel];
}

void MidiMappingManager::setCurrentMappingFile (const juce::File& file)
{
    currentMappingFile = file;
    currentMappingName = file.getFileNameWithoutExtension();
}

void MidiMappingManager::clearCurrentMapping()
{
    currentMappingFile = juce::File();
    currentMappingName = {};
}
