#include "ProcessorTestHost.h"
#include "support/RunMessagesUntil.h"

#include <gtest/gtest.h>

#include <set>

using namespace processor_test;

namespace
{
juce::MidiMessage on (int note, int velocity = 100, int channel = 1) { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity); }
juce::MidiMessage off (int note, int channel = 1) { return juce::MidiMessage::noteOff (channel, note); }

std::vector<int> publishedChord (const TessarinKovoProcessor& p)
{
    std::vector<int> chord;
    for (auto& n : p.heldSlotNotes)
        chord.push_back (n.load());
    return chord;
}

TEST (ProcessorBlock, InputChordIsPublishedAndNeverPassedThrough)
{
    auto p = makeProcessor();
    Host host (*p);
    auto out = host.block ({ { 0, on (60) }, { 10, on (64, 90, 3) }, { 20, on (67) } });
    EXPECT_EQ (publishedChord (*p), std::vector<int> ({ 60, 64, 67, -1, -1, -1 }));
    EXPECT_TRUE (out.empty()); // stopped transport: no drums, and the input is consumed
    host.block ({ { 0, off (64, 5) } }); // any MIDI channel
    EXPECT_EQ (publishedChord (*p), std::vector<int> ({ 60, 67, -1, -1, -1, -1 }));
    host.block ({ { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0) } }); // velocity 0 releases
    EXPECT_EQ (publishedChord (*p), std::vector<int> ({ 67, -1, -1, -1, -1, -1 }));

    // Latched: releasing keeps the chord; a transport stop forgets it.
    setParameter (*p, "harmonic_hold", 1.0f);
    host.block ({ { 0, off (67) }, { 1, on (62) }, { 2, off (62) } });
    EXPECT_EQ (publishedChord (*p), std::vector<int> ({ 62, -1, -1, -1, -1, -1 }));
    host.head.playing = true;
    host.block();
    host.head.playing = false;
    host.block();
    EXPECT_EQ (publishedChord (*p), std::vector<int> ({ -1, -1, -1, -1, -1, -1 }));
}

TEST (ProcessorBlock, PadTriggersPlayTheActiveKitNoteOnChannelTen)
{
    auto p = makeProcessor();
    Host host (*p);
    host.block();

    struct Row { const char* what; int kit; int channel; int note; int wantNote; };
    const Row rows[] = {
        { "kit 1 HH", 0, 2, -1, 42 },
        { "kit 3 HH from the kit data", 2, 2, -1, 50 },
        { "explicit note", 0, 4, 70, 70 },
        { "channel 6 is ignored", 0, 6, -1, -1 },
        { "negative channel is ignored", 0, -1, -1, -1 },
    };
    p->setKitNote (1, 2, 50); // kit 3
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.what);
        setParameter (*p, "active_kit", (float) r.kit);
        host.block();
        p->queuePadTrigger (r.channel, 99, r.note);
        const auto out = host.block();
        std::vector<Event> ons;
        for (auto& e : out)
            if (e.message.isNoteOn())
                ons.push_back (e);
        if (r.wantNote < 0)
        {
            EXPECT_TRUE (ons.empty());
            continue;
        }
        ASSERT_EQ (ons.size(), 1u);
        EXPECT_EQ (ons[0].message.getNoteNumber(), r.wantNote);
        EXPECT_EQ (ons[0].message.getChannel(), 10);
        EXPECT_EQ (ons[0].message.getVelocity(), 99);
        EXPECT_EQ (ons[0].sample, host.elapsed - host.blockSize); // at the block start
        // The note lasts its kit length (16N = 6000 samples at 120 BPM, 48 kHz) and ends on channel 10.
        const auto rest = host.blocks (14);
        ASSERT_EQ (rest.size(), 1u);
        EXPECT_TRUE (rest[0].message.isNoteOff());
        EXPECT_EQ (rest[0].message.getChannel(), 10);
        EXPECT_EQ (rest[0].sample - ons[0].sample, 6000);
    }
}

