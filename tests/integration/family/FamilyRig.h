#pragma once

// The three built bundles, each in its own realtime headless-host process, wired by saved states:
// a coordinator that knows two receivers (A numbered 1, B numbered 2) and one generator, receivers
// with fixed ids, and a generator whose routes point at them.

#include "support/HeadlessHostProcess.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace family
{
constexpr std::uint32_t generatorId = 0x4B0F0A01, receiverAId = 0x0A0A0A0A, receiverBId = 0x0B0B0B0B,
                        coordinatorId = 0x1C0C0C0C;
constexpr int blockSize = 512;
constexpr double samplesPerMs = 48.0;

// A state file as the host writes it: the plug-in's own XML inside the host's wrapper.
struct HostState
{
    std::unique_ptr<juce::XmlElement> wrapper, inner;
    juce::MemoryBlock tail;   // whatever follows the plug-in's XML in the component data

    bool read (const juce::File& file)
    {
        juce::MemoryBlock hostData, component;
        if (! file.loadFileAsData (hostData))
            return false;
        wrapper = juce::AudioProcessor::getXmlFromBinary (hostData.getData(), (int) hostData.getSize());
        if (wrapper == nullptr || wrapper->getChildByName ("IComponent") == nullptr
            || ! component.fromBase64Encoding (wrapper->getChildByName ("IComponent")->getAllSubText()))
            return false;
        inner = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
        if (inner == nullptr || component.getSize() < 8)
            return false;
        const auto xmlSize = 8 + (size_t) static_cast<const juce::uint32*> (component.getData())[1];
        if (xmlSize < component.getSize())
            tail.append (static_cast<const char*> (component.getData()) + xmlSize, component.getSize() - xmlSize);
        return true;
    }

    bool write (const juce::File& file) const
    {
        juce::MemoryBlock component, hostData;
        juce::AudioProcessor::copyXmlToBinary (*inner, component);
        component.append (tail.getData(), tail.getSize());
        auto* child = wrapper->getChildByName ("IComponent");
        child->deleteAllTextElements();
        child->addTextElement (component.toBase64Encoding());
        juce::AudioProcessor::copyXmlToBinary (*wrapper, hostData);
        return file.replaceWithData (hostData.getData(), hostData.getSize());
    }
};

inline juce::String dump (const HeadlessHostProcess& host) { return host.lines().joinIntoString ("\n"); }

inline juce::String quoted (const juce::File& f) { return "\"" + f.getFullPathName() + "\""; }

struct Note
{
    juce::int64 sample;
    int status, key, value;
    bool isOn() const { return (status & 0xf0) == 0x90 && value > 0; }
    bool isOff() const { return (status & 0xf0) == 0x80 || ((status & 0xf0) == 0x90 && value == 0); }
    bool isNotesOff() const { return (status & 0xf0) == 0xB0 && (key == 123 || key == 120); }
};

inline std::vector<Note> notesOf (const HeadlessHostProcess& host)
{
    std::vector<Note> out;
    for (auto& e : host.midiEvents())
        if (e.bytes.size() == 3)
            out.push_back ({ e.sample, e.bytes[0], e.bytes[1], e.bytes[2] });
    return out;
}

// Keys still sounding after all events: a note on not ended by its off or an all-notes-off.
inline std::set<int> hungKeys (const std::vector<Note>& notes, int channelNibble)
{
    std::map<int, int> sounding;
    for (auto& n : notes)
    {
        if ((n.status & 0x0f) != channelNibble)
            continue;
        if (n.isOn())
            ++sounding[n.key];
        else if (n.isOff() && sounding[n.key] > 0)
            --sounding[n.key];
        else if (n.isNotesOff())
            sounding.clear();
    }
    std::set<int> keys;
    for (auto& [key, count] : sounding)
        if (count > 0)
            keys.insert (key);
    return keys;
}

class FamilyRig : public ::testing::Test
{
protected:
    juce::TemporaryFile coordinatorState { ".lumo" }, generatorState { ".kovo" },
                        receiverAState { ".pexa" }, receiverBState { ".pexa" };

    // Writes the four states: the generator's harmonic lane of one channel goes to A, the kit lane
    // of another to B, and the coordinator holds the matching slot bindings.
    void makeStates (int harmonicChannel, int kitChannel)
    {
        static const char* const ids[] = { "bd", "sn", "hh", "bd_acc", "sn_acc", "hh_acc" };
        juce::TemporaryFile lumoT (".t"), kovoT (".t"), pexaT (".t");
        HeadlessHostProcess lumo, kovo, pexa;
        ASSERT_TRUE (lumo.start (TESSARIN_LUMO_VST3, "save " + quoted (lumoT.getFile()) + "\nquit\n"));
        ASSERT_TRUE (kovo.start (TESSARIN_KOVO_VST3, "save " + quoted (kovoT.getFile()) + "\nquit\n"));
        ASSERT_TRUE (pexa.start (TESSARIN_PEXA_VST3, "save " + quoted (pexaT.getFile()) + "\nquit\n"));
        ASSERT_TRUE (lumo.endsCleanly (60000));
        ASSERT_TRUE (kovo.endsCleanly (60000));
        ASSERT_TRUE (pexa.endsCleanly (60000));

        HostState s;
        ASSERT_TRUE (s.read (lumoT.getFile())) << dump (lumo);
        ASSERT_TRUE (s.inner->hasTagName ("KovoLumoState"));
        s.inner->setAttribute ("lumoUuid", juce::String::toHexString ((juce::int64) coordinatorId));
        s.inner->setAttribute ("recv_count", 2);
        const std::uint32_t receivers[] = { receiverAId, receiverBId };
        const int channels[] = { harmonicChannel, kitChannel };
        for (int i = 0; i < 2; ++i)
        {
            const auto prefix = "recv_" + juce::String (i);
            s.inner->setAttribute (prefix + "_uuid", juce::String ((juce::int64) receivers[i]));
            s.inner->setAttribute (prefix + "_seq", i + 1);
            s.inner->setAttribute (prefix + "_slot_0_kovoUuid", juce::String ((juce::int64) generatorId));
            s.inner->setAttribute (prefix + "_slot_0_ch", channels[i]);
        }
        s.inner->setAttribute ("kovo_count", 1);
        s.inner->setAttribute ("kovo_0_uuid", juce::String ((juce::int64) generatorId));
        s.inner->setAttribute ("kovo_0_seq", 1);
        ASSERT_TRUE (s.write (coordinatorState.getFile()));

        HostState g;
        ASSERT_TRUE (g.read (kovoT.getFile())) << dump (kovo);
        ASSERT_TRUE (g.inner->hasAttribute ("kovo_instance_uuid")) << g.inner->toString();
        g.inner->setAttribute ("kovo_instance_uuid", juce::String ((juce::int64) generatorId));
        g.inner->setAttribute (juce::String (ids[harmonicChannel]) + "_harmonic_output_pexa", 1);
        g.inner->setAttribute ("kit1_" + juce::String (ids[kitChannel]) + "_output_pexa", 2);
        // BD's hits play chord slots 0 and 2 on the harmonic lane.
        auto* matrix = g.inner->getChildByAttribute ("id", juce::String (ids[harmonicChannel]) + "_harmonic_matrix");
        ASSERT_NE (matrix, nullptr) << g.inner->toString();
        matrix->setAttribute ("value", 5);
        ASSERT_TRUE (g.write (generatorState.getFile()));

        for (int i = 0; i < 2; ++i)
        {
            HostState r;
            ASSERT_TRUE (r.read (pexaT.getFile())) << dump (pexa);
            ASSERT_TRUE (r.inner->hasTagName ("KovoReceiverState"));
            r.inner->setAttribute ("uuid", juce::String::toHexString ((juce::int64) receivers[i]));
            ASSERT_TRUE (r.write ((i == 0 ? receiverAState : receiverBState).getFile()));
        }
    }

    static juce::StringArray realtime() { return { "--block", juce::String (blockSize), "--realtime" }; }

    // A coordinator that restores its state and then runs for the given time.
    bool startCoordinator (HeadlessHostProcess& host, int runMs)
    {
        return host.start (TESSARIN_LUMO_VST3, "load " + quoted (coordinatorState.getFile()) + "\nrunms " + juce::String (runMs) + "\nquit\n", realtime());
    }

    bool startReceiver (HeadlessHostProcess& host, const juce::TemporaryFile& state, const juce::String& body)
    {
        return host.start (TESSARIN_PEXA_VST3, "load " + quoted (state.getFile()) + "\n" + body + "quit\n", realtime());
    }

    // The generator holds a C major chord; the routed channel's hits play its lowest and highest notes.
    bool startGenerator (HeadlessHostProcess& host, const juce::String& body, const juce::StringPairArray& env = {})
    {
        return host.start (TESSARIN_KOVO_VST3,
                           "load " + quoted (generatorState.getFile()) + "\n"
                           "tempo 120\n"
                           // The restored state settles over the first blocks; a chord held before would be dropped.
                           "runms 200\n"
                           "midi 0 90 3C 64\nmidi 0 90 40 64\nmidi 0 90 43 64\n"
                           + body + "quit\n", realtime(), env);
    }
};
} // namespace family
