#include "generator/presets/PresetManager.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "support/HeadlessHostProcess.h"
#include "support/HostStateFile.h"

#include <gtest/gtest.h>

#include <map>

// Every factory preset played by the built VST3 bundle in the headless host. Each preset is loaded
// by the preset library of a generator in this process, exactly as the plug-in loads it, and its
// sound reaches the bundle as the plug-in's saved state; the bundle plays it for eight bars at the
// preset's own tempo and then stops.
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

struct LoadedPreset
{
    juce::String name, category, description;
    int bpm = 120;
    juce::File state;
};

struct ScopedPluginType
{
    ScopedPluginType() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3; }
    ~ScopedPluginType() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined; }
};

// Copies harmonic notes onto the host bus, where they are counted.
const char* const harmonicSwitch = "TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS";

juce::String quoted (const juce::File& f) { return "\"" + f.getFullPathName() + "\""; }

int blocksFor (double bars, int bpm)
{
    return (int) std::ceil (bars * 4.0 * 60.0 / bpm * kRate / kBlock);
}

// One host state file per factory preset, each holding the generator's state right after the
// library loaded that preset.
std::vector<LoadedPreset> loadEveryFactoryPreset (const juce::File& folder, HostStateFile& base)
{
    ScopedPluginType type;
    ::setenv (harmonicSwitch, "1", 1); // the state carries the routes the test switch gives
    TessarinKovoProcessor generator (TessarinKovoProcessor::BuildOptions { false });
    ::unsetenv (harmonicSwitch);
    auto& presets = *generator.presetManager;
    std::vector<LoadedPreset> out;
    const auto entries = presets.entries;
    for (const auto& entry : entries)
    {
        if (! entry.isFactory)
            continue;
        EXPECT_TRUE (presets.loadPresetFile (entry.file)) << entry.file.getFullPathName();
        LoadedPreset p;
        p.name = entry.name;
        p.category = entry.category;
        p.description = presets.description;
        if (auto doc = juce::parseXML (entry.file))
            p.bpm = doc->getIntAttribute ("bpm", 120);
        juce::MemoryBlock state;
        generator.getStateInformation (state);
        auto document = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        p.state = folder.getChildFile ("preset-" + juce::String ((int) out.size()) + ".state");
        EXPECT_TRUE (document != nullptr && base.write (*document, p.state));
        out.push_back (p);
    }
    return out;
}

struct Playback
{
    int noteOns = 0;
    int harmonicNoteOns = 0;     // on other channels than the drums' 10
    juce::int64 firstNoteOn = -1; // host sample of the first note-on
    int sounding = 0;             // notes still on when the segment ends
};

// Splits the host's output at its "echo segment <n>" lines and counts the notes of each segment.
std::map<int, Playback> segments (const juce::StringArray& lines)
{
    std::map<int, Playback> out;
    std::map<int, int> on; // status channel * 128 + note -> count
    Playback* current = nullptr;
    auto close = [&] {
        if (current != nullptr)
            for (const auto& [key, count] : on)
                current->sounding += juce::jmax (0, count);
        on.clear();
    };
    for (const auto& line : lines)
    {
        if (line.startsWith ("echo segment "))
        {
            close();
            current = &out[line.fromLastOccurrenceOf (" ", false, false).getIntValue()];
            continue;
        }
        if (current == nullptr || ! line.startsWith ("out "))
            continue;
        const auto tokens = juce::StringArray::fromTokens (line, " ", "");
        if (tokens.size() != 5)
            continue;
        const auto sample = tokens[1].getLargeIntValue();
        const int status = tokens[2].getHexValue32(), note = tokens[3].getHexValue32(), velocity = tokens[4].getHexValue32();
        const int type = status & 0xf0, key = (status & 0x0f) * 128 + note;
        if (type == 0x90 && velocity > 0)
        {
            ++current->noteOns;
            if ((status & 0x0f) != 9)
                ++current->harmonicNoteOns;
            ++on[key];
            if (current->firstNoteOn < 0)
                current->firstNoteOn = sample;
        }
        else if (type == 0x80 || type == 0x90)
            --on[key];
    }
    close();
    return out;
}

