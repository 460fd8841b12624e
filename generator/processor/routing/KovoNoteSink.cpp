#include "generator/processor/routing/KovoNoteSink.h"

#include "generator/engine/ChannelSet.h"
#include "generator/engine/NoteDestination.h"

#include <algorithm>

using core::modules::midi::NoteReason;
using core::modules::midi::NoteSinkEvent;

namespace
{
constexpr std::uint32_t kChordSlots = 6;

bool isChannel (std::uint32_t c) noexcept
{
    return c < (std::uint32_t) ChannelSet::kNumChannels;
}
} // namespace

void KovoNoteSink::beginBlock (BlockActivityReport* report, bool activityListening, double bpm) noexcept
{
    activity = report;
    listening = activityListening;
    tempo = bpm;
    numKeptNotes = 0;
}

void KovoNoteSink::noteOn (const NoteSinkEvent& event)
{
    deliver (event);
}

int KovoNoteSink::noteOff (const NoteSinkEvent& event)
{
    deliver (event);
    return 0;
}

void KovoNoteSink::addNoteOff (std::uint8_t status, std::uint8_t note, std::uint8_t velocity, int sample)
{
    outputs.writeHostNoteOff (status, note, velocity, sample);
}

bool KovoNoteSink::routeToPortOrLink (const NoteSinkEvent& e)
{
    switch (e.kind)
    {
        case drumOutputNote:
            outputs.writeDrumOutputNote ((int) (e.target >> 8), (int) (e.target & 255), e);
            return true;

        case drumsPortNote:
            outputs.writeDrumsPortNote (e);
            return true;

        case linkDrumNote:
            outputs.writeLinkNote ((int) e.target, -1, e);
            return true;

        case droppedNote:
            return true;

        default:
            return false;
    }
}

void KovoNoteSink::deliver (const NoteSinkEvent& e)
{
    if (e.kind == hostDrumNote)
    {
        if (outputs.writeHostNote (e) && e.type == 0 && isChannel (e.target))
            keepHostDrumNote (e);
        return;
    }

    if (routeToPortOrLink (e))
        return;

    // Harmonic notes (kinds 6 and 7 are treated alike).
    if (outputs.isStandalone())
    {
        outputs.writeHarmonicOutputNote ((int) (e.target >> 8), (int) (e.target & 255), e);
        return;
    }

    outputs.writeHarmonicHostCopy ((int) juce::jmin<std::uint32_t> (e.target + 2, 16), e);
    outputs.writeLinkNote ((int) e.target, (int) e.laneId, e);
    if (e.type == 0)
        markHarmonicActivity (e);
}

void KovoNoteSink::keepHostDrumNote (const NoteSinkEvent& e) noexcept
{
    if (numKeptNotes == maxHostDrumNotes)
        return;
    const HostDrumNote kept { (int) e.target, (std::uint8_t) (e.note & 0x7f), (std::uint8_t) juce::jmin (127, (int) e.velocity),
                              juce::jmax (0, (int) e.offset) };
    // Equal offsets stay in the order they were played, as the host buffer holds them.
    auto* const end = keptNotes + numKeptNotes++;
    auto* const at = std::upper_bound (keptNotes, end, kept, [] (const HostDrumNote& a, const HostDrumNote& b) { return a.offset < b.offset; });
    std::move_backward (at, end, end + 1);
    *at = kept;
}

void KovoNoteSink::markHarmonicActivity (const NoteSinkEvent& e) noexcept
{
    // A delayed note (a strum note) that came due on time lights its chord slot.
    if (e.reason == NoteReason::due && listening && activity != nullptr && isChannel (e.sourceId) && e.laneId < kChordSlots)
    {
        activity->laneGrid[e.sourceId][e.laneId] = 1;
        activity->channels[e.sourceId].harmonicFired = true;
        activity->channels[e.sourceId].harmonicRouted = true;
        activity->touch (tempo);
    }
}
