#pragma once

#include "core/modules/midi/NoteScheduler.h"
#include "generator/engine/drums/BlockActivityReport.h"
#include "generator/processor/routing/KovoOutputRouter.h"
#include "generator/processor/link/LinkNoteQueue.h"

// The scheduler's sink: delivers every due note to one destination by its kind. Audio thread only.
class KovoNoteSink final : public core::modules::midi::NoteScheduler::NoteSink
{
public:
    explicit KovoNoteSink (KovoOutputRouter& router) : routing (router) {}

    // The link endpoint's queue in the plug-in builds; set before the first block.
    void setLinkQueue (LinkNoteQueue* queue) noexcept { link = queue; }

    // Per block: the activity report, whether the editor shows harmonic activity, the tempo.
    void beginBlock (BlockActivityReport* report, bool activityListening, double bpm) noexcept;
    // The tempo once the block's transport is read (beginBlock runs before, for the pad hits).
    void setTempo (double bpm) noexcept { tempo = bpm; }

    void noteOn (const core::modules::midi::NoteSinkEvent& event) override;
    int noteOff (const core::modules::midi::NoteSinkEvent& event) override; // always 0: delivered

    // Kinds 2..5; false for every other kind.
    bool routeToPortOrLink (const core::modules::midi::NoteSinkEvent& event);

private:
    void deliver (const core::modules::midi::NoteSinkEvent& event, bool on);

    KovoOutputRouter& routing;
    LinkNoteQueue* link = nullptr;
    BlockActivityReport* activity = nullptr;
    bool listening = false;
    double tempo = 120.0;
};
