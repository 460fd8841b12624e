#include "coordinator/LumoProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Attributes = std::vector<std::pair<juce::String, juce::String>>;

juce::MemoryBlock stateOf (const Attributes& attributes, const char* tag = "KovoLumoState")
{
    juce::XmlElement xml (tag);
    for (const auto& [name, value] : attributes)
        xml.setAttribute (name, value);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

Attributes savedAttributes (LumoProcessor& lumo)
{
    juce::MemoryBlock block;
    lumo.getStateInformation (block);
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    Attributes result;
    if (xml == nullptr || ! xml->hasTagName ("KovoLumoState") || xml->getNumChildElements() != 0)
        return { { "invalid", "" } };
    for (int i = 0; i < xml->getNumAttributes(); ++i)
        result.emplace_back (xml->getAttributeName (i), xml->getAttributeValue (i));
    return result;
}

void restore (LumoProcessor& lumo, const juce::MemoryBlock& block)
{
    lumo.setStateInformation (block.getData(), (int) block.getSize());
}

Attributes slotPairs (const juce::String& prefix, std::vector<std::pair<juce::String, juce::String>> slots)
{
    Attributes a;
    for (int j = 0; j < 6; ++j)
    {
        a.emplace_back (prefix + "_slot_" + juce::String (j) + "_kovoUuid", slots[(size_t) j].first);
        a.emplace_back (prefix + "_slot_" + juce::String (j) + "_ch", slots[(size_t) j].second);
    }
    return a;
}

Attributes concat (std::initializer_list<Attributes> parts)
{
    Attributes all;
    for (const auto& p : parts)
        all.insert (all.end(), p.begin(), p.end());
    return all;
}

TEST (LumoState, FreshInstanceSavesItsIdAndEmptyTables)
{
    LumoProcessor lumo;
    const auto saved = savedAttributes (lumo);
    const Attributes expected { { "lumoUuid", juce::String::toHexString (lumo.getCoordinatorId()) },
                                { "recv_count", "0" }, { "kovo_count", "0" }, { "editorHeight", "0" } };
    EXPECT_EQ (saved, expected);
    EXPECT_NE (lumo.getCoordinatorId(), 0u);
}

// Restored numbers without live peers are reserved and written again as they came, peers in
// ascending id order and in decimal, the coordinator's own id in hexadecimal.
TEST (LumoState, RestoredEntriesAreSavedAgainInIdOrder)
{
    const Attributes in = concat ({
        { { "lumoUuid", "1a2b3c" } },
        { { "recv_0_uuid", "32" }, { "recv_0_seq", "1" } },
        { { "recv_1_uuid", "16" }, { "recv_1_seq", "2" } },
        slotPairs ("recv_1", { { "0", "-1" }, { "3000000000", "4" }, { "0", "-1" }, { "0", "-1" }, { "0", "-1" }, { "7", "0" } }),
        { { "recv_count", "2" }, { "kovo_0_uuid", "3000000000" }, { "kovo_0_seq", "3" }, { "kovo_count", "1" },
          { "editorHeight", "700" } } });

    LumoProcessor lumo;
    restore (lumo, stateOf (in));

    EXPECT_EQ (lumo.getCoordinatorId(), 0x1a2b3cu);
    EXPECT_EQ (lumo.getEditorHeight(), 700);

    const Attributes expected = concat ({
        { { "lumoUuid", "1a2b3c" } },
        { { "recv_0_uuid", "16" }, { "recv_0_seq", "2" } },
        slotPairs ("recv_0", { { "0", "-1" }, { "3000000000", "4" }, { "0", "-1" }, { "0", "-1" }, { "0", "-1" }, { "7", "0" } }),
        { { "recv_1_uuid", "32" }, { "recv_1_seq", "1" } },
        { { "recv_count", "2" }, { "kovo_0_uuid", "3000000000" }, { "kovo_0_seq", "3" }, { "kovo_count", "1" },
          { "editorHeight", "700" } } });
    EXPECT_EQ (savedAttributes (lumo), expected);

    EXPECT_TRUE (lumo.getDiagnosticsText().contains ("LUMO state restored: pexa bindings=2 kovo bindings=1 live pexa=0 live kovo=0"))
        << lumo.getDiagnosticsText();
}

struct RangeCase
{
    const char* name;
    Attributes in;
    Attributes expectedPeers;   // what the next save writes between lumoUuid and editorHeight

    friend void PrintTo (const RangeCase& c, std::ostream* os) { *os << c.name; }
};

class LumoStateRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P (LumoStateRanges, OutsideValuesAreDroppedAndLoopsBounded)
{
    const auto& c = GetParam();
    LumoProcessor lumo;
    const auto ownId = lumo.getCoordinatorId();
    restore (lumo, stateOf (c.in));

    auto saved = savedAttributes (lumo);
    ASSERT_GE (saved.size(), 2u);
    EXPECT_EQ (saved.front().first, "lumoUuid");
    EXPECT_EQ (saved.back().first, "editorHeight");
    if (! c.in.empty() && c.in.front().first == "lumoUuid" && c.in.front().second.getHexValue32() == 0)
    {
        EXPECT_EQ (lumo.getCoordinatorId(), ownId);
    }

    const Attributes peers (saved.begin() + 1, saved.end() - 1);
    EXPECT_EQ (peers, c.expectedPeers);
}

Attributes manyReceivers (int count, int declared)
{
    Attributes a;
    for (int i = 0; i < count; ++i)
    {
        a.emplace_back ("recv_" + juce::String (i) + "_uuid", juce::String (1000 + i));
        a.emplace_back ("recv_" + juce::String (i) + "_seq", juce::String (i % 36 + 1));
    }
    a.emplace_back ("recv_count", juce::String (declared));
    return a;
}

Attributes firstReceiversSaved (int count)
{
    Attributes a;
    for (int i = 0; i < count; ++i)
    {
        a.emplace_back ("recv_" + juce::String (i) + "_uuid", juce::String (1000 + i));
        a.emplace_back ("recv_" + juce::String (i) + "_seq", juce::String (i % 36 + 1));
    }
    a.emplace_back ("recv_count", juce::String (count));
    a.emplace_back ("kovo_count", "0");
    return a;
}

INSTANTIATE_TEST_SUITE_P (Cases, LumoStateRanges, ::testing::Values (
    RangeCase { "CountBeyondPool", manyReceivers (40, 1000000), firstReceiversSaved (36) },
    RangeCase { "NegativeCount", manyReceivers (3, -5), firstReceiversSaved (0) },
    RangeCase { "IdZeroAndBadNumbers",
        { { "lumoUuid", "0" },
          { "recv_0_uuid", "0" }, { "recv_0_seq", "4" },
          { "recv_1_uuid", "11" }, { "recv_1_seq", "37" },
          { "recv_2_uuid", "12" }, { "recv_2_seq", "-2" },
          { "recv_3_uuid", "13" }, { "recv_3_seq", "36" },
          { "recv_count", "4" },
          { "kovo_0_uuid", "21" }, { "kovo_0_seq", "7" },
          { "kovo_1_uuid", "22" }, { "kovo_1_seq", "6" },
          { "kovo_2_uuid", "0" }, { "kovo_2_seq", "1" },
          { "kovo_count", "3" } },
        { { "recv_0_uuid", "13" }, { "recv_0_seq", "36" }, { "recv_count", "1" },
          { "kovo_0_uuid", "22" }, { "kovo_0_seq", "6" }, { "kovo_count", "1" } } },
    // Ids are read as 64-bit decimals and cut to their low 32 bits.
    RangeCase { "IdsCutTo32Bits",
        { { "recv_0_uuid", "4294967297" }, { "recv_0_seq", "5" },
          { "recv_1_uuid", "4294967296" }, { "recv_1_seq", "6" },
          { "recv_count", "2" } },
        { { "recv_0_uuid", "1" }, { "recv_0_seq", "5" }, { "recv_count", "1" }, { "kovo_count", "0" } } },
    RangeCase { "NoKovoCountRestoresNoGenerators",
        { { "kovo_0_uuid", "21" }, { "kovo_0_seq", "2" } },
        { { "recv_count", "0" }, { "kovo_count", "0" } } },
    // A slot needs a generator id and a channel 0..5; one bad slot leaves the others.
    RangeCase { "SlotChecks",
        concat ({ { { "recv_0_uuid", "40" }, { "recv_0_seq", "1" } },
                  { { "recv_0_slot_0_kovoUuid", "9" } },
                  { { "recv_0_slot_1_kovoUuid", "9" }, { "recv_0_slot_1_ch", "6" } },
                  { { "recv_0_slot_2_kovoUuid", "0" }, { "recv_0_slot_2_ch", "2" } },
                  { { "recv_0_slot_3_kovoUuid", "9" }, { "recv_0_slot_3_ch", "5" } },
                  { { "recv_count", "1" } } }),
        concat ({ { { "recv_0_uuid", "40" }, { "recv_0_seq", "1" } },
                  slotPairs ("recv_0", { { "0", "-1" }, { "0", "-1" }, { "0", "-1" }, { "9", "5" }, { "0", "-1" }, { "0", "-1" } }),
                  { { "recv_count", "1" }, { "kovo_count", "0" } } }) }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (LumoState, EveryRestoreReplacesTheMaps)
{
    LumoProcessor lumo;
    restore (lumo, stateOf ({ { "recv_0_uuid", "5" }, { "recv_0_seq", "3" }, { "recv_count", "1" },
                              { "kovo_0_uuid", "6" }, { "kovo_0_seq", "2" }, { "kovo_count", "1" } }));
    restore (lumo, stateOf ({ { "recv_0_uuid", "8" }, { "recv_0_seq", "4" }, { "recv_count", "1" } }));
    const Attributes expected { { "recv_0_uuid", "8" }, { "recv_0_seq", "4" }, { "recv_count", "1" }, { "kovo_count", "0" } };
    auto saved = savedAttributes (lumo);
    EXPECT_EQ (Attributes (saved.begin() + 1, saved.end() - 1), expected);
}

TEST (LumoState, InvalidDataChangesNothingAndLogsNothing)
{
    LumoProcessor lumo;
    restore (lumo, stateOf ({ { "lumoUuid", "abc" }, { "recv_0_uuid", "5" }, { "recv_0_seq", "3" }, { "recv_count", "1" },
                              { "editorHeight", "600" } }));
    const auto before = savedAttributes (lumo);
    const auto diagnostics = lumo.getDiagnosticsText();

    auto valid = stateOf ({ { "lumoUuid", "def" }, { "recv_count", "0" } });
    std::vector<juce::MemoryBlock> bad;
    bad.push_back (juce::MemoryBlock (valid.getData(), 8));                     // under 9 bytes
    bad.push_back (stateOf ({ { "lumoUuid", "def" } }, "KovoReceiverState"));  // another root
    bad.push_back (valid);
    static_cast<char*> (bad.back().getData())[0] ^= 0x5a;                      // wrong magic
    bad.push_back (valid);
    std::memset (static_cast<char*> (bad.back().getData()) + 4, 0, 4);         // zero length
    bad.push_back (valid);
    std::memset (static_cast<char*> (bad.back().getData()) + 8, '<', bad.back().getSize() - 9);  // not XML

    for (const auto& block : bad)
    {
        restore (lumo, block);
        EXPECT_EQ (savedAttributes (lumo), before);
        EXPECT_EQ (lumo.getDiagnosticsText(), diagnostics);
    }
    lumo.setStateInformation (nullptr, 100);
    EXPECT_EQ (savedAttributes (lumo), before);
}

TEST (LumoProcessorBasics, IsSilentAndTakesNoMidi)
{
    LumoProcessor lumo;
    EXPECT_EQ (lumo.getName(), "Tessarin Lumo");
    EXPECT_EQ (lumo.getNumPrograms(), 1);
    EXPECT_EQ (lumo.getProgramName (0), "Tessarin Lumo");
    EXPECT_FALSE (lumo.acceptsMidi());
    EXPECT_FALSE (lumo.producesMidi());
    EXPECT_FALSE (lumo.isMidiEffect());
    EXPECT_EQ (lumo.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (lumo.getTotalNumInputChannels(), 0);
    EXPECT_EQ (lumo.getStatus(), LumoProcessor::statusStarting);

    juce::AudioBuffer<float> buffer (2, 256);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            buffer.setSample (ch, i, 0.5f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    lumo.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
    EXPECT_TRUE (midi.isEmpty());
}
} // namespace
