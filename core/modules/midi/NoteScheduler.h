#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

// The generator's timed note queue.
//
// The processor owns one scheduler (capacity 3616) and one sink. During a block callers schedule,
// cancel or release with offsets relative to the block start; then the processing block calls
// advance() once with the block length (allNotesOff() before it when everything must stop).
// A note-off never lands before its own note-on: a note ended earlier in the block than it
// started ends at its start.
// Audio thread only; nothing allocates after construction.
namespace core::modules::midi
{

enum class NoteReason : std::uint32_t
{
    immediate = 0,   // a request without delay
    due = 1,         // a delayed note whose start fell inside this block
    ended = 2,       // a note whose end fell inside this block
    late = 3,        // start or end lay before this block; also the last note-off of an expired held note
    retrigger = 4,   // cut by a new note on the same key from the same source
    keyTaken = 5,    // cut by a new note on the same key from another source
    cancelled = 6,
    allNotesOff = 7
};

enum class NoteState : std::uint32_t
{
    pending = 0,
    sounding = 1,
    held = 2     // the sink refused the note-off; retried only by cancel, allNotesOff and expiry
};

struct NoteRequest
{
    std::uint8_t kind = 0;         // 0..7
    std::uint32_t target = 0;      // interpreted by the sink
    std::uint8_t note = 0;         // below 128
    std::uint8_t velocity = 0;     // not 0
    std::int32_t offset = 0;       // inside the current block
    std::int64_t delay = 0;        // below 1: starts at the offset
    std::int64_t duration = 0;     // negative counts as 0
    std::uint32_t sourceId = 0;
    std::uint32_t laneId = 0;
    std::uint64_t extra = 0;       // carried to the sink unchanged
};

struct ScheduledNote
{
    std::uint8_t kind = 0;
    std::uint32_t target = 0;
    std::uint8_t note = 0;
    std::uint8_t velocity = 0;
    std::uint32_t sourceId = 0;
    std::uint32_t laneId = 0;
    std::uint64_t extra = 0;
    std::int64_t startSample = 0;  // scheduler time
    std::int64_t endSample = 0;    // scheduler time
    NoteState state = NoteState::pending;
};

struct NoteSinkEvent
{
    std::uint32_t type = 0;        // 0 note-on, 1 note-off
    NoteReason reason = NoteReason::immediate;
    std::uint8_t kind = 0;
    std::uint32_t target = 0;
    std::uint8_t note = 0;
    std::uint8_t velocity = 0;     // 0 in a note-off
    std::uint32_t offset = 0;      // inside the current block
    std::uint32_t sourceId = 0;
    std::uint32_t laneId = 0;
    std::uint64_t extra = 0;
};

// Each flag is on only when it equals exactly 1.
struct NoteKindPolicy
{
    std::uint32_t sharedKeys = 0;
    std::uint32_t mergeSameStartOtherSource = 0;
    std::uint32_t mergeSameStartSameSource = 0;
};

struct NoteSchedulerConfig
{
    NoteKindPolicy policies[8];    // kinds above 7 use entry 7
    std::int64_t heldExpirySamples = 0x100000;
};

// A field matches anything when it is negative (kind, target, note) or INT_MIN (sourceId, laneId).
struct NoteFilter
{
    std::int32_t kind = -1;
    std::int64_t target = -1;
    std::int32_t note = -1;
    std::int32_t sourceId = INT_MIN;
    std::int32_t laneId = INT_MIN;
};

class NoteScheduler
{
public:
    // Two operations, called synchronously; a sink must not call back into the scheduler.
    class NoteSink
    {
    public:
        virtual void noteOn (const NoteSinkEvent& event) = 0;
        // 1: not delivered, the scheduler keeps the note as held; anything else: delivered.
        virtual int noteOff (const NoteSinkEvent& event) = 0;

    protected:
        ~NoteSink() = default;
    };

    enum ScheduleResult
    {
        played = 0,
        queued = 1,
        merged = 2,
        queueFull = 3,
        invalid = 4
    };

    explicit NoteScheduler (int capacity);

    void configure (const NoteSchedulerConfig& config);

    int scheduleNote (const NoteRequest& request, NoteSink& sink);
    int cancelMatching (const NoteFilter& filter, std::uint32_t offset, NoteSink& sink);
    void releaseMatching (const NoteFilter& filter, std::uint32_t offset);
    int allNotesOff (NoteSink& sink);
    void advance (int blockLength, NoteSink& sink);

    int getCapacity() const noexcept { return capacity; }
    int getNumRecords() const noexcept { return (int) queue.size(); }
    const ScheduledNote& getRecord (int index) const { return queue[(std::size_t) index]; }
    std::int64_t getNow() const noexcept { return now; }

private:
    int playNow (const NoteRequest& request, std::int64_t time, std::uint32_t offset, NoteReason reason, NoteSink& sink);
    bool emitNoteOff (int index, std::uint32_t offset, NoteReason reason, NoteSink& sink);
    // Same, with the records in [gapBegin, index) counted as already gone from the queue.
    bool emitNoteOff (int gapBegin, int index, std::uint32_t offset, NoteReason reason, NoteSink& sink);

    const NoteKindPolicy& policyFor (std::uint8_t kind) const noexcept;
    void removeAt (int index);

    std::vector<ScheduledNote> queue;  // insertion order; storage reserved for the capacity
    int capacity = 1;
    std::int64_t now = 0;
    NoteSchedulerConfig config;
};

} // namespace core::modules::midi
