// Note routing by destination in each build, port names and codes, the output stage, routing
// hand-over to the audio thread and the device watching.
#include "HarmonicTestFakes.h"

#include "generator/engine/NoteDestination.h"
#include "generator/engine/harmonic/HarmonicGenerator.h"
#include "generator/processor/routing/KovoNoteSink.h"
#include "generator/processor/routing/KovoOutputRouter.h"
#include "generator/processor/KovoTestSwitches.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using core::modules::midi::NoteReason;
using core::modules::midi::NoteRequest;
using core::modules::midi::NoteScheduler;
using core::modules::midi::NoteSinkEvent;
using namespace harmonic_test;

std::string describe (const juce::MidiBuffer& buffer)
{
    std::string s;
    for (const auto m : buffer)
    {
        if (! s.empty())
            s += ',';
        s += juce::String::toHexString (m.data, m.numBytes).toStdString() + "@" + std::to_string (m.samplePosition);
    }
    return s;
}

NoteSinkEvent event (int type, int kind, std::uint32_t target, int sourceId = 0, int laneId = 0, std::uint64_t extra = 0)
{
    NoteSinkEvent e;
    e.type = (std::uint32_t) type;
    e.kind = (std::uint8_t) kind;
    e.target = target;
    e.note = 60;
    e.velocity = type == 0 ? 100 : 0;
    e.offset = 10;
    e.sourceId = (std::uint32_t) sourceId;
    e.laneId = (std::uint32_t) laneId;
    e.extra = extra;
    return e;
}

struct HarmonicRouting : ::testing::Test
{
    FakeSystemMidiDevices devices;
    std::shared_ptr<FakeVirtualState> portState = std::make_shared<FakeVirtualState>();
    WinMidiVirtualPorts ports { std::make_unique<FakeVirtualBackend> (portState) };
    RecordingLinkQueue link;
    NoteScheduler scheduler { 256 };
    juce::MidiBuffer host;
    int kit = 0;

    std::unique_ptr<KovoOutputRouter> makeRouter (bool standalone, bool portsOpen = true)
    {
        if (portsOpen && standalone)
        {
            EXPECT_TRUE (ports.open (ownOutputNames(), "KOVO Input"));
        }
        auto router = std::make_unique<KovoOutputRouter> (standalone, devices, standalone ? &ports : nullptr);
        router->activeKit = [this] { return kit; };
        router->setHostBuffer (&host);
        router->prepare (48000.0);
        return router;
    }

    // What the processor constructor does in the standalone program, then one block to adopt it.
    void refreshAndAdopt (KovoOutputRouter& router, KovoNoteSink& sink)
    {
        for (int i = 0; i < KovoOutputRouter::numOutputs; ++i)
        {
            router.refreshHarmonicOutput (i, false);
            router.refreshDrumOutput (i);
        }
        router.runOutputStage (scheduler, sink, 5000.0);
    }

    std::string trace (KovoOutputRouter& router)
    {
        std::string s;
        auto add = [&] (const std::string& name, const juce::MidiBuffer& b) {
            if (! b.isEmpty())
                s += (s.empty() ? "" : " ") + name + ":" + describe (b);
        };
        add ("host", host);
        std::set<const juce::MidiBuffer*> seen;
        for (int i = 0; i < KovoOutputRouter::numOutputs; ++i)
        {
            const int hc = router.getCurrentHarmonicOutput (i).code;
            if (auto* b = hc >= 0 ? router.harmonicBufferForCode (hc) : nullptr; b != nullptr && seen.insert (b).second)
                add ("harmonic" + std::to_string (hc), *b);
            const int dc = router.getCurrentDrumOutput (i).code;
            if (auto* b = dc >= 0 ? router.drumBufferForCode (dc) : nullptr; b != nullptr && seen.insert (b).second)
                add ("drum" + std::to_string (dc), *b);
        }
        add ("DRUMS", router.getDrumsPortBuffer());
        add ("copy", router.getHarmonicHostCopy());
        for (const auto& c : link.calls)
            s += (s.empty() ? "" : " ") + std::string ("link:") + (c.on ? "on" : "off") + " r" + std::to_string (c.receiver)
               + " c" + std::to_string (c.channel) + " l" + std::to_string (c.lane) + " d" + std::to_string (c.durationMs);
        return s;
    }

    void clearAll (KovoOutputRouter& router)
    {
        host.clear();
        router.clearDrumPortBuffers();
        router.clearHarmonicBuffers();
        link.calls.clear();
    }
};

