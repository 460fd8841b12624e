// The LINEAR, VELOCITY and KIT tabs and the note picker in a real window on a real processor, driven
// with real pointer and key events: what a musician clicks, drags, holds and types reaches the
// parameters and the notes the processor plays. Screenshots of each tab in the first and the
// second panel and of the KIT popups and the note picker, in both built-in themes, are artefacts.
#include "support/SceneHostProcess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
void pauseMs (int ms)
{
    juce::Thread::sleep (ms);
}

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
    pauseMs (60);
}

float valueOf (SceneHostProcess& host, const juce::String& id)
{
    return host.command ("value " + id).getFloatValue();
}

juce::String stateWord (SceneHostProcess& host, const juce::String& key)
{
    const auto words = juce::StringArray::fromTokens (host.command ("state"), " ", "");
    const int i = words.indexOf (key);
    return i >= 0 ? words[i + 1] : juce::String();
}

// The next "note" line with this note number; its velocity, or -1 when none came in time.
int nextVelocityOf (SceneHostProcess& host, int note, int timeoutMs = 3000)
{
    const auto start = juce::Time::getMillisecondCounter();
    juce::String line;
    while ((int) (juce::Time::getMillisecondCounter() - start) < timeoutMs)
        if (host.waitForLine ("note 10 " + juce::String (note) + " ", 200, &line))
            return line.fromLastOccurrenceOf (" ", false, false).getIntValue();
    return -1;
}

int nextPick (SceneHostProcess& host, int timeoutMs = 3000)
{
    juce::String line;
    if (! host.waitForLine ("pick ", timeoutMs, &line))
        return -99;
    return line.fromFirstOccurrenceOf ("pick ", false, false).getIntValue();
}

const char* const pitchNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

juce::String nameOf (int note)
{
    return juce::String (pitchNames[note % 12]) + juce::String (note / 12 - 2);
}
} // namespace

TEST (DrumTabsWindow, ScreenshotsOfEachTabInBothPanelsAndThemes)
{
    for (const auto* theme : { "Dark", "Light" })
    {
        for (const auto* scene : { "tab-linear", "tab-velocity", "tab-kit" })
            for (const auto* panel : { "first", "second" })
            {
                SceneHostProcess host;
                ASSERT_TRUE (host.start (scene, { { "theme", theme }, { "panel", panel }, { "play", "1" } })) << host.lastError();
                EXPECT_EQ (host.width(), 890);
                EXPECT_EQ (host.height(), juce::String (panel) == "second" ? 372 : 433);
                pauseMs (300);
                const auto shot = host.screenshot (juce::String (scene) + "-" + panel + "-" + theme + ".png");
                EXPECT_TRUE (shot.isValid());
                host.stop();
            }

        // The KIT tab's two popups and the note picker.
        SceneHostProcess kit;
        ASSERT_TRUE (kit.start ("tab-kit", { { "theme", theme } })) << kit.lastError();
        clickOn (kit, "padMode");
        pauseMs (200);
        ASSERT_EQ (stateWord (kit, "pads"), "1");
        kit.screenshot (juce::String ("tab-kit-pad-velocity-") + theme + ".png");
        clickOn (kit, "padMode");
        const auto source = boundsOf (kit, "kit.1").getCentre();
        kit.press (source.x, source.y);
        pauseMs (1700);
        kit.release (source.x, source.y);
        pauseMs (150);
        ASSERT_EQ (stateWord (kit, "mirror"), "1");
        kit.screenshot (juce::String ("tab-kit-copy-") + theme + ".png");
        kit.stop();

        SceneHostProcess picker;
        ASSERT_TRUE (picker.start ("kit-note-picker", { { "theme", theme } })) << picker.lastError();
        clickOn (picker, "note.2.0");
        pauseMs (200);
        ASSERT_EQ (stateWord (picker, "picker"), "1");
        picker.screenshot (juce::String ("kit-note-picker-") + theme + ".png");
        picker.stop();
    }
}

