// The LINEAR, VELOCITY and KIT tabs and the note picker in a real window on a real processor, driven
// with real pointer and key events: what a musician clicks, drags, holds and types reaches the
// parameters and the notes the processor plays. Screenshots of each tab in the first and the
// second panel and of the KIT popups and the note picker, in both built-in themes, show the theme,
// the row names and what each popup covers.
#include "gui/tabs/TabShotChecks.h"
#include "support/Eventually.h"
#include "support/SceneHostProcess.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
juce::Rectangle<int> boundsOf (SceneHostProcess& host, const juce::String& name)
{
    const auto w = juce::StringArray::fromTokens (host.command ("bounds " + name), " ", "");
    if (w.size() < 4)
        return {};
    return { w[0].getIntValue(), w[1].getIntValue(), w[2].getIntValue(), w[3].getIntValue() };
}

void clickOn (SceneHostProcess& host, const juce::String& name)
{
    const auto c = boundsOf (host, name).getCentre();
    host.click (c.x, c.y);
}

// The parameter's value once it is the expected one; the last value read when it never becomes that.
float valueOnceIs (SceneHostProcess& host, const juce::String& id, float expected)
{
    return host.commandUntil ("value " + id, [expected] (const juce::String& r) { return r.getFloatValue() == expected; })
        .getFloatValue();
}

float valueOf (SceneHostProcess& host, const juce::String& id)
{
    return host.command ("value " + id).getFloatValue();
}

juce::String wordIn (const juce::String& state, const juce::String& key)
{
    const auto words = juce::StringArray::fromTokens (state, " ", "");
    const int i = words.indexOf (key);
    return i >= 0 ? words[i + 1] : juce::String();
}

// The scene's state word once it is the expected one (the last one read otherwise).
juce::String stateWordOnceIs (SceneHostProcess& host, const juce::String& key, const juce::String& expected)
{
    return wordIn (host.commandUntil ("state", [&] (const juce::String& s) { return wordIn (s, key) == expected; }), key);
}

// The next "note" line with this note number; its velocity, or -1 when none came in time.
int nextVelocityOf (SceneHostProcess& host, int note, int timeoutMs = 3000)
{
    juce::String line;
    if (host.waitForLine ("note 10 " + juce::String (note) + " ", timeoutMs, &line))
        return line.fromLastOccurrenceOf (" ", false, false).getIntValue();
    return -1;
}

double ppqOf (SceneHostProcess& host)
{
    return host.command ("ppq").getDoubleValue();
}

const char* const pitchNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

juce::String nameOf (int note)
{
    return juce::String (pitchNames[note % 12]) + juce::String (note / 12 - 2);
}

ColorScheme schemeOf (const juce::String& theme)
{
    return theme == "Light" ? ColorScheme::builtInLight() : ColorScheme::builtInDark();
}

// A popup over the KIT tab's top row of pads: the BD pad is hidden under it and its frame is drawn
// in the theme's accent colour.
::testing::AssertionResult popupCoversTopPads (const juce::Image& shot, const ColorScheme& scheme, juce::Rectangle<int> bdPad)
{
    const int bd = countNear (shot, bdPad, ColorScheme::getChannelColour (scheme, 0), 20);
    if (bd > 5)
        return ::testing::AssertionFailure() << "the BD pad still shows (" << bd << " pixels of its colour)";
    const int frame = countNear (shot, bdPad.expanded (12), scheme.colour (ColorScheme::Accent), 20);
    if (frame < 100)
        return ::testing::AssertionFailure() << "no accent frame around the popup (" << frame << " pixels)";
    return ::testing::AssertionSuccess();
}
} // namespace

