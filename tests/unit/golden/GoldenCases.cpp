#include "GoldenCases.h"

#include "generator/presets/PresetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace golden
{
namespace
{
const std::vector<int> firstChord { 60, 64, 67 };
const std::vector<int> secondChord { 60, 64, 69 };

juce::int64 samplesFor (double bars, double bpm, double rate)
{
    return (juce::int64) std::ceil (bars * 4.0 * 60.0 / bpm * rate);
}

// Block sizes handed out in turn.
struct BlockSizes
{
    const std::vector<int>& sizes;
    size_t next = 0;
    int operator()() { return sizes[next++ % sizes.size()]; }
};

void stopAndFinish (GoldenRun& run, BlockSizes& sizes)
{
    run.stop();
    for (int i = 0; i < 4; ++i)
        run.block (sizes());
}

// Everything one run emitted, under its name.
Recording recordingOf (GoldenRun& run, const std::string& name)
{
    run.finish();
    return { std::string (buildName (run.getBuild())) + " " + name, run.lines() };
}

std::function<void (GoldenRun&)> holdChord()
{
    return [] (GoldenRun& run) { run.press (firstChord, 100); };
}

// At block `at`, the setting changes while playing.
std::function<void (GoldenRun&, int)> atBlock (int at, std::function<void (GoldenRun&)> change)
{
    return [at, change] (GoldenRun& run, int block) {
        if (block == at)
            change (run);
    };
}

std::vector<std::pair<const char*, float>> allDensities (float value)
{
    return { { "density_bd", value }, { "density_sd", value }, { "density_hh", value },
             { "density_bd_acc", value }, { "density_sn_acc", value }, { "density_hh_acc", value } };
}

template <typename... Lists>
std::vector<std::pair<const char*, float>> joined (std::vector<std::pair<const char*, float>> first, const Lists&... rest)
{
    (first.insert (first.end(), rest.begin(), rest.end()), ...);
    return first;
}
} // namespace

std::vector<FactoryPreset> factoryPresets()
{
    processor_test::ScopedWrapperType type (juce::AudioProcessor::wrapperType_VST3);
    TessarinKovoProcessor scout (TessarinKovoProcessor::BuildOptions { false });
    std::vector<FactoryPreset> out;
    for (const auto& e : scout.presetManager->entries)
    {
        if (! e.isFactory)
            continue;
        FactoryPreset p { e.category, e.name, e.file, 120.0 };
        if (auto doc = juce::parseXML (e.file))
            p.bpm = doc->getDoubleAttribute ("bpm", 120.0);
        out.push_back (p);
    }
    return out;
}

Recording playPreset (const FactoryPreset& preset, Build build)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    GoldenRun run (build, rate, blockSize);
    auto& p = run.processor();
    EXPECT_TRUE (p.presetManager->loadPresetFile (preset.file)) << preset.file.getFullPathName();
    p.runDeferredMessageThreadWork();
    run.setTempo (preset.bpm);
    // The load's resync forgets the keys held, so the chord is pressed after the block that serves it.
    run.block (blockSize);
    run.press (firstChord, 100);
    run.play();

    const auto start = run.elapsedSamples();
    const auto length = samplesFor (4.0, preset.bpm, rate);
    bool changed = false;
    while (run.elapsedSamples() - start < length)
    {
        if (! changed && run.elapsedSamples() - start >= length / 2)
        {
            run.release ({ 67 });
            run.press ({ 69 }, 90);
            changed = true;
        }
        run.block (blockSize);
    }
    run.release (secondChord);
    const std::vector<int> sizes { blockSize };
    BlockSizes next { sizes };
    stopAndFinish (run, next);
    return recordingOf (run, (preset.category.isEmpty() ? preset.name : preset.category + "/" + preset.name).toStdString());
}

