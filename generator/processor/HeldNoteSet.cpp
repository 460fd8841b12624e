#include "generator/processor/HeldNoteSet.h"

int HeldNoteSet::indexOf (const Entry* list, int count, int note)
{
    for (int i = 0; i < count; ++i)
        if (list[i].note == note)
            return i;
    return -1;
}

void HeldNoteSet::removeAt (Entry* list, int& count, int index)
{
    for (int i = index; i < count - 1; ++i)
        list[i] = list[i + 1];
    list[count - 1] = {};
    --count;
}

bool HeldNoteSet::setLatch (bool on)
{
    if (on == latch)
        return false;
    latch = on;
    if (on)
        return false;
    // Releasing the latch keeps only the keys still down.
    for (int i = 0; i < kMaxNotes; ++i)
        sounding[i] = held[i];
    soundingCount = heldCount;
    return rebuildChord();
}

bool HeldNoteSet::noteOn (int note, std::uint8_t velocity)
{
    if (latch)
    {
        const bool wasHeld = indexOf (held, heldCount, note) >= 0;
        if (! wasHeld && heldCount < kMaxNotes)
            held[heldCount++] = { note, velocity };
        // The first key of a new gesture replaces the latched chord.
        if (heldCount == 1 && ! wasHeld)
        {
            for (auto& e : sounding)
                e = {};
            soundingCount = 0;
        }
    }

    if (indexOf (sounding, soundingCount, note) >= 0)
        return false;
    if (soundingCount < kMaxNotes)
    {
        sounding[soundingCount++] = { note, velocity };
        return rebuildChord();
    }
    int highest = 0;
    for (int i = 1; i < soundingCount; ++i)
        if (sounding[i].note > sounding[highest].note)
            highest = i;
    if (note >= sounding[highest].note)
        return false;
    sounding[highest] = { note, velocity };
    return rebuildChord();
}

bool HeldNoteSet::noteOff (int note)
{
    // A released key is never kept as held, latched or not, so releasing the latch later cannot
    // bring back keys that are no longer down.
    const int heldIndex = indexOf (held, heldCount, note);
    if (heldIndex >= 0)
        removeAt (held, heldCount, heldIndex);
    if (latch)
        return false;
    const int index = indexOf (sounding, soundingCount, note);
    if (index < 0)
        return false;
    removeAt (sounding, soundingCount, index);
    return rebuildChord();
}

void HeldNoteSet::clear()
{
    for (int i = 0; i < kMaxNotes; ++i)
        held[i] = sounding[i] = chord[i] = {};
    heldCount = soundingCount = 0;
}

bool HeldNoteSet::rebuildChord()
{
    Entry sorted[kMaxNotes];
    int count = 0;
    for (int i = 0; i < soundingCount && i < kMaxNotes; ++i)
    {
        // Stable insertion by note.
        int j = count++;
        while (j > 0 && sorted[j - 1].note > sounding[i].note)
        {
            sorted[j] = sorted[j - 1];
            --j;
        }
        sorted[j] = sounding[i];
    }
    bool changed = false;
    for (int i = 0; i < kMaxNotes; ++i)
    {
        if (sorted[i].note != chord[i].note)
            changed = true;
        chord[i] = sorted[i];
    }
    return changed;
}
