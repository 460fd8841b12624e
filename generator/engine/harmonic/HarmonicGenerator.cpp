#include "generator/engine/harmonic/HarmonicGenerator.h"

#include "generator/engine/NoteDestination.h"
#include "generator/engine/timing/NoteLengths.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kSlots = 6;

struct StrumItem
{
    int pitch = 0;
    int slot = 0;
    bool clamped = false;
};

void addPlainChord (const HarmonicRequest& req, int octaves, int transpose, HarmonicNoteList& out)
{
    for (int k = 0; k < kSlots; ++k)
    {
        const int note = req.sortedChord[k];
        if ((req.slotMask & (1u << k)) == 0 || note < 0)
            continue;
        for (int j = 0; j < octaves; ++j)
            out.add (juce::jlimit (0, 127, note + 12 * transpose + 12 * j), k, 0);
        out.slotMask = (std::uint8_t) (out.slotMask | (1u << k));
    }
}

void addStrummedChord (const HarmonicRequest& req, int octaves, int transpose, float strum, HarmonicNoteList& out)
{
    StrumItem items[HarmonicNoteList::capacity];
    int count = 0;

    for (int k = 0; k < kSlots; ++k)
    {
        const int note = req.sortedChord[k];
        if ((req.slotMask & (1u << k)) == 0 || note < 0)
            continue;
        for (int j = 0; j < octaves && count < HarmonicNoteList::capacity; ++j)
        {
            const int raw = note + 12 * transpose + 12 * j;
            const int pitch = juce::jlimit (0, 127, raw);
            items[count++] = { pitch, k, pitch != raw };
        }
    }

    // By pitch, equal pitches in their order: an insertion sort in place, since std::stable_sort may allocate.
    const auto lower = [] (const StrumItem& a, const StrumItem& b) { return a.pitch < b.pitch; };
    for (int i = 1; i < count; ++i)
        std::rotate (std::upper_bound (items, items + i, items[i], lower), items + i, items + i + 1);

    // Collapse runs of equal pitch: unclamped entries win; an all-clamped run keeps its lowest slot.
    StrumItem kept[HarmonicNoteList::capacity];
    int keptCount = 0;
    for (int a = 0; a < count;)
    {
        int b = a;
        bool anyUnclamped = false;
        int lowest = a;
        while (b < count && items[b].pitch == items[a].pitch)
        {
            anyUnclamped = anyUnclamped || ! items[b].clamped;
            if (items[b].slot < items[lowest].slot)
                lowest = b;
            ++b;
        }
        if (anyUnclamped)
        {
            for (int i = a; i < b; ++i)
                if (! items[i].clamped)
                    kept[keptCount++] = items[i];
        }
        else
        {
            kept[keptCount++] = items[lowest];
        }
        a = b;
    }

    const double bpm = req.bpm > 0.0 ? req.bpm : 120.0;
    const auto spacing = (std::int64_t) std::trunc ((req.sampleRate * 60.0 / bpm) * 0.5 * std::abs (strum));

    auto sameAsLower = [&] (int i) { return i > 0 && kept[i].pitch == kept[i - 1].pitch; };

    if (strum < 0.0f)
    {
        for (int i = 0; i < keptCount; ++i)
            if (! sameAsLower (i))
                out.add (kept[i].pitch, kept[i].slot, (std::int64_t) i * spacing);
    }
    else
    {
        std::int64_t position = 0;
        for (int i = keptCount - 1; i >= 0; --i, ++position)
            if (! sameAsLower (i))
                out.add (kept[i].pitch, kept[i].slot, position * spacing);
    }
}

void resetForShape (HarmonicStepState& state, int shape, bool keepCounter)
{
    if (! keepCounter)
        state.counter = 0;
    state.lastIndex = -1;
    state.scratch = {};
    state.shape = (std::uint8_t) shape;
}
} // namespace

