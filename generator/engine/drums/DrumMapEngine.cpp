#include "generator/engine/drums/DrumMapEngine.h"

#include "generator/engine/FirstSampleWhere.h"
#include "generator/engine/MinimalStandardRandom.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
// Node table (credited in ACKNOWLEDGEMENTS.txt): nodes 0..24, each the bass-drum, snare and hi-hat
// levels of steps 0..31.
const std::uint8_t kNodes[25][96] = {
    { // node 0
      255,   0,   0,   0,   0,   0, 145,   0,   0,   0,   0,   0, 218,   0,   0,   0,  72,   0,  36,   0, 182,   0,   0,   0, 109,   0,   0,   0,  72,   0,   0,   0,
       36,   0, 109,   0,   0,   0,   8,   0, 255,   0,   0,   0,   0,   0,  72,   0,   0,   0, 182,   0,   0,   0,  36,   0, 218,   0,   0,   0, 145,   0,   0,   0,
      170,   0, 113,   0, 255,   0,  56,   0, 170,   0, 141,   0, 198,   0,  56,   0, 170,   0, 113,   0, 226,   0,  28,   0, 170,   0, 113,   0, 198,   0,  85,   0,
    },
    { // node 1
      229,   0,  25,   0, 102,   0,  25,   0, 204,   0,  25,   0,  76,   0,   8,   0, 255,   0,   8,   0,  51,   0,  25,   0, 178,   0,  25,   0, 153,   0, 127,   0,
       28,   0, 198,   0,  56,   0,  56,   0, 226,   0,  28,   0, 141,   0,  28,   0,  28,   0, 170,   0,  28,   0,  28,   0, 255,   0, 113,   0,  85,   0,  85,   0,
      159,   0, 159,   0, 255,   0,  63,   0, 159,   0, 159,   0, 191,   0,  31,   0, 159,   0, 127,   0, 255,   0,  31,   0, 159,   0, 127,   0, 223,   0,  95,   0,
    },
    { // node 2
      255,   0,   0,   0, 127,   0,   0,   0,   0,   0, 102,   0,   0,   0, 229,   0,   0,   0, 178,   0, 204,   0,   0,   0,  76,   0,  51,   0, 153,   0,  25,   0,
        0,   0, 127,   0,   0,   0,   0,   0, 255,   0, 191,   0,  31,   0,  63,   0,   0,   0,  95,   0,   0,   0,   0,   0, 223,   0,   0,   0,  31,   0, 159,   0,
      255,   0,  85,   0, 148,   0,  85,   0, 127,   0,  85,   0, 106,   0,  63,   0, 212,   0, 170,   0, 191,   0, 170,   0,  85,   0,  42,   0, 233,   0,  21,   0,
    },
    { // node 3
      255,   0, 212,   0,  63,   0,   0,   0, 106,   0, 148,   0,  85,   0, 127,   0, 191,   0,  21,   0, 233,   0,   0,   0,  21,   0, 170,   0,   0,   0,  42,   0,
        0,   0,   0,   0, 141,   0, 113,   0, 255,   0, 198,   0,   0,   0,  56,   0,   0,   0,  85,   0,  56,   0,  28,   0, 226,   0,  28,   0, 170,   0,  56,   0,
      255,   0, 231,   0, 255,   0, 208,   0, 139,   0,  92,   0, 115,   0,  92,   0, 185,   0,  69,   0,  46,   0,  46,   0, 162,   0,  23,   0, 208,   0,  46,   0,
    },
    { // node 4
      255,   0,  31,   0,  63,   0,  63,   0, 127,   0,  95,   0, 191,   0,  63,   0, 223,   0,  31,   0, 159,   0,  63,   0,  31,   0,  63,   0,  95,   0,  31,   0,
        8,   0,   0,   0,  95,   0,  63,   0, 255,   0,   0,   0, 127,   0,   0,   0,   8,   0,   0,   0, 159,   0,  63,   0, 255,   0, 223,   0, 191,   0,  31,   0,
       76,   0,  25,   0, 255,   0, 127,   0, 153,   0,  51,   0, 204,   0, 102,   0,  76,   0,  51,   0, 229,   0, 127,   0, 153,   0,  51,   0, 178,   0, 102,   0,
    },
    { // node 5
      255,   0,  51,   0,  25,   0,  76,   0,   0,   0,   0,   0, 102,   0,   0,   0, 204,   0, 229,   0,   0,   0, 178,   0,   0,   0, 153,   0, 127,   0,   8,   0,
      178,   0, 127,   0, 153,   0, 204,   0, 255,   0,   0,   0,  25,   0,  76,   0, 102,   0,  51,   0,   0,   0,   0,   0, 229,   0,  25,   0,  25,   0, 204,   0,
      178,   0, 102,   0, 255,   0,  76,   0, 127,   0,  76,   0, 229,   0,  76,   0, 153,   0, 102,   0, 255,   0,  25,   0, 127,   0,  51,   0, 204,   0,  51,   0,
    },
    { // node 6
      255,   0,   0,   0, 223,   0,   0,   0,  31,   0,   8,   0, 127,   0,   0,   0,  95,   0,   0,   0, 159,   0,   0,   0,  95,   0,  63,   0, 191,   0,   0,   0,
       51,   0, 204,   0,   0,   0, 102,   0, 255,   0, 127,   0,   8,   0, 178,   0,  25,   0, 229,   0,   0,   0,  76,   0, 204,   0, 153,   0,  51,   0,  25,   0,
      255,   0, 226,   0, 255,   0, 255,   0, 198,   0,  28,   0, 141,   0,  56,   0, 170,   0,  56,   0,  85,   0,  28,   0, 170,   0,  28,   0, 113,   0,  56,   0,
    },
    { // node 7
      223,   0,   0,   0,  63,   0,   0,   0,  95,   0,   0,   0, 223,   0,  31,   0, 255,   0,   0,   0, 159,   0,   0,   0, 127,   0,  31,   0, 191,   0,  31,   0,
        0,   0,   0,   0, 109,   0,   0,   0, 218,   0,   0,   0, 182,   0,  72,   0,   8,   0,  36,   0, 145,   0,  36,   0, 255,   0,   8,   0, 182,   0,  72,   0,
      255,   0,  72,   0, 218,   0,  36,   0, 218,   0,   0,   0, 145,   0,   0,   0, 255,   0,  36,   0, 182,   0,  36,   0, 182,   0,   0,   0, 109,   0,   0,   0,
    },
    { // node 8
      255,   0,   0,   0, 218,   0,   0,   0,  36,   0,   0,   0, 218,   0,   0,   0, 182,   0, 109,   0, 255,   0,   0,   0,   0,   0,   0,   0, 145,   0,  72,   0,
      159,   0,   0,   0,  31,   0, 127,   0, 255,   0,  31,   0,   0,   0,  95,   0,   8,   0,   0,   0, 191,   0,  31,   0, 255,   0,  31,   0, 223,   0,  63,   0,
      255,   0,  31,   0,  63,   0,  31,   0,  95,   0,  31,   0,  63,   0, 127,   0, 159,   0,  31,   0,  63,   0,  31,   0, 223,   0, 223,   0, 191,   0, 191,   0,
    },
    { // node 9
      226,   0,  28,   0,  28,   0, 141,   0,   8,   0,   8,   0, 255,   0,   8,   0, 113,   0,  28,   0, 198,   0,  85,   0,  56,   0, 198,   0, 170,   0,  28,   0,
        8,   0,  95,   0,   8,   0,   8,   0, 255,   0,  63,   0,  31,   0, 223,   0,   8,   0,  31,   0, 191,   0,   8,   0, 255,   0, 127,   0, 127,   0, 159,   0,
      115,   0,  46,   0, 255,   0, 185,   0, 139,   0,  23,   0, 208,   0, 115,   0, 231,   0,  69,   0, 255,   0, 162,   0, 139,   0, 115,   0, 231,   0,  92,   0,
    },
    { // node 10
      145,   0,   0,   0,   0,   0, 109,   0,   0,   0,   0,   0, 255,   0, 109,   0,  72,   0, 218,   0,   0,   0,   0,   0,  36,   0,   0,   0, 182,   0,   0,   0,
        0,   0, 127,   0, 159,   0, 127,   0, 159,   0, 191,   0, 223,   0,  63,   0, 255,   0,  95,   0,  31,   0,  95,   0,  31,   0,   8,   0,  63,   0,   8,   0,
      255,   0,   0,   0, 145,   0,   0,   0, 182,   0, 109,   0, 109,   0, 109,   0, 218,   0,   0,   0,  72,   0,   0,   0, 182,   0,  72,   0, 182,   0,  36,   0,
    },
    { // node 11
      255,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 255,   0,   0,   0, 218,   0,  72,  36,   0,   0, 182,   0,   0,   0, 145, 109,
        0,   0, 127,   0,   0,   0,  42,   0, 212,   0,   0, 212,   0,   0, 212,   0,   0,   0,   0,   0,  42,   0,   0,   0, 255,   0,   0,   0, 170, 170, 127,  85,
      145,   0, 109, 109, 218, 109,  72,   0, 145,   0,  72,   0, 218,   0, 109,   0, 182,   0, 109,   0, 255,   0,  72,   0, 182, 109,  36, 109, 255, 109, 109,   0,
    },
    { // node 12
      255,   0,   0,   0, 255,   0, 191,   0,   0,   0,   0,   0,  95,   0,  63,   0,  31,   0,   0,   0, 223,   0, 223,   0,   0,   0,   8,   0, 159,   0, 127,   0,
        0,   0,  85,   0,  56,   0,  28,   0, 255,   0,  28,   0,   0,   0, 226,   0,   0,   0, 170,   0,  56,   0, 113,   0, 198,   0,   0,   0, 113,   0, 141,   0,
      255,   0,  42,   0, 233,   0,  63,   0, 212,   0,  85,   0, 191,   0, 106,   0, 191,   0,  21,   0, 170,   0,   8,   0, 170,   0, 127,   0, 148,   0, 148,   0,
    },
    { // node 13
      255,   0,   0,   0,   0,   0,  63,   0, 191,   0,  95,   0,  31,   0, 223,   0, 255,   0,  63,   0,  95,   0,  63,   0, 159,   0,   0,   0,   0,   0, 127,   0,
       72,   0,   0,   0,   0,   0,   0,   0, 255,   0,   0,   0,   0,   0,   0,   0,  72,   0,  72,   0,  36,   0,   8,   0, 218,   0, 182,   0, 145,   0, 109,   0,
      255,   0, 162,   0, 231,   0, 162,   0, 231,   0, 115,   0, 208,   0, 139,   0, 185,   0,  92,   0, 185,   0,  46,   0, 162,   0,  69,   0, 162,   0,  23,   0,
    },
    { // node 14
      255,   0,   0,   0,  51,   0,   0,   0,   0,   0,   0,   0, 102,   0,   0,   0, 204,   0,   0,   0, 153,   0,   0,   0,   0,   0,   0,   0,  51,   0,   0,   0,
        0,   0,   0,   0,   8,   0,  36,   0, 255,   0,   0,   0, 182,   0,   8,   0,   0,   0,   0,   0,  72,   0, 109,   0, 145,   0,   0,   0, 255,   0, 218,   0,
      212,   0,   8,   0, 170,   0,   0,   0, 127,   0,   0,   0,  85,   0,   8,   0, 255,   0,   8,   0, 170,   0,   0,   0, 127,   0,   0,   0,  42,   0,   8,   0,
    },
    { // node 15
      255,   0,   0,   0,   0,   0,   0,   0,  36,   0,   0,   0, 182,   0,   0,   0, 218,   0,   0,   0,   0,   0,   0,   0,  72,   0,   0,   0, 145,   0, 109,   0,
       36,   0,  36,   0,   0,   0,   0,   0, 255,   0,   0,   0, 182,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 109, 218,   0,   0,   0, 145,   0,  72,  72,
      255,   0,  28,   0, 226,   0,  56,   0, 198,   0,   0,   0,   0,   0,  28,  28, 170,   0,   0,   0, 141,   0,   0,   0, 113,   0,   0,   0,  85,  85,  85,  85,
    },
    { // node 16
      255,   0,   0,   0,   0,   0,  95,   0,   0,   0, 127,   0,   0,   0,   0,   0, 223,   0,  95,   0,  63,   0,  31,   0, 191,   0,   0,   0, 159,   0,   0,   0,
        0,   0,  31,   0, 255,   0,   0,   0,   0,   0,  95,   0, 223,   0,   0,   0,   0,   0,  63,   0, 191,   0,   0,   0,   0,   0,   0,   0, 159,   0, 127,   0,
      141,   0,  28,   0,  28,   0,  28,   0, 113,   0,   8,   0,   8,   0,   8,   0, 255,   0,   0,   0, 226,   0,   0,   0, 198,   0,  56,   0, 170,   0,  85,   0,
    },
    { // node 17
      255,   0,   0,   0,   8,   0,   0,   0, 182,   0,   0,   0,  72,   0,   0,   0, 218,   0,   0,   0,  36,   0,   0,   0, 145,   0,   0,   0, 109,   0,   0,   0,
        0,   0,  51,  25,  76,  25,  25,   0, 153,   0,   0,   0, 127, 102, 178,   0, 204,   0,   0,   0,   0,   0, 255,   0,   0,   0, 102,   0, 229,   0,  76,   0,
      113,   0,   0,   0, 141,   0,  85,   0,   0,   0,   0,   0, 170,   0,   0,   0,  56,  28, 255,   0,   0,   0,   0,   0, 198,   0,   0,   0, 226,   0,   0,   0,
    },
    { // node 18
      255,   0,   8,   0,  28,   0,  28,   0, 198,   0,  56,   0,  56,   0,  85,   0, 255,   0,  85,   0, 113,   0, 113,   0, 226,   0, 141,   0, 170,   0, 141,   0,
        0,   0,   0,   0,   0,   0,   0,   0, 255,   0,   0,   0, 127,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  63,   0,   0,   0, 191,   0,   0,   0,
      255,   0,   0,   0, 255,   0, 127,   0,   0,   0,  85,   0,   0,   0, 212,   0,   0,   0, 212,   0,  42,   0, 170,   0,   0,   0, 127,   0,   0,   0,   0,   0,
    },
    { // node 19
      255,   0,   0,   0,   0,   0, 218,   0, 182,   0,   0,   0,   0,   0, 145,   0, 145,   0,  36,   0,   0,   0, 109,   0, 109,   0,   0,   0,  72,   0,  36,   0,
        0,   0,   0,   0, 109,   0,   8,   0,  72,   0,   0,   0, 255,   0, 182,   0,   0,   0,   0,   0, 145,   0,   8,   0,  36,   0,   8,   0, 218,   0, 182,   0,
      255,   0,   0,   0,   0,   0, 226,   0,  85,   0,   0,   0, 141,   0,   0,   0,   0,   0,   0,   0, 170,   0,  56,   0, 198,   0,   0,   0, 113,   0,  28,   0,
    },
    { // node 20
      255,   0,   0,   0, 113,   0,   0,   0, 198,   0,  56,   0,  85,   0,  28,   0, 255,   0,   0,   0, 226,   0,   0,   0, 170,   0,   0,   0, 141,   0,   0,   0,
        0,   0,   0,   0,   0,   0,   0,   0, 255,   0, 145,   0, 109,   0, 218,   0,  36,   0, 182,   0,  72,   0,  72,   0, 255,   0,   0,   0,   0,   0, 109,   0,
       36,   0,  36,   0, 145,   0,   0,   0,  72,   0,  72,   0, 182,   0,   0,   0,  72,   0,  72,   0, 218,   0,   0,   0, 109,   0, 109,   0, 255,   0,   0,   0,
    },
    { // node 21
      255,   0,   0,   0, 218,   0,   0,   0, 145,   0,   0,   0,  36,   0,   0,   0, 218,   0,   0,   0,  36,   0,   0,   0, 182,   0,  72,   0,   0,   0, 109,   0,
        0,   0,   0,   0,   8,   0,   0,   0, 255,   0,  85,   0, 212,   0,  42,   0,   0,   0,   0,   0,   8,   0,   0,   0,  85,   0, 170,   0, 127,   0,  42,   0,
      109,   0, 109,   0, 255,   0,   0,   0,  72,   0,  72,   0, 218,   0,   0,   0, 145,   0, 182,   0, 255,   0,   0,   0,  36,   0,  36,   0, 218,   0,   8,   0,
    },
    { // node 22
      255,   0,   0,   0,  42,   0,   0,   0, 212,   0,   0,   0,   8,   0, 212,   0, 170,   0,   0,   0,  85,   0,   0,   0, 212,   0,   8,   0, 127,   0,   8,   0,
      255,   0,  85,   0,   0,   0,   0,   0, 226,   0,  85,   0,   0,   0, 198,   0,   0,   0, 141,   0,  56,   0,   0,   0, 170,   0,  28,   0,   0,   0, 113,   0,
      113,   0,  56,   0, 255,   0,   0,   0,  85,   0,  56,   0, 226,   0,   0,   0,   0,   0, 170,   0,   0,   0, 141,   0,  28,   0,  28,   0, 198,   0,  28,   0,
    },
    { // node 23
      255,   0,   0,   0, 229,   0,   0,   0, 204,   0, 204,   0,   0,   0,  76,   0, 178,   0, 153,   0,  51,   0, 178,   0, 178,   0, 127,   0, 102,  51,  51,  25,
        0,   0,   0,   0,   0,   0,   0,  31,   0,   0,   0,   0, 255,   0,   0,  31,   0,   0,   8,   0,   0,   0, 191, 159, 127,  95,  95,   0, 223,   0,  63,   0,
      255,   0, 255,   0, 204, 204, 204, 204,   0,   0,  51,  51,  51,  51,   0,   0, 204,   0, 204,   0, 153, 153, 153, 153, 153,   0,   0,   0, 102, 102, 102, 102,
    },
    { // node 24
      170,   0,   0,   0,   0, 255,   0,   0, 198,   0,   0,   0,   0,  28,   0,   0, 141,   0,   0,   0,   0, 226,   0,   0,  56,   0,   0, 113,   0,  85,   0,   0,
      255,   0,   0,   0,   0, 113,   0,   0,  85,   0,   0,   0,   0, 226,   0,   0, 141,   0,   0,   8,   0, 170,  56,  56, 198,   0,   0,  56,   0, 141,  28,   0,
      255,   0,   0,   0,   0, 191,   0,   0, 159,   0,   0,   0,   0, 223,   0,   0,  95,   0,   0,   0,   0,  63,   0,   0, 127,   0,   0,   0,   0,  31,   0,   0,
    },
};

