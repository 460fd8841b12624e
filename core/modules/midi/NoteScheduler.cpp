#include "core/modules/midi/NoteScheduler.h"

#include <algorithm>

namespace core::modules::midi
{
namespace
{
bool isOn (std::uint32_t flag) noexcept { return flag == 1; }

bool sameKey (const ScheduledNote& r, std::uint8_t kind, std::uint32_t target, std::uint8_t note) noexcept
{
    return r.kind == kind && r.target == target && r.note == note;
}

bool matches (const NoteFilter& f, const ScheduledNote& r) noexcept
{
    if (f.kind >= 0 && f.kind != (std::int32_t) r.kind) return false;
    if (f.target >= 0 && f.target != (std::int64_t) r.target) return false;
    if (f.note >= 0 && f.note != (std::int32_t) r.note) return false;
    if (f.sourceId != INT_MIN && (std::uint32_t) f.sourceId != r.sourceId) return false;
    if (f.laneId != INT_MIN && (std::uint32_t) f.laneId != r.laneId) return false;
    return true;
}

ScheduledNote recordFor (const NoteRequest& request, std::int64_t start, std::int64_t end, NoteState state) noexcept
{
    ScheduledNote r;
    r.kind = request.kind;
    r.target = request.target;
    r.note = request.note;
    r.velocity = request.velocity;
    r.sourceId = request.sourceId;
    r.laneId = request.laneId;
    r.extra = request.extra;
    r.startSample = start;
    r.endSample = end;
    r.state = state;
    return r;
}

NoteSinkEvent makeEvent (std::uint32_t type, NoteReason reason, const ScheduledNote& r, std::uint8_t velocity, std::uint32_t offset)
{
    NoteSinkEvent e;
    e.type = type;
    e.reason = reason;
    e.kind = r.kind;
    e.target = r.target;
    e.note = r.note;
    e.velocity = velocity;
    e.offset = offset;
    e.sourceId = r.sourceId;
    e.laneId = r.laneId;
    e.extra = r.extra;
    return e;
}
} // namespace

NoteScheduler::NoteScheduler (int requestedCapacity)
    : capacity (std::max (1, requestedCapacity))
{
    queue.reserve ((std::size_t) capacity);
}

void NoteScheduler::configure (const NoteSchedulerConfig& newConfig)
{
    config = newConfig;
}

const NoteKindPolicy& NoteScheduler::policyFor (std::uint8_t kind) const noexcept
{
    return config.policies[std::min<int> (kind, 7)];
}

void NoteScheduler::removeAt (int index)
{
    queue.erase (queue.begin() + index);
}

int NoteScheduler::scheduleNote (const NoteRequest& request, NoteSink& sink)
{
    if (request.velocity == 0 || request.note >= 128 || request.kind >= 8)
        return invalid;

    if (request.delay < 1)
        return playNow (request, now + request.offset, (std::uint32_t) request.offset, NoteReason::immediate, sink);

    if ((int) queue.size() >= capacity)
        return queueFull;

    const auto start = now + request.offset + request.delay;
    const auto r = recordFor (request, start, start + std::max<std::int64_t> (0, request.duration), NoteState::pending);
    queue.push_back (r);
    return queued;
}

int NoteScheduler::playNow (const NoteRequest& request, std::int64_t time, std::uint32_t offset, NoteReason reason, NoteSink& sink)
{
    const auto& policy = policyFor (request.kind);
    const auto duration = std::max<std::int64_t> (0, request.duration);

    for (auto& r : queue)
    {
        if (r.state != NoteState::sounding || ! sameKey (r, request.kind, request.target, request.note) || r.startSample != time)
            continue;

        const bool sameSource = r.sourceId == request.sourceId;

        if (! sameSource && isOn (policy.sharedKeys))
            continue;

        if (isOn (sameSource ? policy.mergeSameStartSameSource : policy.mergeSameStartOtherSource))
        {
            r.endSample = std::max (r.endSample, time + duration);
            return merged;
        }

        break;
    }

    for (int i = 0; i < (int) queue.size();)
    {
        const auto& r = queue[(std::size_t) i];

        if (r.state == NoteState::sounding && sameKey (r, request.kind, request.target, request.note)
            && r.sourceId == request.sourceId && emitNoteOff (i, offset, NoteReason::retrigger, sink))
            removeAt (i);
        else
            ++i;
    }

    if (! isOn (policy.sharedKeys))
    {
        for (int i = 0; i < (int) queue.size();)
        {
            const auto& r = queue[(std::size_t) i];

            if (r.state == NoteState::sounding && sameKey (r, request.kind, request.target, request.note)
                && emitNoteOff (i, offset, NoteReason::keyTaken, sink))
                removeAt (i);
            else
                ++i;
        }
    }

    if ((int) queue.size() >= capacity)
        return queueFull;

    const auto r = recordFor (request, time, time + duration, NoteState::sounding);

    sink.noteOn (makeEvent (0, reason, r, request.velocity, offset));
    queue.push_back (r);
    return played;
}

bool NoteScheduler::emitNoteOff (int index, std::uint32_t offset, NoteReason reason, NoteSink& sink)
{
    return emitNoteOff (index, index, offset, reason, sink);
}

bool NoteScheduler::emitNoteOff (int gapBegin, int index, std::uint32_t offset, NoteReason reason, NoteSink& sink)
{
    auto& r = queue[(std::size_t) index];

    if (r.state == NoteState::sounding && isOn (policyFor (r.kind).sharedKeys))
    {
        // Records in [gapBegin, index] are the record itself and those already taken out of the queue.
        for (int j = 0; j < (int) queue.size(); ++j)
        {
            if (j >= gapBegin && j <= index)
                continue;

            const auto& other = queue[(std::size_t) j];

            if (other.state == NoteState::sounding && sameKey (other, r.kind, r.target, r.note))
                return true; // the key is still held by another source
        }
    }

    // A note that started later in this block than the requested end ends where it started:
    // a note-off written before its own note-on would leave the note hanging at the receiver.
    if (r.startSample > now + (std::int64_t) offset)
        offset = (std::uint32_t) (r.startSample - now);

    if (sink.noteOff (makeEvent (1, reason, r, 0, offset)) == 1)
    {
        r.state = NoteState::held;
        r.endSample = now + offset;
        return false;
    }

    return true;
}

int NoteScheduler::cancelMatching (const NoteFilter& filter, std::uint32_t offset, NoteSink& sink)
{
    int count = 0;
    int write = 0;
    const int size = (int) queue.size();

    for (int read = 0; read < size; ++read)
    {
        const auto state = queue[(std::size_t) read].state;

        if (matches (filter, queue[(std::size_t) read]))
        {
            ++count;

            if (state == NoteState::sounding || state == NoteState::held)
                emitNoteOff (write, read, offset, NoteReason::cancelled, sink);

            continue;
        }

        if (write != read)
            queue[(std::size_t) write] = queue[(std::size_t) read];

        ++write;
    }

    queue.resize ((std::size_t) write);
    return count;
}

void NoteScheduler::releaseMatching (const NoteFilter& filter, std::uint32_t offset)
{
    for (auto& r : queue)
        if (r.state == NoteState::sounding && matches (filter, r))
            r.endSample = now + offset;
}

int NoteScheduler::allNotesOff (NoteSink& sink)
{
    const int count = (int) queue.size();

    for (int i = 0; i < count; ++i)
    {
        const auto state = queue[(std::size_t) i].state;

        if (state == NoteState::sounding || state == NoteState::held)
            emitNoteOff (0, i, 0, NoteReason::allNotesOff, sink);
    }

    queue.clear();
    return count;
}

void NoteScheduler::advance (int blockLength, NoteSink& sink)
{
    const std::int64_t blockEnd = now + std::max (0, blockLength);

    for (int i = 0; i < (int) queue.size();)
    {
        const auto& r = queue[(std::size_t) i];

        if (r.state == NoteState::held && blockEnd - r.endSample > config.heldExpirySamples)
        {
            emitNoteOff (i, 0, NoteReason::late, sink);
            removeAt (i);
        }
        else
        {
            ++i;
        }
    }

    for (;;)
    {
        int best = -1;
        std::int64_t bestTime = 0;
        bool bestIsOff = false;

        for (int i = 0; i < (int) queue.size(); ++i)
        {
            const auto& r = queue[(std::size_t) i];
            std::int64_t t;
            bool isOff;

            if (r.state == NoteState::pending)
            {
                t = r.startSample;
                isOff = false;
            }
            else if (r.state == NoteState::sounding)
            {
                t = r.endSample;
                isOff = true;
            }
            else
            {
                continue;
            }

            if (t >= blockEnd)
                continue;

            // Earliest first; at equal times a note-off goes before a note-on; then queue order.
            if (best < 0 || t < bestTime || (t == bestTime && isOff && ! bestIsOff))
            {
                best = i;
                bestTime = t;
                bestIsOff = isOff;
            }
        }

        if (best < 0)
            break;

        const bool late = bestTime < now;
        const auto offset = (std::uint32_t) (late ? 0 : bestTime - now);

        if (bestIsOff)
        {
            if (emitNoteOff (best, offset, late ? NoteReason::late : NoteReason::ended, sink))
                removeAt (best);
        }
        else
        {
            const ScheduledNote r = queue[(std::size_t) best];
            removeAt (best);

            NoteRequest request;
            request.kind = r.kind;
            request.target = r.target;
            request.note = r.note;
            request.velocity = r.velocity;
            request.offset = (std::int32_t) offset;
            request.duration = r.endSample - r.startSample;
            request.sourceId = r.sourceId;
            request.laneId = r.laneId;
            request.extra = r.extra;
            playNow (request, r.startSample, offset, late ? NoteReason::late : NoteReason::due, sink);
        }
    }

    now = blockEnd;
}

} // namespace core::modules::midi
