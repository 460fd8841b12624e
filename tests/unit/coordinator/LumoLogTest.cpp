#include "coordinator/LumoProcessor.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
struct RowCase
{
    const char* kind;
    const char* id;
    const char* status;
    const char* peerKind;
    const char* peerId;
    const char* expected;

    friend void PrintTo (const RowCase& c, std::ostream* os) { *os << c.expected; }
};

class LumoLogRowFormat : public ::testing::TestWithParam<RowCase> {};

TEST_P (LumoLogRowFormat, PadsFieldsJoinsWithTwoSpacesAndTrimsTheEnd)
{
    const auto& c = GetParam();
    EXPECT_EQ (LumoProcessor::formatEventRow (c.kind, c.id, c.status, c.peerKind, c.peerId), juce::String (c.expected));
}

INSTANTIATE_TEST_SUITE_P (Rows, LumoLogRowFormat, ::testing::Values (
    RowCase { "KOVO", "A:HAR:BD'", "CONNECTED", "PEXA", "3", "KOVO  A:HAR:BD'  CONNECTED     PEXA  3" },
    RowCase { "PEXA", "1", "REGISTERED", "", "", "PEXA  1          REGISTERED" },
    RowCase { "KOVO", "A->C", "RENUMBERED", "", "", "KOVO  A->C       RENUMBERED" },
    RowCase { "KOVO", "B:KIT:SN ", "DISCONNECTED", "PEXA", "?", "KOVO  B:KIT:SN   DISCONNECTED  PEXA  ?" },
    // Longer fields are kept whole and push the next columns along.
    RowCase { "KOVO", "?", "A-VERY-LONG-STATUS", "PEXA", "1234", "KOVO  ?          A-VERY-LONG-STATUS  PEXA  1234" },
    RowCase { "", "", "", "", "", "" }));

TEST (LumoLogStores, DiagnosticsKeepTheLast500LinesWithSecondsStamp)
{
    LumoProcessor lumo;
    EXPECT_TRUE (lumo.getDiagnosticsText().isEmpty());

    for (int i = 1; i <= LumoProcessor::maxDiagnosticLines + 1; ++i)
        lumo.addDiagnosticLine ("line " + juce::String (i));

    const auto text = lumo.getDiagnosticsText();
    ASSERT_TRUE (text.endsWith ("\n"));
    juce::StringArray lines;
    lines.addLines (text.trimEnd());
    ASSERT_EQ (lines.size(), 500);
    EXPECT_TRUE (lines[0].endsWith ("] line 2")) << lines[0];
    EXPECT_TRUE (lines[499].endsWith ("] line 501")) << lines[499];

    // Before the first prepareToPlay the stamp is the high-resolution counter's own seconds.
    const std::regex stamp (R"(^\[\d+\.\ds\] line \d+$)");
    for (auto& line : lines)
        ASSERT_TRUE (std::regex_match (line.toStdString(), stamp)) << line;
}

TEST (LumoLogStores, EventRowsKeepTheLast5000AndCountEveryRow)
{
    LumoProcessor lumo;
    EXPECT_EQ (lumo.getEventVersion(), 0);

    for (int i = 1; i <= LumoProcessor::maxEventRows + 1; ++i)
        lumo.addEventRow ("row " + juce::String (i));

    EXPECT_EQ (lumo.getEventVersion(), 5001);
    const auto rows = lumo.copyEventRows();
    ASSERT_EQ (rows.size(), 5000u);
    EXPECT_TRUE (rows.front().endsWith ("  row 2"));
    EXPECT_TRUE (rows.back().endsWith ("  row 5001"));

    const std::regex stamp (R"(^\d\d:\d\d:\d\d:\d\d\d  row \d+$)");
    EXPECT_TRUE (std::regex_match (rows.back().toStdString(), stamp)) << rows.back();

    // The stamp is local time of day with milliseconds.
    const auto now = juce::Time::getCurrentTime();
    const auto hour = rows.back().substring (0, 2).getIntValue();
    EXPECT_TRUE (hour == now.getHours() || (hour + 1) % 24 == now.getHours());
}
} // namespace