TEST (DrumTabsWindow, ScreenshotsOfEachTabInBothPanelsAndThemes)
{
    for (const juce::String theme : { "Dark", "Light" })
    {
        const auto scheme = schemeOf (theme);
        for (const juce::String scene : { "tab-linear", "tab-velocity", "tab-kit" })
            for (const juce::String panel : { "first", "second" })
            {
                const auto name = scene + "-" + panel + "-" + theme + ".png";
                SCOPED_TRACE (name);
                SceneHostProcess host;
                ASSERT_TRUE (host.start (scene, { { "theme", theme }, { "panel", panel }, { "play", "1" } })) << host.lastError();
                EXPECT_EQ (host.width(), 890);
                EXPECT_EQ (host.height(), panel == "second" ? 372 : 433);
                const juce::Rectangle<int> rowNames (0, 20, 75, host.height() - 20);
                const auto shot = host.screenshotWhen (name, [&] (const juce::Image& i) { return (bool) tabShows (i, scheme, rowNames); });
                EXPECT_TRUE (tabShows (shot, scheme, rowNames));
                host.stop();
            }

        // The KIT tab's two popups and the note picker.
        SceneHostProcess kit;
        ASSERT_TRUE (kit.start ("tab-kit", { { "theme", theme } })) << kit.lastError();
        const auto bdPad = boundsOf (kit, "pad.0");
        const auto open = kit.screenshot ("tab-kit-" + theme + ".png");
        EXPECT_FALSE (popupCoversTopPads (open, scheme, bdPad)) << "no popup yet";
        clickOn (kit, "padMode");
        ASSERT_EQ (stateWordOnceIs (kit, "pads", "1"), "1");
        auto shot = kit.screenshotWhen ("tab-kit-pad-velocity-" + theme + ".png",
                                        [&] (const juce::Image& i) { return (bool) popupCoversTopPads (i, scheme, bdPad); });
        EXPECT_TRUE (popupCoversTopPads (shot, scheme, bdPad)) << "pad velocity popup " << theme;
        clickOn (kit, "padMode");
        ASSERT_EQ (stateWordOnceIs (kit, "pads", "0"), "0");
        const auto source = boundsOf (kit, "kit.1").getCentre();
        kit.press (source.x, source.y);
        const auto mirror = stateWordOnceIs (kit, "mirror", "1"); // the hold opens it
        kit.release (source.x, source.y);
        ASSERT_EQ (mirror, "1");
        shot = kit.screenshotWhen ("tab-kit-copy-" + theme + ".png",
                                   [&] (const juce::Image& i) { return (bool) popupCoversTopPads (i, scheme, bdPad); });
        EXPECT_TRUE (popupCoversTopPads (shot, scheme, bdPad)) << "kit copy popup " << theme;
        kit.stop();

        // The picker opened from HH's note cell: framed in HH's colour, over the KIT tab's left half.
        SceneHostProcess picker;
        ASSERT_TRUE (picker.start ("kit-note-picker", { { "theme", theme } })) << picker.lastError();
        clickOn (picker, "note.2.0");
        ASSERT_EQ (stateWordOnceIs (picker, "picker", "1"), "1");
        const auto area = boundsOf (picker, "picker");
        const auto hh = ColorScheme::getChannelColour (scheme, 2);
        const auto framed = [&] (const juce::Image& i) { return countNear (i, area, hh, 20) > 2 * area.getHeight(); };
        shot = picker.screenshotWhen ("kit-note-picker-" + theme + ".png", framed);
        EXPECT_TRUE (framed (shot)) << "note picker " << theme << ": " << countNear (shot, area, hh, 20) << " pixels of HH's colour";
        EXPECT_GT (countNear (shot, area.withSizeKeepingCentre (area.getWidth() - 20, area.getHeight() - 20),
                              scheme.colour (ColorScheme::Background), 6),
                   area.getWidth() * area.getHeight() / 4)
            << "the picker is drawn on the theme's background";
        picker.stop();
    }
}

