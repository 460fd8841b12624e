// The note picker over a column of note cells: pitch class and octave picks, the range limit at
// 127, NOTE OFF, the audition switch, the SHOW switch, the channel name editor, the hold and the
// keyboard, and its place beside or, near the right edge, mirrored to the left of its cell.
#include "PickerAdapters.h"
#include "generator/tabs/cells/NoteCellDisplay.h"
#include "generator/tabs/pickers/NoteSelectorOverlay.h"

using namespace pickers_test;
using TessarinKovo::NoteSelectorOverlay;

namespace
{
struct NoteColumn
{
    NoteColumn (juce::Component& parent, int x)
    {
        for (int r = 0; r < 6; ++r)
        {
            auto cell = NoteCellDisplay::make();
            cell->setBounds (x, CellColumn::rowTop + r * CellColumn::rowPitch, 100, CellColumn::rowPitch);
            parent.addAndMakeVisible (*cell);
            cells.push_back (std::move (cell));
        }
    }
    NoteCellDisplay& operator[] (int row) { return *cells[(size_t) row]; }
    juce::Array<juce::Component*> all() const
    {
        juce::Array<juce::Component*> list;
        for (auto& c : cells)
            list.add (c.get());
        return list;
    }
    std::vector<std::unique_ptr<NoteCellDisplay>> cells;
};

struct NoteSelectorTest : ::testing::Test
{
    PickerStage stage;
    NoteColumn column { stage.tab, 100 };
    NoteSelectorOverlay picker;
    std::shared_ptr<PickLog> log = std::make_shared<PickLog>();
    std::vector<int> auditions;
    std::vector<bool> noteOffs;
    int clicks = 0, mirrors = 0;

    void SetUp() override
    {
        stage.tab.addChildComponent (picker);
        picker.onAuditionNote = [this] (int n) { auditions.push_back (n); };
        picker.setOnNoteOffChanged ([this] (bool off) { noteOffs.push_back (off); });
        picker.onCellClicked = [this] { ++clicks; };
        picker.onHoldMirror = [this] { ++mirrors; };
    }
    void TearDown() override
    {
        picker.exitModalState (-1);
        pump();
    }

    // As the editor opens it: the picked note goes into the cell with a notification.
    void open (int note, int row = 2, NoteColumn* cells = nullptr)
    {
        auto& col = cells != nullptr ? *cells : column;
        auto* cell = &col[row];
        cell->valueSlider.setValue (note, juce::dontSendNotification);
        auto shared = log;
        picker.show (cell, &col[0], accent, note, [shared, cell] (int v)
        {
            shared->values.push_back (v);
            if (v >= 0)
                cell->valueSlider.setValue (v, juce::sendNotificationSync);
        }, col.all(), &col[5]);
    }

    NoteSelectorOverlay::KeyCircle& circle (int pc) { return *picker.findKeyCircle (pc); }
    NoteSelectorOverlay::OctaveCell& octave (int o) { return *picker.findOctaveCell (o); }

    std::vector<int> selectedCircles()
    {
        std::vector<int> s;
        for (auto& c : picker.keyCircles)
            if (c->selected)
                s.push_back (c->value);
        return s;
    }
    std::vector<int> selectedOctaves()
    {
        std::vector<int> s;
        for (auto& c : picker.octaveCells)
            if (c->selected)
                s.push_back (c->value);
        return s;
    }
};
} // namespace

TEST_F (NoteSelectorTest, APitchClassKeepsTheOctaveAndAnOctaveKeepsThePitchClass)
{
    open (60);
    ASSERT_TRUE (picker.isVisible());
    EXPECT_EQ (selectedCircles(), std::vector<int> { 0 });
    EXPECT_EQ (selectedOctaves(), std::vector<int> { 3 });

    click (circle (7));
    EXPECT_EQ (log->values.back(), 67);
    click (octave (6));
    EXPECT_EQ (log->values.back(), 103);
    EXPECT_EQ (selectedCircles(), std::vector<int> { 7 });
    EXPECT_EQ (column[2].getText(), "G6");

    click (octave (-2));
    click (circle (0));
    EXPECT_EQ (log->values.back(), 0);
    EXPECT_EQ (column[2].getText(), "C-2");

    EXPECT_EQ (circle (1).getTitle(), "NOTE C#");
    EXPECT_EQ (octave (-2).getTitle(), "OCTAVE -2");
    EXPECT_EQ (picker.octaveCells.front()->value, -2);
    EXPECT_EQ (picker.octaveCells.back()->value, 8);
}