void buildHarmonicNotes (HarmonicStepState& state, const HarmonicRequest& req, HarmonicNoteList& out)
{
    out.clear();
    const int octaves = juce::jlimit (1, 8, (int) req.octaves);
    const int transpose = juce::jlimit (-4, 4, (int) req.transpose);

    if (req.shape == (std::uint32_t) HarmonicShape::chord || req.shape == (std::uint32_t) HarmonicShape::strum)
    {
        const float strum = req.shape == (std::uint32_t) HarmonicShape::strum ? juce::jlimit (-1.0f, 1.0f, req.strum) : 0.0f;
        if (std::abs (strum) <= 0.0001f)
            addPlainChord (req, octaves, transpose, out);
        else
            addStrummedChord (req, octaves, transpose, strum, out);
        return;
    }

    const int shape = req.shape < (std::uint32_t) HarmonicShape::count ? (int) req.shape : -1;
    const auto& row = HarmonicShape::get (shape);
    if (row.step == nullptr)
        return;

    int notes[kSlots];
    int slots[kSlots];
    int n = 0;
    if (row.category == HarmonicShape::playedOrderCategory)
    {
        for (int i = 0; i < kSlots && n < kSlots; ++i)
        {
            const int note = req.playedChord[i];
            if (note < 0)
                continue;
            for (int k = 0; k < kSlots; ++k)
            {
                if (req.sortedChord[k] == note)
                {
                    if ((req.slotMask & (1u << k)) != 0)
                    {
                        notes[n] = note;
                        slots[n++] = k;
                    }
                    break;
                }
            }
        }
    }
    else
    {
        for (int k = 0; k < kSlots; ++k)
        {
            if ((req.slotMask & (1u << k)) != 0 && req.sortedChord[k] >= 0)
            {
                notes[n] = req.sortedChord[k];
                slots[n++] = k;
            }
        }
    }
    if (n == 0)
        return;

    if (state.shape != shape)
    {
        resetForShape (state, shape, req.lock != 0);
        state.heldValid = 0;
        state.auditionCounter = 0;
    }

    const bool audition = req.fromUi != 0 && req.stoppedThisBlock != 0;
    const std::uint64_t savedCounter = state.counter;
    if (audition)
        state.counter = state.auditionCounter;

    std::uint16_t step;
    if (req.fromUi != 0)
    {
        step = row.step (state, n, octaves);
        state.heldValid = 0;
    }
    else if (req.lock != 0)
    {
        if (state.heldValid == 0)
        {
            state.heldStep = row.step (state, n, octaves);
            state.heldValid = 1;
        }
        step = state.heldStep;
    }
    else
    {
        step = row.step (state, n, octaves);
    }

    const int rawIndex = HarmonicShape::stepIndex (step);
    const int index = juce::jlimit (0, n - 1, rawIndex);
    const int octave = HarmonicShape::stepOctave (step);
    out.add (juce::jlimit (0, 127, notes[index] + 12 * (octave + transpose)), slots[index], 0);
    out.slotMask = (std::uint8_t) (1u << slots[index]);
    state.lastIndex = rawIndex;

    if (audition)
    {
        state.auditionCounter += 1;
        state.counter = savedCounter;
    }
    else if (! (req.lock != 0 && req.fromUi == 0))
    {
        state.counter += 1;
    }
}

double lengthCodeToSamples (int code, double bpm, double sampleRate)
{
    if (bpm <= 0.0)
        bpm = 120.0;
    return noteLengthBeats (juce::jlimit (0, kNoteLengthCodeCount - 1, code)) * 60.0 * sampleRate / bpm;
}

double harmonicLockBeats (int lockCode)
{
    static constexpr double bases[11] = { 1.0 / 16.0, 1.0 / 8.0, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0 };
    if (lockCode <= 0)
        return 0.0;
    const int i = juce::jmin (lockCode, kHarmonicLockCount - 1) - 1;
    const int mode = i / 11;
    const double factor = mode == 1 ? 2.0 / 3.0 : (mode == 2 ? 1.5 : 1.0);
    return bases[i % 11] * factor;
}

void syncHarmonicLock (HarmonicStepState& state, double beatPosition, bool playing, bool lockOn, int lockCode)
{
    if (! playing)
        return;
    if (! lockOn)
    {
        state.lockStepTime = -1.0;
        return;
    }
    if (lockCode == 0)
        return;

    const double length = harmonicLockBeats (lockCode);
    const std::uint64_t k = beatPosition < 0.0 ? 0 : (std::uint64_t) std::floor (beatPosition / length);
    if (state.lockStepTime >= 0.0 && k == state.lockStepIndex)
        return;

    state.counter = k;
    state.heldValid = 0;
    state.lockStepIndex = k;
    state.lockStepTime = (double) k * length;
}