TEST_F (HarmonicRouting, EveryNoteKindInEachBuild)
{
    struct Case
    {
        bool standalone;
        NoteSinkEvent e;
        const char* expected;
    };
    const std::uint32_t kovo3ch5 = (2u << 8) | 5u;
    const std::uint32_t kovo5ch3 = (4u << 8) | 3u;
    const Case cases[] = {
        // Standalone program: harmonic output 0 on "KOVO 3" channel 5, drum output 1 on "KOVO 5" channel 3.
        // The host hears every drum channel on MIDI channel 10.
        { true, event (0, hostDrumNote, 2), "host:99 3c 64@10" },
        { true, event (1, hostDrumNote, 2), "host:89 3c 00@10" },
        { true, event (0, harmonicNote, kovo3ch5), "harmonic2:94 3c 64@10" },
        { true, event (1, harmonicNote, kovo3ch5), "harmonic2:84 3c 00@10" },
        { true, event (0, 6, kovo3ch5), "harmonic2:94 3c 64@10" },
        { true, event (0, harmonicNote, (9u << 8) | 5u), "" }, // no output has that port any more
        { true, event (0, drumOutputNote, kovo5ch3), "drum4:92 3c 64@10" },
        { true, event (0, drumsPortNote, 0), "DRUMS:99 3c 64@10" },
        { true, event (0, linkDrumNote, 3), "" },
        { true, event (0, droppedNote, 0), "" },
        // Plug-ins: harmonic notes to the link (and the host copy), link drums to the link.
        { false, event (0, hostDrumNote, 5), "host:99 3c 64@10" },
        { false, event (0, harmonicNote, 5, 2, 3, 125), "copy:96 3c 64@10 link:on r5 c2 l3 d125" },
        { false, event (1, harmonicNote, 5, 2, 3), "copy:86 3c 00@10 link:off r5 c2 l3 d0" },
        { false, event (0, harmonicNote, 35, 0, 0, 10), "copy:9f 3c 64@10 link:on r35 c0 l0 d10" },
        { false, event (0, 7, 5, 2, 3, 125), "copy:96 3c 64@10 link:on r5 c2 l3 d125" },
        { false, event (0, linkDrumNote, 7, 1, 2, 250), "link:on r7 c1 l-1 d250" },
        { false, event (1, linkDrumNote, 7, 1, 2), "link:off r7 c1 l-1 d0" },
        { false, event (0, droppedNote, 7), "" },
    };

    auto standalone = makeRouter (true);
    auto plugin = makeRouter (false);
    KovoNoteSink standaloneSink (*standalone);
    KovoNoteSink pluginSink (*plugin);
    plugin->setLinkQueue (&link);

    standalone->setHarmonicOutputPort (0, "KOVO 3");
    standalone->setHarmonicMidiChannel (0, 5);
    standalone->setDrumOutputPort (1, "KOVO 5");
    standalone->setDrumMidiChannel (1, 3);
    refreshAndAdopt (*standalone, standaloneSink);

    for (const auto& c : cases)
    {
        auto& router = c.standalone ? *standalone : *plugin;
        auto& sink = c.standalone ? standaloneSink : pluginSink;
        clearAll (router);
        if (c.e.type == 0)
            sink.noteOn (c.e);
        else
            EXPECT_EQ (sink.noteOff (c.e), 0);
        EXPECT_EQ (trace (router), c.expected) << (c.standalone ? "standalone" : "plug-in") << " kind " << (int) c.e.kind;
    }

    // Outside a block there is no host buffer: drum notes are dropped.
    standalone->setHostBuffer (nullptr);
    clearAll (*standalone);
    standaloneSink.noteOn (event (0, hostDrumNote, 1));
    EXPECT_EQ (trace (*standalone), "");
}

