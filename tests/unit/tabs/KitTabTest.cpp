// The KIT tab on a real processor: layout, "active_kit" switching, note and length cells that edit
// and follow kit 1's parameters and kits 2..4 in the processor, pads that play the kit note with
// the velocity of their press position, the kit copy gesture and the pad velocity popup.
#include "TabOnProcessor.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/TabHelpers.h"

#include <gtest/gtest.h>

using editors_test::mouseAt;
using tabs_test::click;
using tabs_test::press;
using tabs_test::pumpMessages;
using tabs_test::release;

namespace
{
using KitTab = tabs_test::TabOnProcessor<KitTabComponent>;

// The note-ons the processor plays in the next blocks, as (note, velocity) on MIDI channel 10.
std::vector<std::pair<int, int>> playedNotes (processor_test::Host& host, int blocks = 2)
{
    std::vector<std::pair<int, int>> notes;
    for (const auto& e : host.blocks (blocks))
        if (e.message.isNoteOn())
        {
            EXPECT_EQ (e.message.getChannel(), 10);
            notes.push_back ({ e.message.getNoteNumber(), e.message.getVelocity() });
        }
    return notes;
}

void settle()
{
    pumpMessages (30);
}
} // namespace

TEST (KitTab, LayoutOf860By780)
{
    KitTab t;
    auto& tab = *t.tab;
    const std::pair<juce::Label*, int> headers[] = { { tab.channelHeader.get(), 0 },   { tab.kitNoteHeader.get(), 1 },
                                                     { tab.kitLengthHeader.get(), 2 }, { tab.kitOutputHeader.get(), 3 },
                                                     { tab.kitHeaders[0].get(), 5 },   { tab.kitHeaders[3].get(), 8 },
                                                     { tab.padModeHeader.get(), 9 },   { tab.toolsHeader.get(), 10 },
                                                     { tab.ledHeader.get(), 11 } };
    for (const auto& [header, column] : headers)
        EXPECT_EQ (header->getBounds(), juce::Rectangle<int> (column * 71, 0, 71, 32)) << header->getName();
    EXPECT_EQ (tab.kitHeaders[2]->getText(), "KIT 3");
    EXPECT_EQ (tab.kitHeaders[2]->getName(), "kitHeader3");
    EXPECT_EQ (tab.toolsHeader->getText(), "MAPPING");
    EXPECT_EQ (tab.kitOutputHeader->getText(), "AUX OUT");

    for (int r = 0; r < 6; ++r)
    {
        const auto row = (size_t) r;
        const int top = 44 + 122 * r;
        EXPECT_EQ (tab.noteCells[0][row]->getBounds(), juce::Rectangle<int> (71, top, 71, 122));
        EXPECT_EQ (tab.lengthCells[0][row]->getBounds(), juce::Rectangle<int> (142, top, 71, 122));
        EXPECT_EQ (tab.auxOutCells[row]->getBounds(), juce::Rectangle<int> (213, top, 71, 122));
        EXPECT_EQ (tab.rowLeds[row]->getBounds(), juce::Rectangle<int> (781, top, 71, 122));
        EXPECT_EQ (tab.noteDots[0][row]->getBounds(), juce::Rectangle<int> (132, 95 + 122 * r, 20, 20));
        EXPECT_EQ (tab.auxDots[0][row]->getBounds(), juce::Rectangle<int> (274, 95 + 122 * r, 20, 20));
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (tab.activeKitButtons[(size_t) k]->getBounds(), juce::Rectangle<int> ((5 + k) * 71 + 9, 78, 53, 53));
    EXPECT_EQ (tab.padVelButton->getBounds(), juce::Rectangle<int> (648, 78, 53, 53));
    EXPECT_EQ (tab.mappingButton->getBounds(), juce::Rectangle<int> (719, 78, 53, 53));

    const juce::Rectangle<int> pads[] = { { 365, 187, 128, 279 }, { 504, 187, 128, 279 }, { 643, 187, 128, 279 },
                                          { 365, 476, 128, 279 }, { 504, 476, 128, 279 }, { 643, 476, 128, 279 } };
    for (int c = 0; c < 6; ++c)
    {
        EXPECT_EQ (tab.triggerPads[(size_t) c]->getBounds(), pads[c]) << "pad " << c;
        EXPECT_FLOAT_EQ (tab.triggerPads[(size_t) c]->cornerRadius, 9.8f);
    }

    auto& popup = *tab.padVelocityOverlay;
    EXPECT_EQ (popup.getBounds(), tab.getLocalBounds());
    EXPECT_EQ (popup.tabRect, juce::Rectangle<int> (639, 55, 71, 76));
    EXPECT_EQ (popup.passRect, juce::Rectangle<int> (365, 476, 406, 279));
    EXPECT_EQ (popup.panelRect, juce::Rectangle<int> (355, 166, 426, 300));
    EXPECT_EQ (popup.knobSize, 61);

    // The dots step aside from the cells of an open picker.
    tab.selectionKind = KitTabComponent::notePickerOpen;
    tab.selectedChannel = 2;
    tab.layoutKitRows();
    EXPECT_EQ (tab.noteDots[0][2]->getX(), 132);
    EXPECT_EQ (tab.noteDots[0][3]->getX(), 124);
    tab.selectionKind = KitTabComponent::lengthPickerOpen;
    tab.layoutKitRows();
    EXPECT_EQ (tab.noteDots[0][2]->getX(), 124);
    EXPECT_EQ (tab.noteDots[0][3]->getX(), 132);
    tab.selectionKind = KitTabComponent::outputPickerOpen;
    tab.selectedChannel = 4;
    tab.layoutKitRows();
    EXPECT_EQ (tab.auxDots[0][4]->getX(), 274);
    EXPECT_EQ (tab.auxDots[0][0]->getX(), 266);
    EXPECT_EQ (tab.noteDots[0][0]->getX(), 132);

    tab.inSecondPanel = true;
    tab.resized();
    EXPECT_FALSE (tab.ledHeader->isVisible());
    EXPECT_FALSE (tab.rowLeds[1]->isVisible());
}

TEST (KitTab, SwitchingTheActiveKitShowsOnlyItsCellsInTheChannelColours)
{
    KitTab t;
    auto& tab = *t.tab;
    t.processor->setKitNote (1, 4, 77);
    settle();

    click (*tab.activeKitButtons[2]);
    EXPECT_EQ (tab.getActiveKitIndex(), 2) << "the press writes active_kit";
    settle();
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 6; ++c)
        {
            const bool shown = k == 2;
            auto& note = *tab.noteCells[(size_t) k][(size_t) c];
            EXPECT_EQ (note.isVisible(), shown);
            EXPECT_EQ (tab.lengthCells[(size_t) k][(size_t) c]->isVisible(), shown);
            EXPECT_EQ (tab.noteDots[(size_t) k][(size_t) c]->isVisible(), shown);
            EXPECT_EQ (tab.auxDots[(size_t) k][(size_t) c]->isVisible(), shown);
            EXPECT_EQ (note.textColour, shown ? tab.channelColours[(size_t) c] : tab.findColour (KovoColourIds::fillColourId))
                << "kit " << k << " channel " << c;
        }
    EXPECT_EQ (tab.noteCells[2][0]->getBounds(), juce::Rectangle<int> (71, 44, 71, 122));
    EXPECT_TRUE (tab.activeKitButtons[2]->selected);
    EXPECT_FALSE (tab.activeKitButtons[0]->selected);
    EXPECT_EQ (tab.triggerPads[4]->note, 77) << "the pads play the shown kit";
    EXPECT_EQ (tab.noteCells[2][4]->getNote(), 77);

    // And what the processor plays follows: a pad press gives kit 3's note.
    processor_test::Host host (*t.processor);
    press (*tab.triggerPads[4], 60, 0);
    const auto notes = playedNotes (host);
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].first, 77);
}