const std::vector<DrumCase>& drumCases()
{
    static const std::vector<DrumCase> cases = [] {
        std::vector<DrumCase> t;
        auto add = [&t] (DrumCase c) { t.push_back (std::move (c)); };

        add ({ "defaults" });
        add ({ "all channels dense", allDensities (190.0f) });
        add ({ "map corner", { { "topographic_x", 255.0f }, { "topographic_y", 0.0f } } });
        add ({ "map centre dense", joined (allDensities (230.0f), std::vector<std::pair<const char*, float>> {
                   { "topographic_x", 128.0f }, { "topographic_y", 128.0f } }) });

        // Chaos, from both evaluators.
        const std::vector<std::pair<const char*, float>> chaos { { "chaos", 100.0f }, { "bd_chaos", 60.0f },
                                                                 { "hh_chaos", 127.0f }, { "sn_acc_chaos", 90.0f } };
        add ({ "chaos own", joined (allDensities (150.0f), chaos), [] (GoldenRun& r) { r.processor().setChaosType (0); } });
        add ({ "chaos hardware", joined (allDensities (150.0f), chaos), [] (GoldenRun& r) { r.processor().setChaosType (1); } });

        // Timing.
        add ({ "swing", { { "bd_swing", 35.0f }, { "sn_swing", -40.0f }, { "hh_swing", 60.0f } } });
        add ({ "swing on the finest grid", { { "hh_swing", 50.0f }, { "sn_swing", 99.0f } },
               [] (GoldenRun& r) { r.processor().setSwingGrid (0); } });
        add ({ "swing on the coarsest grid", { { "hh_swing", -70.0f }, { "bd_swing", 20.0f } },
               [] (GoldenRun& r) { r.processor().setSwingGrid (5); } });
        add ({ "shift early and late", joined (allDensities (160.0f), std::vector<std::pair<const char*, float>> {
                   { "bd_shift", 10.0f }, { "sn_shift", 100.0f }, { "hh_shift", 63.5f }, { "hh_acc_shift", 126.0f },
                   { "bd_acc_shift", 0.0f }, { "sn_acc_shift", 64.0f } }) });
        add ({ "humanise", { { "bd_humanize", 40.0f }, { "sn_humanize", 90.0f }, { "hh_humanize", 127.0f } } });
        add ({ "clock ratios", { { "bd_clock_ratio", 5.0f }, { "sn_clock_ratio", 15.0f }, { "hh_clock_ratio", 20.0f },
                                  { "density_sd", 200.0f } } });

        // Linear drumming: distinct priorities, two grids, one channel bypassing.
        const auto linear = joined (allDensities (220.0f), std::vector<std::pair<const char*, float>> {
            { "linear_priority_bd", 0.0f }, { "linear_priority_sn", 1.0f }, { "linear_priority_hh", 5.0f },
            { "linear_priority_bd_acc", 2.0f }, { "linear_priority_sn_acc", 3.0f }, { "linear_priority_hh_acc", 4.0f } });
        add ({ "linear drumming", linear, [] (GoldenRun& r) { r.processor().setLinearGrid (0); } });
        add ({ "linear drumming wide grid with a bypass", joined (linear, std::vector<std::pair<const char*, float>> {
                   { "hh_linear_bypass", 1.0f } }), [] (GoldenRun& r) { r.processor().setLinearGrid (4); } });

        // Euclidean generators blended with the map.
        add ({ "euclidean half blend", { { "bd_engine_probability", 0.5f }, { "bd_euclidean_steps", 16.0f },
                                          { "bd_euclidean_pulses", 5.0f }, { "bd_euclidean_start", 3.0f },
                                          { "sn_engine_probability", 0.5f }, { "sn_euclidean_steps", 12.0f },
                                          { "sn_euclidean_pulses", 3.0f }, { "hh_engine_probability", 0.25f },
                                          { "hh_euclidean_steps", 7.0f }, { "hh_euclidean_pulses", 4.0f } } });
        add ({ "euclidean only with resets", { { "master_blend_mode", 0.0f },
                                                { "bd_engine_probability", 1.0f }, { "bd_euclidean_steps", 32.0f },
                                                { "bd_euclidean_pulses", 13.0f }, { "bd_euclidean_reset", 2.0f },
                                                { "sn_engine_probability", 1.0f }, { "sn_euclidean_steps", 5.0f },
                                                { "sn_euclidean_pulses", 2.0f }, { "sn_euclidean_reset", 1.0f },
                                                { "hh_engine_probability", 1.0f }, { "hh_euclidean_steps", 9.0f },
                                                { "hh_euclidean_pulses", 9.0f }, { "hh_clock_ratio", 14.0f },
                                                { "bd_acc_engine_probability", 1.0f }, { "bd_acc_euclidean_steps", 3.0f },
                                                { "bd_acc_euclidean_pulses", 1.0f }, { "bd_acc_euclidean_start", 2.0f } } });
        add ({ "master blend", { { "master_blend", 0.9f }, { "bd_euclidean_pulses", 7.0f }, { "hh_euclidean_pulses", 11.0f } } });

        // Accents, velocities and the bender.
        add ({ "accents and bender", joined (allDensities (170.0f), std::vector<std::pair<const char*, float>> {
                   { "accent_bender_slider_1n", 0.8f }, { "accent_bender_slider_2n", -0.5f },
                   { "accent_bender_slider_4n", 0.3f }, { "accent_bender_slider_4nt", 1.0f },
                   { "accent_bender_slider_8n", -1.0f }, { "accent_bender_instrument_sn", 0.0f },
                   { "accent_bender_instrument_hh_acc", 0.0f } }) });
        add ({ "velocities", { { "bd_vel_value", 90.0f }, { "sn_vel_value", 127.0f }, { "hh_vel_value", 40.0f },
                               { "bd_vel_randomize", 50.0f }, { "hh_vel_randomize", 100.0f }, { "density_sd", 180.0f } } });

        // Gates.
        add ({ "probabilities", joined (allDensities (200.0f), std::vector<std::pair<const char*, float>> {
                   { "bd_probability_pre", 60.0f }, { "sn_probability_post", 40.0f }, { "hh_probability_pre", 75.0f },
                   { "hh_probability_post", 50.0f }, { "bd_acc_probability_post", 10.0f } }) });
        add ({ "mutes and solo", joined (allDensities (200.0f), std::vector<std::pair<const char*, float>> {
                   { "sn_mute_pre", 1.0f }, { "hh_mute_post", 1.0f }, { "bd_solo_post", 1.0f }, { "sn_acc_solo_post", 1.0f } }) });

        // Master controls, on and switched off.
        const std::vector<std::pair<const char*, float>> masters { { "master_density", 200.0f }, { "chaos", 60.0f },
                                                                   { "master_blend", 0.8f }, { "master_linear_prob_pre", 70.0f },
                                                                   { "master_linear_post_pre", 55.0f },
                                                                   { "master_velocity_level", 90.0f } };
        add ({ "master controls", masters });
        add ({ "master controls switched off", joined (masters, std::vector<std::pair<const char*, float>> {
                   { "master_density_mode", 0.0f }, { "chaos_mode", 0.0f }, { "master_blend_mode", 0.0f },
                   { "master_linear_prob_pre_mode", 0.0f }, { "master_linear_post_pre_mode", 0.0f },
                   { "master_velocity_level_mode", 0.0f } }) });

        // Kits: another kit's notes and lengths, kit 1's note-off switches, a change while playing.
        add ({ "kit 3 notes and lengths", joined (allDensities (180.0f), std::vector<std::pair<const char*, float>> {
                   { "active_kit", 2.0f } }), [] (GoldenRun& r) {
                   auto& p = r.processor();
                   const int notes[6] = { 35, 40, 46, 49, 51, 56 };
                   const int lengths[6] = { 0, 5, 9, 14, 20, 35 };
                   for (int c = 0; c < 6; ++c)
                   {
                       p.setKitNote (1, c, notes[c]);
                       p.setKitLength (1, c, lengths[c]);
                   }
                   p.setKitNoteOff (1, 2, true);
               } });
        add ({ "kit 1 note-offs and bar-long notes", joined (allDensities (150.0f), std::vector<std::pair<const char*, float>> {
                   { "kit1_bd_note_off", 1.0f }, { "kit1_hh_note_off", 1.0f }, { "kit1_bd_length", 7.0f },
                   { "kit1_sn_length", 7.0f }, { "kit1_hh_length", 12.0f } }) });
        add ({ "kit change while playing", allDensities (170.0f), [] (GoldenRun& r) {
                   r.processor().setKitNote (0, 0, 37);
                   r.processor().setKitNote (0, 2, 44);
                   r.processor().setKitLength (0, 2, 10);
               }, 48000.0, { 512 }, 120.0, 4.0, atBlock (190, [] (GoldenRun& r) { r.setParameter ("active_kit", 1.0f); }) });

        // Pads and harmonic hits from the editor, at fixed blocks.
        add ({ "pad and harmonic hits", { { "sn_harmonic_matrix", 7.0f }, { "sn_harmonic_shape", 3.0f } }, holdChord(),
               48000.0, { 512 }, 120.0, 2.0, [] (GoldenRun& r, int block) {
                   if (block % 23 == 5)
                       r.processor().queuePadTrigger (block % 6, (std::uint8_t) (30 + block % 90), block % 46 == 5 ? 70 : -1);
                   if (block % 31 == 7)
                       r.processor().queueHarmonicTrigger (1, (std::uint8_t) (50 + block % 70));
               } });

        // Harmonic drumming from a held chord: shapes, strums, octaves, transposition, lock, hold.
        add ({ "harmonic drumming", joined (allDensities (160.0f), std::vector<std::pair<const char*, float>> {
                   { "bd_harmonic_matrix", 63.0f }, { "bd_harmonic_shape", 0.0f },
                   { "sn_harmonic_matrix", 21.0f }, { "sn_harmonic_shape", 16.0f }, { "sn_harmonic_strum_time", 0.6f },
                   { "hh_harmonic_matrix", 7.0f }, { "hh_harmonic_shape", 30.0f }, { "hh_harmonic_octaves", 2.0f },
                   { "hh_harmonic_lock", 12.0f }, { "bd_acc_harmonic_matrix", 63.0f }, { "bd_acc_harmonic_shape", 45.0f },
                   { "bd_acc_harmonic_strum_time", -0.8f }, { "bd_acc_harmonic_transpose", 6.0f },
                   { "sn_acc_harmonic_matrix", 12.0f }, { "sn_acc_harmonic_shape", 50.0f }, { "sn_acc_harmonic_length", 9.0f },
                   { "hh_acc_harmonic_matrix", 1.0f }, { "hh_acc_harmonic_shape", 38.0f }, { "hh_acc_harmonic_lock", 0.0f } }),
               holdChord(), 48000.0, { 512 }, 120.0, 4.0, atBlock (120, [] (GoldenRun& r) {
                   r.release ({ 64 });
                   r.press ({ 62, 71 }, 80);
               }) });
        add ({ "harmonic hold", { { "harmonic_hold", 1.0f }, { "bd_harmonic_matrix", 63.0f }, { "bd_harmonic_shape", 20.0f },
                                  { "hh_harmonic_matrix", 3.0f }, { "hh_harmonic_shape", 8.0f } },
               holdChord(), 48000.0, { 512 }, 120.0, 4.0, atBlock (40, [] (GoldenRun& r) { r.release (firstChord); }) });

        // The input as a keyboard and a sequencer send it: notes on other channels, a note-on of
        // velocity 0 as a release, and controllers, bends and the like among them.
        const std::vector<std::pair<const char*, float>> chordHarmonics { { "bd_harmonic_matrix", 63.0f },
                                                                          { "bd_harmonic_shape", 12.0f },
                                                                          { "hh_harmonic_matrix", 7.0f },
                                                                          { "hh_harmonic_shape", 2.0f } };
        add ({ "input of every kind", joined (allDensities (150.0f), chordHarmonics), [] (GoldenRun& r) {
                   r.send (juce::MidiMessage::controllerEvent (1, 64, 127));
                   r.send (juce::MidiMessage::noteOn (3, 55, (juce::uint8) 90), 1);
                   r.send (juce::MidiMessage::pitchWheel (2, 12000), 2);
                   r.send (juce::MidiMessage::noteOn (16, 62, (juce::uint8) 40), 3);
                   r.send (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 127), 4);
               }, 48000.0, { 512 }, 120.0, 4.0, [] (GoldenRun& r, int block) {
                   if (block == 40)
                   {
                       r.send (juce::MidiMessage::noteOn (16, 62, (juce::uint8) 0));
                       r.send (juce::MidiMessage::channelPressureChange (1, 70), 5);
                       r.send (juce::MidiMessage::programChange (1, 9), 6);
                   }
                   if (block == 80)
                   {
                       r.send (juce::MidiMessage::aftertouchChange (3, 55, 30));
                       r.send (juce::MidiMessage::noteOn (5, 48, (juce::uint8) 1), 7);
                       r.send (juce::MidiMessage::allNotesOff (1), 8);
                   }
                   if (block == 120)
                   {
                       r.send (juce::MidiMessage::noteOff (3, 55, (juce::uint8) 64));
                       r.send (juce::MidiMessage::noteOff (1, 67));
                   }
                   if (block == 150)
                       r.send (juce::MidiMessage::noteOff (5, 48));
               } });

        // A saved state of every kind of setting, restored over other settings, then played.
        add ({ "restored state", {}, [chordHarmonics] (GoldenRun& r) {
                   auto& p = r.processor();
                   for (const auto& [id, value] : joined (allDensities (180.0f), chordHarmonics,
                                                          std::vector<std::pair<const char*, float>> {
                                                              { "hh_swing", 40.0f }, { "sn_shift", 90.0f },
                                                              { "bd_euclidean_pulses", 5.0f }, { "bd_engine_probability", 0.5f },
                                                              { "active_kit", 1.0f }, { "kit1_sn_length", 9.0f } }))
                       r.setParameter (id, value);
                   p.setKitNote (0, 1, 40);
                   p.setKitNote (0, 4, 53);
                   p.setSwingGrid (3);
                   p.setChaosType (1);
                   juce::MemoryBlock saved;
                   p.getStateInformation (saved);
                   r.setParameter ("density_bd", 0.0f);
                   r.setParameter ("hh_swing", 0.0f);
                   r.setParameter ("active_kit", 0.0f);
                   p.setKitNote (0, 1, 38);
                   p.setSwingGrid (1);
                   p.setChaosType (0);
                   p.setStateInformation (saved.getData(), (int) saved.getSize());
                   p.runDeferredMessageThreadWork();
               }, 48000.0, { 512 }, 120.0, 4.0,
               // The restore's resync forgets the keys held before it is served.
               atBlock (0, [] (GoldenRun& r) { r.press (firstChord, 100); }) });

        // Presets loaded while playing, with a chord held.
        add ({ "presets loaded while playing", {}, holdChord(), 48000.0, { 512 }, 120.0, 4.0, [] (GoldenRun& r, int block) {
                   static const auto presets = factoryPresets();
                   if (block == 20 || block == 90 || block == 160)
                   {
                       const auto& preset = presets[(size_t) (block * 37) % presets.size()];
                       EXPECT_TRUE (r.processor().presetManager->loadPresetFile (preset.file)) << preset.name;
                       r.processor().runDeferredMessageThreadWork();
                   }
                   // The load's resync forgets the keys held.
                   if (block == 21 || block == 91 || block == 161)
                       r.press (firstChord, 100);
               } });

        // Pads and harmonic hits while the transport is stopped, then once it plays again.
        add ({ "hits while stopped", { { "sn_harmonic_matrix", 5.0f }, { "hh_harmonic_matrix", 48.0f } }, holdChord(),
               48000.0, { 512 }, 120.0, 2.0, [] (GoldenRun& r, int block) {
                   if (block == 0)
                       r.stop();
                   if (block == 60)
                       r.play();
                   if (block % 9 == 2)
                       r.processor().queuePadTrigger (block % 6, (std::uint8_t) (20 + block), -1);
                   if (block % 13 == 4)
                       r.processor().queueHarmonicTrigger (block % 2 == 0 ? 1 : 2, 100);
               } });

        // Tempos, sample rates and block sizes.
        for (double bpm : { 60.0, 97.5, 174.0, 240.0 })
            add ({ bpm == 60.0 ? "tempo 60" : bpm == 97.5 ? "tempo 97.5" : bpm == 174.0 ? "tempo 174" : "tempo 240",
                   allDensities (150.0f), {}, 48000.0, { 512 }, bpm, bpm < 100.0 ? 2.0 : 4.0 });
        add ({ "44.1 kHz", allDensities (150.0f), {}, 44100.0 });
        add ({ "96 kHz", allDensities (150.0f), {}, 96000.0, { 1024 } });
        add ({ "22.05 kHz swing and shift", { { "hh_swing", 45.0f }, { "sn_shift", 90.0f } }, {}, 22050.0, { 256 } });
        for (int size : { 32, 333, 1024, 4096 })
            add ({ size == 32 ? "blocks of 32" : size == 333 ? "blocks of 333" : size == 1024 ? "blocks of 1024" : "blocks of 4096",
                   { { "hh_humanize", 30.0f }, { "sn_swing", 30.0f }, { "density_hh_acc", 120.0f } }, {}, 48000.0, { size } });
        add ({ "irregular blocks", { { "hh_shift", 80.0f }, { "bd_swing", 25.0f }, { "density_sd", 150.0f } }, {}, 48000.0,
               { 512, 100, 1, 777, 64, 2048, 3 } });

        // The transport: stop and start, a tempo change, a sample-rate change.
        add ({ "stop and start", allDensities (150.0f), {}, 48000.0, { 512 }, 120.0, 4.0, [] (GoldenRun& r, int block) {
                   if (block == 100)
                       r.stop();
                   if (block == 110)
                       r.play();
               } });
        add ({ "tempo change while playing", allDensities (150.0f), {}, 48000.0, { 512 }, 120.0, 4.0,
               atBlock (150, [] (GoldenRun& r) { r.setTempo (90.0); }) });
        add ({ "density automation", {}, {}, 48000.0, { 256 }, 120.0, 2.0, [] (GoldenRun& r, int block) {
                   r.setParameter ("density_hh", (float) ((block * 7) % 256));
                   r.setParameter ("density_sd", (float) (255 - (block * 3) % 256));
               } });

        // The host's play head: a start mid-bar, loops, jumps, a sample-rate change.
        auto pluginOnly = [&add] (DrumCase c) {
            c.pluginOnly = true;
            add (std::move (c));
        };
        pluginOnly ({ "start mid-bar", allDensities (150.0f), [] (GoldenRun& r) { r.jumpTo (2.75); } });
        pluginOnly ({ "one-bar loop", allDensities (150.0f), [] (GoldenRun& r) { r.loop (0.0, 4.0); } });
        pluginOnly ({ "odd loop", { { "hh_swing", 40.0f }, { "bd_humanize", 50.0f } }, [] (GoldenRun& r) { r.loop (1.5, 3.25); } });
        pluginOnly ({ "jumps", allDensities (150.0f), {}, 48000.0, { 512 }, 120.0, 4.0, [] (GoldenRun& r, int block) {
                   if (block == 60)
                       r.jumpTo (17.25);
                   if (block == 150)
                       r.jumpTo (2.0);
               } });
        pluginOnly ({ "sample-rate change", allDensities (150.0f), {}, 48000.0, { 512 }, 120.0, 4.0,
                      atBlock (100, [] (GoldenRun& r) { r.prepare (96000.0, 512); }) });
        pluginOnly ({ "routes change while playing", joined (allDensities (150.0f), std::vector<std::pair<const char*, float>> {
                          { "bd_harmonic_matrix", 63.0f }, { "hh_harmonic_matrix", 5.0f } }),
                      holdChord(), 48000.0, { 512 }, 120.0, 4.0, [] (GoldenRun& r, int block) {
                          if (block == 80)
                              r.processor().setDrumReceiverRoute (0, 11);
                          if (block == 120)
                              r.processor().setHarmonicReceiverRoute (0, 0);
                          if (block == 160)
                              r.processor().setHarmonicReceiverRoute (2, 20);
                      } });

        // The standalone program's own input port, listening to one channel only.
        DrumCase ownInput { "own input on one channel", joined (allDensities (150.0f), chordHarmonics), [] (GoldenRun& r) {
                               auto& input = r.processor().getStandaloneMidiInput();
                               input.selectDevice ({});
                               EXPECT_TRUE (input.isVirtualInputSelected());
                               input.setChannel (2);
                           }, 48000.0, { 512 }, 120.0, 4.0, [] (GoldenRun& r, int block) {
                               if (block == 0)
                                   for (int n : { 48, 55, 62 })
                                       r.sendToOwnInput (juce::MidiMessage::noteOn (2, n, (juce::uint8) 100));
                               if (block == 30)
                                   r.sendToOwnInput (juce::MidiMessage::noteOn (1, 70, (juce::uint8) 100));
                               if (block == 60)
                                   r.sendToOwnInput (juce::MidiMessage::noteOff (2, 55));
                               if (block == 90)
                                   r.sendToOwnInput (juce::MidiMessage::noteOff (1, 62));
                               if (block == 120)
                                   r.sendToOwnInput (juce::MidiMessage::noteOn (2, 66, (juce::uint8) 60));
                           } };
        ownInput.standaloneOnly = true;
        add (std::move (ownInput));
        return t;
    }();
    return cases;
}

const DrumCase& drumCase (const std::string& name)
{
    const auto& cases = drumCases();
    const auto it = std::find_if (cases.begin(), cases.end(), [&name] (const DrumCase& c) { return name == c.name; });
    if (it == cases.end())
        throw std::invalid_argument ("no drum case named " + name);
    return *it;
}

Recording playDrumCase (const DrumCase& c, Build build)
{
    const int largest = *std::max_element (c.blockSizes.begin(), c.blockSizes.end());
    GoldenRun run (build, c.sampleRate, largest);
    BlockSizes next { c.blockSizes };
    run.setTempo (c.bpm);
    for (const auto& [id, value] : c.parameters)
        run.setParameter (id, value);
    // A stopped block takes the settings and serves a resync that would forget keys held.
    run.block (next());
    if (c.setUp)
        c.setUp (run);
    run.block (next());
    run.play();

    const auto start = run.elapsedSamples();
    const auto length = samplesFor (c.bars, c.bpm, c.sampleRate);
    for (int block = 0; run.elapsedSamples() - start < length; ++block)
    {
        if (c.during)
            c.during (run, block);
        run.block (next());
    }
    stopAndFinish (run, next);
    return recordingOf (run, c.name);
}
} // namespace golden