TEST (DrumTabsWindow, LinearMatrixAndGatesByMouse)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("tab-linear", { { "play", "1" } })) << host.lastError();

    clickOn (host, "led.2.4");
    EXPECT_EQ (valueOnceIs (host, "linear_priority_hh", 4.0f), 4.0f);

    const auto from = boundsOf (host, "led.0.1").getCentre();
    const auto to = boundsOf (host, "led.5.1").getCentre();
    host.drag (from.x, from.y, to.x, to.y, 30);
    for (const juce::String ch : { "bd", "sn", "hh", "bd_acc", "sn_acc", "hh_acc" })
        EXPECT_EQ (valueOnceIs (host, "linear_priority_" + ch, 1.0f), 1.0f) << ch << " painted by the drag";

    const auto cell = boundsOf (host, "led.3.3").getCentre();
    host.doubleClick (cell.x, cell.y);
    for (const juce::String ch : { "bd", "sn", "hh", "bd_acc", "sn_acc", "hh_acc" })
        EXPECT_EQ (valueOnceIs (host, "linear_priority_" + ch, 3.0f), 3.0f) << ch << " set by the double-click";

    clickOn (host, "mutePost.1");
    EXPECT_EQ (valueOnceIs (host, "sn_mute_post", 1.0f), 1.0f);
    clickOn (host, "solo.1");
    EXPECT_EQ (valueOnceIs (host, "sn_solo_post", 1.0f), 1.0f);
    EXPECT_EQ (valueOf (host, "sn_mute_post"), 0.0f) << "solo lifts the channel's mute";
    clickOn (host, "solo.1");
    EXPECT_EQ (valueOnceIs (host, "sn_solo_post", 0.0f), 0.0f);
    clickOn (host, "bypass.2");
    EXPECT_EQ (valueOnceIs (host, "hh_linear_bypass", 1.0f), 1.0f);

    // A knob dragged down, then a double-click back to 100.
    const auto knob = boundsOf (host, "probPre.0").getCentre();
    host.drag (knob.x, knob.y, knob.x, knob.y + 60, 12);
    EXPECT_TRUE (eventually ([&] { return valueOf (host, "bd_probability_pre") < 100.0f; })) << valueOf (host, "bd_probability_pre");
    host.doubleClick (knob.x, knob.y);
    EXPECT_EQ (valueOnceIs (host, "bd_probability_pre", 100.0f), 100.0f);

    // The playing processor follows: with HH muted before the gates no HH note sounds for a bar.
    EXPECT_GT (nextVelocityOf (host, 42), 0);
    clickOn (host, "mutePre.2");
    ASSERT_EQ (valueOnceIs (host, "hh_mute_pre", 1.0f), 1.0f);
    // Every line from here on comes from blocks played after the mute took effect.
    const int muted = host.allLines().size();
    const double mutedAt = ppqOf (host);
    ASSERT_TRUE (eventually ([&] { return ppqOf (host) >= mutedAt + 4.0; }, 20000, 20)) << "the transport stopped";
    const auto lines = host.allLines();
    for (int i = muted; i < lines.size(); ++i)
        EXPECT_FALSE (lines[i].startsWith ("note 10 42 ")) << "muted HH still sounded: " << lines[i];
    clickOn (host, "mutePre.2");
    EXPECT_GT (nextVelocityOf (host, 42), 0);
}

TEST (DrumTabsWindow, VelocityKnobsBenderAndPlayhead)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("tab-velocity")) << host.lastError();

    const auto knob = boundsOf (host, "level.0").getCentre();
    host.drag (knob.x, knob.y, knob.x, knob.y + 50, 10);
    EXPECT_TRUE (eventually ([&] { return valueOf (host, "bd_vel_value") < 120.0f; }));
    const float dragged = valueOf (host, "bd_vel_value");
    EXPECT_LT (dragged, 120.0f);
    EXPECT_EQ (dragged, std::round (dragged)) << "whole velocities";
    host.doubleClick (knob.x, knob.y);
    EXPECT_EQ (valueOnceIs (host, "bd_vel_value", 120.0f), 120.0f);

    EXPECT_EQ (stateWordOnceIs (host, "label", "RANDOMIZE"), "RANDOMIZE");
    clickOn (host, "reset");
    EXPECT_EQ (stateWordOnceIs (host, "label", "RESET"), "RESET");
    clickOn (host, "reset");
    EXPECT_EQ (stateWordOnceIs (host, "label", "RANDOMIZE"), "RANDOMIZE");
    EXPECT_EQ (valueOf (host, "accent_bender_slider_4nt"), 0.0f);

    clickOn (host, "bypass.1");
    EXPECT_EQ (valueOnceIs (host, "accent_bender_instrument_sn", 0.0f), 0.0f);

    EXPECT_EQ (stateWordOnceIs (host, "playing", "0"), "0");
    host.command ("play 1");
    EXPECT_EQ (stateWordOnceIs (host, "playing", "1"), "1") << "the display follows the transport";
    const auto phase = wordIn (host.command ("state"), "phase");
    EXPECT_TRUE (eventually ([&] { return wordIn (host.command ("state"), "phase") != phase; })) << "the playhead stays at " << phase;
}

