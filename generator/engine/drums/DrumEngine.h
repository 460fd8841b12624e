#pragma once

#include "core/modules/midi/NoteScheduler.h"
#include "generator/engine/ChannelSet.h"
#include "generator/engine/MinimalStandardRandom.h"
#include "generator/engine/drums/BlockActivityReport.h"
#include "generator/engine/drums/DrumChannel.h"
#include "generator/engine/drums/DrumHit.h"
#include "generator/engine/drums/DrumParameterPointers.h"
#include "generator/engine/drums/LinearDrummer.h"
#include "generator/engine/drums/MasterModifiers.h"
#include "generator/engine/drums/VelocityBender.h"
#include "generator/engine/euclidean/EuclideanGenerator.h"
#include "generator/engine/timing/ChannelClock.h"
#include "generator/engine/timing/ChannelTimingState.h"

#include <atomic>
#include <cstdint>
#include <memory>

class TransportState;

// One seed per random source of the drum side; fromRandomDevice() for the real thing, fixed values
// in tests.
struct DrumEngineSeeds
{
    std::uint32_t drumMap[6] = { 1, 2, 3, 4, 5, 6 };
    std::uint32_t velocity[6] = { 11, 12, 13, 14, 15, 16 };
    std::uint32_t humanize[6] = { 21, 22, 23, 24, 25, 26 };
    std::uint32_t gate = 31;

    static DrumEngineSeeds fromRandomDevice();
};

// What one block hands to the drum stages. Built by the processing block on the stack.
struct DrumBlock
{
    TransportState& transport;                            // its channelResync flags are consumed here
    core::modules::midi::NoteScheduler& scheduler;
    core::modules::midi::NoteScheduler::NoteSink& sink;
    DelayedNoteOffSink& hostOut;                          // note-offs let go by the delay queues
    BlockActivityReport& report;
    ActivityListeners listeners;
    int swingGrid = 3;                                    // "swing_grid" 0..5
    int linearGrid = 2;                                   // "linear_grid" 0..5
};

// The generator's drum side: six channels with their drum maps, Euclidean generators, clocks and
// delay queues, the master modifiers, the gates, linear drumming, velocities and the bender.
//
// Owned by the processor; everything but the calls marked otherwise runs on the audio thread.
// Per block, in this order:
//   updateMasterModifiers()                    before anything reads the effective values
//   resyncChannels()                           when a resync was requested
//   refreshEngineParameters()                  when a refresh was requested (also from prepareToPlay)
//   beginBlock()                               after the transport update (bender phase)
//   resyncChannels()                           when just stopped or any channel restart flag is set
//   clearHarmonicTriggers(), generateChannelBlock (c) for c = 0..5, processHits()
//   endBlock()                                 then resyncChannels() again when just stopped
//   harmonicTriggers() / numHarmonicTriggers() sorted with sortHarmonicTriggers() for the harmonic side
class DrumEngine
{
public:
    static constexpr int kNumChannels = ChannelSet::kNumChannels;
    static constexpr int kMaxEngineHits = 128;     // per channel and block, each stream
    static constexpr int kMaxHits = 1536;          // hit list and set-aside list
    static constexpr int kMaxHarmonicTriggers = 96;
    static constexpr int kMaxDueEvents = 1536;

    struct BlendedHit
    {
        std::uint32_t sample = 0;
        std::uint8_t note = 0;
        std::uint8_t velocity = 0;
    };

    explicit DrumEngine (const DrumEngineSeeds& seeds = DrumEngineSeeds::fromRandomDevice(), double sampleRate = 44100.0);

    // Filled by the processor once, before processing.
    DrumParameterPointers params;

    // Sample rate into the drum maps, delay queues, Euclidean generator and linear drummer; clears
    // the linear windows.
    void prepareToPlay (double sampleRate);

    void updateMasterModifiers() noexcept;
    // chaosType: 1 hardware, else own.
    void refreshEngineParameters (int chaosType) noexcept;
    void beginBlock (const TransportState& transport) noexcept;

