#include "generator/engine/drums/DrumEngine.h"

#include "generator/engine/NoteDestination.h"
#include "generator/engine/drums/NoteGate.h"
#include "generator/engine/timing/NoteLengths.h"
#include "generator/engine/timing/TransportState.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>

using core::modules::midi::NoteFilter;
using core::modules::midi::NoteRequest;
using core::modules::midi::NoteScheduler;

namespace
{
constexpr int kNumChannels = DrumEngine::kNumChannels;

inline bool isChannel (int c) noexcept { return c >= 0 && c < kNumChannels; }

inline float read (DrumParameterPointers::Value p, float fallback) noexcept
{
    return p != nullptr ? p->load (std::memory_order_relaxed) : fallback;
}

// Truncation toward zero, with NaN and huge values kept out of undefined conversions.
inline int truncated (float v) noexcept
{
    if (std::isnan (v))
        return 0;

    return (int) std::clamp (v, -2.0e9f, 2.0e9f);
}

// Choice indices are rounded to the nearest integer, ties to even.
inline int roundedIndex (float v) noexcept
{
    if (std::isnan (v))
        return 0;

    return (int) std::nearbyint (std::clamp (v, -2.0e9f, 2.0e9f));
}

// Channel c reads bender switch 0, 2, 4, 1, 3, 5 (the switches are cached bd, bd_acc, sn, ...).
constexpr int kBenderSwitchOfChannel[kNumChannels] = { 0, 2, 4, 1, 3, 5 };

inline bool isNoteOffMessage (std::uint8_t status, std::uint8_t velocity) noexcept
{
    const auto type = status & 0xf0;
    return type == 0x80 || (type == 0x90 && velocity == 0);
}
} // namespace

DrumEngineSeeds DrumEngineSeeds::fromRandomDevice()
{
    std::random_device device;
    DrumEngineSeeds seeds;

    for (int c = 0; c < kNumChannels; ++c)
    {
        seeds.drumMap[c] = device();
        seeds.velocity[c] = device();
        seeds.humanize[c] = device();
    }

    seeds.gate = device();
    return seeds;
}

DrumEngine::DrumEngine (const DrumEngineSeeds& seeds, double rate)
    : euclid (44100.0), gate (seeds.gate), sampleRate (rate)
{
    for (int c = 0; c < kNumChannels; ++c)
    {
        channels[c] = std::make_unique<DrumChannel> (c, seeds.drumMap[c], seeds.velocity[c]);
        timing[c] = std::make_unique<ChannelTimingState> (rate, seeds.humanize[c]);
    }
}

void DrumEngine::prepareToPlay (double rate)
{
    sampleRate = rate;

    for (int c = 0; c < kNumChannels; ++c)
    {
        channels[c]->engine->hardware.sampleRate = rate;
        channels[c]->engine->own.sampleRate = rate;
        timing[c]->sampleRate = rate;
    }

    euclid.setSampleRate (rate);
    linear.sampleRate = rate;
    linear.resetWindows();
}

void DrumEngine::updateMasterModifiers() noexcept
{
    master.update (params);
}

int DrumEngine::activeKit() const noexcept
{
    return std::clamp (truncated (read (params.activeKit, 0.0f)), 0, DrumParameterPointers::kNumKits - 1);
}

bool DrumEngine::benderSwitch (int c) const noexcept
{
    return isChannel (c) && benderOn[kBenderSwitchOfChannel[c]] != 0;
}

bool DrumEngine::isMasterBypassed (int k) const noexcept
{
    if (k < 0 || k >= (int) std::size (params.masterMode) || params.masterMode[k] == nullptr)
        return false;

    return params.masterMode[k]->load() < 0.5f;
}

double DrumEngine::noteLengthSamples (int c, int kit, double bpm, double rate) const noexcept
{
    const double tempo = bpm > 0.0 ? bpm : 120.0;
    const double samplesPerBeat = rate * 60.0 / tempo;
    const auto p = params.kitLength[std::clamp (kit, 0, DrumParameterPointers::kNumKits - 1)][std::clamp (c, 0, kNumChannels - 1)];
    const int code = p != nullptr ? truncated (p->load()) : 3;
    return noteLengthBeats (code) * samplesPerBeat;
}

