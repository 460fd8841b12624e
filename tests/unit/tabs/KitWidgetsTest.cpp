// The square switches, the note cell, the trigger pad and the kit buttons: geometry and state from
// rendered images, presses, the hold of a kit button and the pad's flashes on a hand-driven clock.
#include "TabOnProcessor.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/tabs/cells/NoteCellDisplay.h"
#include "generator/tabs/widgets/ActiveKitButton.h"
#include "generator/tabs/widgets/DrumIconButton.h"
#include "generator/tabs/widgets/PadVelButton.h"
#include "generator/tabs/widgets/TriggerPad.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

using editors_test::mouseAt;
using editors_test::render;
using tabs_test::areaHasColour;
using tabs_test::click;
using tabs_test::press;


TEST (NoteCellDisplay, ShowsNamesNumbersAndOff)
{
    auto cell = NoteCellDisplay::make();
    const std::tuple<int, int, const char*> table[] = { { 60, 1, "C3" }, { 60, 0, "60" }, { 0, 1, "C-2" }, { 36, 1, "C1" },
                                                        { 127, 1, "G8" }, { 127, 0, "127" }, { 61, 1, "C#3" } };
    for (const auto& [note, names, text] : table)
    {
        cell->showNames = names;
        cell->valueSlider.setValue (note, juce::dontSendNotification);
        EXPECT_EQ (cell->getText(), text) << note;
    }
    cell->setNoteOff (true);
    EXPECT_EQ (cell->getText(), "-");
    cell->showNames = 1;
    EXPECT_EQ (cell->getText(), "-");
    cell->setNoteOff (false);
    EXPECT_EQ (cell->getText(), "C#3");
}

TEST (NoteCellDisplay, OnlyANotifiedWriteReportsTheNote)
{
    auto cell = NoteCellDisplay::make();
    std::vector<int> reported;
    cell->onNoteChanged = [&] (int note) { reported.push_back (note); };
    cell->valueSlider.setValue (40, juce::dontSendNotification);
    EXPECT_TRUE (reported.empty());
    cell->valueSlider.setValue (44.6, juce::sendNotificationSync);
    ASSERT_EQ (reported.size(), 1u);
    EXPECT_EQ (reported[0], 45) << "the slider's step of 1 rounds, the report truncates";
    EXPECT_EQ (cell->valueSlider.getMaximum(), 127.0);

    int clicks = 0;
    cell->onClick = [&] { ++clicks; };
    cell->setSize (60, 40);
    press (*cell);
    EXPECT_EQ (clicks, 1) << "a press opens the picker at mouse-down";
}

TEST (NoteCellDisplay, TheBracketOpensTowardsThePickerInItsOwnColour)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    auto cell = NoteCellDisplay::make();
    cell->setSize (80, 50);
    cell->textColour = juce::Colours::white;
    const auto bracket = juce::Colour (0xff20ff20);
    cell->setPickHighlight (true, bracket, false);
    EXPECT_TRUE (cell->highlighted);
    auto image = render (*cell);
    EXPECT_TRUE (areaHasColour (image, { 0, 15, 3, 20 }, bracket, 30)) << "closed on the left";
    EXPECT_FALSE (areaHasColour (image, { 77, 15, 3, 20 }, bracket, 30)) << "open on the right";

    cell->setPickHighlight (true, bracket, true);
    image = render (*cell);
    EXPECT_TRUE (areaHasColour (image, { 77, 15, 3, 20 }, bracket, 30));
    EXPECT_FALSE (areaHasColour (image, { 0, 15, 3, 20 }, bracket, 30));

    cell->setPickHighlight (false, bracket, true);
    EXPECT_FALSE (areaHasColour (render (*cell), { 0, 0, 80, 50 }, bracket, 30));
}

