// The pickers in a real window: real pointer and key events pick, close by every route and mirror
// on a hold; each close reports -1 once. Screenshots of every picker and of the shape icon sheet in
// both built-in themes are kept as artefacts.
#include "foundation/themes/ColorScheme.h"
#include "support/SceneHostProcess.h"

#include <gtest/gtest.h>

namespace
{
// A cell the opening does not select, and the code its press reports: the pickers' tables with the
// values the stage opens them at (STEPS 2..32 from 4, clock OFF, shape 4, lock 8N, length 16N,
// octave range OFF, output channel 2, port channel 1).
struct PickerCase
{
    const char* name;
    int cellIndex;
    int picks;
};

const PickerCase pickers[] = {
    { "pattern", 6, 8 },      // number cells 2, 3, ... : the seventh is 8
    { "clock", 2, 9 },        // OFF, /1.5, /2 (ratio index 9)
    { "shape", 6, 5 },        // CHORD 0, 1, 50; CLASSIC 2, 8, 4, 5
    { "lock", 6, 6 },         // PULSE, then 64N..: 2N is base 5, straight: 1 + 5
    { "length", 7, 7 },       // 128N..: 1B is base 7, straight
    { "octave", 11, 3 },      // nine transpose cells, then range OFF, 2, 3
    { "output", 5, 5 },       // OFF, 1, 2, 3, 4, 5: choice 5
    { "output-ports", 5, 5 }, // channels 1..6: choice 5
};

struct CellAt
{
    int x = 0, y = 0;
    bool shown = false;
};

CellAt cellAt (SceneHostProcess& host, int index)
{
    const auto words = juce::StringArray::fromTokens (host.command ("cell " + juce::String (index)), " ", "");
    if (words.size() < 3)
        return {};
    return { words[0].getIntValue(), words[1].getIntValue(), words[2] == "shown" };
}

juce::Point<int> columnCell (SceneHostProcess& host, int row)
{
    const auto words = juce::StringArray::fromTokens (host.command ("column " + juce::String (row)), " ", "");
    return { words[0].getIntValue(), words[1].getIntValue() };
}

int countLines (const SceneHostProcess& host, const juce::String& line)
{
    int n = 0;
    for (const auto& l : host.allLines())
        n += l == line ? 1 : 0;
    return n;
}

juce::uint32 opaque (juce::Colour c)
{
    return c.getARGB() | 0xff000000u;
}
} // namespace

TEST (PickerWindow, MouseAndKeysDriveEveryPicker)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("pickers")) << host.lastError();
    for (const auto& p : pickers)
    {
        SCOPED_TRACE (p.name);
        ASSERT_EQ (host.command (juce::String ("use ") + p.name), "ok");

        // Open from the column, pick with the mouse, close with a press outside.
        const auto anchor = columnCell (host, 2);
        host.click (anchor.x, anchor.y);
        ASSERT_TRUE (host.waitForState ("visible")) << "a press on the cell opens its picker";
        const auto cell = cellAt (host, p.cellIndex);
        ASSERT_TRUE (cell.shown);
        host.click (cell.x, cell.y);
        EXPECT_EQ (host.nextPick(), p.picks);
        EXPECT_TRUE (host.waitForLine ("clicked", 3000));
        host.click (5, 440);
        EXPECT_EQ (host.nextPick(), -1) << "outside press";
        EXPECT_EQ (host.command ("state"), "hidden");

        // Escape.
        host.click (anchor.x, anchor.y);
        ASSERT_TRUE (host.waitForState ("visible"));
        host.key ("Escape");
        EXPECT_EQ (host.nextPick(), -1) << "Escape";

        // A press on another cell of the column moves the picker there; a press on that anchor closes it.
        host.click (anchor.x, anchor.y);
        ASSERT_TRUE (host.waitForState ("visible"));
        const auto other = columnCell (host, 4);
        host.click (other.x, other.y);
        EXPECT_TRUE (host.waitForState ("visible modal " + juce::String (other.x) + " " + juce::String (other.y)));
        host.click (other.x, other.y);
        EXPECT_EQ (host.nextPick(), -1) << "second press on the anchor";

        // Hold a cell: it mirrors, and its release does not count as a click.
        host.click (anchor.x, anchor.y);
        ASSERT_TRUE (host.waitForState ("visible"));
        const auto held = cellAt (host, p.cellIndex + 1);
        ASSERT_TRUE (held.shown);
        host.press (held.x, held.y);
        const bool mirrored = host.waitForLine ("mirror", 5000);
        host.release (held.x, held.y);
        EXPECT_TRUE (mirrored);
        host.key ("Escape");
        EXPECT_EQ (host.nextPick(), -1);
        EXPECT_TRUE (host.waitForState ("hidden"));
    }

    // One report per close: four per picker, and one more for a last close after them all, so that a
    // late second report of the last picker would have arrived by then.
    ASSERT_EQ (host.command ("use pattern"), "ok");
    const auto anchor = columnCell (host, 0);
    host.click (anchor.x, anchor.y);
    ASSERT_TRUE (host.waitForState ("visible"));
    host.key ("Escape");
    EXPECT_EQ (host.nextPick(), -1);
    EXPECT_EQ (countLines (host, "pick -1"), 4 * (int) std::size (pickers) + 1);
    host.stop();
}

