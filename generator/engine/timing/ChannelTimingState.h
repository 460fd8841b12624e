#pragma once

#include <cstdint>
#include <random>
#include <vector>

// Receives the note-offs that the delay queue lets go outside the normal release (pruning, resync).
struct DelayedNoteOffSink
{
    virtual void addNoteOff (std::uint8_t status, std::uint8_t note, std::uint8_t velocity, int sample) = 0;

protected:
    ~DelayedNoteOffSink() = default;
};

// A short MIDI message waiting in a channel's delay queue for its due sample.
struct DelayedEvent
{
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::int64_t dueSample = 0; // on the blockStart time line
    std::int32_t tag = 0;       // stored, not read

    bool isNoteOff() const;
};

// Late shift and humanise of one channel: hits wait here until their delayed sample comes due.
class ChannelTimingState
{
public:
    static constexpr int kMaxQueued = 10000;
    static constexpr std::int64_t kPruneHorizonSamples = 441000;

    // Seeds the humanise generator from the system's non-deterministic source.
    explicit ChannelTimingState (double sampleRate);
    ChannelTimingState (double sampleRate, std::uint32_t seed);

    double sampleRate = 44100.0;
    double bpm = 120.0;          // the channel's scaled tempo
    float shift = 63.0f;         // 0..126, 63 = none
    float humanize = 0.0f;       // 0..127
    std::int64_t blockStart = 0; // running sample count of the current block's first sample

    // Queues the message at blockStart + offset + delay and prunes; returns the humanise part of the delay.
    std::int64_t queueDelayedEvent (std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                                    int sampleOffset, int tag, DelayedNoteOffSink* out);
    // The late-shift delay in samples for the current shift and tempo.
    std::int64_t lateDelaySamples() const;
    void prune (DelayedNoteOffSink* out);

    // Hands events due in [blockStart, blockStart + n) to fn (status, data1, data2, sample), drops
    // overdue ones, keeps later ones in order, then moves blockStart on by n.
    template <typename Fn>
    void releaseDue (int numSamples, Fn&& fn)
    {
        const std::int64_t start = blockStart;
        const std::int64_t end = start + (numSamples > 0 ? numSamples : 0);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < queue.size(); ++i)
        {
            const auto& e = queue[i];
            if (e.dueSample >= end)
                queue[kept++] = e;
            else if (e.dueSample >= start)
            {
                auto sample = (int) (e.dueSample - start);
                if (sample > numSamples - 1)
                    sample = numSamples - 1;
                fn (e.status, e.data1, e.data2, sample < 0 ? 0 : sample);
            }
        }
        queue.resize (kept);
        blockStart = end;
    }

    // Queued note-offs go to out at sample 0 and the queue is emptied; blockStart stays.
    void flushNoteOffs (DelayedNoteOffSink& out);

    const std::vector<DelayedEvent>& queued() const { return queue; }

    // One draw of the humanise distribution (mean 0, deviation 1).
    float nextNormal();

private:
    void removeFront (std::size_t count, DelayedNoteOffSink* out);

    std::vector<DelayedEvent> queue;
    std::mt19937 random;
    bool hasSpareNormal = false;
    float spareNormal = 0.0f;
};