TEST (TriggerPad, APressReportsItsNormalisedPositionUnlessTheNoteIsOff)
{
    TriggerPad pad;
    pad.setSize (200, 100);
    std::vector<juce::Point<float>> hits;
    pad.onHit = [&] (juce::Point<float> p) { hits.push_back (p); };

    press (pad, 100, 50);
    press (pad, 0, 0);
    press (pad, 200, 100);
    ASSERT_EQ (hits.size(), 3u);
    EXPECT_EQ (hits[0], juce::Point<float> (0.5f, 0.5f));
    EXPECT_EQ (hits[1], juce::Point<float> (0.0f, 0.0f));
    EXPECT_EQ (hits[2], juce::Point<float> (1.0f, 1.0f));
    EXPECT_EQ (pad.getPressLevel(), 1.0f);

    TriggerPad off;
    off.setSize (200, 100);
    off.noteOff = true;
    off.onHit = [&] (juce::Point<float> p) { hits.push_back (p); };
    press (off, 50, 50);
    EXPECT_EQ (hits.size(), 3u);
    EXPECT_EQ (off.getPressLevel(), 0.0f) << "and does not flash";
    EXPECT_FALSE (off.isFlashing());

    TriggerPad empty;
    empty.onHit = [&] (juce::Point<float> p) { hits.push_back (p); };
    press (empty, 0, 0);
    EXPECT_EQ (hits.back(), juce::Point<float> (0.5f, 0.5f)) << "an axis of no size reads as the middle";
}

TEST (TriggerPad, AFlashHoldsFor60MsThenFadesAndStopsItsTimer)
{
    TestClock clock;
    TriggerPad pad;
    pad.setSize (100, 100);
    press (pad, 10, 10);
    ASSERT_TRUE (pad.isFlashing());

    const std::pair<double, float> curve[] = { { 59.0, 1.0f }, { 76.0, 0.78f }, { 92.0, 0.6084f }, { 300.0, 0.0257f } };
    const double start = clock.now;
    for (const auto& [t, level] : curve)
    {
        clock.now = start + t;
        pad.timerCallback();
        EXPECT_NEAR (pad.getPressLevel(), level, 0.002) << t << " ms";
        EXPECT_TRUE (pad.isFlashing());
    }
    clock.now = start + 358.0;
    pad.timerCallback();
    EXPECT_EQ (pad.getPressLevel(), 0.0f);
    EXPECT_FALSE (pad.isFlashing()) << "stopped about 357 ms after the press";

    // A note flash during a press flash runs on its own clock.
    press (pad, 10, 10);
    clock.now += 40.0;
    pad.flashNote();
    clock.now += 30.0;
    pad.timerCallback();
    EXPECT_LT (pad.getPressLevel(), 1.0f);
    EXPECT_EQ (pad.getNoteLevel(), 1.0f);
}

TEST (TriggerPad, NoteTextAndItsPlaceUnderTheLabel)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    juce::Component root; // at the design width, so the title font is 24 px
    root.setSize (1210, 400);
    TriggerPad pad;
    root.addAndMakeVisible (pad);
    pad.setSize (160, 120);
    pad.padColour = juce::Colour (0xffff3030);
    pad.setLabel ("BD");
    EXPECT_TRUE (pad.setNoteDisplay (true, true, 36, false));
    EXPECT_FALSE (pad.setNoteDisplay (true, true, 36, false)) << "unchanged fields change nothing";
    EXPECT_EQ (pad.getNoteText(), "C1");
    pad.setNoteDisplay (true, false, 36, false);
    EXPECT_EQ (pad.getNoteText(), "36");
    pad.setNoteDisplay (true, false, 36, true);
    EXPECT_EQ (pad.getNoteText(), "-");

    const auto lit = pad.padColour;
    auto image = render (pad);
    EXPECT_TRUE (areaHasColour (image, { 0, 36, 160, 24 }, lit, 40)) << "label above the middle";
    EXPECT_TRUE (areaHasColour (image, { 0, 60, 160, 24 }, lit, 40)) << "note below it";
    EXPECT_FALSE (areaHasColour (image, { 0, 86, 160, 30 }, lit, 40));
    pad.setNoteDisplay (false, true, 36, false);
    image = render (pad);

    EXPECT_TRUE (areaHasColour (image, { 0, 50, 160, 20 }, lit, 40)) << "without the note the label is centred";
    EXPECT_FALSE (areaHasColour (image, { 0, 0, 160, 46 }, lit, 40));
    EXPECT_FALSE (areaHasColour (image, { 0, 74, 160, 46 }, lit, 40));
}

