// Steinberg's VST3 validator, built by scripts/validator.sh, passes every one of its tests on each
// built bundle.
#include "support/ScopedChildProcess.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
struct ValidatorCase
{
    const char* bundle;
    const char* name;
};

void PrintTo (const ValidatorCase& c, std::ostream* os) { *os << c.name; }

juce::File validatorProgram()
{
    if (const char* env = std::getenv ("TESSARIN_VST3_VALIDATOR"); env != nullptr && *env != 0)
        return juce::File (env);
    return juce::File (TESSARIN_SOURCE_DIR).getChildFile (".cache/vst3-validator/validator");
}

class Vst3Validator : public ::testing::TestWithParam<ValidatorCase> {};

TEST_P (Vst3Validator, PassesEveryTest)
{
    const auto& c = GetParam();
    const auto validator = validatorProgram();
    ASSERT_TRUE (validator.existsAsFile()) << validator.getFullPathName() << " is missing: run scripts/validator.sh";

    ScopedChildProcess run;
    ASSERT_TRUE (run.start (juce::StringArray { validator.getFullPathName(), c.bundle },
                            juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto output = run.readAllProcessOutput();
    ASSERT_TRUE (run.waitForProcessToFinish (120000));

    const juce::File folder (TESSARIN_ARTEFACT_DIR);
    folder.createDirectory();
    folder.getChildFile ("vst3-validator-" + juce::String (c.name).removeCharacters (" ") + ".txt").replaceWithText (output);

    juce::String result;
    for (auto& line : juce::StringArray::fromLines (output))
        if (line.contains ("Result:"))
            result = line.fromFirstOccurrenceOf ("Result:", false, false).trim();
    EXPECT_EQ (result, "47 tests passed, 0 tests failed") << output;
    EXPECT_FALSE (output.contains ("ERROR")) << output;
}

INSTANTIATE_TEST_SUITE_P (AllProducts, Vst3Validator,
    ::testing::Values (ValidatorCase { TESSARIN_KOVO_VST3, "Tessarin Kovo" },
                       ValidatorCase { TESSARIN_LUMO_VST3, "Tessarin Lumo" },
                       ValidatorCase { TESSARIN_PEXA_VST3, "Tessarin Pexa" }),
    [] (const auto& info) { return juce::String (info.param.name).removeCharacters (" ").toStdString(); });
} // namespace