TEST (ProcessorBlock, FreshGeneratorPlaysItsDefaultsOnChannelTen)
{
    auto p = makeProcessor();
    Host host (*p);
    host.head.playing = true;
    const auto out = host.blocks (94 * 2); // about four bars at 120 BPM
    std::set<int> notes;
    int ons = 0;
    for (const auto& e : out)
    {
        EXPECT_EQ (e.message.getChannel(), 10);
        if (e.message.isNoteOn())
        {
            ++ons;
            notes.insert (e.message.getNoteNumber());
        }
    }
    // Densities 210, 60, 255 raised by the master density (128, on); kit 1's notes only.
    EXPECT_GT (ons, 16);
    EXPECT_TRUE (notes.count (36) && notes.count (42)) << ons;
    const std::set<int> kitOne { 36, 38, 42, 44, 39, 48 };
    for (int n : notes)
        EXPECT_TRUE (kitOne.count (n)) << n;
}

TEST (ProcessorBlock, StopEndsEverySoundingNote)
{
    auto p = makeProcessor();
    Host host (*p);
    for (auto* id : { "density_bd_acc", "density_sn_acc", "density_hh_acc", "density_sd" })
        setParameter (*p, id, 255.0f);
    for (int c : { 0, 1, 2, 3, 4, 5 })
        p->setKitLength (0, c, 11); // long notes in kit 2 are not used; kit 1 follows below
    for (auto* id : { "kit1_bd_length", "kit1_sn_length", "kit1_hh_length", "kit1_bd_acc_length", "kit1_sn_acc_length", "kit1_hh_acc_length" })
        setParameter (*p, id, 7.0f); // "1B": a bar, so notes are still sounding at the stop

    std::vector<Event> all;
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        host.head.playing = true;
        for (auto& e : host.blocks (60))
            all.push_back (e);
        EXPECT_GT (countHungNotes (all), 0); // notes are sounding before the stop
        host.head.playing = false;
        for (auto& e : host.blocks (2))
            all.push_back (e);
        EXPECT_EQ (countHungNotes (all), 0) << "cycle " << cycle;
    }
}

TEST (ProcessorBlock, SecondPrepareResyncsOnlyOnARateChange)
{
    auto p = makeProcessor();
    p->prepareToPlay (48000.0, 512);
    EXPECT_FALSE (p->isResyncRequested());
    p->prepareToPlay (48000.0, 256);
    EXPECT_FALSE (p->isResyncRequested());
    p->prepareToPlay (44100.0, 512);
    EXPECT_TRUE (p->isResyncRequested());
}

TEST (ProcessorBlock, ActivityIsPostedOnlyWhileACallbackIsInstalled)
{
    auto p = makeProcessor();
    Host host (*p);
    struct Hit { int a; int velocity; int channel; int b; double pos; double bpm; };
    std::vector<Hit> hits;
    host.head.ppq = 0.0;
    p->queuePadTrigger (1, 77, -1);
    host.block();
    p->dispatchPendingActivity();
    EXPECT_TRUE (hits.empty());

    p->onDrumHitActivity = [&] (int a, std::uint8_t v, int c, int b, double pos, double bpm) { hits.push_back ({ a, v, c, b, pos, bpm }); };
    host.head.bpm = 90.0;
    host.head.ppq = 3.0;
    host.block();
    p->queuePadTrigger (1, 77, -1);
    host.block();
    p->dispatchPendingActivity();
    ASSERT_EQ (hits.size(), 1u);
    EXPECT_EQ (hits[0].velocity, 77);
    EXPECT_EQ (hits[0].channel, 1);
    EXPECT_EQ (hits[0].a, 0);
    EXPECT_EQ (hits[0].b, 0);
    EXPECT_EQ (hits[0].pos, 3.0);  // the previous block's transport
    EXPECT_EQ (hits[0].bpm, 90.0);

    // The message-thread pump delivers by itself.
    hits.clear();
    p->queuePadTrigger (0, 50, -1);
    host.block();
    EXPECT_TRUE (runMessagesUntil ([&] { return ! hits.empty(); }));
    EXPECT_EQ (hits.size(), 1u);
}