TEST_F (NoteSelectorTest, EveryNoteFrom0To127CanBePickedAndShowsInBothForms)
{
    open (60);
    for (int target = 0; target < 128; ++target)
    {
        const int o = target / 12 - 2;
        const int pc = target % 12;
        // Octave 8 has only C..G: pick the pitch class below it first.
        if (o == 8)
        {
            click (circle (pc));
            click (octave (o));
        }
        else
        {
            click (octave (o));
            click (circle (pc));
        }
        ASSERT_EQ (column[2].getNote(), target);
        column[2].showNames = 1;
        EXPECT_EQ (column[2].getText(), juce::String (NoteSelectorOverlay::pitchClassNames[pc]) + juce::String (o));
        column[2].showNames = 0;
        EXPECT_EQ (column[2].getText(), juce::String (target));
    }
    column[2].showNames = 1;
    column[2].valueSlider.setValue (36, juce::dontSendNotification);
    EXPECT_EQ (column[2].getText(), "C1");
}

TEST_F (NoteSelectorTest, NotesAbove127AreDimmedAndInert)
{
    open (120);
    for (int pc = 0; pc < 12; ++pc)
        EXPECT_EQ (circle (pc).inRange, pc <= 7) << pc;
    const auto before = log->values.size();
    click (circle (9));
    EXPECT_EQ (log->values.size(), before);
    EXPECT_TRUE (auditions.empty());
    EXPECT_EQ (clicks, 0) << "no click callback either";

    open (68);
    EXPECT_FALSE (octave (8).inRange);
    EXPECT_TRUE (octave (7).inRange);
}

TEST_F (NoteSelectorTest, NoteOffClearsTheSelectionAndAPickSwitchesItBackOn)
{
    open (60);
    click (picker.noteOffCell);
    EXPECT_TRUE (picker.noteOff);
    EXPECT_TRUE (picker.noteOffCell.selected);
    EXPECT_TRUE (selectedCircles().empty());
    EXPECT_TRUE (selectedOctaves().empty());
    EXPECT_EQ (noteOffs, std::vector<bool> { true });
    EXPECT_EQ (clicks, 0) << "NOTE OFF is no value click";

    click (circle (0));
    EXPECT_EQ (noteOffs, (std::vector<bool> { true, false }));
    EXPECT_EQ (log->values.back(), 60) << "the same note is picked again once it is off";
    EXPECT_FALSE (picker.noteOffCell.selected);
}

TEST_F (NoteSelectorTest, PressesAuditionAndTheSwitchSurvivesReopening)
{
    open (60);
    const auto picksBefore = log->values.size();
    click (circle (0));
    EXPECT_EQ (auditions, std::vector<int> { 60 }) << "the selected circle auditions";
    EXPECT_EQ (log->values.size(), picksBefore) << "but does not pick again";
    EXPECT_EQ (clicks, 1);

    click (picker.auditionButton);
    EXPECT_FALSE (picker.auditionEnabled);
    EXPECT_FALSE (picker.auditionButton.auditionOn);
    click (circle (2));
    EXPECT_EQ (auditions.size(), 1u);
    picker.exitModalState (-1);
    pump();
    open (40);
    click (circle (5));
    EXPECT_EQ (auditions.size(), 1u) << "still off after reopening";
    EXPECT_EQ (log->closes(), 1);
}

TEST_F (NoteSelectorTest, AHoldMirrorsOnceAndItsReleaseIsNoClick)
{
    open (60);
    auto& cell = circle (4);
    ASSERT_TRUE (press (cell));
    cell.holdGesture.timerCallback();
    EXPECT_EQ (mirrors, 1);
    release (cell, cell.getLocalBounds().toFloat().getCentre(), cell.getLocalBounds().toFloat().getCentre());
    EXPECT_EQ (clicks, 0);
    EXPECT_EQ (log->values.back(), 64) << "the press had picked";
}

