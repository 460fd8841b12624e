#pragma once

#include <cstdint>

// One routed lane as the patchbay draws it.
struct PatchCable
{
    char letter = '?';          // generator letter 'A'..'F', '?' for an unknown number
    char lane = 'H';            // 'H' harmonic, 'K' kit
    int channel = 1;            // 1..6 (BD, SN, HH, BD', SN', HH')
    int receiverSeq = 0;
    std::uint32_t colour = 0;   // ARGB; 0 = the view's default colour
    bool active = false;        // lit while a note sounds

    bool operator== (const PatchCable& o) const noexcept
    {
        return letter == o.letter && lane == o.lane && channel == o.channel && receiverSeq == o.receiverSeq
            && colour == o.colour && active == o.active;
    }

    // Cables are kept sorted by letter, then lane, then channel.
    bool sortsBefore (const PatchCable& o) const noexcept
    {
        if (letter != o.letter) return (unsigned char) letter < (unsigned char) o.letter;
        if (lane != o.lane)     return (unsigned char) lane < (unsigned char) o.lane;
        return channel < o.channel;
    }
};