// The fan-out's copies are made from what the sink kept of each host drum note-on: its drum channel
// as data, in the order the host buffer holds the notes (by offset, equal offsets as played).
TEST_F (HarmonicRouting, HostDrumNoteOnsAreKeptWithTheirDrumChannelInTimeOrder)
{
    auto router = makeRouter (false);
    KovoNoteSink sink (*router);
    BlockActivityReport report;
    sink.beginBlock (&report, false, 120.0);

    auto drum = [] (int type, int channel, int note, int offset, int velocity = 100) {
        auto e = event (type, hostDrumNote, (std::uint32_t) channel, channel);
        e.note = (std::uint8_t) note;
        e.offset = (std::uint32_t) offset;
        e.velocity = (std::uint8_t) (type == 0 ? velocity : 0);
        return e;
    };
    sink.noteOn (drum (0, 2, 42, 300));
    sink.noteOn (drum (0, 0, 36, 100, 200)); // the host hears it capped at 127
    sink.noteOn (drum (0, 1, 38, 300));
    EXPECT_EQ (sink.noteOff (drum (1, 0, 36, 50)), 0);
    sink.noteOn (drum (0, 7, 40, 0));         // no drum channel of ours
    sink.noteOn (event (0, linkDrumNote, 3)); // a copy is never kept again
    sink.noteOn (drum (0, 5, 48, 100));
    sink.addNoteOff (0x83, 44, 64, 20);       // a delay queue's note-offs keep their type and velocity
    sink.addNoteOff (0x92, 45, 0, 20);

    EXPECT_EQ (describe (host), "99 28 64@0,89 2c 40@20,99 2d 00@20,89 24 00@50,99 24 7f@100,99 30 64@100,99 2a 64@300,99 26 64@300");
    std::string kept;
    for (const auto& n : sink.hostDrumNotes())
        kept += (kept.empty() ? "" : " ") + std::to_string (n.channel) + ":" + std::to_string (n.note) + "v"
              + std::to_string (n.velocity) + "@" + std::to_string (n.offset);
    EXPECT_EQ (kept, "0:36v127@100 5:48v100@100 2:42v100@300 1:38v100@300");

    // A new block forgets them; outside a block nothing reaches the host, so nothing is kept.
    sink.beginBlock (&report, false, 120.0);
    EXPECT_EQ (sink.hostDrumNotes().size(), 0u);
    router->setHostBuffer (nullptr);
    sink.noteOn (drum (0, 1, 38, 0));
    EXPECT_EQ (sink.hostDrumNotes().size(), 0u);
}

TEST_F (HarmonicRouting, TargetsFollowTheAdoptedOutputs)
{
    auto router = makeRouter (true);
    KovoNoteSink sink (*router);
    EXPECT_EQ (router->harmonicTarget (0), -1); // nothing adopted yet
    refreshAndAdopt (*router, sink);
    EXPECT_EQ (router->harmonicTarget (0), (1 << 8) | 1); // "KOVO 2" channel 1
    EXPECT_EQ (router->drumOutputTarget (3), 10);         // "KOVO 1" channel 10
    EXPECT_EQ (router->harmonicTarget (6), -1);

    router->setHarmonicOutputPort (2, "OFF");
    router->setHarmonicMidiChannel (4, 40);
    router->refreshHarmonicOutput (4, false);
    EXPECT_EQ (router->harmonicTarget (2), (1 << 8) | 1); // until the next block adopts it
    router->runOutputStage (scheduler, sink, 5000.0);
    EXPECT_EQ (router->harmonicTarget (2), -1);
    EXPECT_EQ (router->harmonicTarget (4), (1 << 8) | 16);

    // Routed to "DRUMS" the channel is forced to 1.
    router->setHarmonicMidiChannel (1, 5);
    router->setHarmonicOutputPort (1, "DRUMS");
    router->runOutputStage (scheduler, sink, 5000.0);
    EXPECT_EQ (router->getHarmonicMidiChannel (1), 1);
    EXPECT_EQ (router->harmonicTarget (1), (6 << 8) | 1);
    router->setDrumMidiChannel (2, 7);
    router->setDrumOutputPort (2, "DRUMS");
    EXPECT_EQ (router->getDrumMidiChannel (2), 1);
    EXPECT_EQ (router->getKitDrumMidiChannel (0, 2), 1);
    EXPECT_EQ (router->getKitDrumOutputPort (0, 2), "DRUMS");
}

TEST_F (HarmonicRouting, OutputStageSendsOwnPortsWithSampleTimes)
{
    auto router = makeRouter (true);
    KovoNoteSink sink (*router);
    router->setHarmonicOutputPort (0, "KOVO 3");
    router->setHarmonicMidiChannel (0, 5);
    router->refreshHarmonicOutput (0, false);
    refreshAndAdopt (*router, sink);

    auto on = event (0, harmonicNote, (std::uint32_t) router->harmonicTarget (0));
    on.offset = 480; // 10 ms at 48 kHz
    sink.noteOn (on);
    sink.noteOn (event (0, drumsPortNote, 0));
    router->runOutputStage (scheduler, sink, 5000.0);

    ASSERT_TRUE (portState->waitFor ([&] { return portState->sent.size() >= 2; }));
    const auto sent = portState->sentCopy();
    EXPECT_EQ (sent[0].port, 2);
    EXPECT_EQ (sent[0].word, 0x20943C64u);
    EXPECT_EQ (sent[0].ticks, 1000100u);
    EXPECT_EQ (sent[1].port, 6);
    EXPECT_EQ (sent[1].word, 0x20993C64u);
    EXPECT_EQ (describe (*router->harmonicBufferForCode (2)), ""); // cleared after sending
}

