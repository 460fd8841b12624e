#include "link/coordinator/LumoLinkFixture.h"
#include "link/LinkSocket.h"

namespace
{
TEST (LumoStartup, FirstInstanceRunsTheLinkAndASecondOneStaysInert)
{
    LumoProcessor first;
    EXPECT_EQ (first.getStatus(), LumoProcessor::statusStarting);
    first.prepareToPlay (48000.0, 512);
    ASSERT_EQ (first.getStatus(), LumoProcessor::statusReady) << "port 19610 is taken on this machine";

    juce::StringArray lines;
    lines.addLines (first.getDiagnosticsText().trimEnd());
    ASSERT_EQ (lines.size(), 1);
    EXPECT_TRUE (lines[0].startsWith ("[0.0s] ")) << lines[0];
    EXPECT_TRUE (lines[0].endsWith ("LUMO v2.0.0 started, port 19610"));
    ASSERT_EQ (first.copyEventRows().size(), 1u);
    EXPECT_TRUE (first.copyEventRows()[0].endsWith ("  LUMO STARTED v2.0.0"));

    // Later calls open nothing and log nothing.
    first.prepareToPlay (44100.0, 256);
    EXPECT_EQ (first.getDiagnosticsText().trimEnd(), lines[0]);
    EXPECT_EQ (first.copyEventRows().size(), 1u);

    auto second = std::make_unique<LumoProcessor>();
    second->prepareToPlay (48000.0, 512);
    EXPECT_EQ (second->getStatus(), LumoProcessor::statusSecondInstance);
    EXPECT_TRUE (second->getDiagnosticsText().contains ("LUMO BIND FAILED on port 19610"));
    EXPECT_TRUE (second->copyEventRows().empty());

    // The second never answers: the hello goes to the first only.
    FakeLinkPeer peer (LinkPorts::receiverInitialFirst);
    ASSERT_TRUE (peer.isBound());
    peer.receiverHello (0x1234);
    EXPECT_FALSE (peer.receiveType (0x20, 2000).empty());
    EXPECT_TRUE (first.getDiagnosticsText().contains ("PEXA registered: uuid=1234 "));
    EXPECT_FALSE (second->getDiagnosticsText().contains ("registered"));

    // It never tries again, even once the port is free.
    const auto secondLog = second->getDiagnosticsText();
    second->prepareToPlay (48000.0, 512);
    EXPECT_EQ (second->getStatus(), LumoProcessor::statusSecondInstance);
    EXPECT_EQ (second->getDiagnosticsText(), secondLog);
}

TEST (LumoStartup, APortInUseIsTriedAgainForAboutASecondBeforeItCountsAsASecondInstance)
{
    struct Case { const char* what; int releaseAfterMs; int status; };
    const Case cases[] = {
        { "held for a moment, as by the UDP self-test", 200, LumoProcessor::statusReady },
        { "held for good by another program", -1, LumoProcessor::statusSecondInstance },
    };
    for (const auto& c : cases)
    {
        auto holder = LinkSocket::make();
        ASSERT_TRUE (bindLoopbackSocket (*holder, LinkPorts::coordinator)) << "port 19610 is taken on this machine";
        std::thread release;
        if (c.releaseAfterMs >= 0)
            release = std::thread ([&holder, ms = c.releaseAfterMs] {
                std::this_thread::sleep_for (std::chrono::milliseconds (ms));
                holder->shutdown();
            });

        LumoProcessor lumo;
        lumo.prepareToPlay (48000.0, 512);
        if (release.joinable())
            release.join();
        holder.reset();

        EXPECT_EQ (lumo.getStatus(), c.status) << c.what;
        EXPECT_EQ (lumo.getDiagnosticsText().contains ("LUMO BIND FAILED on port 19610"), c.status != LumoProcessor::statusReady) << c.what;
        if (c.status == LumoProcessor::statusReady)
        {
            FakeLinkPeer peer (LinkPorts::receiverInitialFirst);
            peer.receiverHello (0x4321);
            EXPECT_FALSE (peer.receiveType (0x20, 2000).empty()) << c.what;
        }
    }
}

TEST (LumoStartup, ShutdownEndsTheThreadAtOnceAndFreesThePort)
{
    auto lumo = std::make_unique<LumoProcessor>();
    lumo->prepareToPlay (48000.0, 512);
    ASSERT_EQ (lumo->getStatus(), LumoProcessor::statusReady);
    ASSERT_TRUE (eventually ([&] { return lumo->getLinkPassCount() > 0; }));   // the thread is in its loop

    const auto start = std::chrono::steady_clock::now();
    lumo.reset();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - start).count();
    EXPECT_LT (elapsed, 1000);

