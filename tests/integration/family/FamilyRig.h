#pragma once

// The three built bundles in realtime headless hosts, wired by saved states: a coordinator that
// knows two receivers (A numbered 1, B numbered 2) and one generator, receivers with fixed ids, and
// a generator whose routes point at them. Each in its own host process, or all four in one.

#include "support/Eventually.h"
#include "support/HeadlessHostProcess.h"
#include "support/HostStateFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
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

// The notes the host has printed so far, from its `from`-th MIDI event on.
inline std::vector<Note> notesOf (const HeadlessHostProcess& host, size_t from = 0)
{
    std::vector<Note> out;
    const auto events = host.midiEvents();
    for (size_t i = from; i < events.size(); ++i)
        if (events[i].bytes.size() == 3)
            out.push_back ({ events[i].sample, events[i].bytes[0], events[i].bytes[1], events[i].bytes[2] });
    return out;
}

// Waits (polling the running host's output) until it has printed `count` notes that pass the
// test, from its `from`-th MIDI event on.
inline bool waitForNotes (const HeadlessHostProcess& host, const std::function<bool (const Note&)>& test,
                          int count = 1, size_t from = 0, int timeoutMs = 30000)
{
    return eventually ([&]
    {
        const auto notes = notesOf (host, from);
        return std::count_if (notes.begin(), notes.end(), test) >= count;
    }, timeoutMs, 50);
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

        HostStateFile s;
        ASSERT_TRUE (s.read (lumoT.getFile())) << dump (lumo);
        const auto lumoDoc = s.inner();
        ASSERT_NE (lumoDoc, nullptr);
        ASSERT_TRUE (lumoDoc->hasTagName ("KovoLumoState"));
        lumoDoc->setAttribute ("lumoUuid", juce::String::toHexString ((juce::int64) coordinatorId));
        lumoDoc->setAttribute ("recv_count", 2);
        const std::uint32_t receivers[] = { receiverAId, receiverBId };
        const int channels[] = { harmonicChannel, kitChannel };
        for (int i = 0; i < 2; ++i)
        {
            const auto prefix = "recv_" + juce::String (i);
            lumoDoc->setAttribute (prefix + "_uuid", juce::String ((juce::int64) receivers[i]));
            lumoDoc->setAttribute (prefix + "_seq", i + 1);
            lumoDoc->setAttribute (prefix + "_slot_0_kovoUuid", juce::String ((juce::int64) generatorId));
            lumoDoc->setAttribute (prefix + "_slot_0_ch", channels[i]);
        }
        lumoDoc->setAttribute ("kovo_count", 1);
        lumoDoc->setAttribute ("kovo_0_uuid", juce::String ((juce::int64) generatorId));
        lumoDoc->setAttribute ("kovo_0_seq", 1);
        ASSERT_TRUE (s.write (*lumoDoc, coordinatorState.getFile()));

        HostStateFile g;
        ASSERT_TRUE (g.read (kovoT.getFile())) << dump (kovo);
        const auto kovoDoc = g.inner();
        ASSERT_NE (kovoDoc, nullptr);
        ASSERT_TRUE (kovoDoc->hasAttribute ("kovo_instance_uuid")) << kovoDoc->toString();
        kovoDoc->setAttribute ("kovo_instance_uuid", juce::String ((juce::int64) generatorId));
        kovoDoc->setAttribute (juce::String (ids[harmonicChannel]) + "_harmonic_output_pexa", 1);
        kovoDoc->setAttribute ("kit1_" + juce::String (ids[kitChannel]) + "_output_pexa", 2);
        // BD's hits play chord slots 0 and 2 on the harmonic lane.
        auto* matrix = kovoDoc->getChildByAttribute ("id", juce::String (ids[harmonicChannel]) + "_harmonic_matrix");
        ASSERT_NE (matrix, nullptr) << kovoDoc->toString();
        matrix->setAttribute ("value", 5);
        ASSERT_TRUE (g.write (*kovoDoc, generatorState.getFile()));

        for (int i = 0; i < 2; ++i)
        {
            HostStateFile r;
            ASSERT_TRUE (r.read (pexaT.getFile())) << dump (pexa);
            const auto pexaDoc = r.inner();
            ASSERT_NE (pexaDoc, nullptr);
            ASSERT_TRUE (pexaDoc->hasTagName ("KovoReceiverState"));
            pexaDoc->setAttribute ("uuid", juce::String::toHexString ((juce::int64) receivers[i]));
            ASSERT_TRUE (r.write (*pexaDoc, (i == 0 ? receiverAState : receiverBState).getFile()));
        }
    }

    static juce::StringArray realtime() { return { "--block", juce::String (blockSize), "--realtime" }; }

    // The same hosts taking their commands from the test (HeadlessHostProcess::playTogether plays
    // them side by side): a test waits for what the link reports instead of guessing its timing.
    bool startCommandedCoordinator (HeadlessHostProcess& host)
    {
        return host.startWithCommands (TESSARIN_LUMO_VST3, realtime()) && host.send ("load " + quoted (coordinatorState.getFile()));
    }

    bool startCommandedReceiver (HeadlessHostProcess& host, const juce::TemporaryFile& state)
    {
        return host.startWithCommands (TESSARIN_PEXA_VST3, realtime()) && host.send ("load " + quoted (state.getFile()));
    }

    // The generator holds a C major chord once its restored state has settled; it plays when told.
    bool startCommandedGenerator (HeadlessHostProcess& host, const juce::StringPairArray& env = {})
    {
        return host.startWithCommands (TESSARIN_KOVO_VST3, realtime(), env)
               && host.send ("load " + quoted (generatorState.getFile())) && host.send ("tempo 120") && host.send ("runms 200")
               && host.send ("midi 0 90 3C 64") && host.send ("midi 0 90 40 64") && host.send ("midi 0 90 43 64");
    }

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

    // The tracks of the one host that holds all four.
    enum OneHostTrack { coordinatorTrack, receiverATrack, receiverBTrack, generatorTrack };

    // Coordinator, receivers and generator in one host process taking its commands from the test,
    // each on its own track under the host's one transport. Once it holds the chord, the generator's
    // track is the one the commands address.
    bool startCommandedInOneHost (HeadlessHostProcess& host)
    {
        return host.startWithCommands ({ TESSARIN_LUMO_VST3, TESSARIN_PEXA_VST3, TESSARIN_PEXA_VST3, TESSARIN_KOVO_VST3 }, realtime())
               && host.send ("track 0") && host.send ("load " + quoted (coordinatorState.getFile()))
               && host.send ("track 1") && host.send ("load " + quoted (receiverAState.getFile()))
               && host.send ("track 2") && host.send ("load " + quoted (receiverBState.getFile()))
               && host.send ("track 3") && host.send ("load " + quoted (generatorState.getFile()))
               && host.send ("tempo 120") && host.send ("runms 200")
               && host.send ("midi 0 90 3C 64") && host.send ("midi 0 90 40 64") && host.send ("midi 0 90 43 64");
    }
};
} // namespace family
