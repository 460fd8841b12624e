#include "receiver/ReceiverProcessor.h"

#include "core/bindings/filesystem/BoundedXmlReader.h"
#include "core/bindings/filesystem/DocumentLimits.h"
#include "link/LinkMessages.h"
#include "link/LinkSocket.h"
#include "link/ReceiverLinkReader.h"
#include "receiver/ReceiverEditor.h"
#include "receiver/ReceiverLinkHelpers.h"

#include <algorithm>

namespace
{
double hiResMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

// A saved id: 1 to 8 hexadecimal digits, else 0 (keep the drawn id).
std::uint32_t parseSavedId (const juce::String& text)
{
    const auto t = text.trim();
    if (t.isEmpty() || t.length() > 8 || ! t.containsOnly ("0123456789abcdefABCDEF"))
        return 0;
    return (std::uint32_t) t.getHexValue32();
}

constexpr int minEditorHeight = 400;
constexpr int maxEditorHeight = 1400;
} // namespace

ReceiverProcessor::ReceiverProcessor (Clock clockIn)
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      juce::Thread ("KovoReceiver"),
      clock (clockIn != nullptr ? clockIn : &hiResMs),
      colourScheme (ColorScheme::builtInDark()),
      message (std::make_unique<ReceiverLinkMessage>())
{
    const auto id = makeRandomId();
    linkId.store (id);
    hello.id.store (id);

    ensureThemeFolders();
    themeList = std::make_unique<ThemeList>();
    scanThemes (*themeList);
    selectThemeByName (*themeList, themeName, colourScheme);

    receiveBuffer.calloc ((std::size_t) receiveBufferSize);
}

ReceiverProcessor::~ReceiverProcessor()
{
    // The thread waits at most 5 ms on its socket per pass, so it sees the exit flag well within
    // the timeout; the socket is closed only once the thread, which may replace it, has stopped.
    signalThreadShouldExit();
    stopThread (shutdownTimeoutMs);

    if (socket != nullptr)
        socket->shutdown();

    themeName = {};
    themeList.reset();
    connections.clear();
    receiveBuffer.free();
    socket.reset();
}

//==============================================================================
void ReceiverProcessor::prepareToPlay (double, int)
{
    lastBlockMs.store (now());

    // The port is bound once per instance.
    if (prepared.load())
        return;

    prepareMs = now();

    std::unique_ptr<juce::DatagramSocket> bound;
    int port = firstPort;

    for (; port <= lastPort; ++port)
    {
        auto candidate = LinkSocket::make();
        if (bindLoopbackSocket (*candidate, port))
        {
            bound = std::move (candidate);
            break;
        }
    }

    if (bound == nullptr)
    {
        linkState.store ((int) ReceiverLinkState::noPort);
        return;
    }

    socket = std::move (bound);
    boundPort.store (port);
    hello.port = port;
    linkState.store ((int) ReceiverLinkState::unlinked);
    prepared.store (true);

    // The thread is created here rather than on the audio thread; it stays idle until the start
    // rule below lets the link begin.
    startThread (juce::Thread::Priority::highest);

    if (stateRestored.load())
        tryStartLinkThread();
}

void ReceiverProcessor::tryStartLinkThread()
{
    if (! prepared.load())
        return;

    bool expected = false;
    threadStarted.compare_exchange_strong (expected, true);
}

