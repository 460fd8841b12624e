#pragma once

#include "generator/engine/harmonic/HarmonicStepState.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// One row of the harmonic shape table: two chord modes, 48 stepped arpeggios and "OFF".
struct HarmonicShape
{
    // Returns the step result: low byte = note index, high byte = octave offset (both signed).
    using StepFunction = std::uint16_t (*) (HarmonicStepState& state, int noteCount, int octaveCount);

    static constexpr int count = 51;
    static constexpr int chord = 0;
    static constexpr int strum = 1;
    static constexpr int asPlayed = 15;
    static constexpr int off = 50;
    // Only this category changes behaviour: the stepper walks the played-order chord.
    static constexpr std::uint8_t playedOrderCategory = 3;

    const char* name;
    const char* label;
    std::uint8_t category;
    StepFunction step; // none for CHORD, STRUM and OFF

    // Row by index; an index outside 0..50 gives row 0.
    static const HarmonicShape& get (int index) noexcept;
    static juce::StringArray names();

    static std::uint16_t packStep (int index, int octave) noexcept
    {
        return (std::uint16_t) ((std::uint8_t) (std::int8_t) index | ((std::uint16_t) (std::uint8_t) (std::int8_t) octave << 8));
    }
    static int stepIndex (std::uint16_t step) noexcept { return (std::int8_t) (step & 0xff); }
    static int stepOctave (std::uint16_t step) noexcept { return (std::int8_t) (step >> 8); }
};
