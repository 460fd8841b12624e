// Every parameter the editor has a control for, changed by real presses and drags (xdotool) in a
// real window, one group of controls per test: the editor on a processor in the scene host, then
// the VST3 editor in the headless host, whose state, saved and loaded into a fresh instance
// afterwards, holds every value the walk left.
#include "gui/kovo_editor/KovoEditorWalk.h"

#include "support/HeadlessHostProcess.h"
#include "foundation/themes/ColorScheme.h"
#include "support/SceneHostProcess.h"
#include "support/ScreenCapture.h"
#include "support/Xdotool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
const char* const groupNames[] = { "map and masters", "PATTERN", "LINEAR", "VELOCITY", "KIT", "HARMONIC" };

std::string testName (const ::testing::TestParamInfo<const char*>& info)
{
    return juce::String (info.param).removeCharacters (" ").toStdString();
}

const KovoEditorWalk& pluginWalk()
{
    static const KovoEditorWalk walk (juce::AudioProcessor::wrapperType_VST3);
    return walk;
}

std::map<juce::String, float> parsePairs (const juce::String& text)
{
    std::map<juce::String, float> values;
    for (auto& pair : juce::StringArray::fromTokens (text, " ", ""))
        if (pair.contains ("="))
            values[pair.upToFirstOccurrenceOf ("=", false, false)] = pair.fromFirstOccurrenceOf ("=", false, false).getFloatValue();
    return values;
}

// Real input at screen coordinates of a window whose editor sits at the screen's origin.
void performAtOrigin (const WalkGesture& g)
{
    const auto x = juce::String (g.at.x), y = juce::String (g.at.y);
    if (g.kind == WalkGesture::Kind::click)
    {
        xdotool ({ "mousemove", x, y, "sleep", "0.05", "click", "1", "sleep", "0.08" });
        return;
    }
    juce::StringArray args { "mousemove", x, y, "sleep", "0.05", "mousedown", "1" };
    for (int i = 1; i <= 10; ++i)
        args.addArray ({ "sleep", "0.02", "mousemove", juce::String (g.at.x + (g.to.x - g.at.x) * i / 10),
                         juce::String (g.at.y + (g.to.y - g.at.y) * i / 10) });
    args.addArray ({ "sleep", "0.05", "mouseup", "1", "sleep", "0.08" });
    xdotool (args);
}

// The editor drawn in the Dark theme (its background right of the header's buttons), showing the
// tab of the group walked: only that tab's name is written in the primary text colour, the others'
// in the dimmer header colour.
::testing::AssertionResult showsTab (const juce::Image& shot, const KovoEditorWalk& walk, int tab)
{
    const auto dark = ColorScheme::builtInDark();
    if (countNear (shot, { 1196, 60, 12, 40 }, dark.colour (ColorScheme::Background), 6) < 300)
        return ::testing::AssertionFailure() << "not drawn in the Dark theme";
    if (tab < 0)
        return ::testing::AssertionSuccess();
    const auto bright = [&] (int i) { return countNear (shot, walk.tabButtons[(size_t) i], dark.colour (ColorScheme::TextPrimary), 30); };
    const int shown = bright (tab);
    if (shown < 30)
        return ::testing::AssertionFailure() << "tab " << tab << "'s name is not drawn bright (" << shown << " pixels)";
    for (int other = 0; other < (int) walk.tabButtons.size(); ++other)
        if (other != tab && bright (other) * 2 > shown)
            return ::testing::AssertionFailure() << "tab " << other << "'s name is as bright as tab " << tab << "'s";
    return ::testing::AssertionSuccess();
}

int tabOfGroup (const juce::String& group)
{
    const juce::StringArray tabs { "PATTERN", "LINEAR", "VELOCITY", "KIT", "HARMONIC" };
    return tabs.indexOf (group);
}

// The headless host driven command by command; its output read back as it comes.
class Vst3Host
{
public:
    explicit Vst3Host (const KovoEditorWalk& w) : walk (w) {}

    bool start() { return host.startWithCommands (TESSARIN_KOVO_VST3); }