//==============================================================================
void ReceiverProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    if (! buffer.hasBeenCleared())
        buffer.clear();

    // Host MIDI never passes through.
    midi.clear();

    tryStartLinkThread();

    if (auto* playHead = getPlayHead())
    {
        if (const auto position = playHead->getPosition())
        {
            if (const auto seconds = position->getTimeInSeconds())
                hostTimeSeconds.store (*seconds);

            const bool isPlayingNow = position->getIsPlaying();
            playing.store (isPlayingNow);

            if (isPlayingNow && ! wasPlaying)
                transportStarted.store (true);
            else if (! isPlayingNow && wasPlaying)
                sendPanic (midi, PanicReason::transportStopped);

            wasPlaying = isPlayingNow;
        }
    }

    // After a stall the queued notes are stale: silence everything rather than play them late.
    const auto t = now();
    if (t - lastBlockMs.load() > stallMs && noteFifo.getNumReady() > 0)
    {
        sendPanic (midi, PanicReason::hostStalled);
        noteFifo.finishedRead (noteFifo.getNumReady());
    }
    lastBlockMs.store (t);

    if (panicRequested.exchange (false))
        sendPanic (midi, PanicReason::coordinatorLost);

    const auto scope = noteFifo.read (noteFifo.getNumReady());
    scope.forEach ([this, &midi] (int index)
    {
        const auto& e = noteBuffer[(std::size_t) index];
        const int channel = e.channel <= 1 ? 1 : std::min ((int) e.channel, 16);
        const int note = e.note & 0x7f;

        if (e.type == (std::uint8_t) LinkMessageType::noteOn && e.velocity > 0)
            midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) std::min ((int) e.velocity, 127)), 0);
        else if (e.type == (std::uint8_t) LinkMessageType::noteOff || e.type == (std::uint8_t) LinkMessageType::noteOn)
            midi.addEvent (juce::MidiMessage::noteOff (channel, note, (juce::uint8) 0), 0);
    });
}

void ReceiverProcessor::sendPanic (juce::MidiBuffer& midi, PanicReason reason)
{
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 120, 0), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 0);

    clearHeldRequest.store (true);
    panicTimeSeconds.store (hostTimeSeconds.load());
    panicReason.store ((std::uint8_t) reason);
    // Counted last, so whoever sees the new count also sees its time and reason.
    panicCount.fetch_add (1);
}

void ReceiverProcessor::pushLogEntry (std::uint8_t type, std::uint8_t note, std::uint8_t velocity,
                                      std::uint8_t slotIndex, std::uint8_t lane, std::uint8_t channel)
{
    const bool off = type == (std::uint8_t) LinkMessageType::noteOff
                  || (type == (std::uint8_t) LinkMessageType::noteOn && velocity == 0);

    if (! playing.load() && ! off)
        return;

    if (logFifo.getFreeSpace() < 1)
        return;

    const ReceiverLogEntry entry { hostTimeSeconds.load(), slotIndex, lane, channel, type, note, velocity, 0 };
    const auto scope = logFifo.write (1);
    scope.forEach ([this, &entry] (int index) { logBuffer[(std::size_t) index] = entry; });
}

bool ReceiverProcessor::pushNote (const QueuedNoteEvent& event) noexcept
{
    if (noteFifo.getFreeSpace() < 1)
        return false;

    const auto scope = noteFifo.write (1);
    scope.forEach ([this, &event] (int index) { noteBuffer[(std::size_t) index] = event; });
    return true;
}

int ReceiverProcessor::drainLog (std::vector<ReceiverLogEntry>& out)
{
    const auto scope = logFifo.read (logFifo.getNumReady());
    int count = 0;
    scope.forEach ([this, &out, &count] (int index)
    {
        out.push_back (logBuffer[(std::size_t) index]);
        ++count;
    });
    return count;
}

std::array<int, 6> ReceiverProcessor::copySlotGeneratorSeq() const
{
    const juce::SpinLock::ScopedLockType lock (patchbayLock);
    return slotGeneratorSeq;
}

PatchbaySnapshot ReceiverProcessor::makePatchbaySnapshot() const
{
    const int ownSeq = slot.load();
    const auto list = copyConnections();

    PatchbaySnapshot snapshot;
    if (ownSeq > 0)
        snapshot.receiverSeqs.push_back (ownSeq);

    snapshot.cables.reserve (list.size());
    for (const auto& c : list)
    {
        PatchCable cable;
        cable.letter = (char) c.letter;
        cable.lane = (char) c.lane;
        cable.channel = c.channel;
        cable.receiverSeq = ownSeq;
        cable.colour = c.colour;
        cable.active = false;
        snapshot.cables.push_back (cable);
    }
    return snapshot;
}

std::vector<RosterConnection> ReceiverProcessor::copyConnections() const
{
    const juce::SpinLock::ScopedLockType lock (patchbayLock);
    return connections;
}

