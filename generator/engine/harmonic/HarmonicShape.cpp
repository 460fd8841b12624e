#include "generator/engine/harmonic/HarmonicShape.h"

#include "generator/engine/SplitMix64.h"

#include <cmath>

namespace
{
using u64 = std::uint64_t;

constexpr double kTwoPi = 6.283185307179586476925286766559;

std::uint16_t pack (u64 index, u64 octave) noexcept
{
    return HarmonicShape::packStep ((int) index, (int) octave);
}

u64 draw (HarmonicStepState& s) noexcept
{
    return splitMix64Next (s.seed);
}

// 0, n-1, 1, n-2, 2, ...
u64 outInOrder (u64 k, u64 n) noexcept
{
    return (k % 2 == 0) ? k / 2 : n - 1 - k / 2;
}

void shuffleFromTop (HarmonicStepState& s, int n) noexcept
{
    auto& perm = s.scratch.perm;
    for (int i = 0; i < n; ++i)
        perm[i] = i;
    for (int i = n - 1; i >= 1; --i)
    {
        const int j = (int) (draw (s) % (u64) (i + 1));
        std::swap (perm[i], perm[j]);
    }
    s.scratch.permCount = n;
}

std::uint16_t stepUp (HarmonicStepState& s, int n, int o)
{
    const u64 c = s.counter;
    return pack (c % (u64) n, (c / (u64) n) % (u64) o);
}

u64 downIndex (u64 c, u64 n, u64 o, u64& octave) noexcept
{
    const u64 p = c % (n * o);
    octave = o - 1 - p / n;
    return n - 1 - (p % n);
}

std::uint16_t stepDown (HarmonicStepState& s, int n, int o)
{
    u64 octave = 0;
    const u64 index = downIndex (s.counter, (u64) n, (u64) o, octave);
    return pack (index, octave);
}

std::uint16_t stepUpX2 (HarmonicStepState& s, int n, int o)
{
    const u64 c = s.counter / 2;
    return pack (c % (u64) n, (c / (u64) n) % (u64) o);
}

std::uint16_t stepDownX2 (HarmonicStepState& s, int n, int o)
{
    u64 octave = 0;
    const u64 index = downIndex (s.counter / 2, (u64) n, (u64) o, octave);
    return pack (index, octave);
}

std::uint16_t stepUpDownExc (HarmonicStepState& s, int n, int o)
{
    const u64 t = (u64) n * (u64) o;
    if (t < 2)
        return 0;
    const u64 p = s.counter % (2 * t - 2);
    const u64 q = p < t ? p : 2 * t - 2 - p;
    return pack (q % (u64) n, q / (u64) n);
}

std::uint16_t stepUpDownInc (HarmonicStepState& s, int n, int o)
{
    const u64 t = (u64) n * (u64) o;
    if (t < 2)
        return 0;
    const u64 p = s.counter % (2 * t);
    const u64 q = p < t ? p : 2 * t - 1 - p;
    return pack (q % (u64) n, q / (u64) n);
}

std::uint16_t stepDownUpExc (HarmonicStepState& s, int n, int o)
{
    const u64 t = (u64) n * (u64) o;
    if (t < 2)
        return 0;
    const u64 p = s.counter % (2 * t - 2);
    const u64 q = p < t ? t - 1 - p : p - t + 1;
    return pack (q % (u64) n, q / (u64) n);
}

std::uint16_t stepDownUpInc (HarmonicStepState& s, int n, int o)
{
    const u64 t = (u64) n * (u64) o;
    if (t < 2)
        return 0;
    const u64 p = s.counter % (2 * t);
    const u64 q = p < t ? t - 1 - p : p - t;
    return pack (q % (u64) n, q / (u64) n);
}

std::uint16_t stepOutIn (HarmonicStepState& s, int n, int o)
{
    const u64 c = s.counter;
    return pack (outInOrder (c % (u64) n, (u64) n), (c / (u64) n) % (u64) o);
}

std::uint16_t stepInOut (HarmonicStepState& s, int n, int o)
{
    const u64 c = s.counter;
    return pack (outInOrder ((u64) n - 1 - c % (u64) n, (u64) n), (c / (u64) n) % (u64) o);
}

// The OUT IN order forth and back.
std::uint16_t stepPendulum (HarmonicStepState& s, int n, int o)
{
    const u64 c = s.counter;
    if (n < 2)
        return pack (0, c % (u64) o);
    const u64 nn = (u64) n;
    const u64 p = c % (2 * nn);
    const u64 k = p < nn ? p : 2 * nn - 1 - p;
    return pack (outInOrder (k, nn), (c / (2 * nn)) % (u64) o);
}

std::uint16_t stepSkip1 (HarmonicStepState& s, int n, int o)
{
    const u64 c = s.counter;
    const u64 nn = (u64) n;
    const u64 r = c % nn;
    const u64 m = (nn + 1) / 2;
    const u64 j = r < m ? 2 * r : 2 * (r - m) + 1;
    return pack (std::min (j, nn - 1), (c / nn) % (u64) o);
}

std::uint16_t stepSkip2 (HarmonicStepState& s, int n, int o)
{
    const u64 c = s.counter;
    const u64 nn = (u64) n;
    const u64 r = c % nn;
    const u64 j = r / 2;
    const u64 index = (r % 2 == 0) ? j : (nn / 2 + j) % nn;
    return pack (index, (c / nn) % (u64) o);
}

std::uint16_t stepPinkyUp (HarmonicStepState& s, int n, int o)
{
    const u64 c = s.counter;
    if (n < 2)
        return pack (0, c % (u64) o);
    if (n == 2)
        return pack (c % 2, (c / 2) % (u64) o);
    const u64 period = 2 * (u64) n - 2;
    const u64 p = c % period;
    return pack ((p % 2 == 1) ? (u64) n - 1 : p / 2, (c / period) % (u64) o);
}

std::uint16_t stepPinkyDown (HarmonicStepState& s, int n, int o)
{
    const u64 c = s.counter;
    if (n < 2)
        return pack (0, c % (u64) o);
    const u64 period = 2 * (u64) n - 2;
    const u64 p = c % period;
    return pack ((p % 2 == 1) ? (u64) n - 1 : (u64) n - 2 - p / 2, (c / period) % (u64) o);
}

std::uint16_t stepPinkyUpDown (HarmonicStepState& s, int n, int o)
{
    const u64 c = s.counter;
    if (n < 2)
        return pack (0, c % (u64) o);
    const u64 nn = (u64) n;
    const u64 period = 4 * nn - 4;
    const u64 p = c % period;
    u64 index;
    if (p % 2 == 1)
        index = nn - 1;
    else if (p < 2 * nn - 2)
        index = p / 2;
    else
        index = nn - 2 - (p - 2 * nn + 2) / 2;
    return pack (index, (c / period) % (u64) o);
}

std::uint16_t stepThumbUp (HarmonicStepState& s, int n, int o)
{
    const u64 c = s.counter;
    if (n < 2)
        return pack (0, c % (u64) o);
    const u64 period = 2 * (u64) n - 2;
    const u64 p = c % period;
    return pack ((p % 2 == 1) ? p / 2 + 1 : 0, (c / period) % (u64) o);
}

std::uint16_t stepThumbDown (HarmonicStepState& s, int n, int o)
{
    const u64 c = s.counter;
    if (n < 2)
        return pack (0, c % (u64) o);
    const u64 period = 2 * (u64) n - 2;
    const u64 p = c % period;
    return pack ((p % 2 == 1) ? (u64) n - 1 - p / 2 : 0, (c / period) % (u64) o);
}

std::uint16_t stepThumbUpDown (HarmonicStepState& s, int n, int o)
{
    const u64 c = s.counter;
    if (n < 2)
        return pack (0, c % (u64) o);
    const u64 nn = (u64) n;
    const u64 period = 4 * nn - 4;
    const u64 p = c % period;
    u64 index;
    if (p % 2 == 0)
        index = 0;
    else if (p < 2 * nn - 2)
        index = p / 2 + 1;
    else
        index = nn - 1 - (p - 2 * nn + 2) / 2;
    return pack (index, (c / period) % (u64) o);
}

std::uint16_t stepDisco (HarmonicStepState& s, int n, int o)
{
    const u64 c = s.counter;
    if (n < 2)
        return pack (0, c % (u64) o);
    const u64 nn = (u64) n;
    const u64 p = c % (4 * nn);
    const u64 index = (p % 4 == 2) ? nn - 1 : (p / 4) % nn;
    return pack (index, (c / (4 * nn)) % (u64) o);
}

std::uint16_t stepThreeAgainstTwo (HarmonicStepState& s, int n, int o)
{
    const u64 c = s.counter;
    const u64 octave = (c / 12) % (u64) o;
    if (n < 2)
        return pack (0, octave);
    // Reduced mod n first, so large counters cannot overflow.
    const std::int64_t nn = n;
    const std::int64_t g = (std::int64_t) ((c / 6) % 2);
    const std::int64_t r = (std::int64_t) (c % 6);
    const std::int64_t h = (std::int64_t) ((c / 12) % (u64) n);
    std::int64_t index;
    if (g == 0)
        index = (3 * h + r / 2) % nn;
    else
        index = (((nn - 1 - 2 * h - r / 3) % nn) + nn) % nn;
    return pack ((u64) index, octave);
}

template <char A, char B, char C, char D>
std::uint16_t stepLmh (HarmonicStepState& s, int n, int o)
{
    static constexpr char pattern[4] = { A, B, C, D };
    const u64 c = s.counter;
    const char letter = pattern[c % 4];
    const int level = letter == 'L' ? 0 : (letter == 'M' ? 1 : 2);
    return pack ((u64) std::min (level, n - 1), (c / 4) % (u64) o);
}

std::uint16_t stepRandom (HarmonicStepState& s, int n, int o)
{
    const u64 index = draw (s) % (u64) n;
    return pack (index, draw (s) % (u64) o);
}

std::uint16_t stepRandNoRepeat (HarmonicStepState& s, int n, int o)
{
    if (n == 1)
        return pack (0, draw (s) % (u64) o);
    if (s.lastIndex >= 0 && s.lastIndex < n)
    {
        const u64 r = draw (s) % (u64) (n - 1);
        const u64 index = r < (u64) s.lastIndex ? r : r + 1;
        return pack (index, draw (s) % (u64) o);
    }
    return stepRandom (s, n, o);
}

std::uint16_t stepRandOther (HarmonicStepState& s, int n, int o)
{
    auto& sc = s.scratch;
    if (sc.cursor >= n || sc.permCount != n)
    {
        shuffleFromTop (s, n);
        sc.cursor = 0;
    }
    const int index = sc.perm[sc.cursor++];
    return pack ((u64) index, draw (s) % (u64) o);
}

std::uint16_t stepRandOneTime (HarmonicStepState& s, int n, int o)
{
    if (s.scratch.permCount != n)
        shuffleFromTop (s, n);
    const u64 c = s.counter;
    return pack ((u64) s.scratch.perm[c % (u64) n], (c / (u64) n) % (u64) o);
}

std::uint16_t stepBrownian (HarmonicStepState& s, int n, int o)
{
    if (n < 2)
        return pack (0, draw (s) % (u64) o);
    if (s.lastIndex >= 0 && s.lastIndex < n)
    {
        int j = (draw (s) & 1) != 0 ? s.lastIndex + 1 : s.lastIndex - 1;
        if (j < 0)
            j = 1;
        if (j > n - 1)
            j = n - 2;
        return pack ((u64) std::max (j, 0), draw (s) % (u64) o);
    }
    return pack ((u64) (n / 2), draw (s) % (u64) o);
}

void resetIdentity (HarmonicStepState::Scratch& sc, int n) noexcept
{
    for (int i = 0; i < 6; ++i)
    {
        sc.perm[i] = i;
        sc.heap[i] = 0;
    }
    sc.permCount = n;
}

std::uint16_t stepFlow (HarmonicStepState& s, int n, int o)
{
    auto& sc = s.scratch;
    if (sc.permCount != n)
        resetIdentity (sc, n);
    const u64 c = s.counter;
    if (c != 0 && c % (u64) n == 0 && n >= 2)
    {
        const int k = (int) (draw (s) % (u64) (n - 1));
        std::swap (sc.perm[k], sc.perm[k + 1]);
    }
    return pack ((u64) sc.perm[c % (u64) n], (c / (u64) n) % (u64) o);
}

std::uint16_t stepShuffleWalk (HarmonicStepState& s, int n, int o)
{
    auto& sc = s.scratch;
    if (sc.permCount != n)
        resetIdentity (sc, n);
    const u64 c = s.counter;
    const int index = sc.perm[c % (u64) n];

    if (c % (u64) n == (u64) (n - 1) && n > 1)
    {
        // Heap's algorithm, one permutation further.
        int i = 1;
        while (i < n && sc.heap[i] >= i)
            sc.heap[i++] = 0;

        if (i < n)
        {
            if (i % 2 == 0)
                std::swap (sc.perm[0], sc.perm[i]);
            else
                std::swap (sc.perm[sc.heap[i]], sc.perm[i]);
            sc.heap[i] += 1;
        }
        else
        {
            resetIdentity (sc, n);
        }
    }
    return pack ((u64) index, (c / (u64) n) % (u64) o);
}

double wrapTwoPi (double v) noexcept
{
    v = std::fmod (v, kTwoPi);
    if (v < 0.0)
        v += kTwoPi;
    return v;
}

int scaledIndex (double value, int count) noexcept
{
    double fraction = value / kTwoPi;
    if (fraction >= 1.0 || fraction < 0.0)
        fraction = 0.0;
    return juce::jlimit (0, count - 1, (int) (count * fraction));
}

// Chirikov standard map.
std::uint16_t stepSubtleChaos (HarmonicStepState& s, int n, int o)
{
    auto& sc = s.scratch;
    if (sc.x == 0.0 && sc.y == 0.0)
    {
        sc.x = 0.5;
        sc.y = 0.123;
    }
    const double y1 = sc.y + 0.971635 * std::sin (sc.x);
    sc.x = wrapTwoPi (sc.x + y1);
    sc.y = wrapTwoPi (y1);
    return pack ((u64) scaledIndex (sc.x, n), (u64) scaledIndex (sc.y, o));
}

const HarmonicShape kShapes[HarmonicShape::count] = {
    { "CHORD", "OFF", 0, nullptr },
    { "STRUM", "STRM", 0, nullptr },
    { "UP", "UP", 1, stepUp },
    { "DOWN", "DN", 1, stepDown },
    { "UP DOWN INC", "U/DI", 2, stepUpDownInc },
    { "UP DOWN EXC", "U/DE", 2, stepUpDownExc },
    { "DOWN UP INC", "D/UI", 2, stepDownUpInc },
    { "DOWN UP EXC", "D/UE", 2, stepDownUpExc },
    { "UP X2", "UPX2", 1, stepUpX2 },
    { "DOWN X2", "DNX2", 1, stepDownX2 },
    { "OUT IN", "OI", 1, stepOutIn },
    { "IN OUT", "IO", 1, stepInOut },
    { "PENDULUM", "PEN", 2, stepPendulum },
    { "SKIP 1", "SK1", 1, stepSkip1 },
    { "SKIP 2", "SK2", 1, stepSkip2 },
    { "AS PLAYED", "ORDR", 3, stepUp },
    { "RANDOM", "RND", 4, stepRandom },
    { "RAND NO REPEAT", "RNDR", 4, stepRandNoRepeat },
    { "RAND OTHER", "RNDO", 4, stepRandOther },
    { "RAND 1 TIME", "RND1", 4, stepRandOneTime },
    { "BROWNIAN", "BRWN", 4, stepBrownian },
    { "FLOW", "FLOW", 4, stepFlow },
    { "SHUFFLE WALK", "PWLK", 5, stepShuffleWalk },
    { "PINKY UP", "PKUP", 1, stepPinkyUp },
    { "PINKY DOWN", "PKDN", 1, stepPinkyDown },
    { "PINKY UP DOWN", "PKUD", 2, stepPinkyUpDown },
    { "THUMB UP", "THUP", 1, stepThumbUp },
    { "THUMB DOWN", "THDN", 1, stepThumbDown },
    { "THUMB UP DOWN", "THUD", 2, stepThumbUpDown },
    { "DISCO", "DISC", 1, stepDisco },
    { "SUBTLE CHAOS", "CHAO", 6, stepSubtleChaos },
    { "3 AGAINST 2", "3V2", 7, stepThreeAgainstTwo },
    { "LLMH", "LLMH", 1, stepLmh<'L', 'L', 'M', 'H'> },
    { "LLHM", "LLHM", 1, stepLmh<'L', 'L', 'H', 'M'> },
    { "LMMH", "LMMH", 1, stepLmh<'L', 'M', 'M', 'H'> },
    { "LHHM", "LHHM", 1, stepLmh<'L', 'H', 'H', 'M'> },
    { "LMHH", "LMHH", 1, stepLmh<'L', 'M', 'H', 'H'> },
    { "LHMM", "LHMM", 1, stepLmh<'L', 'H', 'M', 'M'> },
    { "MLLH", "MLLH", 1, stepLmh<'M', 'L', 'L', 'H'> },
    { "HLLM", "HLLM", 1, stepLmh<'H', 'L', 'L', 'M'> },
    { "MLHH", "MLHH", 1, stepLmh<'M', 'L', 'H', 'H'> },
    { "HLMM", "HLMM", 1, stepLmh<'H', 'L', 'M', 'M'> },
    { "MMLH", "MMLH", 1, stepLmh<'M', 'M', 'L', 'H'> },
    { "HHLM", "HHLM", 1, stepLmh<'H', 'H', 'L', 'M'> },
    { "MHLL", "MHLL", 1, stepLmh<'M', 'H', 'L', 'L'> },
    { "HMLL", "HMLL", 1, stepLmh<'H', 'M', 'L', 'L'> },
    { "MMHL", "MMHL", 1, stepLmh<'M', 'M', 'H', 'L'> },
    { "HHML", "HHML", 1, stepLmh<'H', 'H', 'M', 'L'> },
    { "MHHL", "MHHL", 1, stepLmh<'M', 'H', 'H', 'L'> },
    { "HMML", "HMML", 1, stepLmh<'H', 'M', 'M', 'L'> },
    { "OFF", "OFF", 0, nullptr },
};
} // namespace

const HarmonicShape& HarmonicShape::get (int index) noexcept
{
    return (index >= 0 && index < count) ? kShapes[index] : kShapes[0];
}

juce::StringArray HarmonicShape::names()
{
    juce::StringArray result;
    for (const auto& row : kShapes)
        result.add (row.name);
    return result;
}