TEST (PickerWindow, ClickCloseSettingClosesAfterThePick)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("pickers", { { "closeOnClick", "1" } })) << host.lastError();
    for (const char* name : { "pattern", "lock" })
    {
        SCOPED_TRACE (name);
        ASSERT_EQ (host.command (juce::String ("use ") + name), "ok");
        const auto anchor = columnCell (host, 1);
        host.click (anchor.x, anchor.y);
        ASSERT_TRUE (host.waitForState ("visible"));
        const auto cell = cellAt (host, 5);
        host.click (cell.x, cell.y);
        EXPECT_EQ (host.nextPick(), juce::String (name) == "pattern" ? 7 : 5) << "STEPS 7, or lock 4N (base 4, straight)";
        EXPECT_EQ (host.nextPick(), -1) << "closed 150 ms after the click";
        EXPECT_EQ (host.command ("state"), "hidden");
    }
    host.stop();
}

TEST (PickerWindow, ScreenshotsInBothThemes)
{
    for (const char* theme : { "Dark", "Light" })
    {
        const auto scheme = juce::String (theme) == "Light" ? ColorScheme::builtInLight() : ColorScheme::builtInDark();
        const auto background = opaque (scheme.colour (ColorScheme::Background));
        const auto suffix = juce::String (theme).toLowerCase();
        SceneHostProcess host;
        ASSERT_TRUE (host.start ("pickers", { { "theme", theme } })) << host.lastError();
        for (const auto& p : pickers)
        {
            SCOPED_TRACE (juce::String (p.name) + " " + theme);
            ASSERT_EQ (host.command (juce::String ("use ") + p.name), "ok");
            const auto bounds = juce::Rectangle<int>::fromString (host.command ("open 2"));
            ASSERT_FALSE (bounds.isEmpty());
            // The panel is drawn on the theme's background, away from the stage's cells, and its
            // cells are drawn inside it.
            const auto panelTop = [&] (const juce::Image& i) { return opaque (i.getPixelAt (bounds.getCentreX(), bounds.getY() + 4)); };
            const auto cellsDrawn = [&] (const juce::Image& i)
            {
                int drawn = 0, samples = 0;
                for (int y = bounds.getY() + 20; y < bounds.getBottom() - 20; y += 5)
                    for (int x = bounds.getX() + 20; x < bounds.getRight() - 20; x += 5)
                    {
                        ++samples;
                        drawn += opaque (i.getPixelAt (x, y)) != background ? 1 : 0;
                    }
                return drawn > samples / 10;
            };
            const auto image = host.screenshotWhen ("picker-" + juce::String (p.name) + "-" + suffix + ".png",
                                                    [&] (const juce::Image& i) { return panelTop (i) == background && cellsDrawn (i); });
            ASSERT_TRUE (image.isValid());
            EXPECT_EQ (panelTop (image), background);
            EXPECT_TRUE (cellsDrawn (image)) << "cells are drawn inside the panel";
            host.command ("close");
            EXPECT_TRUE (host.waitForState ("hidden"));
        }
        host.stop();

        SceneHostProcess sheet;
        ASSERT_TRUE (sheet.start ("shape-icons", { { "theme", theme } })) << sheet.lastError();
        EXPECT_EQ (sheet.width(), 9 * 120);
        EXPECT_EQ (sheet.height(), 6 * 100);
        // Ink in a channel colour in each of the 51 places.
        const auto inked = [&] (const juce::Image& icons, int shape)
        {
            const juce::Rectangle<int> area ((shape % 9) * 120 + 10, (shape / 9) * 100 + 5, 100, 60);
            int n = 0;
            for (int y = area.getY(); y < area.getBottom(); y += 2)
                for (int x = area.getX(); x < area.getRight(); x += 2)
                {
                    const auto c = opaque (icons.getPixelAt (x, y));
                    for (int ch = 0; ch < 6; ++ch)
                        n += c == opaque (ColorScheme::getChannelColour (scheme, ch)) ? 1 : 0;
                }
            return n;
        };
        const auto icons = sheet.screenshotWhen ("shape-icons-" + suffix + ".png", [&] (const juce::Image& i)
        {
            for (int shape = 0; shape < 51; ++shape)
                if (inked (i, shape) <= 5)
                    return false;
            return true;
        });
        ASSERT_TRUE (icons.isValid());
        for (int shape = 0; shape < 51; ++shape)
            EXPECT_GT (inked (icons, shape), 5) << "shape " << shape;
        sheet.stop();
    }
}
