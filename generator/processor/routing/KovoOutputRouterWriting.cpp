#include "generator/processor/routing/KovoOutputRouter.h"

#include "generator/engine/NoteDestination.h"

// The audio thread's side of the router: its buffers, the writers of every note the sink sends it,
// and the output stage that sends the ports' buffers.

namespace
{
// Every note the host receives is on the drum channel of General MIDI; the "DRUMS" port likewise.
constexpr int kHostDrumChannel = 10;
constexpr int kDrumsPortChannel = 10;
} // namespace

void KovoOutputRouter::prepare (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    for (int i = 0; i < numOutputs; ++i)
    {
        harmonicBuffers[i].ensureSize (bufferBytes);
        drumBuffers[i].ensureSize (bufferBytes);
    }
    drumsBuffer.ensureSize (bufferBytes);
    harmonicHostCopy.ensureSize (bufferBytes);
}

void KovoOutputRouter::clearDrumPortBuffers() noexcept
{
    for (auto& b : drumBuffers)
        b.clear();
    drumsBuffer.clear();
}

void KovoOutputRouter::clearHarmonicBuffers() noexcept
{
    for (auto& b : harmonicBuffers)
        b.clear();
    harmonicHostCopy.clear();
}

std::int64_t KovoOutputRouter::harmonicTarget (int channel) const noexcept
{
    if (! validOutput (channel))
        return -1;
    const auto& r = harmonicCurrent[channel];
    if (r.code < 0 || (r.device == nullptr && r.virtualIndex < 0))
        return -1;
    return ((std::int64_t) r.code << 8) | juce::jlimit (1, 16, r.channel);
}

std::int64_t KovoOutputRouter::drumOutputTarget (int channel) const noexcept
{
    if (! validOutput (channel))
        return -1;
    const auto& r = drumCurrent[channel];
    if (r.code < 0 || (r.device == nullptr && r.virtualIndex < 0))
        return -1;
    return ((std::int64_t) r.code << 8) | juce::jlimit (1, 16, r.channel);
}

juce::MidiBuffer* KovoOutputRouter::harmonicBufferForCode (int code) noexcept
{
    for (int i = 0; i < numOutputs; ++i)
        if (harmonicCurrent[i].code == code)
            return &harmonicBuffers[i];
    return nullptr;
}

juce::MidiBuffer* KovoOutputRouter::drumBufferForCode (int code) noexcept
{
    for (int i = 0; i < numOutputs; ++i)
        if (drumCurrent[i].code == code)
            return &drumBuffers[i];
    return nullptr;
}

void KovoOutputRouter::addNoteToMidiBuffer (juce::MidiBuffer& buffer, const core::modules::midi::NoteSinkEvent& note, int channel) noexcept
{
    const bool on = note.type == 0;
    const auto ch = (std::uint8_t) (juce::jlimit (1, 16, channel) - 1);
    const std::uint8_t bytes[3] = { (std::uint8_t) ((on ? 0x90 : 0x80) | ch),
                                    (std::uint8_t) (note.note & 0x7f),
                                    (std::uint8_t) (on ? juce::jmin (127, (int) note.velocity) : 0) };
    buffer.addEvent (bytes, 3, juce::jmax (0, (int) note.offset));
}

bool KovoOutputRouter::writeHostNote (const core::modules::midi::NoteSinkEvent& note) noexcept
{
    if (hostBuffer == nullptr)
        return false;
    addNoteToMidiBuffer (*hostBuffer, note, kHostDrumChannel);
    return true;
}

void KovoOutputRouter::writeHostNoteOff (std::uint8_t status, std::uint8_t note, std::uint8_t velocity, int offset) noexcept
{
    if (hostBuffer == nullptr)
        return;
    const std::uint8_t bytes[3] = { (std::uint8_t) ((status & 0xf0) | (kHostDrumChannel - 1)), note, velocity };
    hostBuffer->addEvent (bytes, 3, juce::jmax (0, offset));
}

void KovoOutputRouter::writeDrumOutputNote (int code, int channel, const core::modules::midi::NoteSinkEvent& note) noexcept
{
    if (auto* buffer = drumBufferForCode (code))
        addNoteToMidiBuffer (*buffer, note, channel);
}

void KovoOutputRouter::writeHarmonicOutputNote (int code, int channel, const core::modules::midi::NoteSinkEvent& note) noexcept
{
    if (auto* buffer = harmonicBufferForCode (code))
        addNoteToMidiBuffer (*buffer, note, channel);
}

void KovoOutputRouter::writeDrumsPortNote (const core::modules::midi::NoteSinkEvent& note) noexcept
{
    addNoteToMidiBuffer (drumsBuffer, note, kDrumsPortChannel);
}

void KovoOutputRouter::writeHarmonicHostCopy (int channel, const core::modules::midi::NoteSinkEvent& note) noexcept
{
    addNoteToMidiBuffer (harmonicHostCopy, note, channel);
}