TEST (KitTab, PadVelocityFollowsThePressPosition)
{
    using P = juce::Point<float>;
    struct Case
    {
        int mode, fixed, min, max;
        P at;
        int velocity;
    };
    const Case cases[] = {
        { 1, 120, 40, 127, { 0.5f, 0.0f }, 127 },   { 1, 120, 40, 127, { 0.5f, 1.0f }, 40 },
        { 1, 120, 40, 127, { 0.1f, 0.5f }, 84 },    { 1, 120, 40, 127, { 0.5f, 1.4f }, 40 },
        { 2, 120, 40, 127, { 0.5f, 0.5f }, 127 },   { 2, 120, 40, 127, { 0.0f, 0.0f }, 40 },
        { 2, 120, 40, 127, { 1.0f, 1.0f }, 40 },    { 2, 120, 40, 127, { 0.5f, 0.0f }, 65 },
        { 0, 120, 40, 127, { 0.0f, 0.0f }, 120 },   { 0, 120, 40, 127, { 0.5f, 1.0f }, 120 },
        { 7, 99, 40, 127, { 0.5f, 1.0f }, 99 },     { 1, 120, 127, 1, { 0.5f, 0.0f }, 1 },
        { 1, 120, 127, 1, { 0.5f, 1.0f }, 127 },    { 0, 300, 1, 127, { 0.5f, 0.5f }, 127 },
        { 0, -5, 1, 127, { 0.5f, 0.5f }, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (KitTabComponent::padVelocity (c.mode, c.fixed, c.min, c.max, c.at), c.velocity)
            << "mode " << c.mode << " at " << c.at.x << "," << c.at.y;
}

TEST (KitTab, APadPressPlaysTheKitNoteOnChannel10)
{
    KitTab t;
    auto& tab = *t.tab;
    processor_test::Host host (*t.processor);
    auto& pad = *tab.triggerPads[0];
    const int bd = (int) t.value ("bd_note");
    ASSERT_EQ (t.processor->padVelocityMode.load(), 1) << "TOP-DOWN 40..127 by default";

    const std::pair<float, int> presses[] = { { 0.0f, 127 }, { 278.0f, 40 }, { 139.5f, 84 } };
    for (const auto& [y, velocity] : presses)
    {
        press (pad, 64, y);
        const auto notes = playedNotes (host);
        ASSERT_EQ (notes.size(), 1u) << y;
        EXPECT_EQ (notes[0], std::make_pair (bd, velocity)) << "y " << y;
    }

    t.processor->setPadVelocityMode (0);
    press (pad, 64, 0);
    EXPECT_EQ (playedNotes (host), (std::vector<std::pair<int, int>> { { bd, 120 } })) << "FIXED";

    t.set ("kit1_bd_note_off", 1.0f);
    settle();
    EXPECT_TRUE (pad.noteOff);
    EXPECT_EQ (pad.getNoteText(), "-");
    press (pad, 64, 0);
    EXPECT_TRUE (playedNotes (host).empty()) << "a switched-off note takes no presses";
}

TEST (KitTab, NoteCellsEditKit1ParametersAndKits2To4InTheProcessor)
{
    KitTab t;
    auto& tab = *t.tab;
    tabs_test::GestureCounter gestures (*t.tree().getParameter ("sn_note"));
    tab.noteCells[0][1]->valueSlider.setValue (50, juce::sendNotificationSync);
    EXPECT_EQ (t.value ("sn_note"), 50.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (tab.triggerPads[1]->note, 50);

    tab.noteCells[3][5]->valueSlider.setValue (91, juce::sendNotificationSync);
    EXPECT_EQ (t.processor->getKitNote (2, 5), 91);
    EXPECT_EQ (t.value ("hh_acc_note"), 48.0f) << "kit 1 untouched";

    // From outside: kit 1 parameters and processor kit data.
    t.set ("bd_acc_note", 60.0f);
    t.set ("kit1_hh_length", 20.0f);
    t.processor->setKitNote (0, 2, 33);
    t.processor->setKitLength (0, 2, 30);
    t.processor->setKitNoteOff (0, 2, true);
    settle();
    EXPECT_EQ (tab.noteCells[0][3]->getNote(), 60);
    EXPECT_EQ (tab.triggerPads[3]->note, 60);
    EXPECT_EQ ((int) tab.lengthCells[0][2]->valueSlider.getValue(), 20);
    EXPECT_EQ (tab.noteCells[1][2]->getNote(), 33);
    EXPECT_EQ ((int) tab.lengthCells[1][2]->valueSlider.getValue(), 30);
    EXPECT_TRUE (tab.noteCells[1][2]->noteOff);
    EXPECT_FALSE (tab.noteCells[0][2]->noteOff);
}

TEST (KitTab, NoteDisplayModeSwitchesCellsAndPads)
{
    KitTab t;
    auto& tab = *t.tab;
    EXPECT_EQ (tab.noteCells[0][0]->getText(), "C1") << "36 as a name by default";
    EXPECT_EQ (tab.triggerPads[0]->getNoteText(), "C1");
    EXPECT_TRUE (tab.triggerPads[0]->showNote);
    tab.setNoteDisplayMode (false);
    t.processor->setDrumNoteDisplay ("number");
    tab.refreshTriggerPads();
    EXPECT_EQ (tab.noteCells[2][0]->getText(), "36");
    EXPECT_EQ (tab.triggerPads[0]->getNoteText(), "36");
}

TEST (KitTab, HoldingKit2AndClickingKit4CopiesAndSelectsKit4InOneGesture)
{
    KitTab t;
    auto& tab = *t.tab;
    std::vector<std::array<int, 6>> copies;
    tab.onCopyKit = [&] (int from, int to, bool note, bool name, bool length, bool aux)
    { copies.push_back ({ from, to, note, name, length, aux }); };

    auto& kit2 = *tab.activeKitButtons[1];
    press (kit2);
    settle();
    ASSERT_TRUE (kit2.isHoldPending());
    kit2.timerCallback(); // the 1500 ms hold
    auto& popup = *tab.kitMirrorOverlay;
    ASSERT_TRUE (popup.isVisible());
    EXPECT_EQ (popup.titleLabel.getText(), "COPY KIT 2 TO KIT");
    EXPECT_TRUE (kit2.mirrorHighlight);
    EXPECT_EQ (tab.mirrorSourceKit, 1);
    ASSERT_EQ (popup.destButtons.size(), 4u);
    EXPECT_FALSE (popup.destButtons[1]->enabled);
    EXPECT_EQ (popup.tabRect, juce::Rectangle<int> (426, 55, 71, 76)) << "the tab rises over kit 2's column";
    EXPECT_EQ (popup.buttonSize, 53);
    release (kit2);

    click (*popup.destButtons[1]);
    EXPECT_TRUE (copies.empty()) << "the source kit's own button does nothing";
    auto& kit4 = *popup.destButtons[3];
    press (kit4);
    kit4.mouseUp (mouseAt (kit4, 80, 5));
    EXPECT_TRUE (copies.empty()) << "released outside the button";

    click (kit4);
    ASSERT_EQ (copies.size(), 1u);
    EXPECT_EQ (copies[0], (std::array<int, 6> { 1, 3, 1, 0, 1, 1 }));
    EXPECT_FALSE (popup.isVisible());
    EXPECT_FALSE (kit2.mirrorHighlight);
    settle();
    EXPECT_EQ (tab.getActiveKitIndex(), 3);
    EXPECT_TRUE (tab.activeKitButtons[3]->selected);
    EXPECT_TRUE (tab.noteCells[3][0]->isVisible());
}

TEST (KitTab, TheCopyPopupStartsFromItsDefaultsAndClosesOnAnOutsidePress)
{
    KitTab t;
    auto& tab = *t.tab;
    auto& popup = *tab.kitMirrorOverlay;
    tab.openKitMirror (0);
    popup.mouseDown (mouseAt (popup.optionValues[1], 3, 3));
    popup.mouseDown (mouseAt (popup.optionValues[3], 3, 3));
    EXPECT_EQ (popup.optionValues[1].getText(), "ON");
    EXPECT_EQ (popup.optionValues[3].getText(), "OFF");
    std::array<bool, 4> options {};
    tab.onCopyKit = [&] (int, int, bool a, bool b, bool c, bool d) { options = { a, b, c, d }; };
    click (*popup.destButtons[2]);
    EXPECT_EQ (options, (std::array<bool, 4> { true, true, true, false })) << "a copy uses the options shown";

    tab.openKitMirror (0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (popup.optionValues[(size_t) i].getText(), i == 1 ? "OFF" : "ON") << "every opening shows the defaults";

    press (popup, (float) popup.panelRect.getCentreX(), (float) popup.panelRect.getCentreY());
    settle();
    EXPECT_TRUE (popup.isVisible()) << "a press inside the panel";
    EXPECT_FALSE (popup.hitTest (5, 5));
    popup.clickOutsideDetector.mouseDown (mouseAt (*tab.activeKitButtons[2], 5, 5));
    EXPECT_TRUE (popup.isVisible()) << "the close waits for the press to finish";
    settle();
    EXPECT_FALSE (popup.isVisible());
    EXPECT_EQ (tab.mirrorSourceKit, -1);
    EXPECT_FALSE (tab.activeKitButtons[0]->mirrorHighlight);
}

TEST (KitTab, ThePadVelocityPopupLoadsTheProcessorAndWritesItsChanges)
{
    KitTab t;
    auto& tab = *t.tab;
    auto& popup = *tab.padVelocityOverlay;
    t.processor->setPadVelocityMin (33);
    EXPECT_FALSE (popup.isVisible());

    press (*tab.padVelButton);
    ASSERT_TRUE (popup.isVisible());
    EXPECT_TRUE (tab.padVelButton->active);
    EXPECT_EQ (popup.mode, 1);
    EXPECT_EQ ((int) popup.minKnob.getValue(), 33);
    EXPECT_TRUE (popup.minKnob.isVisible());
    EXPECT_FALSE (popup.fixedKnob.isVisible());
    EXPECT_EQ (popup.noteNameValue.getText(), "ON");
    EXPECT_EQ (&popup.minKnob.getLookAndFeel(), &tab.knobLookAndFeel);

    popup.modeDropdown.onChange (2);
    EXPECT_EQ (t.processor->padVelocityMode.load(), 2);
    EXPECT_EQ (tab.padVelButton->mode, 2);
    popup.modeDropdown.onChange (0);
    EXPECT_TRUE (popup.fixedKnob.isVisible()) << "FIXED swaps MIN and MAX for LEVEL";
    EXPECT_FALSE (popup.maxKnob.isVisible());
    popup.fixedKnob.setValue (101, juce::sendNotificationSync);
    EXPECT_EQ (t.processor->padVelocityFixed.load(), 101);
    popup.maxKnob.setValue (90, juce::sendNotificationSync);
    EXPECT_EQ (t.processor->padVelocityMax.load(), 90);

    popup.mouseDown (mouseAt (popup.noteNameValue, 3, 3));
    EXPECT_EQ (popup.noteNameValue.getText(), "OFF");
    EXPECT_EQ (t.processor->padNoteDisplay.load(), 0.0f);
    EXPECT_FALSE (tab.triggerPads[0]->showNote);
    popup.mouseDown (mouseAt (popup.toHarmonicValue, 3, 3));
    EXPECT_EQ (t.processor->padRouting.load(), 1);
    popup.mouseDown (mouseAt (popup.beatMonitorValue, 3, 3));
    EXPECT_EQ (t.processor->padMonitor.load(), 0.0f);

    // Presses on the lower row of pads leave it open; any other press outside closes it.
    settle();
    popup.clickOutsideDetector.mouseDown (mouseAt (*tab.triggerPads[4], 20, 20));
    settle();
    EXPECT_TRUE (popup.isVisible());
    popup.clickOutsideDetector.mouseDown (mouseAt (*tab.triggerPads[0], 20, 20));
    settle();
    EXPECT_FALSE (popup.isVisible());
    EXPECT_FALSE (tab.padVelButton->active);

    // A restored state reaches an open popup through the processor's report.
    press (*tab.padVelButton);
    t.processor->padVelocityFixed.store (64);
    t.processor->padVelocityMode.store (0);
    t.processor->onPadVelocityChanged();
    settle();
    EXPECT_EQ ((int) popup.fixedKnob.getValue(), 64);
    EXPECT_EQ (tab.padVelButton->mode, 0);
    press (*tab.padVelButton);
    EXPECT_FALSE (popup.isVisible()) << "the PAD MODE button toggles";
}

TEST (KitTab, StandaloneAuxOutTexts)
{
    KitTab t (860, 780, juce::AudioProcessor::wrapperType_Standalone);
    auto& tab = *t.tab;
    auto& p = *t.processor;
    struct Case
    {
        const char* port;
        int channel;
        const char* text;
    };
    const Case cases[] = { { "DRUMS", 10, "D|10" }, { "KOVO 3", 2, "3|2" }, { "OFF", 5, "-" }, { "Some Synth", 1, "EX|1" },
                           { "KOVO 9", 4, "EX|4" } };
    for (const auto& c : cases)
    {
        p.setDrumOutputPort (0, c.port);
        p.setDrumMidiChannel (0, c.channel);
        EXPECT_EQ (tab.auxOutText (0), c.text) << c.port;
    }
    EXPECT_EQ (tab.auxOutText (6), "");
    EXPECT_TRUE (tab.isAuxOutputUnavailable (6));
    EXPECT_FALSE (tab.isRoutingTimerRunning()) << "no routing timer in the standalone program";
}

TEST (KitTab, PluginAuxOutShowsTheReceiverRoute)
{
    KitTab t (860, 780, juce::AudioProcessor::wrapperType_VST3);
    auto& tab = *t.tab;
    EXPECT_TRUE (tab.isRoutingTimerRunning());
    EXPECT_TRUE (tab.isAuxOutputUnavailable (0)) << "route 0";
    t.processor->setDrumReceiverRoute (0, 5);
    settle();
    EXPECT_EQ ((int) tab.auxOutCells[0]->valueSlider.getValue(), 5);
    EXPECT_FALSE (tab.isAuxOutputUnavailable (0)) << "no roster yet";
    EXPECT_TRUE (tab.isAuxOutputUnavailable (9));
}

TEST (KitTab, ATabRemovesOnlyTheProcessorCallbacksItStillOwns)
{
    auto processor = processor_test::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    tabs_test::ScopedSchemeLookAndFeel lnf;
    auto older = std::make_unique<KitTabComponent> (processor->getParameterTree(), *processor);
    EXPECT_TRUE (processor->onKitDataChanged);
    EXPECT_TRUE (processor->onPadVelocityChanged);
    EXPECT_TRUE (processor->onDrumRouteChanged);

    auto newer = std::make_unique<KitTabComponent> (processor->getParameterTree(), *processor);
    older.reset();
    EXPECT_TRUE (processor->onKitDataChanged) << "the newer tab's callbacks survive";
    EXPECT_TRUE (processor->onPadVelocityChanged);
    EXPECT_TRUE (processor->onDrumRouteChanged);
    processor->setKitNote (2, 0, 70);
    settle();
    EXPECT_EQ (newer->noteCells[3][0]->getNote(), 70);

    newer.reset();
    EXPECT_FALSE (processor->onKitDataChanged);
    EXPECT_FALSE (processor->onPadVelocityChanged);
    EXPECT_FALSE (processor->onDrumRouteChanged);
}

TEST (KitTab, PadLabelsFollowTheInstrumentNames)
{
    KitTab t;
    auto& tab = *t.tab;
    EXPECT_EQ (tab.triggerPads[3]->label, "BD'");
    EXPECT_EQ (tab.noteCells[1][3]->getTitle(), "KIT 2 BD' NOTE");
    EXPECT_EQ (tab.lengthCells[0][0]->getTitle(), "KIT 1 BD LENGTH");
    EXPECT_EQ (tab.auxOutCells[2]->getTitle(), "KIT HH AUX OUT");
    EXPECT_EQ (tab.activeKitButtons[1]->getTitle(), "Active KIT 2");
    t.processor->mappingManager->setInstrumentName (0, 3, "TOM");
    settle();
    EXPECT_EQ (tab.triggerPads[3]->label, "TOM");
}

TEST (KitTab, CellClicksReportTheirCellToTheEditor)
{
    KitTab t;
    auto& tab = *t.tab;
    std::vector<juce::String> calls;
    tab.onNoteCellClicked = [&] (int c, int k, NoteCellDisplay* cell)
    { calls.push_back ("note " + juce::String (c) + " " + juce::String (k) + (cell == tab.noteCells[(size_t) k][(size_t) c].get() ? " ok" : "")); };
    tab.onLengthCellClicked = [&] (int c, int k, LengthCellDisplay* cell)
    { calls.push_back ("length " + juce::String (c) + " " + juce::String (k) + (cell == tab.lengthCells[(size_t) k][(size_t) c].get() ? " ok" : "")); };
    tab.onOutputCellClicked = [&] (int c, OutputCellDisplay* cell)
    { calls.push_back ("output " + juce::String (c) + (cell == tab.auxOutCells[(size_t) c].get() ? " ok" : "")); };
    int mapping = 0;
    tab.onMappingButtonClicked = [&] { ++mapping; };

    press (*tab.noteCells[0][2]);
    press (*tab.lengthCells[0][4]);
    press (*tab.auxOutCells[5]);
    press (*tab.mappingButton);
    EXPECT_EQ (calls, (std::vector<juce::String> { "note 2 0 ok", "length 4 0 ok", "output 5 ok" }));
    EXPECT_EQ (mapping, 1);
    tab.setMappingButtonActive (true);
    EXPECT_TRUE (tab.mappingButton->active);
}

TEST (KitTab, AThemeChangeRecoloursRowsPadsAndOnlyTheActiveKitsCells)
{
    KitTab t;
    auto& tab = *t.tab;
    t.set ("active_kit", 1.0f);
    settle();
    const auto light = ColorScheme::builtInLight();
    t.processor->setColourScheme (light);
    tab.refreshAppearance();
    for (int c = 0; c < 6; ++c)
    {
        const auto colour = ColorScheme::getChannelColour (light, c);
        EXPECT_EQ (tab.triggerPads[(size_t) c]->padColour, colour);
        EXPECT_EQ (tab.rowLeds[(size_t) c]->colour, colour);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ (tab.noteCells[(size_t) k][(size_t) c]->textColour, k == 1 ? colour : light.colour (ColorScheme::Fill));
            EXPECT_EQ (tab.lengthCells[(size_t) k][(size_t) c]->textColour, k == 1 ? colour : light.colour (ColorScheme::Fill));
            EXPECT_EQ (tab.noteDots[(size_t) k][(size_t) c]->colour, colour);
        }
    }
    EXPECT_EQ (tab.kitHeaders[2]->findColour (juce::Label::textColourId), light.colour (ColorScheme::TextHeader));
}
