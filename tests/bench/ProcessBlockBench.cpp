// Prints what the generator's processing block costs per block: a fresh generator at its defaults,
// and a busy one (all six channels dense, late shift and humanise, harmonic notes from a held chord).

#include "generator/processor/TessarinKovoProcessor.h"
#include "support/BenchLength.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
struct PlayHead final : juce::AudioPlayHead
{
    double bpm = 120.0, ppq = 0.0, rate = 48000.0;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (true);
        info.setPpqPosition (ppq);
        return info;
    }
};

void setParameter (TessarinKovoProcessor& p, const char* id, float value)
{
    auto* param = p.getParameterTree().getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

void run (const char* title, bool busy, int blockSize, int blocks)
{
    TessarinKovoProcessor processor { TessarinKovoProcessor::BuildOptions { false } };
    PlayHead head;
    processor.setPlayHead (&head);
    processor.prepareToPlay (head.rate, blockSize);
    if (busy)
    {
        for (auto* id : { "density_bd", "density_sd", "density_hh", "density_bd_acc", "density_sn_acc", "density_hh_acc" })
            setParameter (processor, id, 255.0f);
        for (auto* id : { "bd_engine_probability", "sn_engine_probability", "hh_engine_probability" })
            setParameter (processor, id, 0.5f);
        for (auto* id : { "hh_shift", "sn_shift" })
            setParameter (processor, id, 90.0f);
        for (auto* id : { "hh_humanize", "bd_humanize" })
            setParameter (processor, id, 60.0f);
        for (auto* id : { "bd_harmonic_matrix", "sn_harmonic_matrix", "hh_harmonic_matrix" })
            setParameter (processor, id, 63.0f);
        setParameter (processor, "sn_harmonic_shape", 1.0f); // strum
        setParameter (processor, "sn_harmonic_strum_time", 0.3f);
        setParameter (processor, "hh_harmonic_shape", 16.0f);
        setParameter (processor, "harmonic_hold", 1.0f);
        for (int c = 0; c < 3; ++c)
            processor.setHarmonicReceiverRoute (c, c + 1);
        processor.onDrumHitActivity = [] (int, std::uint8_t, int, int, double, double) {};
        processor.onPatternStepActivity = [] (int, bool, bool, bool, bool, bool, bool, double) {};
    }

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<double> micros;
    micros.reserve ((size_t) blocks);
    for (int i = 0; i < blocks + 100; ++i)
    {
        midi.clear();
        if (busy && i == 0)
            for (int n : { 48, 55, 60, 64, 67, 71 })
                midi.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 100), 0);
        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (audio, midi);
        const auto end = std::chrono::steady_clock::now();
        head.ppq += blockSize / head.rate * head.bpm / 60.0;
        if (i >= 100) // warm-up blocks are not counted
            micros.push_back (std::chrono::duration<double, std::micro> (end - start).count());
        if (i % 64 == 0)
            processor.dispatchPendingActivity();
    }
    processor.setPlayHead (nullptr);

    std::sort (micros.begin(), micros.end());
    double sum = 0.0;
    for (double m : micros)
        sum += m;
    const double mean = sum / (double) micros.size();
    const double budget = blockSize / head.rate * 1.0e6;
    std::printf ("%-34s block %4d: mean %8.2f us  median %8.2f us  p99 %8.2f us  max %8.2f us  (%.3f%% of the %0.0f us block)\n",
                 title, blockSize, mean, micros[micros.size() / 2], micros[micros.size() * 99 / 100], micros.back(),
                 100.0 * mean / budget, budget);
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    for (int blockSize : { 64, 512, 2048 })
    {
        run ("processBlock, defaults", false, blockSize, benchCount (4000, 400));
        run ("processBlock, busy", true, blockSize, benchCount (4000, 400));
    }
    return 0;
}
