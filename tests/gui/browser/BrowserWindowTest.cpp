// The browser in a real window over a real library: a musician's clicks, double clicks and keys
// across the three columns, the name editor typed into, and screenshots of presets and kit
// mappings in both built-in themes.
#include "foundation/themes/ColorScheme.h"
#include "support/SceneHostProcess.h"
#include "support/ScreenCapture.h"

#include <gtest/gtest.h>

namespace
{
// Asks the scene until the answer satisfies the check; real input arrives a little after it is sent.
template <typename Check>
juce::String waitFor (SceneHostProcess& host, const juce::String& command, Check check, int timeoutMs = 5000)
{
    return host.commandUntil (command, check, timeoutMs);
}

juce::StringArray state (SceneHostProcess& host) { return juce::StringArray::fromTokens (host.command ("state"), "|", ""); }

juce::Point<int> point (const juce::String& reply)
{
    const auto parts = juce::StringArray::fromTokens (reply, " ", "");
    return { parts[0].getIntValue(), parts[1].getIntValue() };
}

juce::Point<int> rowOf (SceneHostProcess& host, int column, const juce::String& name, int occurrence = 0)
{
    const auto reply = host.command ("row " + juce::String (column) + " " + name.replace (" ", "_") + " " + juce::String (occurrence));
    EXPECT_NE (reply, "none") << name;
    return point (reply);
}

juce::Point<int> centreOf (SceneHostProcess& host, const juce::String& label)
{
    const auto parts = juce::StringArray::fromTokens (host.command ("bounds " + label), " ", "");
    return { parts[0].getIntValue() + parts[2].getIntValue() / 2, parts[1].getIntValue() + parts[3].getIntValue() / 2 };
}

void clickRow (SceneHostProcess& host, int column, const juce::String& name, int occurrence = 0)
{
    const auto p = rowOf (host, column, name, occurrence);
    host.click (p.x, p.y);
}

void clickButton (SceneHostProcess& host, const juce::String& label)
{
    const auto p = centreOf (host, label);
    host.click (p.x, p.y);
}

// Field i of the state line equals the text.
auto field (int i, const juce::String& text)
{
    return [i, text] (const juce::String& reply) { return juce::StringArray::fromTokens (reply, "|", "")[i] == text; };
}

enum Field
{
    selected,
    selectedFolder,
    folder0,
    folder1,
    folder2,
    editMode,
    shown,
    current,
    currentFolder
};

auto is (const juce::String& text)
{
    return [text] (const juce::String& reply) { return reply == text; };
}

// Clicks through the folders of the three columns to a file, each click awaited.
void walkTo (SceneHostProcess& host, const juce::String& first, const juce::String& second, const juce::String& file)
{
    clickRow (host, 0, first);
    waitFor (host, "state", field (folder0, first));
    clickRow (host, 1, second);
    waitFor (host, "state", field (folder1, first + "/" + second));
    clickRow (host, 2, file);
    EXPECT_TRUE (field (selected, file) (waitFor (host, "state", field (selected, file))));
}

bool nearColour (juce::Colour a, juce::Colour b) { return isNear (a, b, 15); }

// A press outside the browser closes it only once its opening guard has passed; the scene reports it.
void waitForTheOutsideGuard (SceneHostProcess& host)
{
    EXPECT_EQ (host.commandUntil ("guarded", "0"), "0");
}
} // namespace

