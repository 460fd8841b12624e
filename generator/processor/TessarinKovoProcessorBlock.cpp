#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/processor/TessarinKovoProcessorParts.h"

#include "generator/engine/NoteDestination.h"
#include "generator/engine/harmonic/HarmonicGenerator.h"
#include "generator/engine/timing/NoteLengths.h"
#include "generator/processor/link/UdpMidiSender.h"

#include <algorithm>
#include <cmath>

using core::modules::midi::NoteFilter;
using core::modules::midi::NoteRequest;
using namespace kovoProcessor;

void TessarinKovoProcessor::prepareToPlay (double newSampleRate, int)
{
    const double previousRate = sampleRate;
    const bool wasPrepared = prepared;
    sampleRate = newSampleRate;
    if (wasPrepared && previousRate != newSampleRate)
        resyncRequest.store (true);
    prepared = true;

    drums->prepareToPlay (newSampleRate);
    transport.sampleRate = newSampleRate;
    internalClock->setSampleRate (newSampleRate);
    internalClock->setBpm (internalClockBpm.load());
    transport.loopSplitArmed = true;

    if (isStandalone())
    {
        internalClockSync.store (0.0f);
        internalClockWanted.store (true);
        transport.useInternalClock = true;
    }

    router->prepare (newSampleRate);

    refreshEngineParameters();
    engineRefreshRequest.store (true);

    juce::Random random;
    for (int c = 0; c < kNumChannels; ++c)
    {
        auto seed = (std::uint64_t) random.nextInt64(); // two consecutive generator steps

        if (seed == 0)
            seed = 0xDEADBEEFCAFEBABEull + (std::uint64_t) c;
        initHarmonicStepState (harmonicStates[c], seed);
    }
}

void TessarinKovoProcessor::refreshEngineParameters()
{
    internalClock->setBpm (internalClockBpm.load());
    drums->refreshEngineParameters (chaosType.load());
}

ActivityListeners TessarinKovoProcessor::sampleListeners() const
{
    ActivityListeners l;
    l.drumHit = onDrumHitActivity.isInstalled();
    l.hitPlayed = onHitPlayedActivity.isInstalled();
    l.harmonicDrumming = onHarmonicDrummingActivity.isInstalled();
    l.harmonicOutput = onHarmonicOutputActivity.isInstalled();
    l.patternStep = onPatternStepActivity.isInstalled();
    l.euclideanRestart = onEuclideanRestartActivity.isInstalled();
    l.preProbability = onPreProbabilityActivity.isInstalled();
    l.postProbability = onPostProbabilityActivity.isInstalled();
    l.preMute = onPreMuteActivity.isInstalled();
    l.postMute = onPostMuteActivity.isInstalled();
    l.solo = onSoloActivity.isInstalled();
    l.linearDrumming = onLinearDrummingActivity.isInstalled();
    l.velocityLevel = onVelocityLevelActivity.isInstalled();
    l.velocity = onVelocityActivity.isInstalled();
    return l;
}

void TessarinKovoProcessor::readHostTransport (int numSamples)
{
    HostTransportInfo info;
    if (auto* head = getPlayHead())
    {
        info.hasPlayHead = true;
        if (const auto pos = head->getPosition())
        {
            info.hasPosition = true;
            if (const auto bpm = pos->getBpm())
            {
                info.hasBpm = true;
                info.bpm = *bpm;
            }
            info.playing = pos->getIsPlaying();
            if (const auto ppq = pos->getPpqPosition())
            {
                info.hasPpq = true;
                info.ppq = *ppq;
            }
            info.looping = pos->getIsLooping();
            if (const auto loop = pos->getLoopPoints())
            {
                info.hasLoopPoints = true;
                info.loopStart = loop->ppqStart;
                info.loopEnd = loop->ppqEnd;
            }
        }
    }
    transport.sampleRate = sampleRate;
    transport.useInternalClock = internalClockWanted.load();
    transport.update (numSamples, info);
}

void TessarinKovoProcessor::publishChord()
{
    for (int i = 0; i < kNumChannels; ++i)
        heldSlotNotes[i].store (heldNotes.chordNote (i));
}

void TessarinKovoProcessor::clearHeldChord()
{
    heldNotes.clear();
    for (auto& n : heldSlotNotes)
        n.store (-1);
    for (auto& state : harmonicStates)
        resetHarmonicStepState (state);
}