TEST (DrumTabsWindow, LinearMatrixAndGatesByMouse)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("tab-linear", { { "play", "1" } })) << host.lastError();

    clickOn (host, "led.2.4");
    EXPECT_EQ (valueOf (host, "linear_priority_hh"), 4.0f);

    const auto from = boundsOf (host, "led.0.1").getCentre();
    const auto to = boundsOf (host, "led.5.1").getCentre();
    host.drag (from.x, from.y, to.x, to.y, 30);
    pauseMs (100);
    for (const auto* ch : { "bd", "sn", "hh", "bd_acc", "sn_acc", "hh_acc" })
        EXPECT_EQ (valueOf (host, juce::String ("linear_priority_") + ch), 1.0f) << ch << " painted by the drag";

    const auto cell = boundsOf (host, "led.3.3").getCentre();
    host.doubleClick (cell.x, cell.y);
    pauseMs (100);
    for (const auto* ch : { "bd", "sn", "hh", "bd_acc", "sn_acc", "hh_acc" })
        EXPECT_EQ (valueOf (host, juce::String ("linear_priority_") + ch), 3.0f) << ch << " set by the double-click";

    clickOn (host, "mutePost.1");
    EXPECT_EQ (valueOf (host, "sn_mute_post"), 1.0f);
    clickOn (host, "solo.1");
    EXPECT_EQ (valueOf (host, "sn_solo_post"), 1.0f);
    EXPECT_EQ (valueOf (host, "sn_mute_post"), 0.0f);
    clickOn (host, "solo.1");
    clickOn (host, "bypass.2");
    EXPECT_EQ (valueOf (host, "hh_linear_bypass"), 1.0f);

    // A knob dragged down, then a double-click back to 100.
    const auto knob = boundsOf (host, "probPre.0").getCentre();
    host.drag (knob.x, knob.y, knob.x, knob.y + 60, 12);
    pauseMs (100);
    EXPECT_LT (valueOf (host, "bd_probability_pre"), 100.0f);
    host.doubleClick (knob.x, knob.y);
    pauseMs (100);
    EXPECT_EQ (valueOf (host, "bd_probability_pre"), 100.0f);

    // The playing processor follows: with HH muted before the gates no HH note sounds.
    EXPECT_GT (nextVelocityOf (host, 42), 0);
    clickOn (host, "mutePre.2");
    EXPECT_EQ (valueOf (host, "hh_mute_pre"), 1.0f);
    pauseMs (200);
    EXPECT_EQ (nextVelocityOf (host, 42, 1500), -1) << "muted HH still sounded";
    clickOn (host, "mutePre.2");
    EXPECT_GT (nextVelocityOf (host, 42), 0);
}

TEST (DrumTabsWindow, VelocityKnobsBenderAndPlayhead)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("tab-velocity")) << host.lastError();

    const auto knob = boundsOf (host, "level.0").getCentre();
    host.drag (knob.x, knob.y, knob.x, knob.y + 50, 10);
    pauseMs (100);
    const float dragged = valueOf (host, "bd_vel_value");
    EXPECT_LT (dragged, 120.0f);
    EXPECT_EQ (dragged, std::round (dragged)) << "whole velocities";
    host.doubleClick (knob.x, knob.y);
    pauseMs (100);
    EXPECT_EQ (valueOf (host, "bd_vel_value"), 120.0f);

    EXPECT_EQ (stateWord (host, "label"), "RANDOMIZE");
    clickOn (host, "reset");
    pauseMs (100);
    EXPECT_EQ (stateWord (host, "label"), "RESET");
    clickOn (host, "reset");
    pauseMs (100);
    EXPECT_EQ (stateWord (host, "label"), "RANDOMIZE");
    EXPECT_EQ (valueOf (host, "accent_bender_slider_4nt"), 0.0f);

    clickOn (host, "bypass.1");
    EXPECT_EQ (valueOf (host, "accent_bender_instrument_sn"), 0.0f);

    EXPECT_EQ (stateWord (host, "playing"), "0");
    host.command ("play 1");
    pauseMs (300);
    EXPECT_EQ (stateWord (host, "playing"), "1") << "the display follows the transport";
    const float phase = stateWord (host, "phase").getFloatValue();
    pauseMs (300);
    EXPECT_NE (stateWord (host, "phase").getFloatValue(), phase) << "the playhead moves";
}

