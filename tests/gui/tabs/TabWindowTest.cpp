// The PATTERN and HARMONIC tabs in a real window under the virtual display, driven with real
// pointer, wheel and key events; screenshots of both tabs, single and in the second panel, in
// the Dark and Light themes show the theme, the row names and what was set.
#include "generator/tabs/HarmonicTabComponent.h"
#include "gui/tabs/TabShotChecks.h"
#include "generator/tabs/TabHelpers.h"
#include "support/Eventually.h"
#include "support/SceneHostProcess.h"

#include <gtest/gtest.h>

namespace
{
// Row centres of a 1210 x 448 tab: columns of 100 px, rows of 70 px from y = 27.
int colX (int column) { return column * 100 + 50; }
int rowY (int row) { return 27 + row * 70 + 35; }

juce::Point<int> point (const juce::String& reply)
{
    const auto words = juce::StringArray::fromTokens (reply, " ", "");
    return { words[0].getIntValue(), words[1].getIntValue() };
}

float value (SceneHostProcess& host, const juce::String& id)
{
    return host.command ("value " + id).getFloatValue();
}

} // namespace

TEST (TabWindow, PatternKnobsCellsAndPickersAnswerRealInput)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("tab-pattern")) << host.lastError();
    EXPECT_EQ (host.width(), 1210);
    EXPECT_EQ (host.height(), 448);

    // A drag up on BD's DENSITY knob raises it; a double-click on HH's SHIFT knob centres it.
    const float density = value (host, "density_bd");
    host.drag (colX (1), rowY (0), colX (1), rowY (0) - 60);
    EXPECT_TRUE (eventually ([&] { return value (host, "density_bd") > density; })) << value (host, "density_bd");

    host.command ("set hh_shift 100");
    host.doubleClick (colX (8), rowY (2));
    EXPECT_TRUE (eventually ([&] { return value (host, "hh_shift") == 63.0f; })) << value (host, "hh_shift");

    const float humanize = value (host, "bd_humanize");
    host.scroll (colX (9), rowY (0), 3);
    EXPECT_TRUE (eventually ([&] { return value (host, "bd_humanize") > humanize; }));

    // STEPS of SN: the picker opens, a pick writes the parameter, Escape closes it.
    host.click (colX (4), rowY (1));
    ASSERT_TRUE (eventually ([&] { return host.command ("picker") == "steps"; })) << host.command ("picker");
    const auto twelve = point (host.command ("pickcell steps 12"));
    host.click (twelve.x, twelve.y);
    EXPECT_TRUE (eventually ([&] { return value (host, "sn_euclidean_steps") == 12.0f; }));
    const auto reset8 = point (host.command ("pickcell steps 4 choice"));
    host.click (reset8.x, reset8.y);
    EXPECT_TRUE (eventually ([&] { return host.command ("text steps 1") == "12|8"; })) << host.command ("text steps 1");
    host.key ("Escape");
    EXPECT_TRUE (eventually ([&] { return host.command ("picker") == "none"; }));

    // An outside press closes an open picker; the press itself goes nowhere else.
    host.click (colX (10), rowY (3));
    ASSERT_TRUE (eventually ([&] { return host.command ("picker") == "clock"; }));
    const auto x2 = point (host.command ("pickcell clock 13"));
    host.click (x2.x, x2.y);
    EXPECT_TRUE (eventually ([&] { return host.command ("text clock 3") == "x2"; })) << host.command ("text clock 3");
    host.click (colX (0), rowY (5));
    EXPECT_TRUE (eventually ([&] { return host.command ("picker") == "none"; })) << host.command ("picker");

    // Holding START ON 5 of BD for 1.5 s copies it to every row.
    host.click (colX (6), rowY (0));
    ASSERT_TRUE (eventually ([&] { return host.command ("picker") == "start"; }));
    const auto five = point (host.command ("pickcell start 5"));
    host.press (five.x, five.y);
    // The hold copies while the button is still down.
    for (int r = 0; r < 6; ++r)
        EXPECT_TRUE (eventually ([&] { return value (host, TabHelpers::channelId (r) + "_euclidean_start") == 5.0f; })) << r;
    host.release (five.x, five.y);
    host.key ("Escape");

    // The row LED plays its drum and shows a snare word for SN.
    host.click (colX (11), rowY (1));
    EXPECT_TRUE (eventually ([&] { return TabHelpers::onomatopoeiaList (1).contains (host.command ("word")); })) << host.command ("word");

    const auto scheme = ColorScheme::builtInDark();
    const juce::Rectangle<int> rowNames (0, 20, 100, 428);
    const auto shot = host.screenshotWhen ("tab-pattern-after-input.png", [&] (const juce::Image& i) { return (bool) tabShows (i, scheme, rowNames); });
    EXPECT_TRUE (tabShows (shot, scheme, rowNames));
    host.stop();
}

