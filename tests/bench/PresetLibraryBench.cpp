// Prints what the preset library costs on the message thread: a full scan of the factory set plus
// 1,000 user presets, and loading one preset into a generator, each also as a share of one
// 512-sample block at 48 kHz (the audio thread never waits for either: loads run on the message
// thread only, and an attempt from another thread is refused).

#include "foundation/content/EmbeddedResourceSet.h"
#include "generator/presets/PresetManager.h"
#include "generator/presets/format/PresetFile.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "support/BenchLength.h"
#include "support/TimedRuns.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace
{
constexpr double kBlockMs = 512.0 / 48000.0 * 1000.0;

void print (const char* what, double ms)
{
    std::printf ("%-52s %9.3f ms  = %8.1f %% of a 512-sample block at 48 kHz (%.3f ms)\n", what, ms, ms / kBlockMs * 100.0, kBlockMs);
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tessarin-preset-bench-" + juce::Uuid().toString());
    PresetManager::Folders folders { scratch.getChildFile ("User"), scratch.getChildFile ("Factory"), scratch.getChildFile ("Legacy"),
                                     scratch.getChildFile ("Config") };
    folders.user.createDirectory();
    folders.config.createDirectory();

    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;
    TessarinKovoProcessor generator { TessarinKovoProcessor::BuildOptions { false } };
    PresetManager library (generator, generator.getParameterTree(), folders, &getFactoryPresetResources(), &generator);

    // 1,000 user presets in 20 folders, each a full preset of the generator's own.
    const auto text = PresetFile::toText (*library.createPresetXml());
    for (int i = 0; i < 1000; ++i)
    {
        const auto folder = folders.user.getChildFile ("Folder " + juce::String (i % 20));
        folder.createDirectory();
        folder.getChildFile ("User Preset " + juce::String (i) + ".xml").replaceWithText (text);
    }

    const double scanMs = TimedRuns::of (benchCount (15, 3), [&] { library.rescanPresets(); }).median;
    std::printf ("library: %d entries\n", (int) library.entries.size());
    print ("scan 272 factory + 1,000 user presets", scanMs);

    const auto file = folders.factory.getChildFile ("[Factory] Complex").getChildFile ("A Boom.xml");
    const double loadMs = TimedRuns::of (benchCount (51, 11), [&] { library.loadPresetFile (file); }).median;
    print ("load one preset (read, parse, apply)", loadMs);

    const auto parsed = PresetFile::read (file);
    const double applyMs = TimedRuns::of (benchCount (51, 11), [&] { library.applyPresetXml (parsed.get()); }).median;
    print ("apply one parsed preset", applyMs);

    bool refused = false;
    std::thread other ([&] { refused = ! library.loadPresetFile (file); });
    other.join();
    std::printf ("load attempted off the message thread: %s\n", refused ? "refused" : "ACCEPTED");

    scratch.deleteRecursively();
    return refused ? 0 : 1;
}
