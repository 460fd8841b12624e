#include "GoldenRun.h"

#include "core/bindings/filesystem/UserConfigFolder.h"
#include "generator/engine/harmonic/HarmonicGenerator.h"

#include <gtest/gtest.h>

namespace golden
{
namespace
{
// Sent to the program's own DRUMS port at the end of a window of blocks: once the back end has it,
// it has everything the window sent before it, so each message is recorded with its window.
constexpr int kDrumsPort = 6;
constexpr std::uint8_t kBlockMarker = 0xfd;
constexpr std::uint32_t kBlockMarkerWord = 0x20000000u | (std::uint32_t) kBlockMarker << 16;
// How much the own ports are given before their worker is waited for: far less than its queue holds.
constexpr juce::int64 kPortWindowSamples = 16384;

struct Device
{
    const char* name;
    const char* identifier;
};
const Device outputDevices[] = {
    { "Golden Harmonic A", "golden-harmonic-a" },
    { "Golden Harmonic B", "golden-harmonic-b" },
    { "Golden Drums A", "golden-drums-a" },
    { "Golden Drums B", "golden-drums-b" },
};
const Device keyboard { "Golden Keys", "golden-keys" };

std::string hexBytes (const std::uint8_t* data, int size)
{
    std::string s;
    char digits[4];
    for (int i = 0; i < size; ++i)
    {
        std::snprintf (digits, sizeof (digits), i == 0 ? "%02x" : " %02x", data[i]);
        s += digits;
    }
    return s;
}

std::string wordBytes (std::uint32_t word)
{
    const std::uint8_t bytes[3] = { (std::uint8_t) (word >> 16), (std::uint8_t) (word >> 8), (std::uint8_t) word };
    return hexBytes (bytes, 3);
}
} // namespace

const char* buildName (Build build)
{
    return build == Build::plugin ? "plugin" : "standalone";
}

GoldenRun::GoldenRun (Build b, double rate, int maximumBlockSize) : build (b), sampleRate (rate)
{
    // Every run starts from the settings a first start has: the standalone program remembers the
    // last preset loaded and would start the next run with it.
    core::bindings::filesystem::UserConfigFolder::productFolder().deleteRecursively();

    for (const auto& d : outputDevices)
        devices.plugOutput (d.name, d.identifier);
    devices.inputs.add ({ keyboard.name, keyboard.identifier });

    TessarinKovoProcessor::BuildOptions options;
    options.createLinkSender = false;
    options.drumSeeds = DrumEngineSeeds {};
    options.linkNotes = &link;
    options.virtualPortBackend = [state = portState] { return std::make_unique<harmonic_test::FakeVirtualBackend> (state); };
    options.midiDevices = &devices;
    {
        processor_test::ScopedWrapperType type (build == Build::plugin ? juce::AudioProcessor::wrapperType_VST3
                                                                       : juce::AudioProcessor::wrapperType_Standalone);
        generator = std::make_unique<TessarinKovoProcessor> (std::move (options));
    }
    if (build == Build::standalone)
    {
        EXPECT_TRUE (generator->areVirtualPortsReady());
    }

    head.sampleRate = rate;
    generator->setPlayHead (&head);
    audio.setSize (2, 8192);
    midi.ensureSize (16384);
    link.calls.reserve (4096);
    prepare (rate, maximumBlockSize);
    configureRouting();
}

GoldenRun::~GoldenRun()
{
    generator->setPlayHead (nullptr);
    generator.reset();
}

void GoldenRun::configureRouting()
{
    auto& p = *generator;
    if (build == Build::plugin)
    {
        for (int c = 0; c < 6; ++c)
            p.setHarmonicReceiverRoute (c, c + 1);
        const int drumRoutes[6] = { 7, 8, 7, 9, 0, 10 };
        for (int c = 0; c < 6; ++c)
            p.setDrumReceiverRoute (c, drumRoutes[c]);
    }
    else
    {
        // Two harmonic channels on each device, one on an own port; three drum channels on one
        // device, two on another, one on an own port.
        const char* harmonicPorts[6] = { outputDevices[0].name, outputDevices[1].name, outputDevices[0].name,
                                         outputDevices[1].name, outputDevices[0].name, "KOVO 4" };
        for (int c = 0; c < 6; ++c)
        {
            p.setHarmonicMidiChannel (c, c + 1);
            p.setHarmonicOutputPort (c, harmonicPorts[c]);
        }
        const char* drumPorts[6] = { outputDevices[2].name, outputDevices[2].name, outputDevices[2].name,
                                     outputDevices[3].name, outputDevices[3].name, "KOVO 3" };
        const int drumChannels[6] = { 10, 11, 12, 10, 16, 10 };
        for (int c = 0; c < 6; ++c)
        {
            p.setDrumMidiChannel (c, drumChannels[c]);
            p.setDrumOutputPort (c, drumPorts[c]);
        }
        p.getStandaloneMidiInput().selectDevice ({ keyboard.name, keyboard.identifier });
        EXPECT_TRUE (p.getStandaloneMidiInput().isDeviceOpen());
    }
    p.copyDrumRoutingToAllKits();
}

void GoldenRun::seedHarmonicStates()
{
    for (int c = 0; c < 6; ++c)
        initHarmonicStepState (generator->getHarmonicStepState (c), 0x9e3779b97f4a7c15ull * (std::uint64_t) (c + 1));
}

void GoldenRun::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    head.sampleRate = newSampleRate;
    generator->prepareToPlay (newSampleRate, maximumBlockSize);
    seedHarmonicStates();
}

