// Prints what the drum side costs per audio block: master modifiers, the six channel blocks, hit
// processing and the scheduler's advance, for three block sizes and two settings: the defaults, and
// all six channels busy (dense maps with chaos, Euclidean streams blended in, clock ratios, swing,
// late shift and humanise, bender and random velocities).
#include "core/modules/midi/NoteScheduler.h"
#include "generator/engine/drums/DrumEngine.h"
#include "generator/engine/timing/TransportState.h"

#include <atomic>
#include <chrono>
#include <cstdio>

namespace
{
using core::modules::midi::NoteScheduler;
using core::modules::midi::NoteSinkEvent;

struct CountingSink final : NoteScheduler::NoteSink
{
    void noteOn (const NoteSinkEvent&) override { ++ons; }
    int noteOff (const NoteSinkEvent&) override { ++offs; return 0; }
    long ons = 0, offs = 0;
};

struct NullNoteOffs final : DelayedNoteOffSink
{
    void addNoteOff (std::uint8_t, std::uint8_t, std::uint8_t, int) override {}
};

struct Values
{
    std::atomic<float> ch[6][20];
    std::atomic<float> bender[6], sliders[5], master[6], modes[6], mapX { 45 }, mapY { 220 }, kit { 0 };
    std::atomic<float> notes[6], offs[6], lengths[6];
};

void connect (Values& v, DrumParameterPointers& p, bool busy)
{
    const float quiet[6] = { 210, 60, 255, 0, 0, 0 };
    const float dense[6] = { 210, 160, 255, 140, 120, 230 };
    const float* densities = busy ? dense : quiet;
    const float notes[6] = { 36, 38, 42, 44, 39, 48 };

    for (int c = 0; c < 6; ++c)
    {
        // density, chaos, blend, pre, post, vel, velRandom, mutePre, mutePost, solo, bypass, priority,
        // steps, pulses, start, reset, ratio, shift, humanize, swing
        const float values[20] = { densities[c], busy ? 80.0f : 0.0f, busy ? 0.5f : 0.0f, 100, busy ? 90.0f : 100.0f, 120,
                                   busy ? 40.0f : 0.0f, 0, 0, 0, 0, (float) (c % 3), 16, busy ? 7.0f : 4.0f, 1,
                                   busy ? 2.0f : 0.0f, busy ? (float) (11 + c) : 11.0f, busy ? 70.0f : 63.0f,
                                   busy ? 30.0f : 0.0f, busy ? 20.0f : 0.0f };

        for (int k = 0; k < 20; ++k)
            v.ch[c][k] = values[k];

        auto& q = p.channels[c];
        DrumParameterPointers::Value* fields[20] = { &q.density, &q.chaos, &q.engineProbability, &q.probabilityPre,
                                                     &q.probabilityPost, &q.velValue, &q.velRandomize, &q.mutePre,
                                                     &q.mutePost, &q.soloPost, &q.linearBypass, &q.linearPriority,
                                                     &q.euclideanSteps, &q.euclideanPulses, &q.euclideanStart,
                                                     &q.euclideanReset, &q.clockRatio, &q.shift, &q.humanize, &q.swing };

        for (int k = 0; k < 20; ++k)
            *fields[k] = &v.ch[c][k];

        v.bender[c] = 1;
        p.benderSwitch[c] = &v.bender[c];
        v.notes[c] = notes[c];
        v.offs[c] = 0;
        v.lengths[c] = 3;
        p.kitNote[0][c] = &v.notes[c];
        p.kitNoteOff[0][c] = &v.offs[c];
        p.kitLength[0][c] = &v.lengths[c];
    }

    for (int k = 0; k < 5; ++k)
    {
        v.sliders[k] = busy ? 0.3f : 0.0f;
        p.benderSlider[k] = &v.sliders[k];
    }

    const float masters[6] = { 128, 0, 0.5f, 100, 100, 127 };
    DrumParameterPointers::Value* masterFields[6] = { &p.masterDensity, &p.masterChaos, &p.masterBlend,
                                                      &p.masterProbabilityPre, &p.masterProbabilityPost, &p.masterVelocityLevel };

    for (int k = 0; k < 6; ++k)
    {
        v.master[k] = masters[k];
        *masterFields[k] = &v.master[k];
        v.modes[k] = 1;
        p.masterMode[k] = &v.modes[k];
    }

    p.mapX = &v.mapX;
    p.mapY = &v.mapY;
    p.activeKit = &v.kit;
}

void run (const char* name, bool busy, int blockSize)
{
    constexpr double rate = 48000.0;
    DrumEngine engine (DrumEngineSeeds(), rate);
    Values values;
    connect (values, engine.params, busy);
    engine.prepareToPlay (rate);
    engine.updateMasterModifiers();
    engine.refreshEngineParameters (busy ? 1 : 0);
    engine.requestLinearSettingsUpdate();

    NoteScheduler scheduler (3616);
    CountingSink sink;
    NullNoteOffs offs;
    BlockActivityReport report;
    ActivityListeners listeners;
    listeners.patternStep = listeners.preProbability = listeners.postProbability = listeners.linearDrumming = true;
    listeners.hitPlayed = listeners.drumHit = true;

    TransportState transport;
    transport.sampleRate = rate;
    transport.bpm = 128.0;
    transport.setPlaying (true);

    const double beatsPerSample = transport.bpm / (rate * 60.0);
    const int blocks = (int) (rate * 120.0 / blockSize); // two minutes of audio
    std::int64_t position = 0;

    const auto start = std::chrono::steady_clock::now();

    for (int b = 0; b < blocks; ++b)
    {
        report.reset();
        engine.updateMasterModifiers();
        transport.numSamples = blockSize;
        transport.ppq = (double) position * beatsPerSample;
        engine.beginBlock (transport);

        bool resync = false;
        for (bool f : transport.channelResync)
            resync = resync || f;
        if (resync)
            engine.resyncChannels (scheduler, sink, offs);

        DrumBlock block { transport, scheduler, sink, offs, report, listeners, 3, 2 };
        engine.clearHarmonicTriggers();

        for (int c = 0; c < 6; ++c)
            engine.generateChannelBlock (c, block);

        engine.processHits (block);
        engine.endBlock (blockSize);
        scheduler.advance (blockSize, sink);
        position += blockSize;
    }

    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    const double perBlockUs = seconds * 1.0e6 / blocks;
    const double budgetUs = blockSize / rate * 1.0e6;
    std::printf ("%-8s block %5d: %8.2f us per block, %6.1f ns per sample, %6.3f %% of the block's time, %ld notes\n",
                 name, blockSize, perBlockUs, perBlockUs * 1000.0 / blockSize, 100.0 * perBlockUs / budgetUs, sink.ons);
}
} // namespace

int main()
{
    std::printf ("Drum side per block at 48 kHz, 128 BPM (two minutes of audio per row)\n");

    for (int size : { 64, 512, 2048 })
    {
        run ("default", false, size);
        run ("busy", true, size);
    }

    return 0;
}
