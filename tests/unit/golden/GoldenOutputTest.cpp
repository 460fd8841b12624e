// Re-record after a deliberate change of what the generator emits: TESSARIN_GOLDEN_RECORD=1 build/tests/tessarin_unit_tests --gtest_filter='GoldenOutput.*' (TESSARIN_GOLDEN_DUMPS=<folder> also writes every run in full, to compare two builds).
//
// The MIDI the generator emits, byte for byte, against recordings of an earlier build: every
// factory preset and a table of drum cases, in the plug-in (host buffer and link) and in the
// standalone program (host buffer, system outputs and its own ports).
#include "GoldenStore.h"

#include <gtest/gtest.h>

namespace
{
using namespace golden;

std::vector<Recording> presetRuns (Build build)
{
    const auto presets = factoryPresets();
    EXPECT_EQ (presets.size(), 272u);
    std::vector<Recording> out;
    for (const auto& p : presets)
        out.push_back (playPreset (p, build));
    return out;
}

std::vector<Recording> drumRuns (Build build)
{
    std::vector<Recording> out;
    for (const auto& c : drumCases())
        if (build == Build::plugin ? ! c.standaloneOnly : ! c.pluginOnly)
            out.push_back (playDrumCase (c, build));
    return out;
}

TEST (GoldenOutput, FactoryPresetsInThePlugIn)
{
    checkSuite ("presets-plugin", presetRuns (Build::plugin));
}

TEST (GoldenOutput, FactoryPresetsInTheStandaloneProgram)
{
    checkSuite ("presets-standalone", presetRuns (Build::standalone));
}

TEST (GoldenOutput, DrumCasesInThePlugIn)
{
    checkSuite ("drums-plugin", drumRuns (Build::plugin));
}

TEST (GoldenOutput, DrumCasesInTheStandaloneProgram)
{
    checkSuite ("drums-standalone", drumRuns (Build::standalone));
}

// Runs in one process are played one after another; none may depend on what played before it,
// or a run played alone would not match its recording.
TEST (GoldenOutput, EachRunIsTheSameWhateverPlayedBefore)
{
    const auto presets = factoryPresets();
    ASSERT_FALSE (presets.empty());
    const auto& harmonicCase = drumCase ("harmonic drumming");
    for (auto build : { Build::plugin, Build::standalone })
    {
        SCOPED_TRACE (buildName (build));
        const auto firstPreset = playPreset (presets.front(), build);
        const auto harmonic = playDrumCase (harmonicCase, build);
        const auto lastPreset = playPreset (presets.back(), build);
        EXPECT_EQ (playPreset (presets.back(), build).lines, lastPreset.lines);
        EXPECT_EQ (playDrumCase (harmonicCase, build).lines, harmonic.lines);
        EXPECT_EQ (playPreset (presets.front(), build).lines, firstPreset.lines);
    }
}
} // namespace