void GoldenRun::setTempo (double bpm)
{
    head.bpm = bpm;
    if (build == Build::standalone)
        generator->setInternalClockBpm ((float) bpm);
}

void GoldenRun::play()
{
    head.playing = true;
    generator->getInternalClock()->setRunning (true);
}

void GoldenRun::stop()
{
    head.playing = false;
    generator->getInternalClock()->setRunning (false);
}

void GoldenRun::jumpTo (double ppq)
{
    head.ppq = ppq;
}

void GoldenRun::loop (double startPpq, double endPpq)
{
    head.looping = true;
    head.loopStart = startPpq;
    head.loopEnd = endPpq;
}

void GoldenRun::press (const std::vector<int>& notes, int velocity)
{
    int offset = 0;
    for (int n : notes)
        input.push_back ({ offset++, juce::MidiMessage::noteOn (1, n, (juce::uint8) velocity) });
}

void GoldenRun::release (const std::vector<int>& notes)
{
    for (int n : notes)
        input.push_back ({ 0, juce::MidiMessage::noteOff (1, n) });
}

void GoldenRun::send (const juce::MidiMessage& message, int offset)
{
    input.push_back ({ offset, message });
}

void GoldenRun::sendToOwnInput (const juce::MidiMessage& message)
{
    const auto* d = message.getRawData();
    const auto size = message.getRawDataSize();
    portState->deliverInput (0x20000000u | (std::uint32_t) d[0] << 16 | (size > 1 ? (std::uint32_t) d[1] << 8 : 0u)
                             | (size > 2 ? (std::uint32_t) d[2] : 0u));
}

void GoldenRun::setParameter (const juce::String& id, float value)
{
    auto* param = generator->getParameterTree().getParameter (id);
    ASSERT_NE (param, nullptr) << id;
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

void GoldenRun::block (int n)
{
    midi.clear();
    for (const auto& [offset, message] : input)
    {
        if (build == Build::plugin)
            midi.addEvent (message, offset);
        else
            devices.sendToInput (message);
    }
    input.clear();

    const size_t linkSeen = link.calls.size();
    juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, n);
    generator->processBlock (view, midi);
    // What the message thread's timer does between blocks (kit routing after a kit change).
    generator->runDeferredMessageThreadWork();

    const auto blockStart = elapsed;
    for (const auto meta : midi)
        recorded.push_back ("H " + std::to_string (blockStart + meta.samplePosition) + " " + hexBytes (meta.data, meta.numBytes));

    for (size_t i = linkSeen; i < link.calls.size(); ++i)
    {
        const auto& c = link.calls[i];
        recorded.push_back ("L " + std::to_string (blockStart) + (c.on ? " on r" : " off r") + std::to_string (c.receiver) + " c"
                            + std::to_string (c.channel) + " l" + std::to_string (c.lane) + " n" + std::to_string (c.note) + " v"
                            + std::to_string (c.velocity) + " d" + std::to_string (c.durationMs));
    }

    if (build == Build::standalone)
    {
        for (const auto& d : outputDevices)
        {
            const auto& sent = devices.sentTo[d.identifier];
            auto& seen = deviceSeen[d.identifier];
            for (; seen < sent.size(); ++seen)
            {
                const auto& e = sent[seen];
                const std::uint8_t bytes[3] = { (std::uint8_t) e.status, (std::uint8_t) e.data1, (std::uint8_t) e.data2 };
                recorded.push_back ("P " + std::string (d.identifier) + " " + std::to_string (blockStart + e.samplePosition) + " "
                                    + hexBytes (bytes, juce::MidiMessage::getMessageLengthFromFirstByte (bytes[0])));
            }
        }
    }

    elapsed += n;
    head.advance (n);
    if (elapsed - portWindowStart >= kPortWindowSamples)
        readOwnPorts();
}

void GoldenRun::finish()
{
    readOwnPorts();
}

void GoldenRun::readOwnPorts()
{
    if (build == Build::standalone && elapsed > portWindowStart)
        recordVirtualPorts (portWindowStart);
    portWindowStart = elapsed;
}

void GoldenRun::recordVirtualPorts (juce::int64 windowStart)
{
    auto* ports = generator->getVirtualPorts();
    if (ports == nullptr || ! ports->isReady())
        return;
    ports->pushMessage (kDrumsPort, &kBlockMarker, 1, 0.0, 0.0);
    const bool arrived = portState->waitFor ([this] {
        for (size_t i = portsSeen; i < portState->sent.size(); ++i)
            if (portState->sent[i].word == kBlockMarkerWord)
                return true;
        return false;
    }, 10000);
    ASSERT_TRUE (arrived) << "the own ports' worker never sent what they were given";

    const auto sent = portState->sentCopy();
    for (; portsSeen < sent.size(); ++portsSeen)
    {
        const auto& s = sent[portsSeen];
        if (s.word == kBlockMarkerWord)
        {
            ++portsSeen;
            break;
        }
        recorded.push_back ("V " + std::to_string (windowStart) + " " + std::to_string (s.port) + " " + wordBytes (s.word));
    }
}
} // namespace golden