//==============================================================================
void ReceiverProcessor::run()
{
    // Idle until the start rule fires, so a restored id is in place before the first hello.
    while (! threadStarted.load())
    {
        if (threadShouldExit())
            return;
        wait (socketWaitMs);
    }

    while (! threadShouldExit())
    {
        linkPass (now());

        if (socket == nullptr || socket->getRawSocketHandle() < 0)
            return;

        const int ready = socket->waitUntilReady (true, socketWaitMs);
        if (ready < 0)
            return;
        if (ready == 0)
            continue;

        juce::String sender;
        int senderPort = 0;
        const int size = socket->read (receiveBuffer.get(), receiveBufferSize, false, sender, senderPort);
        if (size < 0)
            return;
        if (size < 4)
            continue;

        handleDatagram (size, sender, now());
    }
}

void ReceiverProcessor::linkPass (double t)
{
    if (t - lastHelloMs >= helloPeriodMs)
    {
        lastHelloMs = t;
        sendHello();
    }

    if (linkState.load() == (int) ReceiverLinkState::linked && lastRosterMs > 0.0
        && t - lastRosterMs > coordinatorLostMs)
    {
        lastRosterMs = 0.0;
        linkState.store ((int) ReceiverLinkState::unlinked);
        panicRequested.store (true);
    }

    const auto state = (ReceiverLinkState) linkState.load();
    const double age = lastRosterMs > 0.0 ? t - lastRosterMs : t - prepareMs;

    ReceiverStatus s;
    if (state == ReceiverLinkState::noPort || state == ReceiverLinkState::poolExhausted
        || (state == ReceiverLinkState::linked && age < linkedRosterAgeMs))
        s = ReceiverStatus::normal;
    else
        s = age < coordinatorLostMs ? ReceiverStatus::looking : ReceiverStatus::coordinatorMissing;
    status.store ((int) s);

    if (clearHeldRequest.exchange (false))
        heldNotes.clear();

    heldNotes.expire (t, [this] (int note)
    {
        pushNote ({ (std::uint8_t) LinkMessageType::noteOff, (std::uint8_t) note, 0, 1 });
        pushLogEntry ((std::uint8_t) LinkMessageType::noteOff, (std::uint8_t) note, 0, 255, 255, 255);
    });
}

void ReceiverProcessor::sendHello()
{
    if (socket == nullptr || hello.rejected.load())
        return;

    hello.seq = slot.load();

    LinkHelloRecord record;
    record.type = hello.type;
    record.id = hello.id.load();
    record.port = hello.port;
    record.seq = hello.seq;
    const auto datagram = record.build();

    // A failed send is repaired by the next tick.
    socket->write (LinkSocket::loopbackAddress, LinkPorts::coordinator, datagram.data(), (int) datagram.size());
}

void ReceiverProcessor::handleDatagram (int size, const juce::String& sender, double t)
{
    using Kind = ReceiverLinkMessage::Kind;

    switch (ReceiverLinkReader::read (receiveBuffer.get(), size, sender, linkId.load(), *message))
    {
        case Kind::assignment:
            applyAssignment (*message);
            break;

        case Kind::roster:
            applyRoster (*message, t);
            break;

        case Kind::invalidRoster:
            badRosterCount.fetch_add (1);
            break;

        case Kind::idConflict:
        {
            const auto id = makeRandomId();
            linkId.store (id);
            hello.id.store (id);
            idRerolled.store (true);
            break;
        }

        case Kind::poolExhausted:
            hello.rejected.store (true);
            linkState.store ((int) ReceiverLinkState::poolExhausted);
            break;

        case Kind::note:
            applyNote (*message, t);
            break;

        case Kind::ignored:
            break;
    }
}

void ReceiverProcessor::applyAssignment (const ReceiverLinkMessage& m)
{
    auto fresh = LinkSocket::make();

    // Fails for example when this receiver already holds the port; the coordinator asks again.
    if (! bindLoopbackSocket (*fresh, m.assignment.port))
        return;

    socket->shutdown();
    socket = std::move (fresh);
    assignedPort.store (m.assignment.port);
    hello.port = m.assignment.port;

    // A refused receiver stays refused.
    if (linkState.load() != (int) ReceiverLinkState::poolExhausted)
        linkState.store ((int) ReceiverLinkState::linked);

    if (m.assignment.seq != 0)
        slot.store (m.assignment.seq);
}

