#pragma once

// A generator with its factory presets and kit mappings installed in the (private) data root, plus
// a few user presets, user kit mappings and favourites, and the two browser data sources over it.
// Header-only so the scene host and the benchmarks can use it too.
#include "core/bindings/filesystem/DataRoot.h"
#include "generator/presets/PresetManager.h"
#include "generator/presets/menus/MidiMappingMenuAdapter.h"
#include "generator/presets/menus/PresetMenuAdapter.h"
#include "generator/processor/TessarinKovoProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

class BrowserLibraryFixture
{
public:
    using Wrapper = juce::AudioProcessor::WrapperType;

    // Deletions go to the trash of the private home, never to one named by the environment.
    static juce::File trashFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash");
    }

    explicit BrowserLibraryFixture (Wrapper type = juce::AudioProcessor::wrapperType_VST3, bool withUserContent = true)
    {
        ::setenv ("XDG_DATA_HOME", trashFolder().getParentDirectory().getFullPathName().toRawUTF8(), 1);

        const auto previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        processor = std::make_unique<TessarinKovoProcessor> (TessarinKovoProcessor::BuildOptions { false });
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;

        presets = std::make_unique<PresetMenuAdapter> (*processor->presetManager, PresetMenuAdapter::defaultFavoritesFile());
        mappings = std::make_unique<MidiMappingMenuAdapter> (*processor->mappingManager, MidiMappingMenuAdapter::defaultFavoritesFile());
        if (withUserContent)
            addUserContent();
    }

    // User presets: Top, Drums/Groove, Drums/Fill, Drums/Live/Groove, Drums/Live/Deep/Kick and the
    // empty folder Sketches; kit mappings: Loose, My Kits/Studio, My Kits/Rehearsal. Favourites:
    // both Grooves, the first factory harmonic preset and My Kits/Studio. Init is current.
    void addUserContent()
    {
        auto& x = parameter ("topographic_x");
        const std::pair<const char*, const char*> userPresets[] = {
            { "Top", "" }, { "Groove", "Drums" }, { "Fill", "Drums" }, { "Groove", "Drums/Live" }, { "Kick", "Drums/Live/Deep" },
        };
        float value = 0.1f;
        for (const auto& [name, folder] : userPresets)
        {
            x.setValueNotifyingHost (value += 0.1f);
            presets->saveAs (name, folder);
        }
        presets->createFolder ("Sketches", "");

        for (const auto& [name, folder] : { std::pair { "Loose", "" }, std::pair { "Studio", "My Kits" }, std::pair { "Rehearsal", "My Kits" } })
            mappings->saveAs (name, folder);

        auto& favourites = presets->getFavorites().favorites;
        favourites = { "Drums/Groove", "Drums/Live/Groove", "[Factory] Harmonic/" + firstFactoryHarmonic() };
        presets->getFavorites().save();
        mappings->getFavorites().favorites = { "My Kits/Studio" };
        mappings->getFavorites().save();

        presets->loadEntry ("[Factory] Init", "");
        presets->refresh();
        mappings->refresh();
    }

    juce::String firstFactoryHarmonic()
    {
        for (const auto& row : presets->getEntries ("[Factory] Harmonic"))
            if (! row.isFolder)
                return row.name;
        return {};
    }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        // An exception fails the test where a jassert would vanish from the build that runs it.
        auto* p = processor->getParameterTree().getParameter (id);
        if (p == nullptr)
            throw std::invalid_argument ("no parameter " + id.toStdString());
        return *p;
    }

    static juce::File userPresets() { return core::bindings::filesystem::getUserPresetsFolder(); }
    static juce::File userMappings() { return core::bindings::filesystem::getUserKitMappingsFolder(); }

    std::unique_ptr<TessarinKovoProcessor> processor;
    std::unique_ptr<PresetMenuAdapter> presets;
    std::unique_ptr<MidiMappingMenuAdapter> mappings;
};
