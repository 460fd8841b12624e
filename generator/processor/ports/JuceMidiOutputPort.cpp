#include "generator/processor/ports/JuceMidiOutputPort.h"

JuceMidiOutputPort::JuceMidiOutputPort (std::unique_ptr<juce::MidiOutput> out)
    : output (std::move (out))
{
    output->startBackgroundThread();
    forwarder = std::thread ([this] { forward(); });
}

JuceMidiOutputPort::~JuceMidiOutputPort()
{
    stopBackgroundSender();
}

void JuceMidiOutputPort::sendBlock (const juce::MidiBuffer& buffer, double startMs, double sampleRate)
{
    if (! running.load (std::memory_order_acquire))
        return;

    const double msPerSample = 1000.0 / (sampleRate > 0.0 ? sampleRate : 44100.0);
    bool queued = false;

    for (const auto metadata : buffer)
    {
        if (metadata.numBytes < 1 || metadata.numBytes > 3)
            continue;

        const auto scope = fifo.write (1);
        if (scope.blockSize1 + scope.blockSize2 == 0)
            break; // full: the rest of the block is dropped

        auto& m = storage[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        m.size = (std::uint8_t) metadata.numBytes;
        for (int i = 0; i < 3; ++i)
            m.bytes[i] = i < metadata.numBytes ? metadata.data[i] : 0;
        m.timeMs = startMs + metadata.samplePosition * msPerSample;
        queued = true;
    }

    if (queued)
        wake.signal();
}

void JuceMidiOutputPort::forward()
{
    juce::MidiBuffer one;
    one.ensureSize (16);

    while (running.load (std::memory_order_acquire))
    {
        wake.wait (100);

        while (fifo.getNumReady() > 0)
        {
            TimedMessage m;
            {
                const auto scope = fifo.read (1);
                m = storage[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
            }
            one.clear();
            one.addEvent (m.bytes, m.size, 0);
            output->sendBlockOfMessages (one, m.timeMs, 1000.0);
        }
    }
}

void JuceMidiOutputPort::stopBackgroundSender()
{
    running.store (false, std::memory_order_release);
    wake.signal();
    if (forwarder.joinable())
        forwarder.join();
    output->stopBackgroundThread();
}
