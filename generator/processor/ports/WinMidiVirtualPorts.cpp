#include "generator/processor/ports/WinMidiVirtualPorts.h"

#include "generator/processor/ports/JuceVirtualMidiBackend.h"
#include "generator/processor/ports/VirtualPortMessage.h"
#include "generator/processor/link/WakeSignal.h"

#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

class WinMidiVirtualPorts::Impl
{
public:
    explicit Impl (std::unique_ptr<VirtualMidiBackend> b) : backend (std::move (b)) {}

    bool open (const std::shared_ptr<Impl>& self, const juce::StringArray& names, const juce::String& input);
    void close();
    void pushMessage (int port, const std::uint8_t* bytes, int numBytes, double blockTimeMs, double eventTimeMs) noexcept;

    void setMessageCallback (std::function<void (const juce::MidiMessage&)>&& callback)
    {
        const std::lock_guard<std::mutex> guard (callbackLock);
        messageCallback = std::move (callback);
        callback = nullptr;
    }

    std::atomic<int> portCount { 0 };
    std::atomic<bool> ready { false };
    std::atomic<bool> running { false };
    std::atomic<bool> failed { false };
    std::atomic<bool> finished { false };

private:
    void run();
    bool createDevices();
    void pump();
    void onMessageReceived (std::uint32_t word);

    std::unique_ptr<VirtualMidiBackend> backend;
    juce::StringArray portNames;
    juce::String inputName;

    std::mutex callbackLock; // message thread installs, the platform thread calls
    std::function<void (const juce::MidiMessage&)> messageCallback;

    std::array<VirtualPortMessage, queueSize> storage {};
    juce::AbstractFifo fifo { queueSize };
    WakeSignal wake;

    // Worker only.
    std::vector<std::uint64_t> lastTicks;
    double ticksPerMs = 0.0;
    double lastBlockTime = -1.0;
    double anchor = 0.0;
    double latest = 0.0;

    juce::WaitableEvent readyEvent;
    juce::WaitableEvent finishedEvent;
    std::thread worker;
};

bool WinMidiVirtualPorts::Impl::open (const std::shared_ptr<Impl>& self, const juce::StringArray& names, const juce::String& input)
{
    if (! backend->isPlatformSupported())
        return false;
    if (running.load())
        return ready.load();
    if (names.size() < requiredPortCount)
        return false;

    portNames.clearQuick();
    for (int i = 0; i < requiredPortCount; ++i)
        portNames.add (names[i]);
    inputName = input;
    portCount.store (requiredPortCount);

    running.store (true);
    try
    {
        worker = std::thread ([share = self] { share->run(); });
    }
    catch (...)
    {
        running.store (false);
        return false;
    }

    if (! readyEvent.wait ((double) openTimeoutMs))
        failed.store (true); // a late success leaves the ports unused

    return ready.load() && ! failed.load();
}

void WinMidiVirtualPorts::Impl::close()
{
    if (! running.exchange (false))
        return;
    // After close no input reaches the owner, even from a worker that has to be left behind.
    setMessageCallback (nullptr);
    wake.signal();
    if (! worker.joinable())
        return;

    finishedEvent.wait ((double) closeTimeoutMs);
    if (finished.load())
        worker.join();
    else
        worker.detach(); // it ends by itself and drops its own share
}

void WinMidiVirtualPorts::Impl::run()
{
    ready.store (createDevices());
    readyEvent.signal();

    while (running.load())
    {
        wake.wait (100);
        pump();
    }

    backend->destroyDevices();
    finished.store (true);
    finishedEvent.signal();
}

bool WinMidiVirtualPorts::Impl::createDevices()
{
    if (! backend->isServiceAvailable())
        return false;
    if (! backend->openSession ("Tessarin Kovo"))
        return false;

    const int count = portCount.load();
    for (int i = 0; i < count; ++i)
        if (! backend->createOutputPort (portNames[i]))
            return false;

    ticksPerMs = (double) backend->getTimestampFrequency() / 1000.0;
    lastTicks.assign ((size_t) count, 0);
    lastBlockTime = -1.0;
    anchor = 0.0;
    latest = 0.0;

    if (! backend->createInputPort (inputName))
        return true; // outputs work; nothing can be received

    return backend->registerInputHandler ([this] (std::uint32_t word) { onMessageReceived (word); });
}

