#include "generator/engine/timing/ChannelTimingState.h"

#include "generator/engine/timing/ChannelClock.h"

#include <algorithm>
#include <cmath>

bool DelayedEvent::isNoteOff() const
{
    const auto type = status & 0xf0;
    return type == 0x80 || (type == 0x90 && data2 == 0);
}

ChannelTimingState::ChannelTimingState (double rate)
    : ChannelTimingState (rate, std::random_device {}())
{
}

ChannelTimingState::ChannelTimingState (double rate, std::uint32_t seed)
    : sampleRate (rate), random (seed)
{
    queue.reserve (kMaxQueued + 1);
}

float ChannelTimingState::nextNormal()
{
    if (hasSpareNormal)
    {
        hasSpareNormal = false;
        return spareNormal;
    }
    auto uniform = [this] { return (float) (random() >> 8) * (1.0f / 16777216.0f) * 2.0f - 1.0f; };
    float u, v, s;
    do
    {
        u = uniform();
        v = uniform();
        s = u * u + v * v;
    } while (s >= 1.0f || s == 0.0f);
    const float m = std::sqrt (-2.0f * std::log (s) / s);
    spareNormal = v * m;
    hasSpareNormal = true;
    return u * m;
}

std::int64_t ChannelTimingState::lateDelaySamples() const
{
    if (bpm <= 0.0)
        return 0;
    const double samplesPerBeat = sampleRate * 60.0 / bpm;
    return (std::int64_t) (samplesPerBeat * lateShiftTicksForShift (shift) / kTicksPerBeat);
}

std::int64_t ChannelTimingState::queueDelayedEvent (std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                                                    int sampleOffset, int tag, DelayedNoteOffSink* out)
{
    const double samplesPerBeat = bpm > 0.0 ? sampleRate * 60.0 / bpm : 0.0;
    const std::int64_t late = lateDelaySamples();
    const float h = std::clamp (humanize, 0.0f, 127.0f);
    std::int64_t human = 0;
    if (h >= 0.05f)
        human = (std::int64_t) ((double) nextNormal() * (h / 127.0) * samplesPerBeat * 0.125);
    std::int64_t delay = late + human;
    if (delay < 1)
        delay = 0;

    DelayedEvent e;
    e.status = status;
    e.data1 = data1;
    e.data2 = data2;
    e.dueSample = blockStart + sampleOffset + delay;
    e.tag = tag;
    queue.push_back (e);
    prune (out);
    return human;
}

void ChannelTimingState::removeFront (std::size_t count, DelayedNoteOffSink* out)
{
    if (out != nullptr)
        for (std::size_t i = 0; i < count; ++i)
            if (queue[i].isNoteOff())
                out->addNoteOff (queue[i].status, queue[i].data1, queue[i].data2, 0);
    queue.erase (queue.begin(), queue.begin() + (std::ptrdiff_t) count);
}

void ChannelTimingState::prune (DelayedNoteOffSink* out)
{
    const std::int64_t horizon = blockStart - kPruneHorizonSamples;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < queue.size(); ++i)
    {
        const auto e = queue[i];
        if (e.dueSample < horizon)
        {
            if (out != nullptr && e.isNoteOff())
                out->addNoteOff (e.status, e.data1, e.data2, 0);
        }
        else
            queue[kept++] = e;
    }
    queue.resize (kept);

    if (queue.size() > (std::size_t) kMaxQueued)
        removeFront (queue.size() - (std::size_t) kMaxQueued, out);
}

void ChannelTimingState::flushNoteOffs (DelayedNoteOffSink& out)
{
    for (const auto& e : queue)
        if (e.isNoteOff())
            out.addNoteOff (e.status, e.data1, e.data2, 0);
    queue.clear();
}
