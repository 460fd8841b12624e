#pragma once

#include "generator/engine/drums/DrumMapEngine.h"
#include "generator/engine/drums/VelocityGenerator.h"

#include <atomic>
#include <cstdint>
#include <memory>

// One of the six drum channels (BD, SN, HH, BD', SN', HH'): its drum map, velocity source and the
// kit note it plays. The note fields are atomics because the editor may read them.
struct DrumChannel
{
    DrumChannel (int index, std::uint32_t mapSeed, std::uint32_t velocitySeed)
        : engine (makeDrumMapEngine (mapSeed)), velocity (velocitySeed), channelIndex (index),
          note (defaultNote (index))
    {
    }

    static int defaultNote (int index) noexcept
    {
        static const int notes[6] = { 36, 38, 42, 44, 39, 48 };
        return (index >= 0 && index < 6) ? notes[index] : 36;
    }

    std::unique_ptr<DrumMapEngine> engine;
    VelocityGenerator velocity;
    int channelIndex = 0;
    std::atomic<int> note { 36 };            // the kit note currently played
    std::atomic<std::uint8_t> noteChangePending { 0 };
    std::atomic<int> oldNote { 36 };
    std::atomic<int> oldChannel { 10 };      // MIDI channel of the pending note-off
};
