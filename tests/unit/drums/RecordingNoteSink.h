#pragma once

#include "core/modules/midi/NoteScheduler.h"

#include <ostream>
#include <vector>

namespace drums_test
{
using namespace core::modules::midi;

// Keeps every call; refuses note-offs (answers 1) while refuseNoteOffs is set.
struct RecordingNoteSink final : NoteScheduler::NoteSink
{
    struct Call
    {
        NoteSinkEvent event;
        bool operator== (const Call& o) const
        {
            const auto& a = event;
            const auto& b = o.event;
            return a.type == b.type && a.reason == b.reason && a.kind == b.kind && a.target == b.target
                && a.note == b.note && a.velocity == b.velocity && a.offset == b.offset && a.sourceId == b.sourceId
                && a.laneId == b.laneId && a.extra == b.extra;
        }
    };

    RecordingNoteSink() { calls.reserve (8192); }

    void noteOn (const NoteSinkEvent& e) override { calls.push_back ({ e }); }

    int noteOff (const NoteSinkEvent& e) override
    {
        calls.push_back ({ e });
        return refuseNoteOffs ? 1 : 0;
    }

    std::vector<Call> calls;
    bool refuseNoteOffs = false;
};

// A compact view of one call for table comparisons: {type, reason, note, offset}.
struct Brief
{
    std::uint32_t type;
    NoteReason reason;
    int note;
    std::uint32_t offset;

    bool operator== (const Brief& o) const
    {
        return type == o.type && reason == o.reason && note == o.note && offset == o.offset;
    }
};

inline std::vector<Brief> briefs (const RecordingNoteSink& sink)
{
    std::vector<Brief> out;

    for (const auto& c : sink.calls)
        out.push_back ({ c.event.type, c.event.reason, c.event.note, c.event.offset });

    return out;
}

inline void PrintTo (const Brief& b, std::ostream* os)
{
    *os << "{" << (b.type == 0 ? "on" : "off") << " r" << (int) b.reason << " n" << b.note << " @" << b.offset << "}";
}
} // namespace drums_test
