#pragma once

#include <cstdint>
#include <memory>

// One reported hit: sample offset from the start of the range given to process().
struct DrumMapHit
{
    std::uint32_t offset = 0;
    std::uint8_t instrument = 0; // 0 bass drum, 1 snare, 2 hi-hat
};

// The drum map: 25 nodes of 32-step trigger levels on a 5 x 5 grid, blended over (x, y), with two
// evaluators run side by side so switching the chaos type takes effect at once.
//
// The processor owns one per channel. The engine refresh writes the input fields (map position,
// densities, chaos, chaosType, sample rates); the channel's block calls process() per segment and
// reset() on every channel restart. Audio thread only; process() allocates nothing.
class DrumMapEngine
{
public:
    struct Hardware
    {
        std::uint8_t mapX = 128;
        std::uint8_t mapY = 128;
        std::uint8_t density[3] = {};
        std::uint8_t chaos = 0;          // 0..254
        double sampleRate = 44100.0;
        std::uint8_t step = 255;         // 255 = none evaluated
        std::uint8_t hitKind[3] = {};    // 0 silent, 1 from the map level, 2 made by chaos
        std::uint8_t perturbation[3] = {};
        std::uint32_t seed = 1;
    };

    struct Own
    {
        std::uint8_t mapX = 128;
        std::uint8_t mapY = 128;
        std::uint8_t density[3] = {};
        std::uint8_t chaos = 0;
        double sampleRate = 44100.0;
        std::uint8_t step = 255;
        std::uint8_t hitKind[3] = {};
        std::uint32_t seed = 1;
    };

    static constexpr std::uint8_t kHardwareChaos = 1;

    Hardware hardware;
    std::uint8_t chaosType = 0;          // 1: the hardware evaluator reports; else the own one
    Own own;

    void init (std::uint32_t seed) noexcept;
    void reset() noexcept;

    static std::uint8_t readDrumMap (std::uint8_t step, std::uint8_t instrument, std::uint8_t x, std::uint8_t y) noexcept;

    // Runs both evaluators over the range; returns the selected one's hit count (at most capacity).
    int process (DrumMapHit* out, int capacity, int sampleCount, double ppq, double bpm, bool playing) noexcept;

    // Hit kind of the last evaluated step of the reporting evaluator.
    std::uint8_t selectedHitKind (int instrument) const noexcept;

    // The raw node table: 25 nodes x 96 bytes (bass drum, snare, hi-hat lanes of 32 steps).
    static const std::uint8_t* nodeData (int node) noexcept;

private:
    int runHardware (DrumMapHit* out, int capacity, int sampleCount, double ppq, double bpm, bool playing) noexcept;
    int runOwn (DrumMapHit* out, int capacity, int sampleCount, double ppq, double bpm, bool playing) noexcept;
    int evaluateHardwareStep (std::uint8_t step, std::uint8_t* hitInstruments) noexcept;
    int evaluateOwnStep (std::uint8_t step, std::uint8_t* hitInstruments) noexcept;
};

std::unique_ptr<DrumMapEngine> makeDrumMapEngine (std::uint32_t seed);