TEST_F (NoteSelectorTest, TheShowSwitchShowsTheOtherFormAndFlipsTheTab)
{
    std::vector<bool> modes;
    picker.onDrumNoteDisplayChanged = [&] (bool names) { modes.push_back (names); };
    picker.setShowNoteNames (true);
    open (60);
    EXPECT_EQ (picker.drumNoteDisplayButton.getText(), "60") << "a tab of names shows the number";
    click (picker.drumNoteDisplayButton);
    EXPECT_EQ (modes, std::vector<bool> { false });
    EXPECT_FALSE (picker.showNoteNames);
    EXPECT_EQ (picker.drumNoteDisplayButton.getText(), "C3");
    EXPECT_TRUE (picker.drumNoteDisplayButton.clickFlash);
}

TEST_F (NoteSelectorTest, TheChannelNameIsUpperCasedSixCharactersAndSavedTrimmed)
{
    std::vector<juce::String> saved;
    picker.onChannelNameSaved = [&] (juce::String name) { saved.push_back (name); };
    open (60);
    auto& editor = picker.nameEditor;
    editor.setText ("", false);
    editor.insertTextAtCaret ("ab");
    pump(); // the editor reports text changes through a message
    EXPECT_EQ (editor.getText(), "AB");
    editor.setCaretPosition (1);
    editor.insertTextAtCaret ("x");
    pump();
    EXPECT_EQ (editor.getText(), "AXB");
    EXPECT_EQ (editor.getCaretPosition(), 2) << "the caret stays where the typing left it";
    editor.setText ("", false);
    editor.insertTextAtCaret ("kickdrum");
    pump();
    EXPECT_EQ (editor.getText(), "KICKDR");

    editor.setText ("  tom ", false);
    picker.saveChannelName();
    click (picker.saveButton);
    editor.setText ("   ", false);
    picker.saveChannelName();
    EXPECT_EQ (saved, (std::vector<juce::String> { "TOM", "TOM" }));
    EXPECT_TRUE (picker.isVisible()) << "saving keeps the picker open";
}

TEST_F (NoteSelectorTest, AFocusedCellTakesReturnAsAClick)
{
    open (60);
    auto& cell = octave (5);
    EXPECT_TRUE (cell.getWantsKeyboardFocus());
    EXPECT_TRUE (cell.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (log->values.back(), 84);
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (circle (9).keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (log->values.back(), 93);
    EXPECT_FALSE (cell.keyPressed (juce::KeyPress ('a')));

    stage.afterGuard();
    EXPECT_TRUE (picker.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    pump();
    EXPECT_FALSE (picker.isVisible());
    EXPECT_EQ (log->closes(), 1);
}

TEST_F (NoteSelectorTest, ItOpensBesideItsCellOrMirroredNearTheRightEdge)
{
    open (60);
    EXPECT_FALSE (picker.mirrored);
    EXPECT_EQ (picker.getBounds(), juce::Rectangle<int> (192, 27, 608, 420));
    EXPECT_EQ ((int) picker.rowHeight, 70);
    EXPECT_EQ ((int) picker.padTop, 22);
    EXPECT_EQ ((int) picker.cellWidth, 64);
    EXPECT_EQ (picker.viewport.getBounds(), juce::Rectangle<int> (25, 22, 579, 381));
    EXPECT_EQ ((int) picker.keySize, 74);
    EXPECT_EQ (circle (0).getBounds(), juce::Rectangle<int> (0, 74, 74, 74));
    EXPECT_EQ (circle (1).getBounds(), juce::Rectangle<int> (41, 0, 74, 74));
    EXPECT_EQ (picker.tabTop, 140);

    NoteColumn right (stage.tab, 1100);
    open (60, 0, &right);
    EXPECT_TRUE (picker.mirrored);
    EXPECT_EQ (picker.getX(), 500);
    EXPECT_EQ (picker.viewport.getX(), 17) << "no tab offset on the left";
    EXPECT_EQ (picker.viewport.getRight(), picker.getWidth() - 12);
}