    juce::DatagramSocket probe (false);
    EXPECT_TRUE (bindLoopbackSocket (probe, LinkPorts::coordinator));
}

struct DatagramCase
{
    const char* name;
    std::function<Bytes (std::uint32_t id, int port)> make;
    bool answered;

    friend void PrintTo (const DatagramCase& c, std::ostream* os) { *os << c.name; }
};

class LumoDatagramChecks : public LumoLinkTest, public ::testing::WithParamInterface<DatagramCase> {};

TEST_P (LumoDatagramChecks, OnlyWellFormedHellosAreAnswered)
{
    const auto& c = GetParam();
    FakeLinkPeer peer (LinkPorts::receiverInitialFirst + 3);
    ASSERT_TRUE (peer.isBound());
    const std::uint32_t id = 0x5150A0;
    peer.sendToCoordinator (c.make (id, peer.port()));

    if (c.answered)
        EXPECT_FALSE (peer.receiveType (receiverAssignmentType, replyWaitMs).empty());
    else
        EXPECT_TRUE (nothingArrives (peer, receiverAssignmentType));
    EXPECT_EQ (diagnosticsContain ("PEXA registered: uuid=5150a0 "), c.answered);
}

Bytes hello (std::uint32_t id, int port)
{
    return bytesOf (ReceiverHello::build (id, port, 0));
}

Bytes withByte (Bytes b, size_t index, int value)
{
    b[index] = (std::uint8_t) value;
    return b;
}

Bytes resized (Bytes b, size_t size)
{
    b.resize (size, 0xEE);
    return b;
}

INSTANTIATE_TEST_SUITE_P (Cases, LumoDatagramChecks, ::testing::Values (
    DatagramCase { "Plain", [] (auto id, int p) { return hello (id, p); }, true },
    DatagramCase { "ElevenBytes", [] (auto id, int p) { return resized (hello (id, p), 11); }, false },
    DatagramCase { "ThirteenBytes", [] (auto id, int p) { return resized (hello (id, p), 13); }, true },
    DatagramCase { "ThreeHundredBytes", [] (auto id, int p) { return resized (hello (id, p), 300); }, true },
    DatagramCase { "ThreeBytes", [] (auto id, int p) { return resized (hello (id, p), 3); }, false },
    DatagramCase { "WrongMagic", [] (auto id, int p) { return withByte (hello (id, p), 1, 'Y'); }, false },
    DatagramCase { "Version4", [] (auto id, int p) { return withByte (hello (id, p), 2, 4); }, false },
    DatagramCase { "Role0", [] (auto id, int p) { return withByte (hello (id, p), 3, 0); }, false },
    DatagramCase { "Role4", [] (auto id, int p) { return withByte (hello (id, p), 3, 4); }, false },
    DatagramCase { "ReceiverHelloFromGeneratorRole", [] (auto id, int p) { return withByte (hello (id, p), 3, 1); }, false },
    DatagramCase { "UnknownType", [] (auto id, int p) { return withByte (hello (id, p), 4, 0x14); }, false },
    DatagramCase { "PortOutsidePlan", [] (auto id, int) { return hello (id, 19700); }, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (LumoLinkTest, HelloWithIdZeroIsDropped)
{
    FakeLinkPeer receiver (LinkPorts::receiverInitialFirst), generator (LinkPorts::generatorInitialFirst);
    receiver.receiverHello (0);
    generator.generatorHello (0);
    EXPECT_TRUE (nothingArrives (receiver, receiverAssignmentType, 2));
    EXPECT_TRUE (nothingArrives (generator, generatorAssignmentType, 1));

    // The pools are untouched: the next receiver still gets the first port and number.
    const auto reply = registerReceiver (receiver, 0x77);
    ASSERT_EQ (reply.size(), 12u);
    EXPECT_EQ (LinkBytes::readU16 (reply.data() + 9), LinkPorts::receiverFirst);
    EXPECT_EQ (reply[11], 1);
}

TEST_F (LumoLinkTest, DatagramsFromAnotherAddressAreDropped)
{
    // The whole 127/8 range is loopback here, so this socket can reach the coordinator.
    FakeLinkPeer foreign (LinkPorts::receiverInitialFirst + 1, "127.0.0.2");
    if (! foreign.isBound())
        GTEST_SKIP() << "127.0.0.2 cannot be bound on this machine";

    foreign.receiverHello (0xF0F0);
    waitForPasses();
    EXPECT_FALSE (diagnosticsContain ("f0f0"));
}
} // namespace
