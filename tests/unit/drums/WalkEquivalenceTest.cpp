// The drum map and the Euclidean generator jump from step boundary to step boundary; these tests
// hold them to the per-sample walk (PerSampleWalk) over randomised playing sessions and odd inputs:
// the same hits at the same samples, the same engine state after every call, so the same random
// draws in the same order.
#include "PerSampleWalk.h"

#include "generator/engine/FirstSampleWhere.h"
#include "generator/engine/drums/DrumMapEngine.h"
#include "generator/engine/euclidean/EuclideanGenerator.h"
#include "generator/engine/timing/ChannelClock.h"
#include "generator/engine/timing/TransportState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace
{
using drums_test::perSampleDrumMap;
using drums_test::perSampleEuclidean;

constexpr int kCapacity = 128;
const double kPi = std::acos (-1.0);

template <typename T, std::size_t N>
bool sameArray (const T (&a)[N], const T (&b)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (a[i] != b[i])
            return false;

    return true;
}

// Empty when the two engines are in the same state, else what differs.
std::string mapDifference (const DrumMapEngine& a, const DrumMapEngine& b)
{
    std::ostringstream s;
    const auto& h = a.hardware;
    const auto& g = b.hardware;

    if (h.step != g.step || ! sameArray (h.hitKind, g.hitKind) || ! sameArray (h.perturbation, g.perturbation) || h.seed != g.seed)
        s << "hardware evaluator: step " << (int) h.step << " vs " << (int) g.step << ", seed " << h.seed << " vs " << g.seed
          << ", hit kinds " << (int) h.hitKind[0] << (int) h.hitKind[1] << (int) h.hitKind[2] << " vs " << (int) g.hitKind[0]
          << (int) g.hitKind[1] << (int) g.hitKind[2] << "; ";

    if (a.own.step != b.own.step || ! sameArray (a.own.hitKind, b.own.hitKind) || a.own.seed != b.own.seed)
        s << "own evaluator: step " << (int) a.own.step << " vs " << (int) b.own.step << ", seed " << a.own.seed << " vs "
          << b.own.seed << "; ";

    return s.str();
}

std::string euclidDifference (const EuclideanChannel& a, const EuclideanChannel& b)
{
    std::ostringstream s;

    if (a.lastStep != b.lastStep)
        s << "lastStep " << (int) a.lastStep << " vs " << (int) b.lastStep << "; ";
    if (a.cycleCount != b.cycleCount)
        s << "cycleCount " << a.cycleCount << " vs " << b.cycleCount << "; ";
    if (a.resetBars != b.resetBars || a.pendingResetBars != b.pendingResetBars)
        s << "reset " << a.resetBars << "/" << a.pendingResetBars << " vs " << b.resetBars << "/" << b.pendingResetBars << "; ";
    if (a.baseBar != b.baseBar || a.lastBar != b.lastBar)
        s << "bars " << a.baseBar << "/" << a.lastBar << " vs " << b.baseBar << "/" << b.lastBar << "; ";
    if (a.lastResetSample != b.lastResetSample)
        s << "lastResetSample " << a.lastResetSample << " vs " << b.lastResetSample << "; ";
    if (a.dirty != b.dirty || ! sameArray (a.pattern, b.pattern))
        s << "pattern; ";

    return s.str();
}

bool sameHit (const DrumMapHit& a, const DrumMapHit& b) { return a.offset == b.offset && a.instrument == b.instrument; }
bool sameHit (int a, int b) { return a == b; }
void show (std::ostream& s, const DrumMapHit& h) { s << h.offset << "/" << (int) h.instrument; }
void show (std::ostream& s, int offset) { s << offset; }

template <typename Hit>
std::string hitsDifference (int count, int refCount, const Hit* hits, const Hit* refHits)
{
    std::ostringstream s;

    if (count != refCount)
        s << count << " hits vs " << refCount << "; ";

    for (int i = 0; i < std::min (count, refCount); ++i)
        if (! sameHit (hits[i], refHits[i]))
        {
            s << "hit " << i << " at ";
            show (s, hits[i]);
            s << " vs ";
            show (s, refHits[i]);
            s << "; ";
            break;
        }

    return s.str();
}

// A drum map and a Euclidean generator beside their per-sample twins, fed the same calls.
struct EnginePair
{
    DrumMapEngine map, mapRef;
    EuclideanGenerator euclid, euclidRef;
    long mapHits = 0, euclidHits = 0, restarts = 0;

    EnginePair (std::uint32_t seed, double rate) : euclid (rate), euclidRef (rate)
    {
        map.init (seed);
        map.hardware.sampleRate = map.own.sampleRate = rate;
        mapRef = map;
    }

    void setRate (double rate)
    {
        map.hardware.sampleRate = map.own.sampleRate = rate;
        mapRef.hardware.sampleRate = mapRef.own.sampleRate = rate;
        euclid.setSampleRate (rate);
        euclidRef.setSampleRate (rate);
    }

    void reset (int c)
    {
        map.reset();
        mapRef.reset();
        euclid.resetChannel (c);
        euclidRef.resetChannel (c);
    }

    // Empty when both sides agree on this call.
    std::string processMap (int capacity, int n, double ppq, double bpm, bool playing)
    {
        DrumMapHit hits[kCapacity], refHits[kCapacity];
        const int count = map.process (hits, capacity, n, ppq, bpm, playing);
        const int refCount = perSampleDrumMap (mapRef, refHits, capacity, n, ppq, bpm, playing);
        mapHits += count;
        return hitsDifference (count, refCount, hits, refHits) + mapDifference (map, mapRef);
    }

    std::string processEuclid (int c, int capacity, int n, double ppq, double bpm, bool playing, int reset, double barLength)
    {
        int hits[kCapacity], refHits[kCapacity];
        const int count = euclid.process (c, hits, capacity, n, ppq, bpm, playing, reset, barLength);
        const int refCount = perSampleEuclidean (euclidRef, c, refHits, capacity, n, ppq, bpm, playing, reset, barLength);
        euclidHits += count;
        restarts += euclid.channels[c].lastResetSample >= 0 ? 1 : 0;
        std::string diff = hitsDifference (count, refCount, hits, refHits);

        for (int k = 0; k < EuclideanGenerator::kNumChannels; ++k)
            diff += euclidDifference (euclid.channels[k], euclidRef.channels[k]);

        return diff;
    }
};

struct Dice
{
    explicit Dice (std::uint64_t seed) : engine (seed) {}

    double uniform (double a, double b) { return std::uniform_real_distribution<double> (a, b) (engine); }
    int integer (int a, int b) { return std::uniform_int_distribution<int> (a, b) (engine); }
    bool chance (double p) { return uniform (0.0, 1.0) < p; }
    template <typename T, std::size_t N>
    T pick (const T (&values)[N]) { return values[(std::size_t) integer (0, (int) N - 1)]; }
    std::uint32_t word() { return (std::uint32_t) engine(); }

    std::mt19937_64 engine;
};

double pickTempo (Dice& d)
{
    // Whole tempos put step boundaries on exact sample counts, where rounding decides the sample.
    static const double whole[] = { 20, 60, 72, 90, 100, 120, 125, 128, 140, 150, 160, 174, 180, 200, 240, 300 };
    static const double irrational[] = { 120.0 * std::sqrt (2.0), 100.0 * kPi / 2.0, 50.0 * std::exp (1.0), 100.0 * (1.0 + std::sqrt (5.0)) / 2.0,
                                         70.0 * std::sqrt (3.0), 60.0 * std::log (10.0), 20.0 * kPi, 300.0 / std::sqrt (2.0) };

    switch (d.integer (0, 3))
    {
        case 0: return d.pick (whole);
        case 1: return d.pick (irrational);
        case 2: return std::round (d.uniform (20.0, 300.0) * 100.0) / 100.0;
        default: return d.uniform (20.0, 300.0);
    }
}

double pickRate (Dice& d)
{
    static const double rates[] = { 44100, 48000, 88200, 96000, 192000, 22050, 32000, 11025, 8000, 800 };
    return d.chance (0.85) ? d.pick (rates) : d.uniform (4000.0, 200000.0);
}

int pickBlockSize (Dice& d)
{
    static const int usual[] = { 32, 64, 128, 256, 441, 480, 512, 1024, 2048, 4096 };
    static const int odd[] = { 1, 2, 3, 7, 127, 333, 1000, 1023, 2047, 3001, 4095 };

    switch (d.integer (0, 3))
    {
        case 0: return d.pick (usual);
        case 1: return d.pick (odd);
        case 2: return d.integer (1, 64);
        default: return d.integer (1, 4096);
    }
}

void randomiseMap (Dice& d, DrumMapEngine& e, int instrument)
{
    e.hardware.mapX = e.own.mapX = (std::uint8_t) d.integer (0, 255);
    e.hardware.mapY = e.own.mapY = (std::uint8_t) d.integer (0, 255);

    for (int k = 0; k < 3; ++k)
        e.hardware.density[k] = e.own.density[k] = 0;

    e.hardware.density[instrument] = e.own.density[instrument] = (std::uint8_t) (d.chance (0.2) ? 255 : d.integer (0, 255));
    e.hardware.chaos = e.own.chaos = (std::uint8_t) (d.chance (0.3) ? 0 : d.integer (0, 254));
    e.chaosType = d.chance (0.5) ? DrumMapEngine::kHardwareChaos : 0;
}

void randomiseClock (Dice& d, ChannelClock& clock)
{
    clock.setRatioIndex (d.chance (0.4) ? 11 : d.integer (0, 22));
    clock.swing = d.chance (0.4) ? 0.0f : clampSwing ((float) d.integer (-99, 99));
    clock.swingStepBeats = swingGridStepBeats (d.integer (0, 5));
    clock.shift = d.chance (0.4) ? kNoShift : (float) d.integer (0, 1260) / 10.0f;
}

struct SessionTally
{
    long mapHits = 0, euclidHits = 0, restarts = 0, splits = 0, resyncs = 0, hardwareBlocks = 0, ownBlocks = 0;
};

// One playing session on one channel: the host's play head drives the transport record as in the
// processing block, and each block is cut into segments and timed per channel as the channel pass
// does (clock ratio, swing, early shift, skipped samples before position 0, loop wraps). Returns
// the first difference, empty when there is none.
std::string playSession (std::uint64_t seed, SessionTally& tally)
{
    Dice d (seed);
    double rate = pickRate (d);
    EnginePair engines (d.word(), rate);
    const int c = d.integer (0, 5);

    randomiseMap (d, engines.map, c % 3);
    engines.mapRef = engines.map;

    auto applyEuclid = [&]
    {
        const float steps = (float) d.integer (2, 32);
        const float pulses = (float) d.integer (0, 32);
        const float start = (float) d.integer (1, 32);
        engines.euclid.applySettings (c, steps, pulses, start);
        engines.euclidRef.applySettings (c, steps, pulses, start);
    };
    applyEuclid();
    int resetIndex = d.integer (0, 7);

    ChannelClock clock;
    randomiseClock (d, clock);

    TransportState transport;
    transport.sampleRate = rate;
    transport.loopSplitArmed = true;

    HostTransportInfo host;
    host.hasPlayHead = host.hasPosition = host.hasBpm = host.hasPpq = true;
    host.playing = true;
    host.bpm = pickTempo (d);
    host.hasLoopPoints = true;

    // Hosts count samples and derive the position, or add each block's beats up.
    const bool fromSampleCount = d.chance (0.5);
    std::int64_t samples = 0;
    double origin = 0.0;

    switch (d.integer (0, 3))
    {
        case 0: origin = 0.0; break;
        case 1: origin = -d.uniform (0.0, 4.0); break;                // pre-roll
        case 2: origin = std::floor (d.uniform (0.0, 64.0)) * 0.25; break;
        default: origin = d.uniform (0.0, 100000.0); break;
    }

    host.ppq = origin;

    auto setLoop = [&]
    {
        host.looping = true;
        host.loopStart = std::floor (d.uniform (0.0, 32.0)) * (d.chance (0.7) ? 1.0 : 0.25) + (d.chance (0.2) ? d.uniform (0.0, 1.0) : 0.0);
        host.loopEnd = host.loopStart + (d.chance (0.7) ? std::floor (d.uniform (1.0, 17.0)) : d.uniform (0.05, 8.0));
    };

    if (d.chance (0.3))
        setLoop();

    const int blocks = d.integer (6, 30);

    for (int block = 0; block < blocks; ++block)
    {
        const int n = pickBlockSize (d);

        if (d.chance (0.05))
            host.bpm = pickTempo (d);
        if (d.chance (0.05))
            randomiseClock (d, clock);
        if (d.chance (0.06))
            applyEuclid();
        if (d.chance (0.08))
            resetIndex = d.integer (0, 7);
        if (d.chance (0.05))
        {
            // The refresh writes only the inputs; both sides' walk state is the same so far.
            randomiseMap (d, engines.map, c % 3);
            engines.mapRef = engines.map;
        }
        if (d.chance (0.06))
            engines.map.chaosType = engines.mapRef.chaosType = (std::uint8_t) (engines.map.chaosType == 1 ? 0 : 1);
        if (d.chance (0.04))
        {
            host.ppq = d.chance (0.5) ? d.uniform (-2.0, 200.0) : host.ppq + d.uniform (-0.03, 0.03);
            origin = host.ppq;
            samples = 0;
        }
        if (d.chance (0.04))
            host.playing = ! host.playing;
        if (d.chance (0.04))
        {
            if (host.looping)
                host.looping = false;
            else
                setLoop();
        }
        if (d.chance (0.01))
        {
            rate = pickRate (d);
            transport.sampleRate = rate;
            engines.setRate (rate);
        }

        transport.update (n, host);

        if (transport.channelResync[c])
        {
            engines.reset (c);
            ++tally.resyncs;
        }

        for (auto& flag : transport.channelResync)
            flag = false;

        int bounds[3] = { 0, n, n };
        int numSegments = 1;

        if (transport.splitSample >= 1 && transport.splitSample < n)
        {
            bounds[1] = transport.splitSample;
            numSegments = 2;
            ++tally.splits;
        }

        int mapCount = 0, euclidCount = 0;

        for (int seg = 0; seg < numSegments; ++seg)
        {
            const int a = bounds[seg];
            const int e = bounds[seg + 1];
            TransportPosition view = transport.position();

            if (seg == 1)
            {
                engines.reset (c);
                view.ppq = transport.loopStartPpq;
            }

            const StepTiming t = stepTime (clock, view, rate, e - a);
            const int first = a + t.skipSamples;
            const int reset = euclideanResetBars (resetIndex);
            // Now and then a nearly full hit array, so dropped hits are compared too.
            const int mapRoom = d.chance (0.05) ? d.integer (0, 3) : kCapacity - mapCount;
            const int euclidRoom = d.chance (0.05) ? d.integer (0, 3) : kCapacity - euclidCount;
            (engines.map.chaosType == 1 ? tally.hardwareBlocks : tally.ownBlocks) += 1;

            const long mapBefore = engines.mapHits;
            auto diff = engines.processMap (mapRoom, e - first, t.startPosition, t.scaledBpm, t.playing);
            mapCount = std::min (kCapacity, mapCount + (int) (engines.mapHits - mapBefore));

            const long euclidBefore = engines.euclidHits;
            diff += engines.processEuclid (c, euclidRoom, e - first, t.startPosition, t.scaledBpm, t.playing, reset, t.barLengthScaled);
            euclidCount = std::min (kCapacity, euclidCount + (int) (engines.euclidHits - euclidBefore));

            if (! diff.empty())
            {
                std::ostringstream s;
                s << "session " << seed << ", block " << block << " segment " << seg << " (channel " << c << ", " << e - first
                  << " samples from " << t.startPosition << " at " << t.scaledBpm << " BPM, " << rate << " Hz, reset " << reset
                  << ", bar " << t.barLengthScaled << "): " << diff;
                return s.str();
            }
        }

        // The host moves on by the block, wrapping at the loop end while it loops.
        samples += n;
        const double beats = host.bpm / (rate * 60.0);
        double next = fromSampleCount ? origin + (double) samples * beats : host.ppq + n * beats;

        if (host.looping && host.playing && host.ppq < host.loopEnd && next >= host.loopEnd)
        {
            next = host.loopStart + (next - host.loopEnd);
            origin = next;
            samples = 0;
        }

        if (host.playing)
            host.ppq = next;
    }

    tally.mapHits += engines.mapHits;
    tally.euclidHits += engines.euclidHits;
    tally.restarts += engines.restarts;
    return {};
}
} // namespace