void ReceiverProcessor::applyRoster (ReceiverLinkMessage& m, double t)
{
    lastRosterMs = t;

    const auto id = linkId.load();
    auto own = std::find_if (m.roster.receivers.begin(), m.roster.receivers.end(),
                             [id] (const RosterReceiverEntry& e) { return e.id == id; });
    if (own == m.roster.receivers.end())
        return;

    if (own->seq > 0)
        slot.store (own->seq);

    if (linkState.load() == (int) ReceiverLinkState::unlinked)
        linkState.store ((int) ReceiverLinkState::linked);

    std::array<int, 6> seqs {};
    for (std::size_t j = 0; j < seqs.size(); ++j)
    {
        const auto generatorId = own->slots[j].generatorId;
        if (generatorId == 0)
            continue;

        for (const auto& g : m.roster.generators)
        {
            if (g.id == generatorId)
            {
                seqs[j] = g.seq;
                break;
            }
        }
    }

    {
        const juce::SpinLock::ScopedLockType lock (patchbayLock);
        slotGeneratorSeq = seqs;
        // Swapped, so the old list is freed outside the lock.
        connections.swap (own->connections);
    }
}

void ReceiverProcessor::applyNote (const ReceiverLinkMessage& m, double t)
{
    const auto& n = m.note;

    pushNote ({ n.type, n.note, n.velocity, 1 });
    pushLogEntry (n.type, n.note, n.velocity, n.slot, n.lane, n.channel);

    if (n.note >= HungNoteGuard::numNotes)
        return;

    if (n.type == (std::uint8_t) LinkMessageType::noteOff || n.velocity == 0)
        heldNotes.noteOff (n.note);
    else
        heldNotes.noteOn (n.note, n.velocity, n.hasDuration ? n.durationMs : 0, t);
}

//==============================================================================
juce::AudioProcessorEditor* ReceiverProcessor::createEditor()
{
    return new ReceiverEditor (*this);
}

void ReceiverProcessor::getStateInformation (juce::MemoryBlock& dest)
{
    juce::XmlElement xml ("KovoReceiverState");
    xml.setAttribute ("uuid", juce::String::toHexString ((juce::int64) linkId.load()));
    xml.setAttribute ("editorHeight", editorHeight.load());
    xml.setAttribute ("displayMode", displayMode.load());
    xml.setAttribute ("themeName", getThemeName());
    copyXmlToBinary (xml, dest);
}

void ReceiverProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    using namespace core::bindings::filesystem;
    const auto xml = BoundedXmlReader::parsePluginState (data, sizeInBytes, DocumentLimits::pluginStateBytes);
    if (xml == nullptr || ! xml->hasTagName ("KovoReceiverState"))
        return;

    // After a conflict the saved id is known to be taken.
    if (! idRerolled.load())
    {
        const auto id = parseSavedId (xml->getStringAttribute ("uuid"));
        if (id != 0)
        {
            linkId.store (id);
            hello.id.store (id);
        }
    }

    // Only heights the editor can take survive; anything else means "the default".
    const auto height = xml->getIntAttribute ("editorHeight", 0);
    editorHeight.store (height >= minEditorHeight && height <= maxEditorHeight ? height : 0);
    displayMode.store (xml->getIntAttribute ("displayMode", 0) != 0 ? 1 : 0);
    selectTheme (xml->getStringAttribute ("themeName", "Dark"));

    stateRestored.store (true);
    tryStartLinkThread();
}

void ReceiverProcessor::selectTheme (const juce::String& name)
{
    auto text = name;
    ColorScheme scheme;
    selectThemeByName (*themeList, text, scheme);
    const juce::SpinLock::ScopedLockType lock (themeLock);
    std::swap (themeName, text); // the old name is let go outside the lock
    colourScheme = scheme;
}

juce::String ReceiverProcessor::getThemeName() const
{
    const juce::SpinLock::ScopedLockType lock (themeLock);
    return themeName;
}

ColorScheme ReceiverProcessor::getColourScheme() const
{
    const juce::SpinLock::ScopedLockType lock (themeLock);
    return colourScheme;
}