// Node number by grid row i = x / 64 and column j = y / 64, row by row.
const std::uint8_t kGrid[25] = {
    10, 8, 0, 9, 11,
    15, 7, 13, 12, 6,
    18, 14, 4, 5, 3,
    23, 16, 21, 1, 2,
    24, 19, 17, 20, 22,
};

inline std::uint32_t mix (std::uint32_t p, std::uint32_t q, std::uint32_t t) noexcept
{
    return (p * (255u - t) + q * t) >> 8;
}

// Step 0..31 of a count of sixteenths since position 0.
inline std::uint8_t stepOfSixteenth (double f) noexcept
{
    if (f >= 0.0 && f < 9.0e15)
        return (std::uint8_t) ((std::int64_t) f & 31);

    if (std::isfinite (f))
        return (std::uint8_t) (f - 32.0 * std::floor (f / 32.0));

    return 0;
}

// Both evaluators' walk: each step is evaluated once, at its first sample. Only the samples where
// the sixteenth changes are visited; with a finite tempo the sixteenth never falls as the sample
// grows, so the search for the next change is exact.
template <typename Evaluate>
int walkRange (double sampleRate, std::uint8_t& storedStep, DrumMapHit* out, int capacity, int sampleCount,
               double ppq, double bpm, bool playing, Evaluate&& evaluate) noexcept
{
    if (! playing || bpm <= 0.0 || sampleRate <= 0.0)
        return 0;

    const double b = bpm / (sampleRate * 60.0);

    if ((ppq < 0.0 && sampleCount * b + ppq < 0.0) || sampleCount < 1)
        return 0;

    const double start = ppq >= 0.0 ? ppq : 0.0;
    const bool searchable = std::isfinite (b);
    const auto sixteenthAt = [b, start] (int i) { return std::floor (((double) i * b + start) * 4.0); };
    int count = 0;

    for (int i = 0; i < sampleCount;)
    {
        const double f = sixteenthAt (i);
        const auto step = stepOfSixteenth (f);

        if (step != storedStep)
        {
            storedStep = step;
            std::uint8_t hits[3];
            const int n = evaluate (step, hits);

            for (int k = 0; k < n; ++k)
            {
                if (out != nullptr && count < capacity)
                {
                    out[count].offset = (std::uint32_t) i;
                    out[count].instrument = hits[k];
                    ++count;
                }
            }
        }

        if (! searchable)
        {
            ++i;
            continue;
        }

        i = firstSampleWhere (i, sampleCount, firstSampleReaching ((f + 1.0) * 0.25, start, b),
                              [&] (int j) { return sixteenthAt (j) != f; });
    }

    return count;
}
} // namespace