TEST_F (HarmonicRouting, ExternalDevicesShareTheFirstOutputsBuffer)
{
    devices.plugOutput ("Synth A", "id-a");
    auto router = makeRouter (true);
    KovoNoteSink sink (*router);
    router->setHarmonicMidiChannel (0, 2);
    router->setHarmonicOutputPort (0, "Synth A");
    router->setHarmonicMidiChannel (3, 7);
    router->setHarmonicOutputPort (3, "Synth A");
    router->runOutputStage (scheduler, sink, 5000.0);
    ASSERT_EQ (router->harmonicTarget (0), (16 << 8) | 2);
    ASSERT_EQ (router->harmonicTarget (3), (16 << 8) | 7);
    EXPECT_EQ (devices.outputOpens["id-a"], 1); // one device, opened once

    sink.noteOn (event (0, harmonicNote, (std::uint32_t) router->harmonicTarget (0)));
    sink.noteOn (event (0, harmonicNote, (std::uint32_t) router->harmonicTarget (3)));
    router->runOutputStage (scheduler, sink, 7000.0);

    const auto& sent = devices.sentTo["id-a"];
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_EQ (sent[0].status, 0x91);
    EXPECT_EQ (sent[1].status, 0x96);
    EXPECT_EQ (sent[1].startMs, 7000.0);
    EXPECT_EQ (sent[1].samplePosition, 10);

    // Drum outputs number external names in their own list.
    EXPECT_EQ (router->drumPortCode ("Another"), 16);
    EXPECT_EQ (router->drumPortCode ("Synth A"), 17);
    EXPECT_EQ (router->harmonicPortCode ("Another"), 17);
    EXPECT_EQ (router->harmonicPortCode ("Synth A"), 16);
}

TEST_F (HarmonicRouting, ChangingTheChannelEndsSoundingNotesOnTheOldOne)
{
    devices.plugOutput ("Synth A", "id-a");
    auto router = makeRouter (true);
    KovoNoteSink sink (*router);
    router->setHarmonicMidiChannel (0, 2);
    router->setHarmonicOutputPort (0, "Synth A");
    router->runOutputStage (scheduler, sink, 5000.0);

    // A sounding chord of channel 0 on MIDI channel 2.
    for (int note : { 60, 64, 67 })
    {
        NoteRequest r;
        r.kind = harmonicNote;
        r.target = (std::uint32_t) router->harmonicTarget (0);
        r.note = (std::uint8_t) note;
        r.velocity = 90;
        r.duration = 100000;
        r.sourceId = 0;
        scheduler.scheduleNote (r, sink);
    }
    router->runOutputStage (scheduler, sink, 5000.0);
    devices.sentTo["id-a"].clear();

    router->setHarmonicMidiChannel (0, 9);
    router->refreshHarmonicOutput (0, true);
    EXPECT_TRUE (router->takeHarmonicCancel (0));
    EXPECT_FALSE (router->takeHarmonicCancel (0)); // served once
    router->runOutputStage (scheduler, sink, 6000.0);

    const auto& sent = devices.sentTo["id-a"];
    ASSERT_EQ (sent.size(), 3u);
    for (const auto& e : sent)
    {
        EXPECT_EQ (e.status, 0x81);
        EXPECT_EQ (e.samplePosition, 0);
    }
    EXPECT_EQ (scheduler.getNumRecords(), 0);
    EXPECT_EQ (router->harmonicTarget (0), (16 << 8) | 9);
}

