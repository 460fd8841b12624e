#pragma once

#include "RecordingNoteSink.h"
#include "generator/engine/drums/DrumEngine.h"
#include "generator/engine/timing/TransportState.h"

#include <atomic>
#include <vector>

namespace drums_test
{
// Parameter values at the parameter set's defaults, connected to a drum engine's pointers.
struct DrumParameterValues
{
    struct Channel
    {
        std::atomic<float> density { 0 }, chaos { 0 }, blend { 0 }, pre { 100 }, post { 100 }, vel { 120 },
            velRandom { 0 }, mutePre { 0 }, mutePost { 0 }, solo { 0 }, bypass { 0 }, priority { 0 },
            steps { 16 }, pulses { 4 }, start { 1 }, reset { 0 }, ratio { 11 }, shift { 63 }, humanize { 0 }, swing { 0 };
    };

    Channel channels[6];
    std::atomic<float> benderSwitch[6] = { { 1 }, { 1 }, { 1 }, { 1 }, { 1 }, { 1 } };
    std::atomic<float> benderSlider[5] = { { 0 }, { 0 }, { 0 }, { 0 }, { 0 } };
    std::atomic<float> masterDensity { 128 }, masterChaos { 0 }, masterBlend { 0.5f }, masterPre { 100 }, masterPost { 100 },
        masterVelocity { 127 };
    std::atomic<float> masterMode[6] = { { 1 }, { 1 }, { 1 }, { 1 }, { 1 }, { 1 } };
    std::atomic<float> mapX { 45 }, mapY { 220 }, activeKit { 0 };
    std::atomic<float> kitNote[4][6];
    std::atomic<float> kitNoteOff[4][6];
    std::atomic<float> kitLength[4][6];

    DrumParameterValues()
    {
        const float densities[6] = { 210, 60, 255, 0, 0, 0 };
        const float notes[6] = { 36, 38, 42, 44, 39, 48 };

        for (int c = 0; c < 6; ++c)
        {
            channels[c].density = densities[c];

            for (int k = 0; k < 4; ++k)
            {
                kitNote[k][c] = notes[c];
                kitNoteOff[k][c] = 0;
                kitLength[k][c] = 3;
            }
        }
    }

    void connect (DrumParameterPointers& p)
    {
        for (int c = 0; c < 6; ++c)
        {
            auto& v = channels[c];
            auto& q = p.channels[c];
            q.density = &v.density;
            q.chaos = &v.chaos;
            q.engineProbability = &v.blend;
            q.probabilityPre = &v.pre;
            q.probabilityPost = &v.post;
            q.velValue = &v.vel;
            q.velRandomize = &v.velRandom;
            q.mutePre = &v.mutePre;
            q.mutePost = &v.mutePost;
            q.soloPost = &v.solo;
            q.linearBypass = &v.bypass;
            q.linearPriority = &v.priority;
            q.euclideanSteps = &v.steps;
            q.euclideanPulses = &v.pulses;
            q.euclideanStart = &v.start;
            q.euclideanReset = &v.reset;
            q.clockRatio = &v.ratio;
            q.shift = &v.shift;
            q.humanize = &v.humanize;
            q.swing = &v.swing;
            p.benderSwitch[c] = &benderSwitch[c];

            for (int k = 0; k < 4; ++k)
            {
                p.kitNote[k][c] = &kitNote[k][c];
                p.kitNoteOff[k][c] = &kitNoteOff[k][c];
                p.kitLength[k][c] = &kitLength[k][c];
            }
        }

        for (int k = 0; k < 5; ++k)
            p.benderSlider[k] = &benderSlider[k];

        p.masterDensity = &masterDensity;
        p.masterChaos = &masterChaos;
        p.masterBlend = &masterBlend;
        p.masterProbabilityPre = &masterPre;
        p.masterProbabilityPost = &masterPost;
        p.masterVelocityLevel = &masterVelocity;

        for (int k = 0; k < 6; ++k)
            p.masterMode[k] = &masterMode[k];

        p.mapX = &mapX;
        p.mapY = &mapY;
        p.activeKit = &activeKit;
    }
};

struct NoteOffRecorder final : DelayedNoteOffSink
{
    struct Off { std::uint8_t status, note; int sample; };

