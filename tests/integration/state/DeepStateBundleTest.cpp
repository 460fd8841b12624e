#include "support/HeadlessHostProcess.h"
#include "support/HostStateFile.h"

#include <gtest/gtest.h>

// A project whose saved state of a plug-in is nested 30,000 deep used to take the host down by
// stack overflow inside the state restore. Each bundle of the family loads such a state in the
// headless host: the host ends cleanly and the instance keeps its own state, as it does for any
// state it cannot read.
namespace
{
juce::String quoted (const juce::File& f) { return "\"" + f.getFullPathName() + "\""; }

juce::String deepDocument (const juce::String& rootTag, const juce::String& attributes)
{
    constexpr int depth = 30000;
    juce::MemoryOutputStream out;
    out << "<" << rootTag << " " << attributes << ">";
    for (int i = 0; i < depth; ++i)
        out << "<a>";
    for (int i = 0; i < depth; ++i)
        out << "</a>";
    out << "</" << rootTag << ">";
    return out.toString();
}

TEST (DeepStateBundle, EveryBundleRefusesADeepStateAndKeepsItsOwn)
{
    const struct { const char* bundle; const char* rootTag; const char* attribute; const char* value; } cases[] = {
        { TESSARIN_KOVO_VST3, "TessarinKovo", "theme_name", "Light" },
        { TESSARIN_LUMO_VST3, "KovoLumoState", "editorHeight", "777" },
        { TESSARIN_PEXA_VST3, "KovoReceiverState", "themeName", "Light" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rootTag);
        juce::TemporaryFile base (".state"), deep (".state"), after (".state");
        {
            HeadlessHostProcess host;
            ASSERT_TRUE (host.start (c.bundle, "save " + quoted (base.getFile()) + "\nquit\n"));
            ASSERT_TRUE (host.endsCleanly (120000));
        }

        HostStateFile state;
        ASSERT_TRUE (state.read (base.getFile()));
        ASSERT_TRUE (state.writeText (deepDocument (c.rootTag, juce::String (c.attribute) + "=\"" + c.value + "\""), deep.getFile()));

        HeadlessHostProcess host;
        ASSERT_TRUE (host.start (c.bundle, "load " + quoted (deep.getFile()) + "\nsave " + quoted (after.getFile()) + "\nquit\n"));
        ASSERT_TRUE (host.endsCleanly (120000));

        HostStateFile saved;
        ASSERT_TRUE (saved.read (after.getFile()));
        const auto doc = saved.inner();
        ASSERT_NE (doc, nullptr);
        EXPECT_TRUE (doc->hasTagName (c.rootTag));
        EXPECT_NE (doc->getStringAttribute (c.attribute), c.value) << "nothing of the refused state was applied";
    }
}
} // namespace
