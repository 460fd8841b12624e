#include "link/coordinator/LumoLinkFixture.h"

namespace
{
class LumoRestoreLive : public LumoLinkTest
{
protected:
    void restore (std::initializer_list<std::pair<const char*, juce::String>> attributes)
    {
        juce::XmlElement xml ("KovoLumoState");
        for (const auto& [name, value] : attributes)
            xml.setAttribute (name, value);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        lumo->setStateInformation (block.getData(), (int) block.getSize());
    }

    std::unique_ptr<juce::XmlElement> saved()
    {
        juce::MemoryBlock block;
        lumo->getStateInformation (block);
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }
};

TEST_F (LumoRestoreLive, LivePeersAreRenumberedToTheSavedNumbers)
{
    FakeLinkPeer gen (19648), keep (19612), moved (19613);
    registerGenerator (gen, 0xAA);
    registerReceiver (keep, 0x10);
    registerReceiver (moved, 0x20, 5);   // number 5

    // Saved: the generator had C, receiver 0x10 had 2, and 5 belongs to someone else.
    restore ({ { "lumoUuid", "c0ffee" },
               { "recv_0_uuid", "16" }, { "recv_0_seq", "2" },
               { "recv_1_uuid", "999" }, { "recv_1_seq", "5" },
               { "recv_count", "2" },
               { "kovo_0_uuid", "170" }, { "kovo_0_seq", "3" }, { "kovo_count", "1" } });

    EXPECT_TRUE (eventTexts().contains ("KOVO  A->C       RENUMBERED")) << eventTexts().joinIntoString ("\n");
    EXPECT_TRUE (eventTexts().contains ("PEXA  1->2       RENUMBERED"));
    EXPECT_TRUE (eventTexts().contains ("PEXA  5->1       RENUMBERED"));   // the lowest free number
    EXPECT_TRUE (diagnosticsContain ("KOVO renumbered after state restore: uuid=aa seq=1->3"));
    EXPECT_TRUE (diagnosticsContain ("LUMO state restored: pexa bindings=3 kovo bindings=1 live pexa=2 live kovo=1"));
    EXPECT_EQ (lumo->getCoordinatorId(), 0xc0ffeeu);

    // A roster goes out at once with the new numbers, although the clock stands still.
    Roster roster;
    ASSERT_TRUE (receiveOwnRoster (gen, roster, replyWaitMs));
    EXPECT_EQ (roster.coordinatorId, 0xc0ffeeu);
    ASSERT_EQ (roster.generators.size(), 1u);
    EXPECT_EQ (roster.generators[0], (RosterGeneratorEntry { 0xAA, 3, 19648 }));
    ASSERT_EQ (roster.receivers.size(), 2u);
    EXPECT_EQ (roster.receivers[0].id, 0x20u);
    EXPECT_EQ (roster.receivers[0].seq, 1);
    EXPECT_EQ (roster.receivers[1].seq, 2);

    // No assignment is sent for a renumbering.
    EXPECT_TRUE (nothingArrives (moved, receiverAssignmentType, 1));
}

TEST_F (LumoRestoreLive, RestoredNumbersAndBindingsWaitForTheirPeers)
{
    restore ({ { "recv_0_uuid", "4660" }, { "recv_0_seq", "12" },
               { "recv_0_slot_2_kovoUuid", "3000000000" }, { "recv_0_slot_2_ch", "3" },
               { "recv_count", "1" } });

    // Hint 0 or a hint of its own, the id gets its saved number and its slots.
    FakeLinkPeer peer (19654);
    peer.receiverHello (0x1234, -1, 3);
    const auto reply = peer.receiveType (receiverAssignmentType, replyWaitMs);
    ASSERT_EQ (reply.size(), 12u);
    EXPECT_EQ (reply[11], 12);

    FakeLinkPeer moved (LinkBytes::readU16 (reply.data() + 9));
    confirm ([&] { moved.receiverHello (0x1234); });
    advance (500);
    Roster roster;
    ASSERT_TRUE (receiveOwnRoster (moved, roster, replyWaitMs));
    ASSERT_EQ (roster.receivers.size(), 1u);
    EXPECT_EQ (roster.receivers[0].slots[2], (RosterSlot { 3000000000u, 3 }));
    EXPECT_EQ (roster.receivers[0].emptySlots, 5);

    // Another receiver asking for 12 does not get it.
    FakeLinkPeer other (19655);
    other.receiverHello (0x5678, -1, 12);
    EXPECT_EQ (other.receiveType (receiverAssignmentType, replyWaitMs)[11], 1);

    // Saved again: the live record's current slots, in decimal.
    const auto xml = saved();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("recv_0_uuid"), "4660");
    EXPECT_EQ (xml->getStringAttribute ("recv_0_seq"), "12");
    EXPECT_EQ (xml->getStringAttribute ("recv_0_slot_2_kovoUuid"), "3000000000");
    EXPECT_EQ (xml->getStringAttribute ("recv_0_slot_2_ch"), "3");
    EXPECT_EQ (xml->getStringAttribute ("recv_0_slot_0_ch"), "-1");
    EXPECT_EQ (xml->getStringAttribute ("recv_1_uuid"), "22136");
    EXPECT_EQ (xml->getStringAttribute ("recv_count"), "2");
}