TEST (BrowserWindow, MouseAndKeysAcrossTheThreeColumns)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("browser", { { "theme", "Dark" } })) << host.lastError();

    clickRow (host, 0, "Drums");
    EXPECT_TRUE (field (folder0, "Drums") (waitFor (host, "state", field (folder0, "Drums"))));
    EXPECT_EQ (host.command ("rows 1"), "Live/|Fill|Groove");
    clickRow (host, 1, "Live");
    EXPECT_TRUE (field (folder1, "Drums/Live") (waitFor (host, "state", field (folder1, "Drums/Live"))));
    clickRow (host, 2, "Groove");
    EXPECT_TRUE (field (selected, "Groove") (waitFor (host, "state", field (selected, "Groove"))));
    EXPECT_EQ (state (host)[selectedFolder], "Drums/Live");

    // SAVE AS into the picked folder, typed with the keyboard; the illegal characters never arrive.
    clickButton (host, "SAVE AS");
    EXPECT_TRUE (field (editMode, "1") (waitFor (host, "state", field (editMode, "1"))));
    host.type ("Bass/Line:2");
    host.key ("Return");
    EXPECT_EQ (waitFor (host, "exists Drums/Live/BassLine2.xml", is ("yes")), "yes");
    EXPECT_EQ (state (host)[current], "BassLine2");

    // RENAME the new current file: the editor opens on its name.
    clickButton (host, "RENAME");
    EXPECT_TRUE (field (editMode, "3") (waitFor (host, "state", field (editMode, "3"))));
    host.key ("ctrl+a");
    host.type ("Renamed");
    host.key ("Return");
    EXPECT_EQ (waitFor (host, "exists Drums/Live/Renamed.xml", is ("yes")), "yes");
    EXPECT_EQ (host.command ("exists Drums/Live/BassLine2.xml"), "no");

    // Escape in the name editor ends the edit, not the browser.
    clickButton (host, "NEW FOLDER");
    EXPECT_TRUE (field (editMode, "2") (waitFor (host, "state", field (editMode, "2"))));
    host.key ("Escape");
    EXPECT_TRUE (field (editMode, "0") (waitFor (host, "state", field (editMode, "0"))));
    EXPECT_EQ (state (host)[shown], "shown");

    // DELETE shows its question first, then trashes. The renamed file is selected; a second click
    // on it (slower than a double click) deselects it, a third selects it again.
    EXPECT_EQ (state (host)[selected], "Renamed");
    clickRow (host, 1, "Renamed");
    EXPECT_TRUE (field (selected, "") (waitFor (host, "state", field (selected, ""))));
    juce::Thread::sleep (juce::MouseEvent::getDoubleClickTimeout() + 200); // the musician's slow second click
    clickRow (host, 1, "Renamed");
    EXPECT_TRUE (field (selected, "Renamed") (waitFor (host, "state", field (selected, "Renamed"))));
    clickButton (host, "DELETE");
    EXPECT_EQ (waitFor (host, "label DELETE", is ("YOU SURE?")), "YOU SURE?");
    EXPECT_EQ (host.command ("exists Drums/Live/Renamed.xml"), "yes");
    clickButton (host, "DELETE");
    EXPECT_EQ (waitFor (host, "exists Drums/Live/Renamed.xml", is ("no")), "no");
    EXPECT_EQ (host.command ("label DELETE"), "DELETE");

    // A double click opens the file and closes the browser.
    clickRow (host, 0, "Drums");
    waitFor (host, "state", field (folder0, "Drums"));
    const auto fill = rowOf (host, 1, "Fill");
    host.doubleClick (fill.x, fill.y);
    ASSERT_TRUE (host.waitForLine ("closed", 3000));
    EXPECT_EQ (state (host)[current], "Fill");
    EXPECT_EQ (state (host)[shown], "hidden");

    // Escape closes it; so does a press beside it.
    host.command ("open presets");
    host.click (1100, 600);
    host.key ("Escape");
    ASSERT_TRUE (host.waitForLine ("closed", 3000));
    host.command ("open presets");
    waitForTheOutsideGuard (host);
    host.click (10, 10);
    ASSERT_TRUE (host.waitForLine ("closed", 3000));

    // The header toggles report their new state.
    host.command ("open presets");
    clickButton (host, "LOAD HARMONIC");
    juce::String line;
    ASSERT_TRUE (host.waitForLine ("arp ", 3000, &line));
    EXPECT_EQ (line, "arp 0");
    host.stop();
}

TEST (BrowserWindow, ScreenshotsOfPresetsAndKitMappingsInBothThemes)
{
    for (const auto* themeName : { "Dark", "Light" })
    {
        SCOPED_TRACE (themeName);
        const juce::String theme (themeName);
        const auto scheme = theme == "Dark" ? ColorScheme::builtInDark() : ColorScheme::builtInLight();
        SceneHostProcess host;
        ASSERT_TRUE (host.start ("browser", { { "theme", theme } })) << host.lastError();

        walkTo (host, "Drums", "Live", "Groove");
        const auto live = rowOf (host, 1, "Live");
        const auto toggles = centreOf (host, "LOAD HARMONIC");
        const juce::Rectangle<int> toggleArea (toggles.x - 60, toggles.y - 10, 120, 20);
        const auto presetsShown = [&] (const juce::Image& i)
        {
            return nearColour (i.getPixelAt (600, 600), scheme.colour (ColorScheme::Background))
                   && countNear (i, { 12, 40, 160, 64 }, scheme.colour (ColorScheme::Accent), 15) > 50
                   && nearColour (i.getPixelAt (live.x - 56, live.y), scheme.colour (ColorScheme::Fill))
                   && countNear (i, toggleArea, scheme.colour (ColorScheme::TextPrimary), 15) > 10;
        };
        const auto presets = host.screenshotWhen ("browser-presets-" + theme.toLowerCase() + ".png", presetsShown);
        ASSERT_TRUE (presets.isValid());
        EXPECT_TRUE (nearColour (presets.getPixelAt (600, 600), scheme.colour (ColorScheme::Background)));
        EXPECT_GT (countNear (presets, { 12, 40, 160, 64 }, scheme.colour (ColorScheme::Accent), 15), 50) << "the title";
        EXPECT_TRUE (nearColour (presets.getPixelAt (live.x - 56, live.y), scheme.colour (ColorScheme::Fill))) << "the open folder";
        EXPECT_GT (countNear (presets, toggleArea, scheme.colour (ColorScheme::TextPrimary), 15), 10);

        host.command ("open mappings");
        walkTo (host, "[Factory] Hardware", "Alesis", "SR-16");
        const auto mappingsShown = [&] (const juce::Image& i)
        {
            return countNear (i, { 12, 40, 200, 64 }, scheme.colour (ColorScheme::Accent), 15) > 50
                   && countNear (i, toggleArea, scheme.colour (ColorScheme::TextPrimary), 15) == 0;
        };
        const auto mappings = host.screenshotWhen ("browser-kit-mappings-" + theme.toLowerCase() + ".png", mappingsShown);
        ASSERT_TRUE (mappings.isValid());
        EXPECT_GT (countNear (mappings, { 12, 40, 200, 64 }, scheme.colour (ColorScheme::Accent), 15), 50);
        EXPECT_EQ (countNear (mappings, toggleArea, scheme.colour (ColorScheme::TextPrimary), 15), 0)
            << "no load switches for kit mappings";
        host.stop();
    }
}