TEST_F (HarmonicRouting, UnpluggedDevicesRetireAndReturn)
{
    devices.plugOutput ("Synth A", "id-a");
    auto router = makeRouter (true);
    KovoNoteSink sink (*router);
    router->setDrumOutputPort (0, "Synth A");
    router->runOutputStage (scheduler, sink, 5000.0);
    ASSERT_EQ (router->drumOutputTarget (0), (16 << 8) | 10);
    ASSERT_TRUE (router->isDrumOutputActive (0));

    devices.unplugOutput ("id-a");
    router->watchDevices();
    EXPECT_EQ (router->getNumOpenOutputs(), 0);
    EXPECT_EQ (router->getNumRetiredOutputs(), 1);
    EXPECT_FALSE (router->isDrumOutputActive (0));
    router->runOutputStage (scheduler, sink, 5000.0);
    EXPECT_EQ (router->drumOutputTarget (0), -1); // its notes are dropped now

    // The retired device lives on until two blocks have passed since its retirement.
    router->watchDevices();
    EXPECT_EQ (router->getNumRetiredOutputs(), 1);
    EXPECT_EQ (devices.stopsOf["id-a"], 0);
    router->runOutputStage (scheduler, sink, 5000.0);
    router->watchDevices();
    EXPECT_EQ (router->getNumRetiredOutputs(), 0);
    EXPECT_EQ (devices.stopsOf["id-a"], 1);

    devices.plugOutput ("Synth A", "id-a");
    router->watchDevices();
    EXPECT_EQ (devices.outputOpens["id-a"], 2);
    EXPECT_TRUE (router->isDrumOutputActive (0));
    router->runOutputStage (scheduler, sink, 5000.0);
    EXPECT_EQ (router->drumOutputTarget (0), (16 << 8) | 10);

    // An output nobody uses any more is retired too.
    router->setDrumOutputPort (0, "OFF");
    router->watchDevices();
    EXPECT_EQ (router->getNumOpenOutputs(), 0);
}

TEST_F (HarmonicRouting, FailedDevicesAreRetriedOnlyWhenPickedAgainOrReplugged)
{
    devices.plugOutput ("Broken", "id-b");
    devices.unopenable.add ("id-b");
    auto router = makeRouter (true);

    EXPECT_EQ (router->resolveMidiOutput ("Broken"), nullptr);
    EXPECT_EQ (router->resolveMidiOutput ("Broken"), nullptr);
    EXPECT_EQ (devices.outputOpens["id-b"], 1);

    router->setHarmonicOutputPort (0, "Broken"); // picking it again retries
    EXPECT_EQ (devices.outputOpens["id-b"], 2);
    router->watchDevices();
    EXPECT_EQ (devices.outputOpens["id-b"], 2);

    devices.unplugOutput ("id-b");
    router->watchDevices();
    devices.unopenable.clear();
    devices.plugOutput ("Broken", "id-b");
    router->watchDevices();
    EXPECT_EQ (devices.outputOpens["id-b"], 3);
    EXPECT_NE (router->getPendingHarmonicOutput (0).device, nullptr);

    // A device that is not there is not remembered.
    EXPECT_EQ (router->resolveMidiOutput ("Later"), nullptr);
    devices.plugOutput ("Later", "id-l");
    EXPECT_NE (router->resolveMidiOutput ("Later"), nullptr);
}

TEST_F (HarmonicRouting, PlugInsNeverOpenDevicesAndMenusFollowThePorts)
{
    devices.plugOutput ("Synth A", "id-a");
    devices.plugOutput ("KOVO 4", "own-4"); // our own port seen through the system

    auto plugin = makeRouter (false);
    plugin->setHarmonicOutputPort (0, "Synth A");
    plugin->setDrumOutputPort (0, "Synth A");
    plugin->watchDevices();
    EXPECT_EQ (devices.outputOpens["id-a"], 0);
    EXPECT_EQ (plugin->virtualPortIndexForName ("KOVO 1"), -1);

    const juce::StringArray withoutPorts { "OFF", "Synth A" };
    EXPECT_EQ (plugin->getOutputPortChoices(), withoutPorts);

    auto standaloneClosed = makeRouter (true, false);
    EXPECT_EQ (standaloneClosed->getOutputPortChoices(), withoutPorts);
    EXPECT_FALSE (standaloneClosed->areVirtualPortsReady());
    KovoNoteSink sink (*standaloneClosed);
    refreshAndAdopt (*standaloneClosed, sink);
    EXPECT_EQ (standaloneClosed->harmonicTarget (0), -1); // "KOVO 2" without the ports goes nowhere
    EXPECT_FALSE (standaloneClosed->isDrumOutputActive (0));

    auto standalone = makeRouter (true);
    const juce::StringArray withPorts { "OFF", "KOVO 1", "KOVO 2", "KOVO 3", "KOVO 4", "KOVO 5", "KOVO 6", "DRUMS", "Synth A" };
    EXPECT_EQ (standalone->getOutputPortChoices(), withPorts);
    EXPECT_EQ (standalone->virtualPortIndexForName ("KOVO 6"), 5);
    EXPECT_EQ (standalone->virtualPortIndexForName ("DRUMS"), 6);
    EXPECT_EQ (standalone->virtualPortIndexForName ("KOVO Input"), -1);
    EXPECT_EQ (standalone->resolveMidiOutput ("KOVO 4"), nullptr); // own ports never open as devices
    EXPECT_EQ (devices.outputOpens["own-4"], 0);
}