// A chord held on the generator's input, so harmonic presets play their notes too. Each load
// resyncs the generator, which forgets the keys held, so the chord is pressed again after it.
const char* const holdChord = "midi 0 80 3C 00\nmidi 0 80 40 00\nmidi 0 80 43 00\nmidi 1 90 3C 64\nmidi 1 90 40 64\nmidi 1 90 43 64\n";
const char* const releaseChord = "midi 0 80 3C 00\nmidi 0 80 40 00\nmidi 0 80 43 00\nrun 4\n";

// Each segment: back to the start, the preset's tempo, its state, play for a while, stop. The
// sample at which each segment starts playing goes into playStarts.
juce::String playScript (const std::vector<LoadedPreset>& presets, int first, int count, double bars,
                         std::map<int, juce::int64>& playStarts)
{
    juce::String script;
    juce::int64 blocks = 0;
    for (int i = first; i < first + count; ++i)
    {
        const auto& p = presets[(size_t) i];
        const int playing = blocksFor (bars, p.bpm);
        script << "stop\nrun 8\nposition 0\ntempo " << p.bpm << "\nload " << quoted (p.state) << "\nrun 1\n" << holdChord
               << "run 1\necho segment " << i << "\nplay\nrun " << playing << "\nstop\n" << releaseChord << "run 36\n";
        playStarts[i] = (blocks + 10) * kBlock;
        blocks += 10 + playing + 40;
    }
    return script + "quit\n";
}

juce::StringArray runHost (const juce::String& script, int timeoutMs)
{
    HeadlessHostProcess host;
    juce::StringPairArray environment;
    environment.set (harmonicSwitch, "1");
    EXPECT_TRUE (host.start (TESSARIN_KOVO_VST3, script, { "--rate", "48000", "--block", juce::String (kBlock) }, environment));
    EXPECT_TRUE (host.endsCleanly (timeoutMs));
    return host.lines();
}

HostStateFile baseState (const juce::File& folder)
{
    const auto file = folder.getChildFile ("base.state");
    runHost ("save " + quoted (file) + "\nquit\n", 60000);
    HostStateFile base;
    EXPECT_TRUE (base.read (file));
    return base;
}

} // namespace

TEST (FactoryPresetBundle, EveryPresetPlaysAndLeavesNoSoundingNote)
{
    juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory());
    auto base = baseState (folder);
    const auto presets = loadEveryFactoryPreset (folder, base);
    ASSERT_EQ (presets.size(), 272u);

    // Batches keep each host's output small.
    const int batch = 34;
    for (int first = 0; first < (int) presets.size(); first += batch)
    {
        const int count = juce::jmin (batch, (int) presets.size() - first);
        std::map<int, juce::int64> playStarts;
        const auto played = segments (runHost (playScript (presets, first, count, 8.0, playStarts), 300000));
        for (int i = first; i < first + count; ++i)
        {
            const auto& p = presets[(size_t) i];
            SCOPED_TRACE ((p.category + "/" + p.name).toStdString());
            ASSERT_EQ (played.count (i), 1u);
            const auto& result = played.at (i);
            EXPECT_EQ (result.sounding, 0) << "a note still sounds after stop";
            const bool tutorial = p.category == "[Factory] Tutorial Presets";
            EXPECT_GT (result.noteOns, 0) << "plays nothing in eight bars";
            if (p.category == "[Factory] Harmonic")
            {
                EXPECT_GT (result.harmonicNoteOns, 0) << "plays no harmonic note from a held chord";
            }
            if (! tutorial)
            {
                EXPECT_LT (result.firstNoteOn - playStarts[i], blocksFor (2.0, p.bpm) * kBlock) << "silent for two bars";
            }
        }
    }
}

TEST (FactoryPresetBundle, LoadingWhilePlayingLeavesNoHungNote)
{
    juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory());
    auto base = baseState (folder);
    const auto presets = loadEveryFactoryPreset (folder, base);
    ASSERT_EQ (presets.size(), 272u);

    // Every category in turn, each preset taking over while the one before plays.
    juce::String script = "tempo 120\necho segment 0\nplay\n";
    for (size_t i = 0; i < presets.size(); i += 9)
        script << "load " << quoted (presets[i].state) << "\nrun 1\n" << holdChord << "run 150\n";
    script << "stop\n" << releaseChord << "run 36\nquit\n";
    const auto played = segments (runHost (script, 300000));
    ASSERT_EQ (played.count (0), 1u);
    EXPECT_GT (played.at (0).noteOns, 100);
    EXPECT_GT (played.at (0).harmonicNoteOns, 0);
    EXPECT_EQ (played.at (0).sounding, 0);
}