TEST (DrumTabsWindow, KitSwitchingCopyAndPadsByMouse)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("tab-kit")) << host.lastError();

    clickOn (host, "kit.2");
    EXPECT_EQ (stateWordOnceIs (host, "kit", "2"), "2");
    EXPECT_EQ (valueOf (host, "active_kit"), 2.0f);
    EXPECT_FALSE (boundsOf (host, "note.0.2").isEmpty());

    // Pads of kit 3 (kit 3 starts with kit 1's notes), TOP-DOWN from MAX 127 to MIN 40 over a pad of
    // 150 pixels: velocity = 127 - 87 y / 150, rounded.
    const auto pad = boundsOf (host, "pad.0");
    ASSERT_EQ (pad.getHeight(), 150);
    host.click (pad.getCentreX(), pad.getY());
    EXPECT_EQ (nextVelocityOf (host, 36), 127) << "the top edge";
    host.click (pad.getCentreX(), pad.getY() + 75);
    EXPECT_EQ (nextVelocityOf (host, 36), 84) << "the middle: 83.5";
    host.click (pad.getCentreX(), pad.getY() + 149);
    EXPECT_EQ (nextVelocityOf (host, 36), 41) << "the lowest pixel row: 40.58";

    // CENTER-OUT and FIXED chosen in the pad velocity popup.
    clickOn (host, "padMode");
    ASSERT_EQ (stateWordOnceIs (host, "pads", "1"), "1");
    clickOn (host, "modeDropdown");
    auto row = juce::StringArray::fromTokens (host.commandUntil ("dropdownRow 2", [] (const juce::String& r) { return r != "none"; }), " ", "");
    ASSERT_EQ (row.size(), 2);
    host.click (row[0].getIntValue(), row[1].getIntValue());
    ASSERT_TRUE (eventually ([&] { return host.command ("dropdownRow 2") == "none"; })) << "the list stays open";
    const auto lower = boundsOf (host, "pad.4");
    host.click (lower.getCentreX(), lower.getCentreY());
    EXPECT_EQ (nextVelocityOf (host, 39), 127) << "CENTER-OUT: the centre of SN' gives the maximum";
    EXPECT_EQ (wordIn (host.command ("state"), "pads"), "1") << "a press on the lower row of pads leaves the popup open";
    clickOn (host, "modeDropdown");
    row = juce::StringArray::fromTokens (host.commandUntil ("dropdownRow 0", [] (const juce::String& r) { return r != "none"; }), " ", "");
    ASSERT_EQ (row.size(), 2);
    host.click (row[0].getIntValue(), row[1].getIntValue());
    ASSERT_TRUE (eventually ([&] { return host.command ("dropdownRow 0") == "none"; })) << "the list stays open";
    host.click (lower.getX() + 1, lower.getY() + 1);
    EXPECT_EQ (nextVelocityOf (host, 39), 120) << "FIXED";
    clickOn (host, "mapping");
    EXPECT_EQ (stateWordOnceIs (host, "pads", "0"), "0") << "a press elsewhere closes it";

    // Hold kit 2 for 1.5 s, then click destination 4: copy 2 -> 4 with the default options, kit 4 active.
    const auto kit2 = boundsOf (host, "kit.1").getCentre();
    host.press (kit2.x, kit2.y);
    const auto mirror = stateWordOnceIs (host, "mirror", "1");
    host.release (kit2.x, kit2.y);
    ASSERT_EQ (mirror, "1");
    const auto words = juce::StringArray::fromTokens (host.command ("state"), " ", "");
    const int d = words.indexOf ("dest3");
    ASSERT_GE (d, 0);
    host.click (words[d + 1].getIntValue(), words[d + 2].getIntValue());
    juce::String copy;
    ASSERT_TRUE (host.waitForLine ("copy ", 3000, &copy));
    EXPECT_EQ (copy, "copy 1 3 1 0 1 1");
    EXPECT_EQ (stateWordOnceIs (host, "mirror", "0"), "0");
    EXPECT_EQ (stateWordOnceIs (host, "kit", "3"), "3");
}

