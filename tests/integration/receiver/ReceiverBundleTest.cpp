// The built receiver bundle in the headless host, fed over real UDP by a fake coordinator and a fake
// generator socket in this process.
#include "link/LinkConstants.h"
#include "link/LinkMessages.h"
#include "support/FakeLinkPeer.h"
#include "support/HeadlessHostProcess.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{
struct Hello
{
    std::uint32_t id = 0;
    int port = 0;
    int senderPort = 0;
    std::vector<std::uint8_t> bytes;
};

// The next datagram at the coordinator's port, when it is a hello from 127.0.0.1.
std::optional<Hello> nextHello (FakeLinkPeer& coordinator, int timeoutMs)
{
    const auto d = coordinator.next (timeoutMs);
    if (! d.has_value() || d->bytes.size() != (size_t) LinkLengths::hello || d->sender != "127.0.0.1")
        return std::nullopt;
    const auto decoded = ReceiverHello::decode (d->bytes.data());
    return Hello { decoded.id, decoded.port, d->fromPort, d->bytes };
}

using Event = std::vector<int>;   // sample, bytes...

std::vector<Event> eventsOf (const HeadlessHostProcess& host)
{
    std::vector<Event> out;
    for (const auto& e : host.midiEvents())
    {
        Event x { (int) e.sample };
        x.insert (x.end(), e.bytes.begin(), e.bytes.end());
        out.push_back (x);
    }
    return out;
}

constexpr int blockSize = 512;

class ReceiverBundle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (coordinator.isBound()) << "port 19610 is taken; run under the ports lock";
    }

    FakeLinkPeer coordinator { LinkPorts::coordinator };
    FakeLinkPeer generator;
};

TEST_F (ReceiverBundle, NotesFromTheLinkPlayOnChannelOneAtTheStartOfABlock)
{
    juce::TemporaryFile state (".state");
    HeadlessHostProcess host;
    ASSERT_TRUE (host.start (TESSARIN_PEXA_VST3,
                             "run 1\n"
                             "midi 0 91 30 7F\n"       // host MIDI: must not come out
                             "runms 1500\n"
                             "runms 3000\n"            // the guard's deadline passes meanwhile
                             "save " + state.getFile().getFullPathName() + "\n"
                             "quit\n",
                             { "--block", juce::String (blockSize), "--realtime" }));

    const auto hello = nextHello (coordinator, 30000);
    ASSERT_TRUE (hello.has_value()) << host.lines().joinIntoString ("\n");
    EXPECT_EQ (hello->bytes[3], 2);
    EXPECT_EQ (hello->bytes[4], 0x10);
    EXPECT_EQ (hello->bytes[11], 0);
    EXPECT_TRUE (LinkPorts::isReceiverInitialPort (hello->port)) << hello->port;
    EXPECT_EQ (hello->senderPort, hello->port);

    ASSERT_TRUE (generator.send (hello->port, NoteOn::build (60, 100, 0, LinkValues::kitLane, 0, 0)));
    ASSERT_TRUE (generator.send (hello->port, NoteOff::build (60, 0, LinkValues::kitLane, 0)));
    // Its off is "lost"; the guard ends it 2500 ms after it arrived.
    ASSERT_TRUE (generator.send (hello->port, NoteOn::build (62, 90, 1, 0, 1, 2000)));
    ASSERT_TRUE (generator.send (hello->port, NoteOn::build (64, 200, 2, 0, 2, 0)));

    ASSERT_TRUE (host.endsCleanly (60000));
    const auto lines = host.lines();

    const auto events = eventsOf (host);
    ASSERT_EQ (events.size(), 5u) << lines.joinIntoString ("\n");
    const std::vector<std::vector<int>> messages { { 0x90, 60, 100 }, { 0x80, 60, 0 }, { 0x90, 62, 90 },
                                                   { 0x90, 64, 127 }, { 0x80, 62, 0 } };
    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_EQ (std::vector<int> (events[i].begin() + 1, events[i].end()), messages[i]) << i;
        EXPECT_EQ (events[i][0] % blockSize, 0) << "sample " << events[i][0];
        EXPECT_GE (events[i][0], blockSize) << i;
    }
    // The guard held the note for at least its duration.
    EXPECT_GE (events[4][0] - events[2][0], 2000 * 48) << lines.joinIntoString ("\n");

    // The saved state carries the id the hellos used; a fresh instance restoring it says hello with
    // it, before any block has run.
    ASSERT_TRUE (state.getFile().existsAsFile());
    coordinator.drain (0);
    HeadlessHostProcess second;
    ASSERT_TRUE (second.startWithCommands (TESSARIN_PEXA_VST3));
    ASSERT_TRUE (second.send ("load " + state.getFile().getFullPathName()));
    const auto restored = nextHello (coordinator, 30000);
    ASSERT_TRUE (restored.has_value()) << second.lines().joinIntoString ("\n");
    EXPECT_EQ (restored->id, hello->id);
    ASSERT_TRUE (second.send ("quit"));
    ASSERT_TRUE (second.endsCleanly (60000));
    EXPECT_TRUE (second.lines().contains ("ok load")) << second.lines().joinIntoString ("\n");
}

TEST_F (ReceiverBundle, NotesQueuedWhileTheHostStalledBecomeAPanic)
{
    HeadlessHostProcess host;
    ASSERT_TRUE (host.startWithCommands (TESSARIN_PEXA_VST3, { "--block", juce::String (blockSize) }));
    ASSERT_TRUE (host.send ("run 1"));

    const auto hello = nextHello (coordinator, 30000);
    ASSERT_TRUE (hello.has_value()) << host.lines().joinIntoString ("\n");
    ASSERT_TRUE (generator.send (hello->port, NoteOn::build (60, 100, 0, LinkValues::kitLane, 0, 0)));
    // The note waits while the host stalls, longer than the receiver allows, before its next blocks.
    ASSERT_TRUE (host.send ("sleep 2500\nrun 2\nquit"));

    ASSERT_TRUE (host.endsCleanly (60000));
    const std::vector<Event> expected { { blockSize, 0xB0, 120, 0 }, { blockSize, 0xB0, 123, 0 } };
    EXPECT_EQ (eventsOf (host), expected) << host.lines().joinIntoString ("\n");
}
} // namespace