// Every block after the first few hundred, with hits, held chords, pad and harmonic triggers.
void expectNoAllocationInSteadyState (juce::AudioProcessor::WrapperType wrapper)
{
    auto p = makeProcessor (wrapper);
    Host host (*p);
    for (auto* id : { "density_bd_acc", "density_sn_acc", "density_hh_acc" })
        setParameter (*p, id, 200.0f);
    setParameter (*p, "bd_harmonic_matrix", 63.0f);
    setParameter (*p, "sn_harmonic_shape", 16.0f);
    setParameter (*p, "sn_harmonic_matrix", 7.0f);
    setParameter (*p, "hh_shift", 80.0f);
    setParameter (*p, "hh_humanize", 60.0f);
    setParameter (*p, "sn_swing", 40.0f);
    p->onDrumHitActivity = [] (int, std::uint8_t, int, int, double, double) {};
    p->onPatternStepActivity = [] (int, bool, bool, bool, bool, bool, bool, double) {};
    p->setHarmonicReceiverRoute (0, 2);
    host.head.playing = true;
    host.head.looping = true;
    host.head.loopStart = 0.0;
    host.head.loopEnd = 8.0;
    host.block ({ { 0, on (60) }, { 0, on (64) }, { 0, on (67) } });
    host.blocks (400); // let buffers and queues reach their working size

    for (int round = 0; round < 3; ++round)
    {
        p->queuePadTrigger (round, 100, -1);
        p->queueHarmonicTrigger (round, 100);
        std::size_t total = 0;
        int notesOut = 0;
        for (int i = 0; i < 200; ++i)
        {
            std::size_t allocations = 0;
            notesOut += (int) host.block ({ { 5, on (60 + (i % 3)) }, { 9, off (60 + ((i + 1) % 3)) } }, -1, allocations).size();
            total += allocations;
        }
        if (! p->isStandalone())
        {
            EXPECT_GT (notesOut, 0);
        }
        EXPECT_EQ (total, 0u) << "round " << round;
        p->dispatchPendingActivity();
    }
}

TEST (ProcessorBlock, NoAllocationInSteadyState)
{
    {
        SCOPED_TRACE ("in a plug-in host");
        expectNoAllocationInSteadyState (juce::AudioProcessor::wrapperType_Undefined);
    }
    {
        // Its own MIDI input in, its ports out (which cannot open on a machine without a sequencer).
        SCOPED_TRACE ("the standalone program");
        expectNoAllocationInSteadyState (juce::AudioProcessor::wrapperType_Standalone);
    }
}
} // namespace