const std::uint8_t* DrumMapEngine::nodeData (int node) noexcept
{
    return (node >= 0 && node < 25) ? kNodes[node] : nullptr;
}

void DrumMapEngine::init (std::uint32_t seed) noexcept
{
    hardware = Hardware();
    own = Own();
    chaosType = 0;
    hardware.seed = MinimalStandardRandom::seedState (seed);
    own.seed = MinimalStandardRandom::seedState (seed ^ 0x9e3779b9u);
}

void DrumMapEngine::reset() noexcept
{
    hardware.step = 255;
    std::fill (std::begin (hardware.perturbation), std::end (hardware.perturbation), (std::uint8_t) 0);
    own.step = 255;
}

std::uint8_t DrumMapEngine::readDrumMap (std::uint8_t step, std::uint8_t instrument, std::uint8_t x, std::uint8_t y) noexcept
{
    const std::uint32_t i = x >> 6;
    const std::uint32_t j = y >> 6;
    const std::uint32_t offset = (std::uint32_t) instrument * 32u + (step & 31u);

    // The lanes are 0..2; another instrument would read past the node.
    if (offset >= 96u)
        return 0;

    const std::uint32_t a = kNodes[kGrid[5 * i + j]][offset];
    const std::uint32_t b = kNodes[kGrid[5 * (i + 1) + j]][offset];
    const std::uint32_t c = kNodes[kGrid[5 * i + j + 1]][offset];
    const std::uint32_t d = kNodes[kGrid[5 * (i + 1) + j + 1]][offset];
    const std::uint32_t tx = ((std::uint32_t) x * 4u) & 255u;
    const std::uint32_t ty = ((std::uint32_t) y * 4u) & 255u;

    return (std::uint8_t) mix (mix (a, b, tx), mix (c, d, tx), ty);
}