TEST (DrumTabsWindow, TheNotePickerPicksEveryNoteByMouseAndByKeyboard)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("kit-note-picker")) << host.lastError();
    clickOn (host, "note.2.0");
    ASSERT_EQ (stateWordOnceIs (host, "picker", "1"), "1");

    std::map<juce::String, juce::Point<int>> at;
    for (int pc = 0; pc < 12; ++pc)
        at["circle." + juce::String (pc)] = boundsOf (host, "circle." + juce::String (pc)).getCentre();
    for (int o = -2; o <= 8; ++o)
        at["octave." + juce::String (o)] = boundsOf (host, "octave." + juce::String (o)).getCentre();
    const auto tap = [&] (const juce::String& name) { host.click (at[name].x, at[name].y); };

    // By mouse: octave then pitch class (pitch class first into octave 8, which ends at G).
    int current = 42;
    for (int note = 0; note < 128; ++note)
    {
        const int pc = note % 12, octave = note / 12 - 2;
        const bool octaveFirst = octave != 8;
        const juce::String first = octaveFirst ? "octave." + juce::String (octave) : "circle." + juce::String (pc);
        const juce::String second = octaveFirst ? "circle." + juce::String (pc) : "octave." + juce::String (octave);
        const int afterFirst = octaveFirst ? current % 12 + 12 * (octave + 2) : pc + 12 * (current / 12);
        tap (first);
        // A press on the selected cell picks nothing.
        if (afterFirst != current)
        {
            ASSERT_EQ (host.nextPick(), afterFirst) << "note " << note;
        }
        tap (second);
        if (note != afterFirst)
        {
            ASSERT_EQ (host.nextPick(), note) << "note " << note;
        }
        current = note;
        if (note % 9 == 0)
        {
            EXPECT_EQ (host.commandUntil ("text 2 0", nameOf (note)), nameOf (note));
        }
    }
    clickOn (host, "show");
    EXPECT_EQ (host.commandUntil ("text 2 0", "127"), "127") << "SHOW switched the tab to numbers";

    // By keyboard: Tab enters the cells at C, walks the pitch classes and then the octaves;
    // Return picks the focused one. A clicked cell keeps the focus, so start from wherever it is.
    const auto focusIndex = [&host]
    {
        const auto title = wordIn (host.command ("state"), "focus");
        for (int pc = 0; pc < 12; ++pc)
            if (title == juce::String ("NOTE_") + pitchNames[pc])
                return pc;
        if (title.startsWith ("OCTAVE_"))
            return 12 + title.fromFirstOccurrenceOf ("_", false, false).getIntValue() + 2;
        return -1;
    };
    int focus = focusIndex(); // 0..11 circles, 12..22 octaves, -1 the picker itself
    EXPECT_EQ (focus, 12 + 10) << "the last cell clicked was octave 8";
    const auto moveTo = [&] (int index)
    {
        if (focus < 0)
        {
            host.key ("Tab");
            focus = 0;
        }
        while (focus < index)
        {
            host.key ("Tab");
            ++focus;
        }
        while (focus > index)
        {
            host.key ("shift+Tab");
            --focus;
        }
    };
    const auto pickByKey = [&] (int index)
    {
        moveTo (index);
        host.key ("Return");
    };
    // Every note again, now by keyboard, in the same order: within an octave only the pitch class
    // moves. Keys arrive in order, so once the cell shows the note every key before it has landed.
    current = 127;
    for (int note = 0; note < 128; ++note)
    {
        const int pc = note % 12, octave = note / 12 - 2;
        if (octave != current / 12 - 2)
        {
            if (octave == 8)
            {
                pickByKey (pc);
                pickByKey (12 + octave + 2);
            }
            else
            {
                pickByKey (12 + octave + 2);
                pickByKey (pc);
            }
        }
        else if (pc != current % 12)
        {
            pickByKey (pc);
        }
        current = note;
        ASSERT_EQ (host.commandUntil ("text 2 0", juce::String (note)), juce::String (note)) << "note " << note << " by keyboard";
        ASSERT_EQ (focusIndex(), focus) << "note " << note;
    }

    host.key ("Escape");
    EXPECT_EQ (stateWordOnceIs (host, "picker", "0"), "0");
}
