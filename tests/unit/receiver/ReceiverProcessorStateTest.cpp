#include "receiver/ReceiverProcessor.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock stateOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

void restore (ReceiverProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

std::unique_ptr<juce::XmlElement> savedXml (ReceiverProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

TEST (ReceiverState, WritesTheFourAttributesInOrder)
{
    ReceiverProcessor p;
    p.setEditorHeight (640);
    p.setDisplayMode (1);
    p.selectTheme ("Light");

    const auto xml = savedXml (p);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("KovoReceiverState"));
    ASSERT_EQ (xml->getNumAttributes(), 4);
    EXPECT_EQ (xml->getAttributeName (0), "uuid");
    EXPECT_EQ (xml->getAttributeName (1), "editorHeight");
    EXPECT_EQ (xml->getAttributeName (2), "displayMode");
    EXPECT_EQ (xml->getAttributeName (3), "themeName");
    EXPECT_EQ (xml->getStringAttribute ("uuid"), juce::String::toHexString ((juce::int64) p.getLinkId()));
    EXPECT_EQ (xml->getIntAttribute ("editorHeight"), 640);
    EXPECT_EQ (xml->getIntAttribute ("displayMode"), 1);
    EXPECT_EQ (xml->getStringAttribute ("themeName"), "Light");
}

TEST (ReceiverState, RoundTripsIntoAFreshInstance)
{
    ReceiverProcessor a;
    a.setEditorHeight (900);
    a.setDisplayMode (1);
    a.selectTheme ("Light");
    juce::MemoryBlock block;
    a.getStateInformation (block);

    ReceiverProcessor b;
    ASSERT_NE (b.getLinkId(), a.getLinkId());
    restore (b, block);
    EXPECT_EQ (b.getLinkId(), a.getLinkId());
    EXPECT_EQ (b.getEditorHeight(), 900);
    EXPECT_EQ (b.getDisplayMode(), 1);
    EXPECT_EQ (b.getThemeName(), "Light");
    EXPECT_TRUE (b.getColourScheme() == a.getColourScheme());
    EXPECT_FALSE (b.getColourScheme() == ColorScheme::builtInDark());

    // Saving again gives the same bytes.
    juce::MemoryBlock again;
    b.getStateInformation (again);
    EXPECT_EQ (again, block);
}

TEST (ReceiverState, IdsAreWrittenAsLowerCaseHexWithoutLeadingZeros)
{
    struct Case { juce::String saved; std::uint32_t id; juce::String written; };
    const Case cases[] = { { "5", 5, "5" }, { "1a2b", 0x1a2b, "1a2b" }, { "1A2B", 0x1a2b, "1a2b" },
                           { "0000beef", 0xbeef, "beef" }, { "ffffffff", 0xffffffff, "ffffffff" } };

    for (const auto& c : cases)
    {
        ReceiverProcessor p;
        juce::XmlElement xml ("KovoReceiverState");
        xml.setAttribute ("uuid", c.saved);
        restore (p, stateOf (xml));
        EXPECT_EQ (p.getLinkId(), c.id) << c.saved;
        EXPECT_EQ (savedXml (p)->getStringAttribute ("uuid"), c.written) << c.saved;
    }
}

TEST (ReceiverState, AnUnusableIdKeepsTheDrawnOne)
{
    for (const juce::String saved : { "0", "", "zz", "12g4", "123456789", "-5", "0x12" })
    {
        ReceiverProcessor p;
        const auto drawn = p.getLinkId();
        ASSERT_NE (drawn, 0u);
        juce::XmlElement xml ("KovoReceiverState");
        xml.setAttribute ("uuid", saved);
        restore (p, stateOf (xml));
        EXPECT_EQ (p.getLinkId(), drawn) << "uuid \"" << saved << "\"";
    }

    ReceiverProcessor p;
    const auto drawn = p.getLinkId();
    restore (p, stateOf (juce::XmlElement ("KovoReceiverState")));
    EXPECT_EQ (p.getLinkId(), drawn);
}

TEST (ReceiverState, MissingAndOutOfRangeValuesFallBackToTheirDefaults)
{
    struct Case { const char* height; const char* mode; int expectedHeight; int expectedMode; };
    const Case cases[] = { { nullptr, nullptr, 0, 0 }, { "400", "0", 400, 0 }, { "1400", "1", 1400, 1 },
                           { "1500", "7", 0, 1 }, { "399", "-1", 0, 1 }, { "-20", "0", 0, 0 } };

    for (const auto& c : cases)
    {
        ReceiverProcessor p;
        p.setEditorHeight (700);
        p.setDisplayMode (1);
        p.selectTheme ("Light");
        juce::XmlElement xml ("KovoReceiverState");
        if (c.height != nullptr) xml.setAttribute ("editorHeight", c.height);
        if (c.mode != nullptr) xml.setAttribute ("displayMode", c.mode);
        restore (p, stateOf (xml));
        EXPECT_EQ (p.getEditorHeight(), c.expectedHeight) << (c.height ? c.height : "missing");
        EXPECT_EQ (p.getDisplayMode(), c.expectedMode) << (c.mode ? c.mode : "missing");
        EXPECT_EQ (p.getThemeName(), "Dark");
        EXPECT_TRUE (p.getColourScheme() == ColorScheme::builtInDark());
    }
}

TEST (ReceiverState, AnUnknownThemeKeepsItsNameButDrawsWithDark)
{
    ReceiverProcessor p;
    juce::XmlElement xml ("KovoReceiverState");
    xml.setAttribute ("themeName", "No Such Theme");
    restore (p, stateOf (xml));
    EXPECT_EQ (p.getThemeName(), "No Such Theme");
    EXPECT_TRUE (p.getColourScheme() == ColorScheme::builtInDark());
}

TEST (ReceiverState, ForeignOrDamagedDataChangesNothing)
{
    ReceiverProcessor p;
    p.setEditorHeight (800);
    p.selectTheme ("Light");
    const auto id = p.getLinkId();

    juce::XmlElement other ("KovoLumoState");
    other.setAttribute ("uuid", "5");
    other.setAttribute ("editorHeight", "500");
    const auto foreign = stateOf (other);

    juce::MemoryBlock truncated = stateOf ([] { juce::XmlElement x ("KovoReceiverState"); x.setAttribute ("uuid", "5"); return x; }());
    truncated.setSize (truncated.getSize() / 2);

    const char garbage[] = "not a plug-in state at all";

    for (const auto& block : { foreign, truncated, juce::MemoryBlock (garbage, sizeof (garbage)), juce::MemoryBlock() })
    {
        restore (p, block);
        EXPECT_EQ (p.getLinkId(), id);
        EXPECT_EQ (p.getEditorHeight(), 800);
        EXPECT_EQ (p.getThemeName(), "Light");
    }
    p.setStateInformation (nullptr, 0);
    EXPECT_EQ (p.getLinkId(), id);
}

TEST (ReceiverState, ARestoreWithoutAPortStartsNoLink)
{
    ReceiverProcessor p;
    restore (p, stateOf (juce::XmlElement ("KovoReceiverState")));
    EXPECT_FALSE (p.isLinkThreadStarted());
    EXPECT_FALSE (p.isLinkThreadRunning());
}
} // namespace