int DrumMapEngine::evaluateHardwareStep (std::uint8_t step, std::uint8_t* hitInstruments) noexcept
{
    auto& h = hardware;

    if (step == 0)
    {
        const std::uint32_t r = h.chaos >> 2;

        for (int k = 0; k < 3; ++k)
        {
            if (r != 0)
            {
                h.seed = MinimalStandardRandom::step (h.seed);
                h.perturbation[k] = (std::uint8_t) ((((h.seed >> 8) & 255u) * r) >> 8);
            }
            else
            {
                h.perturbation[k] = 0;
            }
        }
    }

    int n = 0;

    for (std::uint8_t k = 0; k < 3; ++k)
    {
        const std::uint32_t level = readDrumMap (step, k, h.mapX, h.mapY);
        const std::uint32_t p = h.perturbation[k];
        const std::uint32_t perturbed = level < 255u - p ? level + p : 255u;
        const std::uint32_t threshold = 255u - h.density[k];

        if (perturbed > threshold)
        {
            h.hitKind[k] = level > threshold ? 1 : 2;
            hitInstruments[n++] = k;
        }
        else
        {
            h.hitKind[k] = 0;
        }
    }

    return n;
}

int DrumMapEngine::evaluateOwnStep (std::uint8_t step, std::uint8_t* hitInstruments) noexcept
{
    auto& o = own;
    int n = 0;

    for (std::uint8_t k = 0; k < 3; ++k)
    {
        const std::int64_t level = readDrumMap (step, k, o.mapX, o.mapY);
        std::int64_t jittered = level;

        if (o.chaos != 0)
        {
            const std::int64_t c = o.chaos;
            o.seed = MinimalStandardRandom::step (o.seed);
            jittered = std::clamp<std::int64_t> ((std::int64_t) (o.seed % (std::uint32_t) (2 * c + 1)) - c + level, 0, 255);
        }

        const std::int64_t threshold = 255 - o.density[k];

        if (jittered > threshold)
        {
            o.hitKind[k] = level > threshold ? 1 : 2;
            hitInstruments[n++] = k;
        }
        else
        {
            o.hitKind[k] = 0;
        }
    }

    return n;
}

