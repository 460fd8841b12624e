#include "link/coordinator/LumoLinkFixture.h"

namespace
{
Bytes expectedReply (int type, std::uint32_t id, std::initializer_list<int> tail)
{
    auto b = bytesOf ({ 0x51, 0x5A, 0x05, 0x03, type });
    appendU32 (b, id);
    for (int v : tail)
        b.push_back ((std::uint8_t) v);
    return b;
}

Bytes receiverAssignment (std::uint32_t id, int port, int seq)
{
    return expectedReply (0x20, id, { port >> 8, port & 0xFF, seq });
}

Bytes generatorAssignment (std::uint32_t id, int seq, int port)
{
    return expectedReply (0x21, id, { seq, port >> 8, port & 0xFF });
}

struct ReceiverStep
{
    std::uint32_t id;
    int boundPort;
    int hint;
    int port;
    int seq;
};

using LumoRegistry = LumoLinkTest;

TEST_F (LumoRegistry, ReceiversGetPortsAndNumbersFromTheirPool)
{
    const std::vector<ReceiverStep> steps {
        { 0xA1, 19654, 0, 19612, 1 },   // the first receiver ever
        { 0xA2, 19620, 0, 19620, 2 },   // keeps the port it already holds
        { 0xA3, 19655, 7, 19613, 7 },   // a free hint is honoured
        { 0xA4, 19656, 7, 19614, 3 },   // a taken hint gives the lowest free number
        { 0xA5, 19612, 0, 19615, 4 },   // a port another record has is not handed out twice
    };

    std::vector<std::unique_ptr<FakeLinkPeer>> peers;
    for (const auto& s : steps)
    {
        peers.push_back (std::make_unique<FakeLinkPeer> (s.boundPort));
        auto& peer = *peers.back();
        ASSERT_TRUE (peer.isBound());
        peer.receiverHello (s.id, s.boundPort, s.hint);
        EXPECT_EQ (peer.receiveType (receiverAssignmentType, replyWaitMs), receiverAssignment (s.id, s.port, s.seq))
            << std::hex << s.id;
        EXPECT_TRUE (diagnosticsContain ("PEXA registered: uuid=" + juce::String::toHexString (s.id) + " port="
                                         + juce::String (s.port) + " seq=" + juce::String (s.seq)));
    }
    EXPECT_EQ (eventTexts().size(), 1);   // only the start row: nobody has confirmed yet
}

TEST_F (LumoRegistry, SecondHelloConfirmsOnceAndLaterHellosAreQuiet)
{
    FakeLinkPeer peer (19612);
    peer.receiverHello (0xB1);
    ASSERT_FALSE (peer.receiveType (receiverAssignmentType, replyWaitMs).empty());
    for (int i = 0; i < 3; ++i)
        peer.receiverHello (0xB1);
    EXPECT_TRUE (nothingArrives (peer, -1, 3));   // a hello from the assigned port needs no reply
    EXPECT_EQ (eventCount ("PEXA  1          REGISTERED"), 1);
    EXPECT_EQ (diagnosticsCount ("re-assignment"), 0);
}

TEST_F (LumoRegistry, GeneratorsTakePortsUpwardAndNumbersShownAsLetters)
{
    std::vector<std::unique_ptr<FakeLinkPeer>> peers;
    const int hints[6] = { 4, 0, 0, 4, 0, 0 };
    const int seqs[6] = { 4, 1, 2, 3, 5, 6 };

    for (int i = 0; i < 6; ++i)
    {
        peers.push_back (std::make_unique<FakeLinkPeer> (19690 + i));
        const std::uint32_t id = 0xC0 + (std::uint32_t) i;
        peers.back()->generatorHello (id, -1, hints[i]);
        EXPECT_EQ (peers.back()->receiveType (generatorAssignmentType, replyWaitMs), generatorAssignment (id, seqs[i], 19648 + i));
        confirm ([&] { peers.back()->generatorHello (id, -1, hints[i]); });
        EXPECT_EQ (eventTexts().strings.getLast(),
                   LumoProcessor::formatEventRow ("KOVO", juce::String::charToString ((juce::juce_wchar) ('A' + seqs[i] - 1)), "REGISTERED"));
    }

    // The seventh is refused every time; the warning is written once.
    FakeLinkPeer seventh (19696);
    for (int i = 0; i < 3; ++i)
    {
        seventh.generatorHello (0xC7);
        EXPECT_EQ (seventh.receiveType (poolExhaustedType, replyWaitMs), expectedReply (0x23, 0xC7, { 1, 0, 0 }));
    }
    EXPECT_EQ (diagnosticsCount ("KOVO pool exhausted: uuid=c7"), 1);
    EXPECT_EQ (eventCount ("TOO MANY KOVO LOADED - 6 MAX"), 1);
}

TEST_F (LumoRegistry, ThirtySeventhReceiverIsRefused)
{
    std::vector<std::unique_ptr<FakeLinkPeer>> peers;
    for (int i = 0; i < 36; ++i)
    {
        peers.push_back (std::make_unique<FakeLinkPeer> (19612 + i));
        ASSERT_TRUE (peers.back()->isBound());
        peers.back()->receiverHello (0x1000 + (std::uint32_t) i);
        ASSERT_EQ (peers.back()->receiveType (receiverAssignmentType, replyWaitMs), receiverAssignment (0x1000 + (std::uint32_t) i, 19612 + i, i + 1));
    }

    FakeLinkPeer extra (19689);
    for (int i = 0; i < 3; ++i)
    {
        extra.receiverHello (0x2000);
        EXPECT_EQ (extra.receiveType (poolExhaustedType, replyWaitMs), expectedReply (0x23, 0x2000, { 0, 0, 0 }));
    }
    EXPECT_EQ (diagnosticsCount ("PEXA pool exhausted: uuid=2000"), 3);
    EXPECT_EQ (eventCount ("TOO MANY PEXA LOADED - 36 MAX"), 1);
}

struct KindCase
{
    const char* name;
    bool generator;
    int initialPort;
    int assignedPort;
    const char* kind;