    NoteOffRecorder() { offs.reserve (1024); }
    void addNoteOff (std::uint8_t status, std::uint8_t note, std::uint8_t, int sample) override { offs.push_back ({ status, note, sample }); }

    std::vector<Off> offs;
};

// A note the scheduler started, at its absolute sample position.
struct PlayedNote
{
    std::int64_t sample;
    int channel;
    int note;
    int velocity;
    std::uint32_t kit;
};

// The drum side driven in the processing block's order, with the transport set by hand.
struct DrumRig
{
    explicit DrumRig (double rate = 48000.0, DrumEngineSeeds seeds = DrumEngineSeeds())
        : engine (seeds, rate), sampleRate (rate)
    {
        values.connect (engine.params);
        engine.prepareToPlay (rate);
        transport.sampleRate = rate;
        transport.bpm = 120.0;
        transport.setPlaying (true);
        listeners = allListeners();
        played.reserve (8192);
    }

    static ActivityListeners allListeners()
    {
        ActivityListeners l;
        l.drumHit = l.hitPlayed = l.harmonicDrumming = l.harmonicOutput = l.patternStep = l.euclideanRestart = true;
        l.preProbability = l.postProbability = l.preMute = l.postMute = l.solo = l.linearDrumming = true;
        l.velocityLevel = l.velocity = true;
        return l;
    }

    // One block at the given position; parameters are re-read first when refresh is set.
    void block (int numSamples, double ppq, bool refresh = false)
    {
        report.reset();
        engine.updateMasterModifiers();

        if (refresh || refreshPending)
            engine.refreshEngineParameters (chaosType);

        refreshPending = false;

        transport.numSamples = numSamples;
        transport.ppq = ppq;
        engine.beginBlock (transport);

        bool anyResync = false;

        for (bool f : transport.channelResync)
            anyResync = anyResync || f;

        if (anyResync)
            engine.resyncChannels (scheduler, sink, offs);

        DrumBlock b { transport, scheduler, sink, offs, report, listeners, swingGrid, linearGrid };
        engine.clearHarmonicTriggers();
        const auto before = sink.calls.size();

        for (int c = 0; c < 6; ++c)
            engine.generateChannelBlock (c, b);

        engine.processHits (b);
        engine.endBlock (numSamples);
        scheduler.advance (numSamples, sink);
        transport.splitSample = -1;

        for (auto i = before; i < sink.calls.size(); ++i)
        {
            const auto& e = sink.calls[i].event;

            if (e.type == 0)
                played.push_back ({ blockStart + e.offset, (int) e.target, e.note, e.velocity, e.laneId });
        }

        blockStart += numSamples;
    }

    // Runs blocks of blockSize from ppq 0 over the given number of beats.
    void play (double beats, int blockSize = 512)
    {
        const double samplesPerBeat = sampleRate * 60.0 / transport.bpm;
        const auto total = (std::int64_t) (beats * samplesPerBeat);

        for (std::int64_t pos = 0; pos < total; pos += blockSize)
            block ((int) std::min<std::int64_t> (blockSize, total - pos), (double) (blockStart) / samplesPerBeat);
    }

    std::vector<std::int64_t> samplesOf (int channel) const
    {
        std::vector<std::int64_t> out;

        for (const auto& p : played)
            if (p.channel == channel)
                out.push_back (p.sample);

        return out;
    }

    DrumParameterValues values;
    DrumEngine engine;
    double sampleRate;
    TransportState transport;
    NoteScheduler scheduler { 3616 };
    RecordingNoteSink sink;
    NoteOffRecorder offs;
    BlockActivityReport report;
    ActivityListeners listeners;
    int chaosType = 0;
    bool refreshPending = true; // as the processor requests one when it is built
    int swingGrid = 3;
    int linearGrid = 2;
    std::int64_t blockStart = 0;
    std::vector<PlayedNote> played;
};
} // namespace drums_test
