#pragma once

#include "core/modules/midi/NoteScheduler.h"
#include "generator/engine/drums/BlockActivityReport.h"
#include "generator/engine/timing/ChannelTimingState.h"
#include "generator/processor/routing/KovoOutputRouter.h"

#include <juce_core/juce_core.h>

// Decides where each note the generator plays goes, by its kind and the build, and hands it to the
// router, which writes it there. Every note takes this road: the scheduler's note-ons and note-offs,
// and the note-offs the drum delay queues let go. Audio thread only.
class KovoNoteSink final : public core::modules::midi::NoteScheduler::NoteSink,
                           public DelayedNoteOffSink
{
public:
    explicit KovoNoteSink (KovoOutputRouter& router) : outputs (router) {}

    // Per block: the activity report, whether the editor shows harmonic activity, the tempo. Forgets
    // the previous block's host drum notes.
    void beginBlock (BlockActivityReport* report, bool activityListening, double bpm) noexcept;
    // The tempo once the block's transport is read (beginBlock runs before, for the pad hits).
    void setTempo (double bpm) noexcept { tempo = bpm; }

    void noteOn (const core::modules::midi::NoteSinkEvent& event) override;
    int noteOff (const core::modules::midi::NoteSinkEvent& event) override; // always 0: delivered
    void addNoteOff (std::uint8_t status, std::uint8_t note, std::uint8_t velocity, int sample) override;

    // Kinds 2..5; false for every other kind.
    bool routeToPortOrLink (const core::modules::midi::NoteSinkEvent& event);

    // A drum note-on the host received, with its drum channel, for the copies to the ports or the link.
    struct HostDrumNote
    {
        int channel = 0;          // drum channel 0..5
        std::uint8_t note = 0;
        std::uint8_t velocity = 0; // as the host received it
        int offset = 0;
    };
    // More than a block can play: its hit list holds 1536 hits and the pad queue 255.
    static constexpr int maxHostDrumNotes = 2048;

    // The host drum notes since beginBlock, by offset; equal offsets keep the order they were played in.
    juce::Span<const HostDrumNote> hostDrumNotes() const noexcept { return { keptNotes, (size_t) numKeptNotes }; }

private:
    void deliver (const core::modules::midi::NoteSinkEvent& event);
    void keepHostDrumNote (const core::modules::midi::NoteSinkEvent& event) noexcept;
    void markHarmonicActivity (const core::modules::midi::NoteSinkEvent& event) noexcept;

    KovoOutputRouter& outputs;
    BlockActivityReport* activity = nullptr;
    bool listening = false;
    double tempo = 120.0;
    HostDrumNote keptNotes[maxHostDrumNotes];
    int numKeptNotes = 0;
};