TEST (HarmonicPortNames, ParsingMigrationAndCodes)
{
    struct Case
    {
        const char* name;
        int drumNumber;      // parsePortNumber with "KOVO D"
        const char* harmonic; // after the harmonic migration
        const char* drum;     // after the drum migration
    };
    const Case cases[] = {
        { "KOVO D1", 1, "KOVO D1", "KOVO 1" },
        { "KOVO D6", 6, "KOVO D6", "KOVO 1" },
        { "KOVO D0", 0, "KOVO D0", "KOVO D0" },
        { "KOVO D7", 0, "KOVO D7", "KOVO D7" },
        { "KOVO D", 0, "KOVO D", "KOVO D" },
        { "KOVO D12", 0, "KOVO D12", "KOVO D12" },
        { "KOVO D3x", 0, "KOVO D3x", "KOVO D3x" },
        { "KOVO D00000000000000000000000004", 4, "KOVO D00000000000000000000000004", "KOVO 1" },
        { "KOVO D99999999999999999999999", 0, "KOVO D99999999999999999999999", "KOVO D99999999999999999999999" },
        { "KOVO H3", 0, "KOVO 2", "KOVO H3" },
        { "kovo h3", 0, "kovo h3", "kovo h3" },
        { "Synth", 0, "Synth", "Synth" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (KovoOutputRouter::parsePortNumber (c.name, "KOVO D"), c.drumNumber) << c.name;
        EXPECT_EQ (KovoOutputRouter::migrateLegacyHarmonicPortName (c.name), c.harmonic) << c.name;
        EXPECT_EQ (KovoOutputRouter::migrateLegacyDrumPortName (c.name), c.drum) << c.name;
    }

    const juce::StringArray own { "KOVO 1", "KOVO 2", "KOVO 3", "KOVO 4", "KOVO 5", "KOVO 6", "DRUMS", "KOVO Input" };
    EXPECT_EQ (KovoOutputRouter::getOwnPortNames(), own);

    FakeSystemMidiDevices devices;
    KovoOutputRouter router (true, devices, nullptr);
    const std::pair<const char*, int> codes[] = {
        { "", -1 }, { "OFF", -1 }, { "KOVO 1", 0 }, { "KOVO 6", 5 }, { "DRUMS", 6 },
        { "KOVO 0", 16 }, { "KOVO 7", 17 }, { "KOVO 12", 18 }, { "KOVO 0", 16 }, { "Synth", 19 },
    };
    for (const auto& [name, code] : codes)
        EXPECT_EQ (router.harmonicPortCode (name), code) << name;

    // A migrated legacy name reaches the output as its new name.
    router.setHarmonicOutputPort (0, "KOVO H5");
    EXPECT_EQ (router.getHarmonicOutputPort (0), "KOVO 2");
    router.setDrumOutputPort (0, "KOVO D4");
    EXPECT_EQ (router.getDrumOutputPort (0), "KOVO 1");
    router.setKitDrumOutputPort (2, 1, "KOVO D2");
    EXPECT_EQ (router.getKitDrumOutputPort (2, 1), "KOVO 1");
}

TEST_F (HarmonicRouting, KitRoutingHooks)
{
    auto router = makeRouter (false);
    int routeChanges = 0, outputChanges = 0, pushes = 0;
    router->drumReceiverRouteChanged = [&] (int) { ++routeChanges; };
    router->drumOutputChanged = [&] (int) { ++outputChanges; };
    router->receiverRoutingChanged = [&] { ++pushes; };

    struct Case
    {
        int kit, channel, value;
        int midiChannel, route, ios; // read back
    };
    const Case cases[] = {
        { 1, 2, 5, 5, 5, 5 },
        { 3, 5, 0, 1, 0, 1 },
        { 0, 0, 40, 16, 36, 16 },
        { 2, 4, -7, 1, 0, 1 },
    };
    for (const auto& c : cases)
    {
        router->setKitDrumMidiChannel (c.kit, c.channel, c.value);
        router->setKitDrumReceiverRoute (c.kit, c.channel, c.value);
        router->setKitIosMidiChannel (c.kit, c.channel, c.value);
        EXPECT_EQ (router->getKitDrumMidiChannel (c.kit, c.channel), c.midiChannel);
        EXPECT_EQ (router->getKitDrumReceiverRoute (c.kit, c.channel), c.route);
        EXPECT_EQ (router->getKitIosMidiChannel (c.kit, c.channel), c.ios);
    }

    // Bad indices: setters ignore, getters answer their fallbacks.
    for (const auto& [k, ch] : { std::pair { -1, 0 }, std::pair { 4, 0 }, std::pair { 0, 6 }, std::pair { 0, -1 } })
    {
        router->setKitDrumOutputPort (k, ch, "X");
        router->setKitDrumMidiChannel (k, ch, 3);
        EXPECT_EQ (router->getKitDrumOutputPort (k, ch), "KOVO 1");
        EXPECT_EQ (router->getKitDrumMidiChannel (k, ch), 10);
        EXPECT_EQ (router->getKitDrumReceiverRoute (k, ch), 0);
        EXPECT_EQ (router->getKitIosMidiChannel (k, ch), 1);
    }

    // Loading kit 2 (index 1) takes its routing for every channel.
    router->setKitDrumOutputPort (1, 2, "Synth");
    kit = 1;
    router->applyKitRouting();
    EXPECT_EQ (router->getDrumOutputPort (2), "Synth");
    EXPECT_EQ (router->getDrumMidiChannel (2), 5);
    EXPECT_EQ (router->getDrumReceiverRoute (2), 5);
    EXPECT_EQ (router->getIosMidiChannel (2), 5.0f);
    EXPECT_EQ (routeChanges, 6);
    EXPECT_EQ (outputChanges, 12); // from the refresh and from the load itself
    EXPECT_EQ (pushes, 1);
    EXPECT_FALSE (router->takeLinkDrumCancel (2)); // applyKitRouting does not cut notes
    router->loadActiveKitRouting (true);
    for (int c = 0; c < 6; ++c)
        EXPECT_TRUE (router->takeLinkDrumCancel (c));

    // A drum route change writes the active kit only, cuts the channel's link notes and pushes.
    routeChanges = pushes = 0;
    router->setDrumReceiverRoute (3, 40);
    EXPECT_EQ (router->getDrumReceiverRoute (3), 36);
    EXPECT_EQ (router->getKitDrumReceiverRoute (1, 3), 36);
    EXPECT_EQ (router->getKitDrumReceiverRoute (0, 3), 0);
    EXPECT_TRUE (router->takeLinkDrumCancel (3));
    EXPECT_EQ (pushes, 1);
    EXPECT_EQ (routeChanges, 1);
    router->setDrumReceiverRoute (3, 36); // same value: nothing
    router->setDrumReceiverRoute (6, 2);  // bad channel: nothing
    EXPECT_EQ (pushes, 1);
    EXPECT_FALSE (router->takeLinkDrumCancel (3));

    // Copying the current routing into all kits.
    router->setDrumOutputPort (4, "Elsewhere");
    router->copyDrumRoutingToAllKits();
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (router->getKitDrumOutputPort (k, 4), "Elsewhere");
        EXPECT_EQ (router->getKitDrumReceiverRoute (k, 3), 36);
        EXPECT_EQ (router->getKitDrumMidiChannel (k, 2), 5);
    }
}