TEST (TabWindow, HarmonicMatrixDragAndTriggerAnswerRealInput)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("tab-harmonic")) << host.lastError();

    // Slots are 400 / 6 px wide from x = 400: a drag along BD's row lights slots 0..3.
    const auto slotX = [] (int c) { return 400 + (int) ((c + 0.5) * 400.0 / 6.0); };
    host.drag (slotX (0), rowY (0), slotX (3), rowY (0));
    EXPECT_TRUE (eventually ([&] { return value (host, "bd_harmonic_matrix") == 15.0f; })) << value (host, "bd_harmonic_matrix");
    // Starting on a lit cell clears.
    host.drag (slotX (1), rowY (0), slotX (2), rowY (0));
    EXPECT_TRUE (eventually ([&] { return value (host, "bd_harmonic_matrix") == 9.0f; })) << value (host, "bd_harmonic_matrix");

    host.click (colX (11), rowY (2));
    EXPECT_TRUE (eventually ([&] { return HarmonicTabComponent::syllables().contains (host.command ("word")); }));

    // Changes from outside reach the cells within a tick.
    host.command ("set sn_harmonic_shape 50");
    EXPECT_TRUE (eventually ([&] { return host.command ("text lock 1") == "-"; })) << host.command ("text lock 1");
    host.command ("set sn_harmonic_octaves 2");
    host.command ("set sn_harmonic_transpose 6");
    EXPECT_TRUE (eventually ([&] { return host.command ("text octave 1") == "+2|3"; }));
    host.stop();
}

TEST (TabWindow, ScreenshotsOfBothTabsInBothPanelsAndThemes)
{
    for (const char* theme : { "Dark", "Light" })
        for (const char* panel : { "single", "second" })
            for (const char* tab : { "pattern", "harmonic" })
            {
                SceneHostProcess host;
                ASSERT_TRUE (host.start (juce::String ("tab-") + tab, { { "theme", theme }, { "panel", panel } })) << host.lastError();
                const bool second = juce::String (panel) == "second";
                EXPECT_EQ (host.height(), second ? 400 : 448);

                if (juce::String (tab) == "harmonic")
                {
                    for (const char* command : { "set bd_harmonic_matrix 21", "set sn_harmonic_shape 1", "set hh_harmonic_shape 50",
                                                 "set bd_acc_harmonic_shape 20", "set bd_acc_harmonic_lock 12", "set sn_harmonic_length 15",
                                                 "set sn_acc_harmonic_octaves 2", "set sn_acc_harmonic_transpose 6", "hold 0 60",
                                                 "hold 1 64", "hold 2 67" })
                        EXPECT_EQ (host.command (command), "ok") << command;
                }
                else
                {
                    for (const char* command : { "set sn_euclidean_reset 3", "set hh_acc_clock_ratio 15", "set bd_acc_euclidean_steps 7",
                                                 "set density_bd 180", "set hh_shift 100" })
                        EXPECT_EQ (host.command (command), "ok") << command;
                }
                const auto name = juce::String ("tab-") + tab + "-" + panel + "-" + juce::String (theme).toLowerCase() + ".png";
                const auto scheme = juce::String (theme) == "Light" ? ColorScheme::builtInLight() : ColorScheme::builtInDark();
                const juce::Rectangle<int> rowNames (0, 20, 100, host.height() - 20);
                // The harmonic matrix of BD set to 21 lights slots 0, 2 and 4 in BD's colour (slots
                // are 400 / 6 px wide from x = 400) and leaves 1 and 3 dark; the cells follow within
                // a tick of their timer.
                const auto bdRow = [&] (const juce::Image& i)
                {
                    const auto bd = ColorScheme::getChannelColour (scheme, 0);
                    const int rowTop = 20, rowHeight = (host.height() - rowTop) / 6;
                    int lit = 0;
                    for (int slot = 0; slot < 5; ++slot)
                    {
                        const juce::Rectangle<int> area (400 + slot * 400 / 6, rowTop, 400 / 6, rowHeight);
                        lit |= (countNear (i, area, bd, 20) > 20 ? 1 : 0) << slot;
                    }
                    return lit;
                };
                const bool harmonic = juce::String (tab) == "harmonic";
                const auto shows = [&] (const juce::Image& i) { return tabShows (i, scheme, rowNames) && (! harmonic || bdRow (i) == 21); };
                const auto image = host.screenshotWhen (name, shows);
                ASSERT_TRUE (image.isValid()) << name;
                EXPECT_TRUE (tabShows (image, scheme, rowNames)) << name;
                // The gap between the header band and the first row is the tab's background.
                EXPECT_TRUE (isNear (image.getPixelAt (3, 24), scheme.colour (ColorScheme::Background))) << name;
                if (harmonic)
                {
                    EXPECT_EQ (bdRow (image), 21) << name;
                }
                host.stop();
            }
}