    // Sends the commands, then a marker, and returns the lines printed after the previous marker.
    juce::StringArray run (const juce::StringArray& commands, int timeoutMs = 20000)
    {
        for (auto& c : commands)
            host.send (c);
        const auto marker = "echo mark" + juce::String (++marks);
        host.send (marker);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        while (std::chrono::steady_clock::now() < deadline)
        {
            const auto all = host.lines();
            const int end = all.indexOf (marker);
            if (end >= 0)
            {
                juce::StringArray out;
                for (int i = seen; i < end; ++i)
                    out.add (all[i]);
                seen = end + 1;
                return out;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
        return { "error no " + marker };
    }

    // "param <i> "<name>" <value>" lines by parameter ID; the host serves its windows meanwhile.
    std::map<juce::String, float> values()
    {
        std::map<juce::String, float> out;
        for (auto& line : run ({ "sleep 60", "params" }))
        {
            if (! line.startsWith ("param "))
                continue;
            const auto name = line.fromFirstOccurrenceOf ("\"", false, false).upToLastOccurrenceOf ("\"", false, false);
            const auto it = walk.idOfName.find (name);
            if (it != walk.idOfName.end())
                out[it->second] = line.fromLastOccurrenceOf (" ", false, false).getFloatValue();
        }
        return out;
    }

    HeadlessHostProcess host;

private:
    const KovoEditorWalk& walk;
    int marks = 0;
    int seen = 0;
};
} // namespace

TEST (KovoEditorWalkPlan, EveryParameterButThePreGateSolosHasAControlToWalk)
{
    const auto& walk = pluginWalk();
    EXPECT_EQ (walk.parameterIds.size(), 213);
    const auto reached = walk.reached();
    const auto without = KovoEditorWalk::withoutControl();
    juce::StringArray missing;
    for (auto& id : walk.parameterIds)
        if (! reached.contains (id) && ! without.contains (id))
            missing.add (id);
    EXPECT_TRUE (missing.isEmpty()) << missing.joinIntoString (", ");
    for (auto& id : without)
        EXPECT_FALSE (reached.contains (id)) << id;
    EXPECT_EQ (reached.size() + without.size(), walk.parameterIds.size());
    // Every control and picker cell the steps press was found where the editor shows it.
    EXPECT_TRUE (walk.unfound.isEmpty()) << walk.unfound.joinIntoString ("\n");
}

class KovoEditorWalkInSceneHost : public ::testing::TestWithParam<const char*>
{
};

TEST_P (KovoEditorWalkInSceneHost, EveryControlOfTheGroupChangesItsParameters)
{
    const auto& walk = pluginWalk();
    const auto* group = walk.group (GetParam());
    ASSERT_NE (group, nullptr);
    ASSERT_TRUE (walk.unfound.isEmpty()) << walk.unfound.joinIntoString ("\n");

    SceneHostProcess host;
    ASSERT_TRUE (host.start ("kovo-editor")) << host.lastError();
    ASSERT_EQ (host.width(), walk.editorWidth);
    ASSERT_EQ (host.height(), walk.editorHeight);

    const auto values = [&host] { return parsePairs (host.command ("values")); };
    EXPECT_TRUE (walkSteps (walk, group->steps, performAtOrigin, values));
    const int tab = tabOfGroup (GetParam());
    const auto shot = host.screenshotWhen ("walk-scene-" + juce::String (testName ({ GetParam(), 0 })) + ".png",
                                           [&] (const juce::Image& i) { return (bool) showsTab (i, walk, tab); });
    EXPECT_TRUE (showsTab (shot, walk, tab));
    host.stop();
}

INSTANTIATE_TEST_SUITE_P (Groups, KovoEditorWalkInSceneHost, ::testing::ValuesIn (groupNames), testName);

class KovoEditorWalkInVst3Host : public ::testing::TestWithParam<const char*>
{
};

TEST_P (KovoEditorWalkInVst3Host, EveryControlOfTheGroupChangesItsParametersAndTheStateKeepsThem)
{
    const auto& walk = pluginWalk();
    const auto* group = walk.group (GetParam());
    ASSERT_NE (group, nullptr);
    ASSERT_TRUE (walk.unfound.isEmpty()) << walk.unfound.joinIntoString ("\n");
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "window tests need DISPLAY (scripts/test.sh starts Xvfb)";

    Vst3Host host (walk);
    ASSERT_TRUE (host.start());
    const auto opened = host.run ({ "editor open" });
    ASSERT_TRUE (opened.contains ("editor open " + juce::String (walk.editorWidth) + " " + juce::String (walk.editorHeight)))
        << opened.joinIntoString ("\n");
    // The host serves the window while the test waits for the editor to be drawn.
    const juce::Rectangle<int> editorArea (0, 0, walk.editorWidth, walk.editorHeight);
    const auto drawn = captureWhen (editorArea, [&] (const juce::Image& i) { return showsTab (i, walk, -1) || (host.run ({ "sleep 20" }), false); });
    ASSERT_TRUE (showsTab (drawn, walk, -1));

    EXPECT_TRUE (walkSteps (walk, group->steps, performAtOrigin, [&host] { return host.values(); }));
    const int tab = tabOfGroup (GetParam());
    const auto shot = captureWhen (editorArea, [&] (const juce::Image& i) { return showsTab (i, walk, tab) || (host.run ({ "sleep 20" }), false); },
                                   "walk-vst3-" + juce::String (testName ({ GetParam(), 0 })) + ".png");
    EXPECT_TRUE (showsTab (shot, walk, tab));

    const auto walked = host.values();
    const juce::TemporaryFile state (".state");
    EXPECT_TRUE (HeadlessHostProcess::noErrorLines (host.run ({ "save \"" + state.getFile().getFullPathName() + "\"", "editor close" })));
    host.host.send ("quit");
    EXPECT_TRUE (host.host.endsCleanly (20000));

    // A fresh instance takes the saved state: every value the walk left comes back.
    Vst3Host restored (walk);
    ASSERT_TRUE (restored.start());
    EXPECT_TRUE (HeadlessHostProcess::noErrorLines (restored.run ({ "load \"" + state.getFile().getFullPathName() + "\"" })));
    const auto loaded = restored.values();
    restored.host.send ("quit");
    EXPECT_TRUE (restored.host.endsCleanly (20000));
    ASSERT_EQ (loaded.size(), walked.size());
    for (const auto& [id, v] : walked)
        EXPECT_NEAR (loaded.at (id), v, 1.0e-4f) << id;
}

INSTANTIATE_TEST_SUITE_P (Groups, KovoEditorWalkInVst3Host, ::testing::ValuesIn (groupNames), testName);