TEST (DrumsWalkEquivalence, RandomisedSessionsMatchThePerSampleWalk)
{
    SessionTally tally;
    int failures = 0;

    for (std::uint64_t session = 1; session <= 6000 && failures < 5; ++session)
    {
        const auto diff = playSession (session * 0x9e3779b97f4a7c15ull, tally);

        if (! diff.empty())
        {
            ADD_FAILURE() << diff;
            ++failures;
        }
    }

    // The sessions reach what they are meant to: hits from both streams, loop wraps, restarts, and
    // both chaos types reporting.
    EXPECT_GT (tally.mapHits, 10000);
    EXPECT_GT (tally.euclidHits, 10000);
    EXPECT_GT (tally.splits, 100);
    EXPECT_GT (tally.resyncs, 100);
    EXPECT_GT (tally.restarts, 100);
    EXPECT_GT (tally.hardwareBlocks, 1000);
    EXPECT_GT (tally.ownBlocks, 1000);
}

TEST (DrumsWalkEquivalence, OddRangesMatchThePerSampleWalk)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case { const char* name; double rate; int n; double ppq, bpm, barLength; int reset; };
    const Case cases[] = {
        { "sixteenths on exact samples", 48000, 4096, 0.0, 120, 4, 1 },
        { "a boundary on the first sample", 48000, 512, 0.25, 120, 4, 0 },
        { "a boundary on the last sample", 48000, 6001, 0.0, 120, 4, 0 },
        { "one sample", 44100, 1, 3.999999, 137, 4, 2 },
        { "several steps per sample", 10, 4096, 0.0, 999, 40, 1 },
        { "more than a cycle per sample", 1, 600, 0.1, 999, 0.4, 2 },
        { "a tiny tempo", 192000, 4096, 7.0, 1.0e-9, 4, 1 },
        { "far into the song", 44100, 4096, 1.0e6 + 0.2, 174, 4, 4 },
        { "where sample steps round away", 44100, 4096, 1.0e12, 300, 4, 1 },
        { "beyond exact integers", 48000, 4096, 9.1e15, 120, 4, 0 },
        { "start before zero", 48000, 4096, -0.01, 120, 4, 1 },
        { "wholly before zero", 48000, 512, -1.0, 120, 4, 1 },
        { "no bar length", 48000, 4096, 3.0, 120, 0, 2 },
        { "a negative bar length", 48000, 4096, 3.0, 120, -4, 2 },
        { "an infinite bar length", 48000, 4096, 3.0, 120, inf, 2 },
        { "an infinite tempo", 48000, 64, 1.0, inf, 4, 1 },
        { "a tempo that is not a number", 48000, 64, 1.0, nan, 4, 1 },
        { "a position that is not a number", 48000, 64, nan, 120, 4, 1 },
        { "an infinite position", 48000, 64, inf, 120, 4, 1 },
        { "a subnormal sample rate", 4.9e-324, 64, 1.0, 120, 4, 1 },
        { "an empty range", 48000, 0, 1.0, 120, 4, 1 },
    };

    for (const auto& k : cases)
    {
        for (int chaosType : { 0, 1 })
        {
            EnginePair engines (12345u, k.rate);
            engines.map.hardware.density[0] = engines.map.own.density[0] = 230;
            engines.map.hardware.chaos = engines.map.own.chaos = 200;
            engines.map.chaosType = (std::uint8_t) chaosType;
            engines.mapRef = engines.map;
            engines.euclid.applySettings (0, 7, 5, 2);
            engines.euclidRef.applySettings (0, 7, 5, 2);

            // Twice in a row, so the second call continues from the first one's state.
            for (int pass = 0; pass < 2; ++pass)
            {
                const double ppq = k.ppq + pass * k.n * k.bpm / (k.rate * 60.0);
                EXPECT_EQ (engines.processMap (kCapacity, k.n, ppq, k.bpm, true), "") << k.name << ", chaos type " << chaosType;
                EXPECT_EQ (engines.processEuclid (0, kCapacity, k.n, ppq, k.bpm, true, k.reset, k.barLength), "")
                    << k.name << ", chaos type " << chaosType;
            }
        }
    }
}

TEST (DrumsWalkEquivalence, TheSearchIgnoresHowWrongTheGuessIs)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    struct Case { int known, end, answer; };
    const Case cases[] = { { 0, 4096, 1 }, { 0, 4096, 2 }, { 0, 4096, 3000 }, { 0, 4096, 4095 }, { 0, 4096, 4096 },
                           { 100, 101, 101 }, { 5, 7, 6 }, { 5, 7, 7 }, { -1, 10, 0 } };
    const double guesses[] = { 0, 1, 2, 2999, 3000, 3001, 4095, 4096, 5000, -7, nan, inf, -inf, 1.0e300 };

    for (const auto& k : cases)
        for (double guess : guesses)
        {
            int tests = 0;
            const int found = firstSampleWhere (k.known, k.end, guess, [&] (int j)
            {
                EXPECT_GT (j, k.known);
                EXPECT_LT (j, k.end);
                ++tests;
                return j >= k.answer;
            });
            EXPECT_EQ (found, k.answer) << "known " << k.known << ", end " << k.end << ", guess " << guess;
            EXPECT_LE (tests, 30) << "a wrong guess ends in bisection";
        }
}