TEST_F (HarmonicRouting, DefaultRoutesDependOnTheBuild)
{
    auto standalone = makeRouter (true);
    auto plugin = makeRouter (false);
    for (int c = 0; c < 6; ++c)
    {
        EXPECT_EQ (standalone->getDrumReceiverRoute (c), 1);
        EXPECT_EQ (plugin->getDrumReceiverRoute (c), 0);
        EXPECT_EQ (standalone->getKitDrumReceiverRoute (3, c), 1);
        EXPECT_EQ (plugin->getIosMidiChannel (c), 1.0f);
        EXPECT_EQ (plugin->getHarmonicOutputPort (c), "KOVO 2");
        EXPECT_EQ (plugin->getHarmonicMidiChannel (c), 1);
        EXPECT_EQ (plugin->getDrumOutputPort (c), "KOVO 1");
        EXPECT_EQ (plugin->getDrumMidiChannel (c), 10);
    }
}

// A strum note that comes due in a plug-in lights its chord slot when the editor listens.
TEST_F (HarmonicRouting, DelayedHarmonicNotesMarkTheirSlotWhenTheySound)
{
    auto router = makeRouter (false);
    router->setLinkQueue (&link);
    KovoNoteSink sink (*router);
    BlockActivityReport report;
    sink.beginBlock (&report, true, 133.0);

    HarmonicStepState state;
    const int chord[6] = { 60, 64, 67, -1, -1, -1 };
    HarmonicCall call;
    call.channel = 4;
    call.sampleRate = 48000.0;
    call.slotMask = 0b111;
    call.target = 9;
    call.sortedChord = chord;
    call.playedChord = chord;
    call.shape = HarmonicShape::strum;
    call.strum = -0.1f; // 1200 samples apart
    call.activityListening = true;
    scheduleHarmonicNotes (state, call, scheduler, sink, report);
    EXPECT_FALSE (report.pending); // a strum reports no slots at once
    ASSERT_EQ (link.calls.size(), 1u);

    scheduler.advance (2000, sink); // slot 1 comes due
    EXPECT_EQ (report.laneGrid[4][1], 1);
    EXPECT_EQ (report.laneGrid[4][2], 0);
    EXPECT_TRUE (report.channels[4].harmonicRouted);
    EXPECT_EQ (report.bpm, 133.0);
    EXPECT_TRUE (report.pending);
    ASSERT_EQ (link.calls.size(), 2u);
    EXPECT_EQ (link.calls[1].lane, 1);
    EXPECT_EQ (link.calls[1].channel, 4);
    EXPECT_EQ (link.calls[1].receiver, 9);

    // Not listening: nothing is marked.
    report.reset();
    sink.beginBlock (&report, false, 133.0);
    scheduler.advance (2000, sink);
    EXPECT_FALSE (report.pending);
    EXPECT_EQ (link.calls.size(), 3u);
}