void TessarinKovoProcessor::handleHeldNotes (juce::MidiBuffer& midi)
{
    const bool latch = readOr (harmonicHoldValue, 0.0f) > 0.5f;
    bool changed = heldNotes.setLatch (latch);
    for (const auto meta : midi)
    {
        const auto msg = meta.getMessage();
        if (msg.isNoteOn())
            changed |= heldNotes.noteOn (msg.getNoteNumber(), msg.getVelocity());
        else if (msg.isNoteOff()) // includes note-on with velocity 0
            changed |= heldNotes.noteOff (msg.getNoteNumber());
    }
    midi.clear();
    if (changed)
        publishChord();
}

void TessarinKovoProcessor::resyncDrumChannels()
{
    drums->resyncChannels (scheduler, *noteSink, *noteSink);
}

void TessarinKovoProcessor::applyHarmonicStateRequests()
{
    for (int c = 0; c < kNumChannels; ++c)
    {
        const int shape = pendingShape[c].exchange (kNoPendingShape);
        if (shape != kNoPendingShape)
            setHarmonicShape (harmonicStates[c], shape);
        if (pendingHeldStepClear[c].exchange (0) != 0)
            clearHarmonicHeldStep (harmonicStates[c]);
        if (pendingTimeReset[c].exchange (0) != 0)
            resetHarmonicTime (harmonicStates[c]);
    }
}

void TessarinKovoProcessor::computeHarmonicDestinationSlots()
{
    for (int c = 0; c < kNumChannels; ++c)
    {
        if (isStandalone())
            harmonicDestinationSlots[c] = c;
        else
        {
            const int route = (int) harmonicRoutes[c].load();
            harmonicDestinationSlots[c] = route < 1 ? -1 : std::clamp (route - 1, 0, kMaxReceiverRoute - 1);
        }
    }
}

void TessarinKovoProcessor::generateHarmonicNotes (int channel, std::uint8_t velocity, double bpm, int sampleOffset, bool fromUi)
{
    if (! validChannel (channel))
        return;
    HarmonicCall call;
    call.channel = channel;
    call.velocity = velocity;
    call.bpm = bpm;
    call.sampleRate = sampleRate;
    call.offset = sampleOffset;
    call.fromUi = fromUi;
    call.stoppedThisBlock = transport.justStopped;
    call.slotMask = harmonicMatrixValue[channel] != nullptr ? (std::uint32_t) (int) harmonicMatrixValue[channel]->load() : 0u;
    if (call.slotMask == 0)
        return;
    if (isStandalone())
        call.target = router->harmonicTarget (harmonicDestinationSlots[channel]);
    else
        call.target = harmonicDestinationSlots[channel] >= 0 ? (std::int64_t) harmonicDestinationSlots[channel] : -1;
    call.lengthCode = harmonicLengthValue[channel] != nullptr ? (int) harmonicLengthValue[channel]->load() : kDefaultNoteLengthCode;
    int sorted[kNumChannels], played[kNumChannels];
    for (int i = 0; i < kNumChannels; ++i)
    {
        sorted[i] = heldNotes.chordNote (i);
        played[i] = heldNotes.playedNote (i);
    }
    call.sortedChord = sorted;
    call.playedChord = played;
    call.shape = harmonicShape[channel].load();
    call.octaves = harmonicOctaves[channel].load();
    call.transpose = harmonicTranspose[channel].load();
    call.lockOn = harmonicLockOn[channel].load() != 0;
    call.strum = readOr (harmonicStrumValue[channel], 0.0f);
    call.activityListening = blockListeners.harmonicOutput || blockListeners.harmonicDrumming;
    scheduleHarmonicNotes (harmonicStates[channel], call, scheduler, *noteSink, report);
}

void TessarinKovoProcessor::fanOutDrumNotes()
{
    static_assert (KovoNoteSink::maxHostDrumNotes >= DrumEngine::kMaxHits + decltype (padTriggers)::maxPending,
                   "the sink keeps every drum note a block can hand the host");
    const bool standalone = isStandalone();
    if (! standalone && ! isLinkBuild())
        return;
    const int kit = activeKit();
    for (const auto& played : noteSink->hostDrumNotes())
    {
        const int c = played.channel;
        NoteRequest r;
        r.note = played.note;
        r.velocity = played.velocity;
        r.offset = played.offset;
        r.duration = (std::int64_t) noteLengthSamples (c, kit);
        r.sourceId = (std::uint32_t) c;
        r.laneId = (std::uint32_t) kit;
        if (standalone)
        {
            const auto target = router->drumOutputTarget (c);
            if (target >= 0)
            {
                r.kind = drumOutputNote;
                r.target = (std::uint32_t) target;
                scheduler.scheduleNote (r, *noteSink);
            }
            r.kind = drumsPortNote;
            r.target = 0;
            scheduler.scheduleNote (r, *noteSink);
            continue;
        }
        const int route = router->getDrumReceiverRoute (c);
        if (route <= 0)
            continue;
        r.kind = linkDrumNote;
        r.target = (std::uint32_t) std::clamp (route - 1, 0, kMaxReceiverRoute - 1);
        r.extra = sampleRate > 0.0 ? (std::uint64_t) ((double) r.duration * 1000.0 / sampleRate) : 0;
        scheduler.scheduleNote (r, *noteSink);
    }
}

