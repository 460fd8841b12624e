// The rules a VST3 host relies on, checked on the three built bundles: layout, entry points, one
// class per factory, categories, and plug-in state that survives a save and a restore.
#include "support/HeadlessHostProcess.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace
{
struct Bundle
{
    const char* path;
    const char* binaryName;
};

void PrintTo (const Bundle& b, std::ostream* os) { *os << b.binaryName; }

class Vst3BundleRules : public ::testing::TestWithParam<Bundle> {};

juce::File bundleBinary (const Bundle& b)
{
    return juce::File (b.path).getChildFile ("Contents/x86_64-linux").getChildFile (juce::String (b.binaryName) + ".so");
}

TEST_P (Vst3BundleRules, BundleLayoutAndEntryPoints)
{
    const auto& b = GetParam();
    const auto binary = bundleBinary (b);
    ASSERT_TRUE (binary.existsAsFile()) << binary.getFullPathName();
    EXPECT_TRUE (juce::File (b.path).getChildFile ("Contents/Resources/moduleinfo.json").existsAsFile());

    void* handle = ::dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << ::dlerror();
    for (auto* symbol : { "GetPluginFactory", "ModuleEntry", "ModuleExit" })
        EXPECT_NE (::dlsym (handle, symbol), nullptr) << symbol;
    // Nothing of JUCE may leak out of a bundle, or two bundles in one host would share it.
    EXPECT_EQ (::dlsym (handle, "_ZN4juce6String5emptyE"), nullptr);
    ::dlclose (handle);
}

TEST_P (Vst3BundleRules, OneInstrumentClassWithItsCategories)
{
    const auto out = HeadlessHostProcess::run (GetParam().path, "info\nquit\n");
    EXPECT_TRUE (HeadlessHostProcess::noErrorLines (out));
    EXPECT_TRUE (out.contains ("classes 1 instrument yes")) << out.joinIntoString ("\n");
    bool category = false;
    for (auto& l : out)
        category = category || l.endsWith ("category Instrument|Generator");
    EXPECT_TRUE (category) << out.joinIntoString ("\n");
}

TEST_P (Vst3BundleRules, StateSurvivesSaveAndRestoreInAFreshInstance)
{
    juce::TemporaryFile first (".state"), second (".state");
    const auto a = first.getFile().getFullPathName(), b = second.getFile().getFullPathName();
    auto out = HeadlessHostProcess::run (GetParam().path, "run 8\nsave \"" + a + "\"\nquit\n");
    ASSERT_TRUE (HeadlessHostProcess::noErrorLines (out));
    out = HeadlessHostProcess::run (GetParam().path, "load \"" + a + "\"\nrun 8\nsave \"" + b + "\"\nquit\n");
    ASSERT_TRUE (HeadlessHostProcess::noErrorLines (out));

    juce::MemoryBlock saved, resaved;
    ASSERT_TRUE (first.getFile().loadFileAsData (saved));
    ASSERT_TRUE (second.getFile().loadFileAsData (resaved));
    EXPECT_GT (saved.getSize(), 0u);
    EXPECT_TRUE (saved == resaved) << "a restored instance saves a different state";
}

INSTANTIATE_TEST_SUITE_P (AllProducts, Vst3BundleRules,
    ::testing::Values (Bundle { TESSARIN_KOVO_VST3, "Tessarin Kovo" },
                       Bundle { TESSARIN_LUMO_VST3, "Tessarin Lumo" },
                       Bundle { TESSARIN_PEXA_VST3, "Tessarin Pexa" }),
    [] (const auto& info) { return juce::String (info.param.binaryName).removeCharacters (" ").toStdString(); });
} // namespace