void DrumEngine::refreshEngineParameters (int chaosType) noexcept
{
    for (int c = 0; c < kNumChannels; ++c)
    {
        auto& v = channels[c]->velocity;
        v.setBaseVelocity ((std::uint8_t) master.velocity (c));
        v.setRandomSpread (read (params.channels[c].velRandomize, 0.0f));
    }

    const auto mapX = params.mapX != nullptr ? (std::uint8_t) truncated (params.mapX->load()) : (std::uint8_t) 128;
    const auto mapY = params.mapY != nullptr ? (std::uint8_t) truncated (params.mapY->load()) : (std::uint8_t) 128;

    for (int c = 0; c < kNumChannels; ++c)
    {
        auto& e = *channels[c]->engine;
        e.hardware.mapX = e.own.mapX = mapX;
        e.hardware.mapY = e.own.mapY = mapY;

        for (int k = 0; k < 3; ++k)
            e.hardware.density[k] = e.own.density[k] = 0;

        const auto density = (std::uint8_t) (master.density (c) & 0xff);
        e.hardware.density[c % 3] = e.own.density[c % 3] = density;

        const int chaos = std::min (2 * master.chaos (c), 254);
        e.hardware.chaos = e.own.chaos = (std::uint8_t) std::max (chaos, 0);
        e.chaosType = chaosType == 1 ? 1 : 0;
    }

    const int kit = activeKit();

    for (int c = 0; c < kNumChannels; ++c)
    {
        auto p = params.kitNote[kit][c];

        if (p == nullptr)
            p = params.kitNote[0][c];

        if (p == nullptr)
            continue;

        auto& ch = *channels[c];
        const int note = std::clamp (truncated (p->load()), 0, 127);
        const int current = ch.note.load();

        if (note != current)
        {
            ch.oldNote.store (current);
            ch.oldChannel.store (c + 1);
            ch.noteChangePending.store (1);
            ch.note.store (note);
        }
    }

    for (int i = 0; i < kNumChannels; ++i)
        if (params.benderSwitch[i] != nullptr)
            benderOn[i] = params.benderSwitch[i]->load() > 0.5f ? 1 : 0;

    for (int k = 0; k < VelocityBender::kNumSliders; ++k)
        if (params.benderSlider[k] != nullptr)
            setVelocityBenderSlider (bender, k, params.benderSlider[k]->load());

    for (int c = 0; c < kNumChannels; ++c)
    {
        const auto& p = params.channels[c];

        if (p.euclideanSteps != nullptr && p.euclideanPulses != nullptr && p.euclideanStart != nullptr)
            euclid.applySettings (c, p.euclideanSteps->load(), p.euclideanPulses->load(), p.euclideanStart->load());
    }
}

void DrumEngine::beginBlock (const TransportState& transport) noexcept
{
    beatPhaseFromPpq (bender, transport.ppq, transport.bpm, sampleRate);
}

void DrumEngine::resyncChannels (NoteScheduler& scheduler, NoteScheduler::NoteSink& sink, DelayedNoteOffSink& hostOut) noexcept
{
    for (int kind = hostDrumNote; kind <= droppedNote; ++kind)
    {
        NoteFilter filter;
        filter.kind = kind;
        scheduler.cancelMatching (filter, 0, sink);
    }

    runningSampleCount = 0;
    linear.resetWindows();

    for (auto& t : timing)
        t->flushNoteOffs (hostOut);
}

int DrumEngine::collectOnsets (const std::uint32_t* samples, int count, std::uint32_t* out)
{
    int n = 0;

    for (int i = 0; i < count && n < kMaxEngineHits; ++i)
    {
        if (n > 0 && out[n - 1] == samples[i])
            continue;

        out[n++] = samples[i];
    }

    return n;
}

void DrumEngine::addHit (const DrumHit& hit) noexcept
{
    if (hitCount < kMaxHits)
        hits[hitCount++] = hit;
}

void DrumEngine::addHarmonicTrigger (int c, std::uint8_t velocity, std::uint32_t sampleOffset) noexcept
{
    if (harmonicTriggerCount < kMaxHarmonicTriggers)
        triggers[harmonicTriggerCount++] = { (std::uint32_t) c, velocity, sampleOffset };
}