TEST (DrumTabsWindow, KitSwitchingCopyAndPadsByMouse)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("tab-kit")) << host.lastError();

    clickOn (host, "kit.2");
    pauseMs (100);
    EXPECT_EQ (stateWord (host, "kit"), "2");
    EXPECT_EQ (valueOf (host, "active_kit"), 2.0f);
    EXPECT_FALSE (boundsOf (host, "note.0.2").isEmpty());

    // Pads of kit 3 (kit 3 starts with kit 1's notes): TOP-DOWN from 127 at the top to 40 at the bottom.
    const auto pad = boundsOf (host, "pad.0");
    const int top = pad.getY();
    const int h = pad.getHeight();
    const auto expected = [h] (int y) { return juce::jlimit (1, 127, (int) std::lround (127.0f - 87.0f * (float) y / (float) h)); };
    host.click (pad.getCentreX(), top);
    EXPECT_EQ (nextVelocityOf (host, 36), 127);
    host.click (pad.getCentreX(), top + h / 2);
    EXPECT_EQ (nextVelocityOf (host, 36), 84);
    host.click (pad.getCentreX(), top + h - 1);
    EXPECT_EQ (nextVelocityOf (host, 36), expected (h - 1));

    // CENTER-OUT and FIXED chosen in the pad velocity popup.
    clickOn (host, "padMode");
    ASSERT_EQ (stateWord (host, "pads"), "1");
    clickOn (host, "modeDropdown");
    pauseMs (150);
    auto row = juce::StringArray::fromTokens (host.command ("dropdownRow 2"), " ", "");
    ASSERT_EQ (row.size(), 2);
    host.click (row[0].getIntValue(), row[1].getIntValue());
    pauseMs (150);
    const auto lower = boundsOf (host, "pad.4");
    host.click (lower.getCentreX(), lower.getCentreY());
    EXPECT_EQ (nextVelocityOf (host, 39), 127) << "CENTER-OUT: the centre of SN' gives the maximum";
    EXPECT_EQ (stateWord (host, "pads"), "1") << "a press on the lower row of pads leaves the popup open";
    clickOn (host, "modeDropdown");
    pauseMs (150);
    row = juce::StringArray::fromTokens (host.command ("dropdownRow 0"), " ", "");
    ASSERT_EQ (row.size(), 2);
    host.click (row[0].getIntValue(), row[1].getIntValue());
    pauseMs (150);
    host.click (lower.getX() + 1, lower.getY() + 1);
    EXPECT_EQ (nextVelocityOf (host, 39), 120) << "FIXED";
    clickOn (host, "mapping");
    pauseMs (150);
    EXPECT_EQ (stateWord (host, "pads"), "0") << "a press elsewhere closes it";

    // Hold kit 2 for 1.5 s, then click destination 4: copy 2 -> 4 with the default options, kit 4 active.
    const auto kit2 = boundsOf (host, "kit.1").getCentre();
    host.press (kit2.x, kit2.y);
    pauseMs (1700);
    host.release (kit2.x, kit2.y);
    pauseMs (150);
    ASSERT_EQ (stateWord (host, "mirror"), "1");
    const auto words = juce::StringArray::fromTokens (host.command ("state"), " ", "");
    const int d = words.indexOf ("dest3");
    ASSERT_GE (d, 0);
    host.click (words[d + 1].getIntValue(), words[d + 2].getIntValue());
    juce::String copy;
    ASSERT_TRUE (host.waitForLine ("copy ", 3000, &copy));
    EXPECT_EQ (copy, "copy 1 3 1 0 1 1");
    pauseMs (150);
    EXPECT_EQ (stateWord (host, "mirror"), "0");
    EXPECT_EQ (stateWord (host, "kit"), "3");
}

TEST (DrumTabsWindow, TheNotePickerPicksEveryNoteByMouseAndByKeyboard)
{
    SceneHostProcess host;
    ASSERT_TRUE (host.start ("kit-note-picker")) << host.lastError();
    clickOn (host, "note.2.0");
    pauseMs (200);
    ASSERT_EQ (stateWord (host, "picker"), "1");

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
            ASSERT_EQ (nextPick (host), afterFirst) << "note " << note;
        }
        tap (second);
        if (note != afterFirst)
        {
            ASSERT_EQ (nextPick (host), note) << "note " << note;
        }
        current = note;
        if (note % 9 == 0)
        {
            EXPECT_EQ (host.command ("text 2 0"), nameOf (note));
        }
    }
    clickOn (host, "show");
    pauseMs (100);
    EXPECT_EQ (host.command ("text 2 0"), "127") << "SHOW switched the tab to numbers";

    // By keyboard: Tab enters the cells at C, walks the pitch classes and then the octaves;
    // Return picks the focused one. A clicked cell keeps the focus, so start from wherever it is.
    const auto focusIndex = [&host]
    {
        const auto title = stateWord (host, "focus");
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
        pauseMs (20);
    };
    // Every note again, now by keyboard, in the same order: within an octave only the pitch class moves.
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
        ASSERT_EQ (host.command ("text 2 0"), juce::String (note)) << "note " << note << " by keyboard";
        ASSERT_EQ (focusIndex(), focus) << "note " << note;
    }

    host.key ("Escape");
    pauseMs (150);
    EXPECT_EQ (stateWord (host, "picker"), "0");
}
