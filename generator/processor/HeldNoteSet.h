#pragma once

#include <cstdint>

// The chord the player holds on the MIDI input, with the "harmonic_hold" latch. Audio thread only.
class HeldNoteSet
{
public:
    static constexpr int kMaxNotes = 6;

    struct Entry
    {
        int note = -1;
        std::uint8_t velocity = 0;
    };

    // Once per block, before the events. Returns true when the chord changed.
    bool setLatch (bool on);
    // Each returns true when the chord changed.
    bool noteOn (int note, std::uint8_t velocity);
    bool noteOff (int note);
    // Forgets held, sounding and chord notes.
    void clear();

    // Sorts the sounding notes into the chord; true when any chord note number changed.
    bool rebuildChord();

    bool isLatched() const { return latch; }
    int chordNote (int slot) const { return (slot >= 0 && slot < kMaxNotes) ? chord[slot].note : -1; }
    // The sounding notes in the order they were added, -1 padded.
    int playedNote (int index) const { return (index >= 0 && index < soundingCount) ? sounding[index].note : -1; }
    int numHeld() const { return heldCount; }
    int numSounding() const { return soundingCount; }

private:
    static int indexOf (const Entry* list, int count, int note);
    static void removeAt (Entry* list, int& count, int index);

    bool latch = false;
    Entry held[kMaxNotes];
    int heldCount = 0;
    Entry sounding[kMaxNotes];
    int soundingCount = 0;
    Entry chord[kMaxNotes];
};