TEST_F (LumoRestoreLive, SavedStateHoldsLiveSlotsAndSkipsPeersWithoutNumbers)
{
    FakeLinkPeer gen (19648), recv (19612);
    registerGenerator (gen, 0xAB);
    registerReceiver (recv, 0xCD);
    route (0xAB, { 0, 0xCD, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0xCD, 0 });
    lumo->setEditorHeight (640);

    const auto xml = saved();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("lumoUuid"), juce::String::toHexString (lumo->getCoordinatorId()));
    EXPECT_EQ (xml->getStringAttribute ("recv_0_uuid"), "205");
    EXPECT_EQ (xml->getStringAttribute ("recv_0_slot_0_kovoUuid"), "171");
    EXPECT_EQ (xml->getStringAttribute ("recv_0_slot_0_ch"), "1");
    EXPECT_EQ (xml->getStringAttribute ("recv_0_slot_1_kovoUuid"), "171");
    EXPECT_EQ (xml->getStringAttribute ("recv_0_slot_1_ch"), "4");
    EXPECT_EQ (xml->getStringAttribute ("recv_0_slot_2_kovoUuid"), "0");
    EXPECT_EQ (xml->getStringAttribute ("kovo_0_uuid"), "171");
    EXPECT_EQ (xml->getStringAttribute ("kovo_0_seq"), "1");
    EXPECT_EQ (xml->getStringAttribute ("editorHeight"), "640");

    // With every generator number reserved by the restore, the live one keeps its number
    // but holds no map entry, so it is not saved.
    restore ({ { "kovo_0_uuid", "1" }, { "kovo_0_seq", "1" }, { "kovo_1_uuid", "2" }, { "kovo_1_seq", "2" },
               { "kovo_2_uuid", "3" }, { "kovo_2_seq", "3" }, { "kovo_3_uuid", "4" }, { "kovo_3_seq", "4" },
               { "kovo_4_uuid", "5" }, { "kovo_4_seq", "5" }, { "kovo_5_uuid", "6" }, { "kovo_5_seq", "6" },
               { "kovo_count", "6" } });
    EXPECT_TRUE (diagnosticsContain ("KOVO pool full after state restore: uuid=ab keeps seq=1"));
    const auto again = saved();
    EXPECT_EQ (again->getStringAttribute ("kovo_count"), "6");
    for (int i = 0; i < 6; ++i)
        EXPECT_NE (again->getStringAttribute ("kovo_" + juce::String (i) + "_uuid"), "171");
}
} // namespace