int DrumMapEngine::runHardware (DrumMapHit* out, int capacity, int sampleCount, double ppq, double bpm, bool playing) noexcept
{
    return walkRange (hardware.sampleRate, hardware.step, out, capacity, sampleCount, ppq, bpm, playing,
                      [this] (std::uint8_t step, std::uint8_t* hits) { return evaluateHardwareStep (step, hits); });
}

int DrumMapEngine::runOwn (DrumMapHit* out, int capacity, int sampleCount, double ppq, double bpm, bool playing) noexcept
{
    return walkRange (own.sampleRate, own.step, out, capacity, sampleCount, ppq, bpm, playing,
                      [this] (std::uint8_t step, std::uint8_t* hits) { return evaluateOwnStep (step, hits); });
}

int DrumMapEngine::process (DrumMapHit* out, int capacity, int sampleCount, double ppq, double bpm, bool playing) noexcept
{
    const bool hardwareReports = chaosType == kHardwareChaos;
    const int hardwareCount = runHardware (hardwareReports ? out : nullptr, capacity, sampleCount, ppq, bpm, playing);
    const int ownCount = runOwn (hardwareReports ? nullptr : out, capacity, sampleCount, ppq, bpm, playing);
    return hardwareReports ? hardwareCount : ownCount;
}

std::uint8_t DrumMapEngine::selectedHitKind (int instrument) const noexcept
{
    if (instrument < 0 || instrument > 2)
        return 0;

    return chaosType == kHardwareChaos ? hardware.hitKind[instrument] : own.hitKind[instrument];
}

std::unique_ptr<DrumMapEngine> makeDrumMapEngine (std::uint32_t seed)
{
    auto engine = std::make_unique<DrumMapEngine>();
    engine->init (seed);
    return engine;
}