void TessarinKovoProcessor::cutLinkDrumNotes()
{
    if (! isLinkBuild())
        return;
    for (int c = 0; c < kNumChannels; ++c)
        if (router->takeLinkDrumCancel (c))
        {
            NoteFilter f;
            f.kind = linkDrumNote;
            f.sourceId = c;
            scheduler.cancelMatching (f, 0, *noteSink);
        }
}

void TessarinKovoProcessor::addHarmonicNotesOnTheTestBus()
{
    // The host's buffer already holds the block's drum notes, each written on channel 10 as it was
    // played; harmonic notes join them only on the test bus, after everything else.
    if (testHarmonicOnHostBus)
        router->addHarmonicCopyToHost();
}

void TessarinKovoProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    beginHostBlock (midi);
    takeStandaloneInput (midi);
    drums->updateMasterModifiers();
    buffer.clear();
    handleHeldNotes (midi);
    if (isStandalone())
        router->clearDrumPortBuffers();

    const bool resyncRequested = resyncRequest.exchange (false);
    if (resyncRequested)
        resyncDrumChannels();
    releaseOtherKitsNotes();
    playPadHits();
    applyEngineRequests();

    readHostTransport (numSamples);
    beginDrumBlock();
    resyncChannelsTheTransportMoved();
    generateDrumNotes();
    fanOutDrumNotes();
    endDrumBlock (numSamples, resyncRequested);

    advanceHarmonicSteps (numSamples);
    playHarmonicDrumming();
    playHarmonicPadHits();
    endSwitchedOffHarmonicLanes();

    if (transport.justStopped)
        scheduler.allNotesOff (*noteSink);
    scheduler.advance (numSamples, *noteSink);
    if (transport.justStopped || resyncRequested)
        clearHeldChord();

    cutLinkDrumNotes();
    addHarmonicNotesOnTheTestBus();
    if (isStandalone())
        router->runOutputStage (scheduler, *noteSink, juce::Time::getMillisecondCounterHiRes());
    endHostBlock();
}

void TessarinKovoProcessor::beginHostBlock (juce::MidiBuffer& midi)
{
    router->setHostBuffer (&midi);

    // The link thread is started on the message thread once processing has begun.
    if (linkSender != nullptr && ! processingStarted.load (std::memory_order_relaxed))
        processingStarted.store (true);

    // Events are recorded only for the callbacks installed now.
    resetBlockActivity (report);
    blockListeners = sampleListeners();
    noteSink->beginBlock (&report, blockListeners.harmonicOutput || blockListeners.harmonicDrumming, transport.bpm);
}

void TessarinKovoProcessor::takeStandaloneInput (juce::MidiBuffer& midi)
{
    // The standalone program's own MIDI input takes the place of the host's.
    if (isStandalone())
    {
        midi.clear();
        midiInput.movePendingInto (midi);
    }
}

void TessarinKovoProcessor::releaseOtherKitsNotes()
{
    if (! kitChangeRequest.exchange (false))
        return;
    const int k = activeKit();
    for (int kind = hostDrumNote; kind <= droppedNote; ++kind)
        for (int kit = 0; kit < kNumKits; ++kit)
            if (kit != k)
            {
                NoteFilter f;
                f.kind = kind;
                f.laneId = kit;
                scheduler.releaseMatching (f, 0);
            }
}

void TessarinKovoProcessor::playPadHits()
{
    // Played before the transport is read, so position and tempo are still the previous block's.
    const int kit = activeKit();
    padTriggers.drain ([this, kit] (const PadTrigger& t) {
        if (! validChannel (t.channel))
            return;
        NoteRequest r;
        r.kind = hostDrumNote;
        r.target = (std::uint32_t) t.channel;
        r.note = (std::uint8_t) (t.note >= 0 ? t.note : drums->channel (t.channel).note.load());
        r.velocity = t.velocity;
        r.duration = (std::int64_t) noteLengthSamples (t.channel, kit);
        r.sourceId = (std::uint32_t) t.channel;
        r.laneId = (std::uint32_t) kit;
        scheduler.scheduleNote (r, *noteSink);
        if (blockListeners.drumHit)
            report.addHit (t.channel, t.velocity, transport.ppq, transport.bpm);
    });
}

