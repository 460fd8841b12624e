// The pickers in a real window: real pointer and key events pick, close by every route and mirror
// on a hold; each close reports -1 once. Screenshots of every picker and of the shape icon sheet in
// both built-in themes are kept as artefacts.
#include "foundation/ColorScheme.h"
#include "support/SceneHostProcess.h"

#include <gtest/gtest.h>

namespace
{
struct PickerCase
{
    const char* name;
    int cellIndex; // a cell the opening does not select
};

const PickerCase pickers[] = {
    { "pattern", 6 }, { "clock", 2 }, { "shape", 6 }, { "lock", 6 }, { "length", 7 }, { "octave", 11 }, { "output", 5 },
    { "output-ports", 5 },
};

struct CellAt
{
    int x = 0, y = 0, expected = 0;
    bool shown = false;
};

CellAt cellAt (SceneHostProcess& host, int index)
{
    const auto words = juce::StringArray::fromTokens (host.command ("cell " + juce::String (index)), " ", "");
    CellAt c;
    if (words.size() < 4)
        return c;
    c = { words[0].getIntValue(), words[1].getIntValue(), words[2].getIntValue(), words[3] == "shown" };
    return c;
}

juce::Point<int> columnCell (SceneHostProcess& host, int row)
{
    const auto words = juce::StringArray::fromTokens (host.command ("column " + juce::String (row)), " ", "");
    return { words[0].getIntValue(), words[1].getIntValue() };
}

// Waits for the next "pick" line and returns its value; -99 when none came.
int nextPick (SceneHostProcess& host, int timeoutMs = 3000)
{
    juce::String line;
    if (! host.waitForLine ("pick ", timeoutMs, &line))
        return -99;
    return line.fromFirstOccurrenceOf ("pick ", false, false).getIntValue();
}

int countLines (const SceneHostProcess& host, const juce::String& line)
{
    int n = 0;
    for (const auto& l : host.allLines())
        n += l == line ? 1 : 0;
    return n;
}

void pauseMs (int ms)
{
    juce::Thread::sleep (ms);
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
        const int closesBefore = countLines (host, "pick -1");

        // Open from the column, pick with the mouse, close with a press outside.
        const auto anchor = columnCell (host, 2);
        host.click (anchor.x, anchor.y);
        pauseMs (150);
        ASSERT_TRUE (host.command ("state").startsWith ("visible")) << "a press on the cell opens its picker";
        const auto cell = cellAt (host, p.cellIndex);
        ASSERT_TRUE (cell.shown);
        host.click (cell.x, cell.y);
        EXPECT_EQ (nextPick (host), cell.expected);
        EXPECT_TRUE (host.waitForLine ("clicked", 3000));
        host.click (5, 440);
        EXPECT_EQ (nextPick (host), -1) << "outside press";
        EXPECT_EQ (host.command ("state"), "hidden");

        // Escape.
        host.click (anchor.x, anchor.y);
        pauseMs (150);
        host.key ("Escape");
        EXPECT_EQ (nextPick (host), -1) << "Escape";

        // A press on another cell of the column moves the picker there; a press on that anchor closes it.
        host.click (anchor.x, anchor.y);
        pauseMs (150);
        const auto other = columnCell (host, 4);
        host.click (other.x, other.y);
        pauseMs (150);
        EXPECT_TRUE (host.command ("state").startsWith ("visible modal"));
        host.click (other.x, other.y);
        EXPECT_EQ (nextPick (host), -1) << "second press on the anchor";

        // Hold a cell: it mirrors, and its release does not count as a click.
        host.click (anchor.x, anchor.y);
        pauseMs (150);
        const auto held = cellAt (host, p.cellIndex + 1);
        ASSERT_TRUE (held.shown);
        host.press (held.x, held.y);
        pauseMs (1800);
        host.release (held.x, held.y);
        EXPECT_TRUE (host.waitForLine ("mirror", 3000));
        host.key ("Escape");
        EXPECT_EQ (nextPick (host), -1);

        pauseMs (100);
        EXPECT_EQ (countLines (host, "pick -1") - closesBefore, 4) << "one report per close";
    }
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
        pauseMs (150);
        const auto cell = cellAt (host, 5);
        host.click (cell.x, cell.y);
        EXPECT_EQ (nextPick (host), cell.expected);
        EXPECT_EQ (nextPick (host), -1) << "closed 150 ms after the click";
        EXPECT_EQ (host.command ("state"), "hidden");
    }
    host.stop();
}

TEST (PickerWindow, ScreenshotsInBothThemes)
{
    for (const char* theme : { "Dark", "Light" })
    {
        const auto scheme = juce::String (theme) == "Light" ? ColorScheme::builtInLight() : ColorScheme::builtInDark();
        const auto suffix = juce::String (theme).toLowerCase();
        SceneHostProcess host;
        ASSERT_TRUE (host.start ("pickers", { { "theme", theme } })) << host.lastError();
        for (const auto& p : pickers)
        {
            SCOPED_TRACE (juce::String (p.name) + " " + theme);
            ASSERT_EQ (host.command (juce::String ("use ") + p.name), "ok");
            const auto bounds = juce::Rectangle<int>::fromString (host.command ("open 2"));
            ASSERT_FALSE (bounds.isEmpty());
            pauseMs (300);
            const auto image = host.screenshot ("picker-" + juce::String (p.name) + "-" + suffix + ".png");
            ASSERT_TRUE (image.isValid());
            // The panel is drawn on the theme's background, away from the stage's cells.
            EXPECT_EQ (image.getPixelAt (bounds.getX() + bounds.getWidth() / 2, bounds.getY() + 4).getARGB() | 0xff000000u,
                       scheme.colour (ColorScheme::Background).getARGB() | 0xff000000u);
            const auto background = scheme.colour (ColorScheme::Background).getARGB() | 0xff000000u;
            int drawn = 0, samples = 0;
            for (int y = bounds.getY() + 20; y < bounds.getBottom() - 20; y += 5)
                for (int x = bounds.getX() + 20; x < bounds.getRight() - 20; x += 5)
                {
                    ++samples;
                    drawn += (image.getPixelAt (x, y).getARGB() | 0xff000000u) != background ? 1 : 0;
                }
            EXPECT_GT (drawn, samples / 10) << "cells are drawn inside the panel";
            host.command ("close");
            pauseMs (100);
        }
        host.stop();

        SceneHostProcess sheet;
        ASSERT_TRUE (sheet.start ("shape-icons", { { "theme", theme } })) << sheet.lastError();
        pauseMs (300);
        const auto icons = sheet.screenshot ("shape-icons-" + suffix + ".png");
        ASSERT_TRUE (icons.isValid());
        EXPECT_EQ (icons.getWidth(), 9 * 120);
        EXPECT_EQ (icons.getHeight(), 6 * 100);
        // Every one of the 51 places carries ink in a channel colour.
        for (int shape = 0; shape < 51; ++shape)
        {
            const juce::Rectangle<int> area ((shape % 9) * 120 + 10, (shape / 9) * 100 + 5, 100, 60);
            int inked = 0;
            for (int y = area.getY(); y < area.getBottom(); y += 2)
                for (int x = area.getX(); x < area.getRight(); x += 2)
                {
                    const auto c = icons.getPixelAt (x, y).getARGB() | 0xff000000u;
                    for (int ch = 0; ch < 6; ++ch)
                        inked += c == (ColorScheme::getChannelColour (scheme, ch).getARGB() | 0xff000000u) ? 1 : 0;
                }
            EXPECT_GT (inked, 5) << "shape " << shape;
        }
        sheet.stop();
    }
}