void KovoOutputRouter::writeLinkNote (int receiver, int lane, const core::modules::midi::NoteSinkEvent& note) noexcept
{
    if (link == nullptr)
        return;
    if (note.type == 0)
        link->queueNoteOn (receiver, note.note, note.velocity, (int) note.sourceId, lane,
                           (int) juce::jmin<std::uint64_t> (note.extra, (std::uint64_t) std::numeric_limits<int>::max()));
    else
        link->queueNoteOff (receiver, note.note, (int) note.sourceId, lane);
}

void KovoOutputRouter::addHarmonicCopyToHost() noexcept
{
    if (hostBuffer != nullptr)
        hostBuffer->addEvents (harmonicHostCopy, 0, -1, 0);
}

void KovoOutputRouter::sendBuffer (const HarmonicOutputRecord& record, juce::MidiBuffer& buffer, double nowMs) noexcept
{
    if (record.device != nullptr)
    {
        record.device->sendBlock (buffer, nowMs, sampleRate);
    }
    else if (record.virtualIndex >= 0 && areVirtualPortsReady() && virtualPorts->getPortCount() > record.virtualIndex)
    {
        const double msPerSample = 1000.0 / sampleRate;
        for (const auto metadata : buffer)
            virtualPorts->pushMessage (record.virtualIndex, metadata.data, metadata.numBytes, nowMs,
                                       nowMs + metadata.samplePosition * msPerSample);
    }
    buffer.clear();
}

void KovoOutputRouter::adoptHarmonic (int output,
                                      core::modules::midi::NoteScheduler& scheduler,
                                      core::modules::midi::NoteScheduler::NoteSink& sink,
                                      double nowMs) noexcept
{
    const auto next = harmonicPending[output].load();
    auto& current = harmonicCurrent[output];
    if (next.code == current.code && next.channel == current.channel)
    {
        current.device = next.device;
        current.virtualIndex = next.virtualIndex;
        return;
    }

    // What sounds on the old routing ends there first.
    core::modules::midi::NoteFilter filter;
    filter.kind = harmonicNote;
    filter.sourceId = output;
    scheduler.cancelMatching (filter, 0, sink);
    for (int j = 0; j < numOutputs; ++j)
    {
        if (harmonicCurrent[j].code == current.code)
        {
            if (! harmonicBuffers[j].isEmpty())
                sendBuffer (harmonicCurrent[j], harmonicBuffers[j], nowMs);
            break;
        }
    }
    current = next;
}

void KovoOutputRouter::adoptDrum (int output,
                                  core::modules::midi::NoteScheduler& scheduler,
                                  core::modules::midi::NoteScheduler::NoteSink& sink,
                                  double nowMs) noexcept
{
    const auto next = drumPending[output].load();
    auto& current = drumCurrent[output];
    if (next.code == current.code && next.channel == current.channel)
    {
        current.device = next.device;
        current.virtualIndex = next.virtualIndex;
        return;
    }

    if (current.code >= 0)
    {
        core::modules::midi::NoteFilter filter;
        filter.kind = drumOutputNote;
        filter.target = ((std::int64_t) current.code << 8) | juce::jlimit (1, 16, current.channel);
        filter.sourceId = output;
        scheduler.cancelMatching (filter, 0, sink);
        for (int j = 0; j < numOutputs; ++j)
        {
            if (drumCurrent[j].code == current.code)
            {
                if (! drumBuffers[j].isEmpty())
                    sendBuffer (drumCurrent[j], drumBuffers[j], nowMs);
                break;
            }
        }
    }
    current = next;
}

void KovoOutputRouter::runOutputStage (core::modules::midi::NoteScheduler& scheduler,
                                       core::modules::midi::NoteScheduler::NoteSink& sink,
                                       double nowMs) noexcept
{
    for (int i = 0; i < numOutputs; ++i)
        if (! harmonicBuffers[i].isEmpty())
            sendBuffer (harmonicCurrent[i], harmonicBuffers[i], nowMs);

    for (int i = 0; i < numOutputs; ++i)
        if (harmonicPending[i].flag.exchange (0, std::memory_order_acq_rel) != 0)
            adoptHarmonic (i, scheduler, sink, nowMs);

    for (int i = 0; i < numOutputs; ++i)
        if (! drumBuffers[i].isEmpty())
            sendBuffer (drumCurrent[i], drumBuffers[i], nowMs);

    if (! drumsBuffer.isEmpty())
        sendBuffer ({ nullptr, kDrumsPortChannel, drumsPortIndex, drumsPortIndex }, drumsBuffer, nowMs);

    for (int i = 0; i < numOutputs; ++i)
        if (drumPending[i].flag.exchange (0, std::memory_order_acq_rel) != 0)
            adoptDrum (i, scheduler, sink, nowMs);

    audioBlockCount.fetch_add (1);
}