    // Restarts the note side: cancels drum notes (kinds 1..5), zeroes the running sample count,
    // clears the linear windows and lets the delay queues' note-offs go at sample 0.
    void resyncChannels (core::modules::midi::NoteScheduler& scheduler,
                         core::modules::midi::NoteScheduler::NoteSink& sink, DelayedNoteOffSink& hostOut) noexcept;

    void generateChannelBlock (int c, DrumBlock& block) noexcept;
    void applyPreGate (int c, std::uint32_t sampleOffset, int note, std::uint8_t velocity, DrumBlock& block) noexcept;
    // Linear drumming, post-gate, velocities and scheduling; consumes the hit list.
    void processHits (DrumBlock& block) noexcept;

    void endBlock (int numSamples) noexcept { runningSampleCount += numSamples; }

    // Any thread: the linear grid or a priority changed.
    void requestLinearSettingsUpdate() noexcept { linearSettingsChanged.store (true); }

    // Length of the channel's drum note for a kit at the transport tempo (120 when not positive).
    double noteLengthSamples (int c, int kit, double bpm, double sampleRate) const noexcept;
    int activeKit() const noexcept;

    // Message thread: a master control's mode switch is off (k = 0 density .. 5 velocity level).
    bool isMasterBypassed (int k) const noexcept;

    void clearHarmonicTriggers() noexcept { harmonicTriggerCount = 0; }
    HarmonicTriggerEvent* harmonicTriggers() noexcept { return triggers; }
    int numHarmonicTriggers() const noexcept { return harmonicTriggerCount; }

    DrumChannel& channel (int c) noexcept { return *channels[c]; }
    LinearDrummer& linearDrummer() noexcept { return linear; }
    const MasterModifiers& modifiers() const noexcept { return master; }
    MinimalStandardRandom& gateRandom() noexcept { return gate; }
    bool benderSwitch (int c) const noexcept;

    std::int64_t getRunningSampleCount() const noexcept { return runningSampleCount; }

    // Whether the channel's last block sent its hits through the delay queue.
    bool usedLatePath (int c) const noexcept { return c >= 0 && c < kNumChannels && latePath[c]; }

private:
    static int collectOnsets (const std::uint32_t* samples, int count, std::uint32_t* out);
    void addHit (const DrumHit& hit) noexcept;
    void addHarmonicTrigger (int c, std::uint8_t velocity, std::uint32_t sampleOffset) noexcept;

    std::unique_ptr<DrumChannel> channels[kNumChannels];
    ChannelClock clocks[kNumChannels];
    std::unique_ptr<ChannelTimingState> timing[kNumChannels];
    EuclideanGenerator euclid;
    LinearDrummer linear;
    VelocityBender bender;
    MasterModifiers master;
    MinimalStandardRandom gate;

    std::uint8_t benderOn[kNumChannels] = { 1, 1, 1, 1, 1, 1 }; // cached order bd, bd_acc, sn, sn_acc, hh, hh_acc
    std::atomic<bool> linearSettingsChanged { true };
    double sampleRate = 44100.0;
    std::int64_t runningSampleCount = 0;

    // Per-block scratch.
    DrumMapHit mapRaw[kMaxEngineHits];
    int euclidRaw[kMaxEngineHits] = {};
    std::uint32_t mapSamples[kMaxEngineHits] = {};
    std::uint32_t euclidSamples[kMaxEngineHits] = {};
    std::uint32_t mapOnsets[kMaxEngineHits] = {};
    std::uint32_t euclidOnsets[kMaxEngineHits] = {};
    BlendedHit blended[2 * kMaxEngineHits];
    int blendedCount = 0;
    bool latePath[kNumChannels] = {};

    struct DueEvent
    {
        std::uint8_t status = 0;
        std::uint8_t data1 = 0;
        std::uint8_t data2 = 0;
        int sample = 0;
    };
    DueEvent due[kMaxDueEvents];

    DrumHit hits[kMaxHits];
    int hitCount = 0;
    DrumHit setAside[kMaxHits];

    HarmonicTriggerEvent triggers[kMaxHarmonicTriggers];
    int harmonicTriggerCount = 0;
};