void initHarmonicStepState (HarmonicStepState& state, std::uint64_t seed)
{
    const auto shape = state.shape;
    state = HarmonicStepState {};
    state.shape = shape;
    state.seed = seed;
}

void setHarmonicShape (HarmonicStepState& state, int shape)
{
    shape = juce::jlimit (0, HarmonicShape::count - 1, shape);
    if (state.shape != shape)
        resetForShape (state, shape, state.lockStepTime >= 0.0);
}

void resetHarmonicStepState (HarmonicStepState& state)
{
    state.counter = 0;
    state.lastIndex = -1;
    state.lockStepTime = -1.0;
    state.heldValid = 0;
}

void resetHarmonicTime (HarmonicStepState& state)
{
    state.lockStepTime = -1.0;
}

void clearHarmonicHeldStep (HarmonicStepState& state)
{
    state.heldValid = 0;
}

void clearHarmonicAuditionCounter (HarmonicStepState& state)
{
    state.auditionCounter = 0;
}

int scheduleHarmonicNotes (HarmonicStepState& state,
                           const HarmonicCall& call,
                           core::modules::midi::NoteScheduler& scheduler,
                           core::modules::midi::NoteScheduler::NoteSink& sink,
                           BlockActivityReport& report)
{
    using namespace core::modules::midi;

    const int c = call.channel;
    if (call.slotMask == 0 || c < 0 || c >= kSlots || call.sortedChord == nullptr || call.playedChord == nullptr)
        return 0;

    auto& activity = report.channels[c];
    if (call.target < 0)
    {
        if (call.activityListening)
        {
            activity.harmonicFired = true;
            report.touch (call.bpm);
        }
        return 0;
    }

    const double durationSamples = lengthCodeToSamples (call.lengthCode, call.bpm, call.sampleRate);
    const auto durationMs = call.sampleRate > 0.0 ? (std::uint64_t) std::trunc (durationSamples * 1000.0 / call.sampleRate) : 0;
    const auto offset = (std::uint32_t) juce::jmax (0, (int) call.offset);

    // Sounding notes of the channel end at this offset; its pending strum notes are dropped.
    NoteFilter previous;
    previous.kind = harmonicNote;
    previous.sourceId = c;
    scheduler.cancelMatching (previous, offset, sink);

    HarmonicRequest request;
    request.slotMask = call.slotMask;
    for (int k = 0; k < kSlots; ++k)
    {
        request.sortedChord[k] = call.sortedChord[k];
        request.playedChord[k] = call.playedChord[k];
    }
    request.shape = (std::uint32_t) juce::jmax (0, call.shape);
    request.octaves = call.octaves;
    request.transpose = call.transpose;
    request.strum = call.shape == HarmonicShape::strum ? call.strum : 0.0f;
    request.lock = call.lockOn ? 1 : 0;
    request.fromUi = call.fromUi ? 1 : 0;
    request.stoppedThisBlock = call.stoppedThisBlock ? 1 : 0;
    request.bpm = call.bpm;
    request.sampleRate = call.sampleRate;

    HarmonicNoteList list;
    buildHarmonicNotes (state, request, list);

    int scheduled = 0;
    for (int i = 0; i < list.count; ++i)
    {
        const auto& entry = list.entries[i];
        NoteRequest note;
        note.kind = harmonicNote;
        note.target = (std::uint32_t) call.target;
        note.note = entry.note;
        note.velocity = call.velocity;
        note.offset = (std::int32_t) offset;
        note.delay = entry.delay;
        note.duration = (std::int64_t) std::trunc (durationSamples);
        note.sourceId = (std::uint32_t) c;
        note.laneId = entry.slot;
        note.extra = durationMs;

        const int result = scheduler.scheduleNote (note, sink);
        if (result == NoteScheduler::queueFull)
            break;
        if (result != NoteScheduler::invalid)
            ++scheduled;
    }

    if (call.activityListening && list.slotMask != 0)
    {
        for (int k = 0; k < kSlots; ++k)
            if ((list.slotMask & (1u << k)) != 0)
                report.laneGrid[c][k] = 1;
        activity.harmonicFired = true;
        activity.harmonicRouted = true;
        report.touch (call.bpm);
    }
    return scheduled;
}