TEST (ActiveKitButton, AHoldOf1500MsOpensTheCopyOnceAndAnEarlyReleaseOrDragCancelsIt)
{
    ActiveKitButton button;
    button.setSize (50, 50);
    button.kitNumber = 2;
    int clicks = 0;
    std::vector<int> holds;
    button.onClick = [&] { ++clicks; };
    button.onHold = [&] (int kit) { holds.push_back (kit); };

    press (button);
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (button.isHoldPending());
    button.timerCallback();
    EXPECT_EQ (holds, std::vector<int> { 1 });
    EXPECT_FALSE (button.isHoldPending());
    tabs_test::release (button);
    EXPECT_EQ (holds.size(), 1u);

    press (button);
    tabs_test::release (button);
    EXPECT_FALSE (button.isHoldPending()) << "released early";

    press (button);
    button.mouseDrag (mouseAt (button, 30, 30));
    EXPECT_TRUE (button.isHoldPending()) << "inside the button the hold goes on";
    button.mouseDrag (mouseAt (button, 50, 10));
    EXPECT_FALSE (button.isHoldPending()) << "dragged outside";
    EXPECT_EQ (clicks, 3);
    EXPECT_EQ (holds.size(), 1u);
}

TEST (ActiveKitButton, TheCopySourceLosesTheAccentOutlineButKeepsTheAccentNumber)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    const auto accent = lnf.scheme.colour (ColorScheme::Accent);
    ActiveKitButton button;
    button.setSize (50, 50);
    const juce::Rectangle<int> outline (2, 20, 3, 10);
    const juce::Rectangle<int> number (15, 12, 20, 26);

    EXPECT_FALSE (areaHasColour (render (button), { 0, 0, 50, 50 }, accent, 20));
    button.setSelected (true);
    EXPECT_TRUE (areaHasColour (render (button), outline, accent, 20));
    EXPECT_TRUE (areaHasColour (render (button), number, accent, 20));
    button.setMirrorHighlight (true);
    EXPECT_FALSE (areaHasColour (render (button), outline, accent, 20));
    EXPECT_TRUE (areaHasColour (render (button), number, accent, 20));
}

TEST (PadVelButton, ModeTexts)
{
    const std::pair<int, const char*> table[] = { { 0, "FIX" }, { 1, "T|D" }, { 2, "C|O" }, { 3, "FIX" }, { -1, "FIX" } };
    for (const auto& [mode, text] : table)
        EXPECT_EQ (PadVelButton::modeText (mode), text) << mode;
}

TEST (DrumIconButton, PressReportsAndActiveLightsTheOutline)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    DrumIconButton button;
    button.setSize (50, 50);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    press (button);
    EXPECT_EQ (clicks, 1);

    const auto accent = lnf.scheme.colour (ColorScheme::Accent);
    const auto primary = lnf.scheme.colour (ColorScheme::TextPrimary);
    EXPECT_FALSE (areaHasColour (render (button), { 2, 20, 3, 10 }, accent, 20));
    button.setActive (true);
    const auto image = render (button);
    EXPECT_TRUE (areaHasColour (image, { 2, 20, 3, 10 }, accent, 20));
    EXPECT_TRUE (areaHasColour (image, { 12, 12, 26, 26 }, primary, 30)) << "the drum in TextPrimary while active";
}