TEST (HarmonicBuilds, DecidedByTheWrapperType)
{
    using P = juce::AudioProcessor;
    struct Case
    {
        P::WrapperType type;
        bool sender, clap;
        bool standalone, linkPlugin;
    };
    const Case cases[] = {
        { P::wrapperType_Standalone, false, false, true, false },
        { P::wrapperType_VST3, true, false, false, true },
        { P::wrapperType_VST3, false, false, false, false },
        { P::wrapperType_AudioUnit, true, false, false, true },
        { P::wrapperType_Undefined, true, true, false, true },
        { P::wrapperType_Undefined, true, false, false, false },
        { P::wrapperType_LV2, true, false, false, false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (KovoOutputRouter::isStandaloneWrapper (c.type), c.standalone) << (int) c.type;
        EXPECT_EQ (KovoOutputRouter::isLinkPluginBuild (c.type, c.sender, c.clap), c.linkPlugin) << (int) c.type;
    }
}

TEST (HarmonicTestSwitches, OneParserClampsBothVariables)
{
    struct Case
    {
        const char* text;
        int percent;
        bool flag;
    };
    const Case cases[] = {
        { nullptr, 0, false }, { "", 0, false },     { "30", 30, true },   { "150", 100, true },
        { "-5", 0, false },    { "abc", 0, false },  { "  42x", 42, true }, { "+7", 7, true },
        { "0", 0, false },     { "99999999999999999999", 100, true }, { "-99999999999999999999", 0, false },
        { "1", 1, true },      { "100", 100, true }, { "-", 0, false },    { "\t 3", 3, true },
        { "4 5", 4, true },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (KovoTestSwitches::percentFromText (c.text), c.percent) << (c.text ? c.text : "unset");
        EXPECT_EQ (KovoTestSwitches::flagFromText (c.text), c.flag) << (c.text ? c.text : "unset");
    }

    // Read from the environment when asked, so each instance built sees the value of its time.
    ::setenv ("TESSARIN_KOVO_DROP_NOTEOFF_PCT", "+55", 1);
    ::setenv ("TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS", "99999999999999999999", 1);
    EXPECT_EQ (KovoTestSwitches::dropNoteOffPercent(), 55);
    EXPECT_TRUE (KovoTestSwitches::harmonicOnHostBus());
    ::unsetenv ("TESSARIN_KOVO_DROP_NOTEOFF_PCT");
    ::unsetenv ("TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS");
    EXPECT_EQ (KovoTestSwitches::dropNoteOffPercent(), 0);
    EXPECT_FALSE (KovoTestSwitches::harmonicOnHostBus());
}
} // namespace