void WinMidiVirtualPorts::Impl::pump()
{
    if (! ready.load())
        return;

    const double nowMs = backend->getMillisecondCounter();
    const std::uint64_t nowTicks = backend->getTimestamp();

    while (fifo.getNumReady() > 0)
    {
        const auto scope = fifo.read (1);
        const auto& m = storage[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];

        // No message of a block goes out before the latest time already given to an earlier block.
        if (m.blockTimeMs != lastBlockTime)
        {
            anchor = latest;
            lastBlockTime = m.blockTimeMs;
        }
        const double t = juce::jmax (anchor, m.eventTimeMs);
        latest = juce::jmax (latest, t);

        std::uint64_t ticks = nowTicks;
        if (t > nowMs)
            ticks = (std::uint64_t) ((std::int64_t) nowTicks + std::llround ((t - nowMs) * ticksPerMs));

        const auto port = (size_t) m.port;
        ticks = juce::jmax (ticks, lastTicks[port]);

        const std::uint32_t word = 0x20000000u | (std::uint32_t) m.status << 16 | (std::uint32_t) m.data1 << 8 | m.data2;
        if ((backend->sendMessage (m.port, ticks, word) & VirtualMidiBackend::timestampOutOfRange) != 0)
            backend->sendMessage (m.port, nowTicks, word);
        else
            lastTicks[port] = ticks;
    }
}

void WinMidiVirtualPorts::Impl::onMessageReceived (std::uint32_t word)
{
    const std::lock_guard<std::mutex> guard (callbackLock);
    if (! messageCallback)
        return;
    if ((word >> 28) != 2)
        return; // only MIDI 1.0 channel voice packets

    // Program change and channel pressure carry one data byte, the other channel messages two.
    const std::uint8_t bytes[3] = { (std::uint8_t) (word >> 16), (std::uint8_t) (word >> 8), (std::uint8_t) word };
    const juce::MidiMessage message (bytes, juce::MidiMessage::getMessageLengthFromFirstByte (bytes[0]), 0.0);
    messageCallback (message);
}

void WinMidiVirtualPorts::Impl::pushMessage (int port, const std::uint8_t* bytes, int numBytes, double blockTimeMs, double eventTimeMs) noexcept
{
    if (! ready.load (std::memory_order_acquire) || failed.load (std::memory_order_acquire))
        return;
    if (port < 0 || port >= portCount.load (std::memory_order_relaxed) || numBytes < 1 || numBytes > 3 || bytes == nullptr)
        return;

    {
        const auto scope = fifo.write (1);
        if (scope.blockSize1 + scope.blockSize2 == 0)
            return; // full
        auto& m = storage[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        m.port = port;
        m.status = bytes[0];
        m.data1 = numBytes > 1 ? bytes[1] : 0;
        m.data2 = numBytes > 2 ? bytes[2] : 0;
        m.blockTimeMs = blockTimeMs;
        m.eventTimeMs = eventTimeMs;
    }
    // Committed before the wake, so the worker never wakes to an empty queue.
    wake.signal();
}

WinMidiVirtualPorts::WinMidiVirtualPorts()
    : WinMidiVirtualPorts (std::make_unique<JuceVirtualMidiBackend>())
{
}

WinMidiVirtualPorts::WinMidiVirtualPorts (std::unique_ptr<VirtualMidiBackend> backend)
    : impl (std::make_shared<Impl> (std::move (backend)))
{
}

WinMidiVirtualPorts::~WinMidiVirtualPorts()
{
    close();
}

bool WinMidiVirtualPorts::open (const juce::StringArray& portNames, const juce::String& inputName)
{
    return impl->open (impl, portNames, inputName);
}

void WinMidiVirtualPorts::setMessageCallback (std::function<void (const juce::MidiMessage&)>&& callback)
{
    impl->setMessageCallback (std::move (callback));
}

void WinMidiVirtualPorts::close()
{
    impl->close();
}

bool WinMidiVirtualPorts::isReady() const noexcept
{
    return impl->ready.load();
}

bool WinMidiVirtualPorts::hasFailed() const noexcept
{
    return impl->failed.load();
}

int WinMidiVirtualPorts::getPortCount() const noexcept
{
    return impl->portCount.load();
}

void WinMidiVirtualPorts::pushMessage (int port, const std::uint8_t* bytes, int numBytes, double blockTimeMs, double eventTimeMs) noexcept
{
    impl->pushMessage (port, bytes, numBytes, blockTimeMs, eventTimeMs);
}
