// Prints how long the browser's data sources take to list a full library: the factory sets plus
// 2,000 user files, at the root, in a folder of the factory tree and in a user folder of 2,000 files.
#include "core/bindings/filesystem/DataRoot.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/presets/PresetManager.h"
#include "generator/presets/menus/MidiMappingMenuAdapter.h"
#include "generator/presets/menus/PresetMenuAdapter.h"
#include "generator/processor/TessarinKovoProcessor.h"

#include "support/PrivateHome.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace
{
constexpr int kUserFiles = 2000;

double millisecondsOf (const std::function<void()>& work, int repeats)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
        work();
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count() / repeats;
}

// Half the files in 20 folders of 50, half in one big folder.
void writeUserLibrary (const juce::File& user, const juce::String& root)
{
    const auto text = "<" + root + " presetVersion=\"3.0\"/>";
    auto write = [&] (const juce::String& folder, int i) {
        const auto dir = user.getChildFile (folder);
        dir.createDirectory();
        dir.getChildFile ("File " + juce::String (i) + ".xml").replaceWithText (text);
    };
    for (int i = 0; i < kUserFiles / 2; ++i)
        write ("Folder " + juce::String (i / 50), i);
    for (int i = 0; i < kUserFiles / 2; ++i)
        write ("Big", i);
}

void report (const char* what, const FileMenuDataSource& source, size_t rows, double ms)
{
    std::printf ("%-14s %-34s %5zu rows %8.2f ms\n", source.getTitle().toRawUTF8(), what, rows, ms);
}

void measure (FileMenuDataSource& source, const std::function<void()>& rescan, const juce::String& factoryFolder)
{
    for (const auto& [what, folder] : { std::pair<const char*, juce::String> { "root", "" },
                                        { "factory folder", factoryFolder },
                                        { "user folder of 1,000 files", "Big" },
                                        { "user folder of 50 files", "Folder 3" } })
    {
        size_t rows = 0;
        const double ms = millisecondsOf ([&] { rows = source.getEntries (folder).size(); }, 10);
        report (what, source, rows, ms);
    }
    report ("rescan of the library", source, 0, millisecondsOf (rescan, 5));
}
} // namespace

int main()
{
    const auto home = makePrivateHome ("tessarin-bench-home");
    if (home == juce::File())
        return 2;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        TessarinKovoProcessor processor (TessarinKovoProcessor::BuildOptions { false });
        auto& presets = *processor.presetManager;
        auto& mappings = *processor.mappingManager;

        writeUserLibrary (presets.getUserPresetsFolder(), "TessarinKovo");
        presets.rescanPresets();
        std::printf ("presets in the library: %zu\n", presets.entries.size());

        PresetMenuAdapter presetSource (presets, PresetMenuAdapter::defaultFavoritesFile());
        measure (presetSource, [&] { presets.rescanPresets(); }, "[Factory] Complex");

        writeUserLibrary (mappings.getUserFolder(), "KitMapping");
        mappings.rescanMappings();
        std::printf ("kit mappings in the library: %zu\n", mappings.getMappingList().size());

        MidiMappingMenuAdapter kits (mappings, MidiMappingMenuAdapter::defaultFavoritesFile());
        measure (kits, [&] { mappings.rescanMappings(); }, "[Factory] Software/Ableton Live");
    }

    home.deleteRecursively();
    return 0;
}