void DrumEngine::generateChannelBlock (int c, DrumBlock& block) noexcept
{
    blendedCount = 0;

    if (! isChannel (c))
        return;

    auto& ch = *channels[c];
    auto& engine = *ch.engine;
    auto& clock = clocks[c];
    auto& ts = *timing[c];
    const auto& p = params.channels[c];
    auto& transport = block.transport;
    const int n = std::max (0, transport.numSamples);

    if (ch.noteChangePending.load() != 0)
    {
        NoteFilter drums;
        drums.kind = hostDrumNote;
        drums.target = c;
        block.scheduler.cancelMatching (drums, 0, block.sink);

        for (int kind = drumOutputNote; kind <= droppedNote; ++kind)
        {
            NoteFilter routed;
            routed.kind = kind;
            routed.sourceId = c;
            block.scheduler.cancelMatching (routed, 0, block.sink);
        }

        ch.noteChangePending.exchange (0);
    }

    if (p.clockRatio != nullptr)
        clock.setRatioIndex (roundedIndex (p.clockRatio->load()));

    const int resetBars = p.euclideanReset != nullptr ? euclideanResetBars (roundedIndex (p.euclideanReset->load())) : 0;

    if (transport.channelResync[c])
    {
        engine.reset();
        euclid.resetChannel (c);
        transport.channelResync[c] = false;
    }

    if (p.shift != nullptr)
    {
        const float shift = p.shift->load();
        ts.shift = std::clamp (shift, 0.0f, 126.0f);
        clock.shift = shift;
    }

    if (p.humanize != nullptr)
        ts.humanize = std::clamp (p.humanize->load(), 0.0f, 127.0f);

    if (p.swing != nullptr)
        clock.swing = clampSwing (p.swing->load());

    clock.swingStepBeats = swingGridStepBeats (std::clamp (block.swingGrid, 0, 5));

    int bounds[3] = { 0, n, n };
    int numSegments = 1;

    if (transport.splitSample >= 1 && transport.splitSample < n)
    {
        bounds[1] = transport.splitSample;
        numSegments = 2;
    }

    int mapCount = 0;
    int euclidCount = 0;
    int restartSample = -1;

    for (int seg = 0; seg < numSegments; ++seg)
    {
        const int a = bounds[seg];
        const int e = bounds[seg + 1];
        TransportPosition view = transport.position();

        if (seg == 1)
        {
            engine.reset();
            euclid.resetChannel (c);
            view.ppq = transport.loopStartPpq;
        }

        const StepTiming t = stepTime (clock, view, sampleRate, e - a);
        const int first = a + t.skipSamples;
        ts.bpm = t.scaledBpm;

        const int mapHits = engine.process (mapRaw, kMaxEngineHits - mapCount, e - first, t.startPosition, t.scaledBpm, t.playing);

        for (int h = 0; h < mapHits; ++h)
            mapSamples[mapCount++] = (std::uint32_t) first + mapRaw[h].offset;

        const int euclidHits = euclid.process (c, euclidRaw, kMaxEngineHits - euclidCount, e - first, t.startPosition,
                                               t.scaledBpm, t.playing, resetBars, t.barLengthScaled);

        for (int h = 0; h < euclidHits; ++h)
            euclidSamples[euclidCount++] = (std::uint32_t) (first + euclidRaw[h]);

        if (euclid.channels[c].lastResetSample >= 0)
            restartSample = euclid.channels[c].lastResetSample + first;
    }

    const int numMap = collectOnsets (mapSamples, mapCount, mapOnsets);
    const int numEuclid = collectOnsets (euclidSamples, euclidCount, euclidOnsets);

    const float blend = master.blend (c);
    const auto note = (std::uint8_t) (ch.note.load() & 127);
    const auto hitKind = engine.selectedHitKind (c % 3);
    const auto& ec = euclid.channels[c];
    auto& entry = block.report.channels[c];
    bool restartSeen = false;
    bool restartKept = false;

    for (int i = 0, j = 0; i < numMap || j < numEuclid;)
    {
        const std::uint32_t T = (j >= numEuclid || (i < numMap && mapOnsets[i] <= euclidOnsets[j])) ? mapOnsets[i] : euclidOnsets[j];
        const bool hasMap = i < numMap && mapOnsets[i] == T;
        const bool hasEuclid = j < numEuclid && euclidOnsets[j] == T;
        const float r = gate.nextFloat();

        bool mapPlays = false;
        bool euclidPlays = false;

        if (hasMap && ! hasEuclid)
            mapPlays = r >= blend;
        else if (hasEuclid && ! hasMap)
            euclidPlays = blend > r;
        else if (r >= blend)
            mapPlays = true;
        else
            euclidPlays = true;

        if (mapPlays || euclidPlays)
            blended[blendedCount++] = { T, note, 100 };

        if (hasEuclid && restartSample >= 0 && T == (std::uint32_t) restartSample)
        {
            restartSeen = true;
            restartKept = euclidPlays;
        }

        if (block.listeners.patternStep)
        {
            entry.active = true;
            entry.mapLevelHit = hasMap && hitKind == 1;
            entry.mapChaosHit = hasMap && hitKind == 2;
            entry.mapPlayed = mapPlays;
            entry.euclidPresent = hasEuclid;
            entry.euclidPlayed = euclidPlays;
            entry.euclidAtStart = hasEuclid && ec.lastStep == (std::uint8_t) (ec.start - 1);
            block.report.touch (transport.bpm);
        }

        if (hasMap)
            ++i;

        if (hasEuclid)
            ++j;
    }

    if (restartSample >= 0)
    {
        entry.restarted = true;
        entry.restartPlayed = ! restartSeen || restartKept;
        block.report.touch (transport.bpm);
    }

    const float rawShift = p.shift != nullptr ? p.shift->load() : kNoShift;
    const float humanize = p.humanize != nullptr ? p.humanize->load() : 0.0f;
    const bool late = ! (std::abs (rawShift - kNoShift) < 0.05f && humanize < 0.05f);
    latePath[c] = late;

    const auto status = (std::uint8_t) (0x90 | std::clamp (c, 0, 15));

    for (int b = 0; b < blendedCount; ++b)
    {
        const auto& h = blended[b];

        if (late)
            ts.queueDelayedEvent (status, (std::uint8_t) (h.note & 127), std::min<std::uint8_t> (h.velocity, 127),
                                  (int) h.sample, c + 1, &block.hostOut);
        else
            applyPreGate (c, h.sample, ch.note.load(), h.velocity, block);
    }

    int dueCount = 0;

    ts.releaseDue (n, [&] (std::uint8_t st, std::uint8_t d1, std::uint8_t d2, int sample)
    {
        if (dueCount < kMaxDueEvents)
            due[dueCount++] = { st, d1, d2, sample };
        else if (isNoteOffMessage (st, d2))
            block.hostOut.addNoteOff (st, d1, d2, sample);
    });

    // The due events are taken in time order (ties in queue order), as a sorted buffer would hold them;
    // an insertion sort in place, since std::stable_sort may allocate.
    const auto earlier = [] (const auto& a, const auto& b) { return a.sample < b.sample; };
    for (int i = 1; i < dueCount; ++i)
        std::rotate (std::upper_bound (due, due + i, due[i], earlier), due + i, due + i + 1);

    for (int i = 0; i < dueCount; ++i)
    {
        const auto& ev = due[i];

        if ((ev.status & 0xf0) == 0x90 && ev.data2 > 0)
            applyPreGate (c, (std::uint32_t) ev.sample, ev.data1, ev.data2, block);
        else if (isNoteOffMessage (ev.status, ev.data2))
            block.hostOut.addNoteOff (ev.status, ev.data1, ev.data2, ev.sample);
    }
}

