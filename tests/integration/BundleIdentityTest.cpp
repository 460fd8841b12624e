#include "support/HeadlessHostProcess.h"

#include <gtest/gtest.h>

namespace
{
struct BundleCase
{
    const char* bundle;
    const char* name;
    const char* midi;
};

void PrintTo (const BundleCase& c, std::ostream* os) { *os << c.name; }

class BundleIdentity : public ::testing::TestWithParam<BundleCase> {};

TEST_P (BundleIdentity, LoadsInTheHostWithItsIdentity)
{
    const auto& c = GetParam();
    const auto out = HeadlessHostProcess::run (c.bundle, "info\nrun 4\nquit\n");
    EXPECT_TRUE (out.contains (juce::String ("name ") + c.name)) << out.joinIntoString ("\n");
    EXPECT_TRUE (out.contains (c.midi)) << out.joinIntoString ("\n");
    EXPECT_TRUE (out.contains ("inputs 0 outputs 2")) << out.joinIntoString ("\n");
    EXPECT_TRUE (HeadlessHostProcess::noErrorLines (out));
    bool vendorLine = false;
    for (auto& l : out)
        vendorLine = vendorLine || (l.startsWith ("vendor Tessarin Audio version 2.0.0"));
    EXPECT_TRUE (vendorLine) << out.joinIntoString ("\n");
}

INSTANTIATE_TEST_SUITE_P (AllProducts, BundleIdentity,
    ::testing::Values (BundleCase { TESSARIN_KOVO_VST3, "Tessarin Kovo", "midi in out" },
                       BundleCase { TESSARIN_LUMO_VST3, "Tessarin Lumo", "midi in -" },
                       BundleCase { TESSARIN_PEXA_VST3, "Tessarin Pexa", "midi in out" }),
    [] (const auto& info) { return juce::String (info.param.name).removeCharacters (" ").toStdString(); });
} // namespace