    friend void PrintTo (const KindCase& c, std::ostream* os) { *os << c.name; }
};

class LumoRegistryKinds : public LumoLinkTest, public ::testing::WithParamInterface<KindCase>
{
protected:
    void hello (FakeLinkPeer& peer, std::uint32_t id, int helloPort = -1)
    {
        if (GetParam().generator)
            peer.generatorHello (id, helloPort);
        else
            peer.receiverHello (id, helloPort);
    }

    std::uint8_t assignmentType() const  { return GetParam().generator ? generatorAssignmentType : receiverAssignmentType; }

    Bytes assignment (std::uint32_t id) const
    {
        return GetParam().generator ? generatorAssignment (id, 1, GetParam().assignedPort)
                                    : receiverAssignment (id, GetParam().assignedPort, 1);
    }
};

TEST_P (LumoRegistryKinds, HelloFromAStrangePortOfAnActivePeerIsAConflict)
{
    const auto& c = GetParam();
    const std::uint32_t id = 0xD00D;
    FakeLinkPeer owner (c.assignedPort), impostor (c.initialPort + 1);
    hello (owner, id);
    ASSERT_EQ (owner.receiveType (assignmentType(), replyWaitMs), assignment (id));
    confirm ([&] { hello (owner, id); });

    // The conflict goes to where the hello came from, not to the port it names.
    hello (impostor, id, c.initialPort + 2);
    EXPECT_EQ (impostor.receiveType (idConflictType, replyWaitMs), expectedReply (0x22, id, { 0, 0, 0 }));
    EXPECT_TRUE (diagnosticsContain (juce::String ("UUID conflict (") + c.kind + "): uuid=d00d from port "
                                     + juce::String (impostor.port()) + " (already on " + juce::String (c.assignedPort) + ")"));

    // The record is unchanged: the owner's hello from its port is still a plain refresh.
    hello (owner, id);
    EXPECT_TRUE (nothingArrives (owner));

    // Once the owner is silent (inactive, its port still held), the same hello refreshes the
    // record and is told its assigned port.
    advance (1501);
    ASSERT_TRUE (eventually ([&] { return diagnosticsContain (juce::String (c.kind) + " timeout: uuid=d00d"); }));
    hello (impostor, id);
    EXPECT_EQ (impostor.receiveType (assignmentType(), replyWaitMs), assignment (id));
    EXPECT_EQ (diagnosticsCount ("UUID conflict"), 1);
}

TEST_P (LumoRegistryKinds, PeerStillOnItsFirstPortIsToldAgainUntilItMoves)
{
    const auto& c = GetParam();
    const std::uint32_t id = 0xE1;
    FakeLinkPeer first (c.initialPort);
    hello (first, id);
    ASSERT_EQ (first.receiveType (assignmentType(), replyWaitMs), assignment (id));

    for (int i = 0; i < 2; ++i)
    {
        hello (first, id);
        EXPECT_EQ (first.receiveType (assignmentType(), replyWaitMs), assignment (id));
    }
    const juce::String line = c.generator ? "KOVO re-assignment: uuid=e1 seq=1 port=" + juce::String (c.assignedPort)
                                          : "PEXA re-assignment: uuid=e1 port=" + juce::String (c.assignedPort)
                                                + " seq=1 (re-sent to " + juce::String (c.initialPort) + ")";
    EXPECT_EQ (diagnosticsCount (line), 2) << lumo->getDiagnosticsText();

    // Moved: a plain refresh, no reply, no new line; it was confirmed once.
    first.close();
    FakeLinkPeer moved (c.assignedPort);
    hello (moved, id);
    EXPECT_TRUE (nothingArrives (moved));
    EXPECT_EQ (diagnosticsCount ("re-assignment"), 2);
    EXPECT_EQ (eventCount (LumoProcessor::formatEventRow (c.kind, c.generator ? "A" : "1", "REGISTERED")), 1);
}

INSTANTIATE_TEST_SUITE_P (Kinds, LumoRegistryKinds, ::testing::Values (
    KindCase { "Receiver", false, 19654, 19612, "PEXA" },
    KindCase { "Generator", true, 19690, 19648, "KOVO" }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