namespace
{
TEST (ProcessorBlock, HarmonicNotesFollowHitsAndEndAtTheStop)
{
    // The test bus switch routes every channel's harmonic notes to receiver 6 and copies them to the host.
    setenv ("TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS", "1", 1);
    auto p = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    unsetenv ("TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS");
    Host host (*p);
    setParameter (*p, "bd_harmonic_matrix", 5.0f); // chord slots 0 and 2
    host.block ({ { 0, on (64) }, { 0, on (60) }, { 0, on (67) } });

    host.head.playing = true;
    const auto out = host.blocks (200);
    std::vector<juce::int64> bdHits, chordNotes;
    std::set<int> harmonicKeys;
    for (const auto& e : out)
    {
        if (! e.message.isNoteOn())
            continue;
        if (e.message.getChannel() == 10 && e.message.getNoteNumber() == 36)
            bdHits.push_back (e.sample);
        if (e.message.getChannel() == 7) // receiver slot 5 + 2 on the copy
        {
            chordNotes.push_back (e.sample);
            harmonicKeys.insert (e.message.getNoteNumber());
        }
    }
    ASSERT_GT (bdHits.size(), 3u);
    EXPECT_EQ (harmonicKeys, std::set<int> ({ 60, 67 })); // the lowest and highest held notes
    // Each BD hit plays both selected chord notes at its own sample.
    ASSERT_EQ (chordNotes.size(), 2 * bdHits.size());
    for (size_t i = 0; i < bdHits.size(); ++i)
    {
        EXPECT_EQ (chordNotes[2 * i], bdHits[i]);
        EXPECT_EQ (chordNotes[2 * i + 1], bdHits[i]);
    }

    host.head.playing = false;
    auto all = out;
    for (auto& e : host.blocks (2))
        all.push_back (e);
    EXPECT_EQ (countHungNotes (all), 0);
}

TEST (ProcessorBlock, HarmonicNotesCutLaterInTheirBlockEndAfterTheyStart)
{
    // A hit's chord starts mid-block; the audition of the same row that follows in that block
    // cuts the row's notes at sample 0. That cut must not land before the chord's own note-ons.
    setenv ("TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS", "1", 1);
    auto p = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    unsetenv ("TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS");
    Host host (*p, 48000.0, 2048);
    setParameter (*p, "bd_harmonic_matrix", 7.0f);
    setParameter (*p, "bd_harmonic_length", 0.0f); // "128N": 750 samples, over before the next block
    std::vector<Event> all;
    for (auto& e : host.block ({ { 0, on (60) }, { 0, on (64) }, { 0, on (67) } }))
        all.push_back (e);

    host.head.playing = true;
    int hitsInsideABlock = 0;
    for (int b = 0; b < 60; ++b)
    {
        p->queueHarmonicTrigger (0, 90);
        for (auto& e : host.block())
        {
            if (e.message.isNoteOn() && e.message.getChannel() == 10 && e.message.getNoteNumber() == 36
                && e.sample % host.blockSize != 0)
                ++hitsInsideABlock;
            all.push_back (e);
        }
    }
    ASSERT_GT (hitsInsideABlock, 3);

    for (auto& e : host.block ({ { 0, off (60) }, { 0, off (64) }, { 0, off (67) } }))
        all.push_back (e);
    host.head.playing = false;
    for (auto& e : host.blocks (4))
        all.push_back (e);
    EXPECT_EQ (countHungNotes (all), 0);
}

TEST (ProcessorBlock, KitChangeEndsTheOldKitsNotes)
{
    auto p = makeProcessor();
    Host host (*p);
    for (int c = 0; c < 6; ++c)
        p->setKitNote (0, c, 60 + c); // kit 2 plays other keys
    setParameter (*p, "kit1_bd_length", 11.0f); // "16B": the old notes would sound for bars
    setParameter (*p, "kit1_hh_length", 11.0f);
    host.head.playing = true;
    auto all = host.blocks (50);
    EXPECT_GT (countHungNotes (all), 0);

    setParameter (*p, "active_kit", 1.0f);
    const auto next = host.block();
    for (auto& e : next)
        all.push_back (e);
    std::set<int> stillSounding;
    int sounding[128] = {};
    for (const auto& e : all)
        if (e.message.isNoteOn())
            ++sounding[e.message.getNoteNumber()];
        else if (e.message.isNoteOff() && sounding[e.message.getNoteNumber()] > 0)
            --sounding[e.message.getNoteNumber()];
    for (int n = 0; n < 60; ++n)
        EXPECT_EQ (sounding[n], 0) << "kit 1 note " << n << " still sounds after the kit change";

    for (auto& e : host.blocks (100))
        if (e.message.isNoteOn())
        {
            EXPECT_GE (e.message.getNoteNumber(), 60) << "only kit 2's keys play now";
        }
}
} // namespace
