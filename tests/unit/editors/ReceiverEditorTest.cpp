#include "EditorMouse.h"

#include "receiver/ReceiverEditor.h"
#include "receiver/ReceiverProcessor.h"

#include <gtest/gtest.h>

namespace editors_test
{
namespace
{
struct ScriptedPlayHead final : juce::AudioPlayHead
{
    bool playing = false;
    double seconds = 0.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setTimeInSeconds (seconds);
        info.setBpm (120.0);
        return info;
    }
};

// A receiver without a port (no link thread) whose transport the test moves.
struct ReceiverFixture
{
    ReceiverFixture()  { processor.setPlayHead (&playHead); }
    ~ReceiverFixture() { processor.setPlayHead (nullptr); }

    void block (bool playing, double seconds)
    {
        playHead.playing = playing;
        playHead.seconds = seconds;
        juce::AudioBuffer<float> audio (2, 64);
        juce::MidiBuffer midi;
        processor.processBlock (audio, midi);
    }

    void noteOn (int note, int velocity, int slot, int lane, int channel)
    {
        processor.pushLogEntry (3, (std::uint8_t) note, (std::uint8_t) velocity, (std::uint8_t) slot, (std::uint8_t) lane,
                                (std::uint8_t) channel);
    }

    ScriptedPlayHead playHead;
    ReceiverProcessor processor;
};

ReceiverLogEntry entry (double time, int type, int note, int velocity, int slot, int lane, int channel)
{
    ReceiverLogEntry e;
    e.hostTime = time;
    e.type = (std::uint8_t) type;
    e.note = (std::uint8_t) note;
    e.velocity = (std::uint8_t) velocity;
    e.slot = (std::uint8_t) slot;
    e.lane = (std::uint8_t) lane;
    e.channel = (std::uint8_t) channel;
    return e;
}

TEST (EditorsReceiverLog, NoteRowsNameTheRouteEventNoteAndVelocity)
{
    const std::array<int, 6> seqs { 0, 0, 2, 0, 7, 1 };

    struct Case { ReceiverLogEntry e; bool names; const char* line; };
    const Case cases[] = {
        { entry (83.5, 3, 60, 100, 2, 0, 1), true, "0:01:23:500  KOVO  B:H:SN     NOTE ON     C3  100" },
        { entry (83.5, 3, 60, 100, 2, 255, 1), false, "0:01:23:500  KOVO  B:K:SN     NOTE ON     60  100" },
        { entry (0.0, 4, 0, 0, 5, 255, 3), true, "0:00:00:000  KOVO  A:K:BD'    NOTE OFF   C-2    0" },
        { entry (1.0, 3, 127, 0, 5, 0, 5), true, "0:00:01:000  KOVO  A:H:HH'    NOTE OFF    G8    0" },
        { entry (1.0, 3, 64, 9, 4, 0, 0), false, "0:00:01:000  KOVO  ?:H:BD     NOTE ON     64    9" },
        { entry (1.0, 3, 64, 9, 6, 0, 6), false, "0:00:01:000  KOVO  ?:H:?      NOTE ON     64    9" },
        { entry (1.0, 3, 64, 9, 0, 0, 0), false, "0:00:01:000  KOVO  ?:H:BD     NOTE ON     64    9" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ReceiverEditor::formatNoteRow (c.e, seqs, c.names), juce::String (c.line));
}

TEST (EditorsReceiverLog, EventLinesTimesAndNoteNames)
{
    struct LineCase { int seq; double time; bool dashes; const char* text; int cc, value; const char* line; };
    const LineCase lines[] = {
        { 3, 12.0, false, "TRANSPORT STOP", -1, -1, "0:00:12:000  PEXA  3          TRANSPORT STOP" },
        { 3, 12.0, false, "CC", 120, 0, "0:00:12:000  PEXA  3          CC         120    0" },
        { 0, 5.0, true, "TRANSPORT STOP", -1, -1, "-----------  PEXA  --         TRANSPORT STOP" },
        { 3, 0.0, false, "TRANSPORT START", -1, -1, "0:00:00:000  PEXA  3          TRANSPORT START" },
        { 36, 7.25, false, "RESUME", -1, -1, "0:00:07:250  PEXA  36         RESUME  " },
    };

    for (const auto& c : lines)
        EXPECT_EQ (ReceiverEditor::formatEventLine (c.seq, c.time, c.dashes, c.text, c.cc, c.value), juce::String (c.line));

    struct TimeCase { double seconds; const char* text; };
    for (const auto c : { TimeCase { 83.5, "0:01:23:500" }, TimeCase { 0.0, "0:00:00:000" }, TimeCase { -3.0, "0:00:00:000" },
                          TimeCase { 3600.0 * 12 + 61.0009, "12:01:01:000" }, TimeCase { 59.9999, "0:00:59:999" } })
        EXPECT_EQ (ReceiverEditor::formatHostTime (c.seconds), juce::String (c.text)) << c.seconds;

    struct NameCase { int note; const char* name; };
    for (const auto c : { NameCase { 60, "C3" }, NameCase { 0, "C-2" }, NameCase { 127, "G8" }, NameCase { 128, "C0" },
                          NameCase { 25, "C#0" }, NameCase { 255, "C0" } })
        EXPECT_EQ (ReceiverEditor::noteName (c.note), juce::String (c.name)) << c.note;

    EXPECT_EQ (ReceiverEditor::channelName (3), "BD'");
    EXPECT_EQ (ReceiverEditor::channelName (6), "?");
}

TEST (EditorsReceiverEditor, OpensWithAStopMarkerWhileStoppedAndShowsTheLinkStatus)
{
    ReceiverFixture f;
    ReceiverEditor editor (f.processor);
    EXPECT_EQ (editor.getTitleText(), "Tessarin Pexa | LOOKING FOR LUMO");
    ASSERT_EQ (editor.getLogView().getBody().rows.size(), 1u);
    EXPECT_EQ (editor.getLogView().getBody().rows[0], "-----------  PEXA  --         TRANSPORT STOP");
}

TEST (EditorsReceiverEditor, TransportStartClearsTheLogNotesFollowAndOldRowsGo)
{
    ReceiverFixture f;
    ReceiverEditor editor (f.processor);
    const auto& lines = editor.getLogView().getBody().rows;

    f.block (true, 95.0);
    editor.timerCallback();
    ASSERT_EQ (lines.size(), 2u);
    EXPECT_EQ (lines[1], "0:00:00:000  PEXA  --         TRANSPORT START");

    f.noteOn (60, 100, 2, 0, 1);
    f.block (true, 97.0);
    f.noteOn (62, 90, 0, 255, 0);
    editor.timerCallback();
    ASSERT_EQ (lines.size(), 4u);
    EXPECT_EQ (lines[2], "0:01:35:000  KOVO  ?:H:SN     NOTE ON     60  100");
    EXPECT_EQ (lines[3], "0:01:37:000  KOVO  ?:K:BD     NOTE ON     62   90");

    // Older than the play position minus 10 s: the start rows and the first note go.
    f.block (true, 106.5);
    editor.timerCallback();
    ASSERT_EQ (lines.size(), 1u);
    EXPECT_TRUE (lines[0].startsWith ("0:01:37:000"));
}

TEST (EditorsReceiverEditor, PanicsAddTheirReasonAndBothControllers)
{
    ReceiverFixture f;
    ReceiverEditor editor (f.processor);
    const auto& lines = editor.getLogView().getBody().rows;

    f.block (true, 10.0);
    editor.timerCallback();
    f.block (false, 12.0);
    editor.timerCallback();

    ASSERT_EQ (lines.size(), 5u);
    EXPECT_EQ (lines[2], "0:00:12:000  PEXA  --         TRANSPORT STOP");
    EXPECT_EQ (lines[3], "0:00:12:000  PEXA  --         CC         120    0");
    EXPECT_EQ (lines[4], "0:00:12:000  PEXA  --         CC         123    0");
}

TEST (EditorsReceiverEditor, StartWhileClosedIsShownByTheNextEditor)
{
    ReceiverFixture f;
    f.block (true, 30.0);
    f.block (false, 31.0);
    f.block (false, 31.0);

    ReceiverEditor editor (f.processor);
    editor.timerCallback();
    const auto& lines = editor.getLogView().getBody().rows;
    ASSERT_GE (lines.size(), 2u);
    EXPECT_EQ (lines[0], "-----------  PEXA  --         TRANSPORT STOP");
    EXPECT_EQ (lines[1], "0:00:00:000  PEXA  --         TRANSPORT START");
    EXPECT_EQ (editor.getRows().front().kind, ReceiverEditor::EventLogRow::stopMarker);
}

TEST (EditorsReceiverEditor, NoteDisplayToggleSwitchesTheLogAndTheProcessorSetting)
{
    ReceiverFixture f;
    f.block (true, 1.0);
    ReceiverEditor editor (f.processor);
    editor.timerCallback();
    f.noteOn (61, 100, 0, 0, 0);
    editor.timerCallback();

    auto& toggle = editor.getNoteDisplayToggle();
    EXPECT_EQ (toggle.getText(), "NAME");
    EXPECT_TRUE (editor.getLogView().getBody().rows.back().contains ("  61  100"));

    toggle.mouseUp (mouseAt (toggle, 3, 3));
    EXPECT_EQ (f.processor.getDisplayMode(), 1);
    EXPECT_EQ (toggle.getText(), "NUMBER");
    EXPECT_TRUE (editor.getLogView().getBody().rows.back().contains (" C#3  100"));

    ReceiverEditor second (f.processor);
    EXPECT_TRUE (second.isShowingNoteNames());
    EXPECT_EQ (second.getNoteDisplayToggle().getText(), "NUMBER");
}

TEST (EditorsReceiverEditor, HeightsComeFromTheStateWithinLimitsAndResizesAreStored)
{
    struct Case { int saved, opened; };
    for (const auto c : { Case { 0, 400 }, Case { 399, 400 }, Case { 400, 400 }, Case { 1400, 1400 }, Case { 1500, 400 },
                          Case { 777, 777 } })
    {
        ReceiverFixture source;
        source.processor.setEditorHeight (c.saved);
        juce::MemoryBlock state;
        source.processor.getStateInformation (state);

        ReceiverFixture f;
        f.processor.setStateInformation (state.getData(), (int) state.getSize());
        ReceiverEditor editor (f.processor);
        EXPECT_EQ (editor.getWidth(), 440) << c.saved;
        EXPECT_EQ (editor.getHeight(), c.opened) << c.saved;
    }

    ReceiverFixture f;
    ReceiverEditor editor (f.processor);
    EXPECT_TRUE (editor.isResizable());
    EXPECT_NE (editor.resizableCorner, nullptr);
    editor.getConstrainer()->setBoundsForComponent (&editor, { 0, 0, 700, 900 }, false, false, true, true);
    EXPECT_EQ (editor.getBounds().getWidth(), 440);
    EXPECT_EQ (f.processor.getEditorHeight(), 900);
    EXPECT_EQ (editor.getLogView().getBounds(), juce::Rectangle<int> (20, 162, 418, 900 - 182));
    EXPECT_EQ (editor.getViewTab().getBounds().getPosition(), juce::Point<int> (20, 128));
    EXPECT_EQ (editor.getNoteDisplayToggle().getX(), editor.getViewTab().getRight()
                                                      + (int) juce::GlyphArrangement::getStringWidth (editor.getViewTab().getFont(), "  "));
    EXPECT_EQ (editor.getThemeDropdown().getRight(), 420);
}

TEST (EditorsReceiverEditor, ThemeDropdownListsThemesAndSelectsThemIntoTheProcessor)
{
    ReceiverFixture f;
    ReceiverEditor editor (f.processor);
    auto& dropdown = editor.getThemeDropdown();
    ASSERT_GE (dropdown.getItems().size(), 2);
    EXPECT_EQ (dropdown.getItems()[0].text, "DARK");
    EXPECT_EQ (dropdown.getItems()[1].text, "LIGHT");
    EXPECT_EQ (dropdown.getLabelText(), "THEME  DARK");

    dropdown.onChange (1);
    EXPECT_EQ (f.processor.getThemeName(), "Light");
    EXPECT_EQ (f.processor.getColourScheme(), ColorScheme::builtInLight());
    EXPECT_EQ (editor.getLogView().getBody().backgroundColour, ColorScheme::builtInLight().colour (ColorScheme::Background));
    EXPECT_EQ (editor.getKovoLookAndFeel().findColour (ColorScheme::firstColourId + ColorScheme::Accent),
               ColorScheme::builtInLight().colour (ColorScheme::Accent));
    EXPECT_EQ (editor.getViewTab().colour, ColorScheme::builtInLight().colour (ColorScheme::Accent));

    ReceiverEditor second (f.processor);
    EXPECT_EQ (second.getThemeDropdown().getLabelText(), "THEME  LIGHT");

    editor.selectTheme (999);
    EXPECT_EQ (f.processor.getThemeName(), "");
    EXPECT_EQ (f.processor.getColourScheme(), ColorScheme::builtInDark());
    ReceiverEditor third (f.processor);
    EXPECT_EQ (third.getThemeDropdown().getLabelText(), "THEME  DARK");
}

TEST (EditorsReceiverEditor, ViewTabSwapsLogAndPatchbay)
{
    ReceiverFixture f;
    ReceiverEditor editor (f.processor);
    auto& tab = editor.getViewTab();
    tab.mouseUp (mouseAt (tab, 3, 3));
    EXPECT_TRUE (editor.getPatchbayView().isVisible());
    EXPECT_FALSE (editor.getLogView().isVisible());
    EXPECT_EQ (tab.getText(), "EVENT LOG");
    editor.timerCallback();
    EXPECT_TRUE (editor.getPatchbayView().getBody().cables.empty());
    tab.mouseUp (mouseAt (tab, 3, 3));
    EXPECT_TRUE (editor.getLogView().isVisible());
    EXPECT_EQ (tab.getText(), "PATCHBAY");
}
} // namespace
} // namespace editors_test
