#include "generator/processor/routing/KovoNoteSink.h"

#include "generator/engine/NoteDestination.h"

using core::modules::midi::NoteReason;
using core::modules::midi::NoteSinkEvent;

namespace
{
int durationMsOf (const NoteSinkEvent& e)
{
    return (int) juce::jmin<std::uint64_t> (e.extra, (std::uint64_t) std::numeric_limits<int>::max());
}
} // namespace

void KovoNoteSink::beginBlock (BlockActivityReport* report, bool activityListening, double bpm) noexcept
{
    activity = report;
    listening = activityListening;
    tempo = bpm;
}

void KovoNoteSink::noteOn (const NoteSinkEvent& event)
{
    deliver (event, true);
}

int KovoNoteSink::noteOff (const NoteSinkEvent& event)
{
    deliver (event, false);
    return 0;
}

bool KovoNoteSink::routeToPortOrLink (const NoteSinkEvent& e)
{
    const bool on = e.type == 0;
    switch (e.kind)
    {
        case drumOutputNote:
            if (auto* buffer = routing.drumBufferForCode ((int) (e.target >> 8)))
                KovoOutputRouter::writeNote (*buffer, on, (int) (e.target & 255), e.note, e.velocity, (int) e.offset);
            return true;

        case drumsPortNote:
            KovoOutputRouter::writeNote (routing.getDrumsPortBuffer(), on, 10, e.note, e.velocity, (int) e.offset);
            return true;

        case linkDrumNote:
            if (link != nullptr)
            {
                if (on)
                    link->queueNoteOn ((int) e.target, e.note, e.velocity, (int) e.sourceId, -1, durationMsOf (e));
                else
                    link->queueNoteOff ((int) e.target, e.note, (int) e.sourceId, -1);
            }
            return true;

        case droppedNote:
            return true;

        default:
            return false;
    }
}

void KovoNoteSink::deliver (const NoteSinkEvent& e, bool on)
{
    if (e.kind == hostDrumNote)
    {
        if (auto* host = routing.getHostBuffer())
            KovoOutputRouter::writeNote (*host, on, (int) juce::jmin<std::uint32_t> (e.target, 15) + 1, e.note, e.velocity, (int) e.offset);
        return;
    }

    if (routeToPortOrLink (e))
        return;

    // Harmonic notes (kinds 6 and 7 are treated alike).
    if (routing.isStandalone())
    {
        if (auto* buffer = routing.harmonicBufferForCode ((int) (e.target >> 8)))
            KovoOutputRouter::writeNote (*buffer, on, (int) (e.target & 255), e.note, e.velocity, (int) e.offset);
        return;
    }

    KovoOutputRouter::writeNote (routing.getHarmonicHostCopy(), on, (int) juce::jmin<std::uint32_t> (e.target + 2, 16),
                                 e.note, e.velocity, (int) e.offset);
    if (link != nullptr)
    {
        if (on)
            link->queueNoteOn ((int) e.target, e.note, e.velocity, (int) e.sourceId, (int) e.laneId, durationMsOf (e));
        else
            link->queueNoteOff ((int) e.target, e.note, (int) e.sourceId, (int) e.laneId);
    }

    // A delayed note (a strum note) that came due on time lights its chord slot.
    if (on && e.reason == NoteReason::due && listening && activity != nullptr && e.sourceId < 6 && e.laneId < 6)
    {
        activity->laneGrid[e.sourceId][e.laneId] = 1;
        activity->channels[e.sourceId].harmonicFired = true;
        activity->channels[e.sourceId].harmonicRouted = true;
        activity->touch (tempo);
    }
}