void TessarinKovoProcessor::applyEngineRequests()
{
    if (linearPriorityDirty.exchange (0) != 0)
        drums->requestLinearSettingsUpdate();
    if (engineRefreshRequest.exchange (false))
        refreshEngineParameters();
}

void TessarinKovoProcessor::beginDrumBlock()
{
    // The sink took the previous block's tempo for the pad hits; the engine's notes get this one's.
    noteSink->setTempo (transport.bpm);
    drums->beginBlock (transport);

    double phase = std::fmod (transport.ppq, 4.0) * 0.25;
    if (phase < 0.0)
        phase += 1.0;
    barPhase.store ((float) phase);
    transportPlaying.store (transport.playing);
}

void TessarinKovoProcessor::resyncChannelsTheTransportMoved()
{
    if (transport.justStopped)
        resyncDrumChannels();
    if (std::any_of (std::begin (transport.channelResync), std::end (transport.channelResync), [] (bool b) { return b; }))
        resyncDrumChannels();
}

void TessarinKovoProcessor::generateDrumNotes()
{
    DrumBlock block { transport, scheduler, *noteSink, *noteSink, report, blockListeners,
                      (int) swingGrid.load(), (int) linearGrid.load() };
    drums->clearHarmonicTriggers();
    for (int c = 0; c < kNumChannels; ++c)
        drums->generateChannelBlock (c, block);
    drums->processHits (block);
}

void TessarinKovoProcessor::endDrumBlock (int numSamples, bool resyncRequested)
{
    drums->endBlock (numSamples);
    if (transport.justStopped)
        resyncDrumChannels();
    router->clearHarmonicBuffers();
    if (resyncRequested)
    {
        NoteFilter f;
        f.kind = harmonicNote;
        scheduler.cancelMatching (f, 0, *noteSink);
    }
}

void TessarinKovoProcessor::advanceHarmonicSteps (int numSamples)
{
    applyHarmonicStateRequests();
    const double bpm = transport.bpm > 0.0 ? transport.bpm : 120.0;
    const double span = sampleRate > 0.0 ? bpm / 60.0 * numSamples / sampleRate : 0.0;
    for (int c = 0; c < kNumChannels; ++c)
        syncHarmonicLock (harmonicStates[c], transport.ppq + span, transport.playing,
                          harmonicLockOn[c].load() != 0, harmonicLockCode[c].load());
    if (previousJustStopped && ! transport.justStopped)
        for (auto& state : harmonicStates)
            clearHarmonicAuditionCounter (state);
    previousJustStopped = transport.justStopped;
}

void TessarinKovoProcessor::playHarmonicDrumming()
{
    if (transport.justStopped)
        return;
    for (int c = 0; c < kNumChannels; ++c)
        if (router->takeHarmonicCancel (c))
        {
            NoteFilter f;
            f.kind = harmonicNote;
            f.sourceId = c;
            scheduler.cancelMatching (f, 0, *noteSink);
        }
    computeHarmonicDestinationSlots();
    auto* events = drums->harmonicTriggers();
    const int count = drums->numHarmonicTriggers();
    sortHarmonicTriggers (events, count);
    for (int i = 0; i < count; ++i)
        generateHarmonicNotes ((int) events[i].channel, events[i].velocity, transport.bpm, (int) events[i].sampleOffset, false);
    drums->clearHarmonicTriggers();
}

void TessarinKovoProcessor::playHarmonicPadHits()
{
    // The plug-in's routes are read at most once a block, and only when a pad was hit.
    bool slotsComputed = false;
    harmonicTriggers.drain ([this, &slotsComputed] (const HarmonicTrigger& t) {
        if (! slotsComputed && isLinkBuild())
        {
            computeHarmonicDestinationSlots();
            slotsComputed = true;
        }
        if (validChannel (t.channel))
            generateHarmonicNotes (t.channel, t.velocity, transport.bpm, 0, true);
    });
}

void TessarinKovoProcessor::endSwitchedOffHarmonicLanes()
{
    for (int c = 0; c < kNumChannels; ++c)
    {
        const int mask = harmonicMatrixValue[c] != nullptr ? (int) harmonicMatrixValue[c]->load() : 0;
        const int switchedOff = previousLaneMasks[c] & ~mask;
        for (int lane = 0; lane < kNumChannels; ++lane)
            if ((switchedOff & (1 << lane)) != 0)
            {
                NoteFilter f;
                f.kind = harmonicNote;
                f.sourceId = c;
                f.laneId = lane;
                scheduler.cancelMatching (f, 0, *noteSink);
            }
        previousLaneMasks[c] = mask;
    }
}

void TessarinKovoProcessor::endHostBlock()
{
    if (report.pending)
        postActivity();
    router->setHostBuffer (nullptr);
}