void DrumEngine::applyPreGate (int c, std::uint32_t sampleOffset, int note, std::uint8_t velocity, DrumBlock& block) noexcept
{
    if (! isChannel (c))
        return;

    GateInput input;
    input.probability = master.probabilityPre (c);
    input.mute = master.mutePre (c) ? 1 : 0;

    const int r = preProbabilityGate (input, gate);
    auto& entry = block.report.channels[c];

    if (block.listeners.preProbability)
    {
        entry.preProbabilityTested = true;
        entry.preProbabilityPassed = r != preGateProbabilityFailed;
        block.report.touch (block.transport.bpm);
    }

    if (r == preGateProbabilityFailed)
        return;

    if (block.listeners.preMute)
    {
        entry.muteTested = true;
        entry.mutePassed = r != preGateMuted;
        block.report.touch (block.transport.bpm);
    }

    if (r == preGateMuted)
        return;

    DrumHit hit;
    hit.channel = c;
    hit.sampleOffset = sampleOffset;
    hit.note = (std::uint32_t) note;
    hit.velocity = velocity;
    addHit (hit);
}

void DrumEngine::processHits (DrumBlock& block) noexcept
{
    if (hitCount == 0)
        return;

    auto& transport = block.transport;
    auto& report = block.report;
    const auto& listeners = block.listeners;

    if (linearSettingsChanged.exchange (false))
    {
        linear.grid = (block.linearGrid >= 0 && block.linearGrid <= 5) ? block.linearGrid : 2;

        for (int c = 0; c < kNumChannels; ++c)
            linear.priority[c] = std::clamp (truncated (read (params.channels[c].linearPriority, 0.0f)), 0, 5);
    }

    int kept = 0;
    int asideCount = 0;

    for (int i = 0; i < hitCount; ++i)
    {
        const int c = hits[i].channel;

        if (isChannel (c) && read (params.channels[c].linearBypass, 0.0f) >= 0.5f)
            setAside[asideCount++] = hits[i];
        else
            hits[kept++] = hits[i];
    }

    hitCount = kept;
    linear.process (hits, hitCount, runningSampleCount, transport.bpm);

    if (listeners.linearDrumming)
    {
        for (int i = 0; i < hitCount; ++i)
        {
            const int c = hits[i].channel;

            if (! isChannel (c))
                continue;

            auto& entry = report.channels[c];

            if (hits[i].dropped != 0)
            {
                const auto& w = linear.window[c];

                if (w.active && w.winner >= 0)
                {
                    entry.linearTested = true;
                    entry.linearKept = false;
                    entry.linearWinner = w.winner;
                    report.touch (transport.bpm);
                }
            }
            else
            {
                entry.linearTested = true;
                entry.linearKept = true;
                entry.linearWinner = -1;
                report.touch (transport.bpm);
            }
        }

        for (int i = 0; i < asideCount; ++i)
        {
            auto& entry = report.channels[setAside[i].channel];
            entry.linearTested = true;
            entry.linearKept = true;
            entry.linearWinner = -1;
            report.touch (transport.bpm);
        }
    }

    for (int i = 0; i < asideCount; ++i)
        hits[hitCount++] = setAside[i];

    const int kit = activeKit();

    for (int i = 0; i < hitCount; ++i)
    {
        const auto& hit = hits[i];
        const int c = hit.channel;

        if (hit.dropped != 0 || ! isChannel (c))
            continue;

        GateInput input;
        input.probability = master.probabilityPost (c);
        input.mute = master.mutePost (c) ? 1 : 0;
        input.solo = master.soloPost (c) ? 1 : 0;
        input.harmonicOnly = read (params.kitNoteOff[kit][c], 0.0f) > 0.5f ? 1 : 0;

        const VelocityBender* shaping = benderSwitch (c) ? &bender : nullptr;
        const auto g = noteGate (input, master.anySolo(), channels[c]->velocity, shaping, hit.sampleOffset, gate);
        auto& entry = report.channels[c];

        if (listeners.postProbability)
        {
            entry.postProbabilityTested = true;
            entry.postProbabilityPassed = g.status != GateResult::probabilityFailed;
            report.touch (transport.bpm);
        }

        if (g.status == GateResult::probabilityFailed)
            continue;

        if (listeners.postMute)
        {
            entry.postMuteTested = true;
            entry.postMutePassed = g.status != GateResult::muted;
            report.touch (transport.bpm);
        }

        if (g.status == GateResult::muted)
            continue;

        if (listeners.solo)
        {
            entry.soloTested = true;
            entry.soloPassed = g.status != GateResult::otherSoloed;
            report.touch (transport.bpm);
        }

        if (g.status == GateResult::otherSoloed)
            continue;

        if (listeners.velocityLevel || listeners.velocity)
        {
            entry.velocityTested = true;
            entry.velocitySpreadTested = true;
            entry.velocityNonZero = g.status != GateResult::zeroAfterSpread;
            entry.levelNonZero = master.velocity (c) > 0;
            report.touch (transport.bpm);
        }

        if (g.status != GateResult::pass)
            continue;

        if (listeners.hitPlayed)
        {
            entry.played = true;
            entry.harmonicOnly = g.harmonicOnly != 0;
            report.touch (transport.bpm);
        }

        if (g.harmonicOnly != 0)
        {
            addHarmonicTrigger (c, g.velocity, hit.sampleOffset);
            continue;
        }

        NoteRequest request;
        request.kind = hostDrumNote;
        request.target = (std::uint32_t) c;
        request.note = (std::uint8_t) hit.note;
        request.velocity = g.velocity;
        request.offset = (std::int32_t) hit.sampleOffset;
        request.delay = 0;
        request.duration = (std::int64_t) noteLengthSamples (c, kit, transport.bpm, sampleRate);
        request.sourceId = (std::uint32_t) c;
        request.laneId = (std::uint32_t) kit;
        request.extra = 0;

        if (block.scheduler.scheduleNote (request, block.sink) == NoteScheduler::played)
            addHarmonicTrigger (c, g.velocity, hit.sampleOffset);

        if (listeners.drumHit)
            report.addHit (c, g.velocity, transport.ppq, transport.bpm);
    }

    hitCount = 0;
}
