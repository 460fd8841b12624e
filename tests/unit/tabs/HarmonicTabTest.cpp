// The HARMONIC tab on a real processor: layout, cells that follow their parameters both ways,
// the drumming matrix, the held-note header, the trigger buttons, the output cells and the
// processor callbacks it installs.
#include "TabOnProcessor.h"
#include "support/RunMessagesUntil.h"
#include "support/TestClock.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/tabs/HarmonicTabComponent.h"
#include "generator/tabs/TabHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

using editors_test::mouseAt;
using processor_test::setParameter;

namespace
{
constexpr auto plugin = juce::AudioProcessor::wrapperType_VST3;
constexpr auto standalone = juce::AudioProcessor::wrapperType_Standalone;

struct HarmonicTab : tabs_test::TabOnProcessor<HarmonicTabComponent>
{
    explicit HarmonicTab (juce::AudioProcessor::WrapperType type = plugin, int width = 1210, int height = 448)
        : TabOnProcessor (width, height, type)
    {
    }

    juce::Colour channel (int row) const { return ColorScheme::getChannelColour (processor->getColourScheme(), row); }
    juce::Colour fill() const { return processor->getColourScheme().colour (ColorScheme::Fill); }

    // The centre of matrix cell (row, column) in the overlay's coordinates.
    juce::Point<float> matrixCell (int row, int column) const
    {
        const auto& o = tab->matrixOverlay;
        return { ((float) column + 0.5f) * (float) o.matrixWidth / 6.0f, ((float) row + 0.5f) * (float) o.rowHeight };
    }

    void press (int row, int column)
    {
        const auto p = matrixCell (row, column);
        tab->matrixOverlay.mouseDown (mouseAt (tab->matrixOverlay, p.x, p.y));
    }

    void drag (int row, int column)
    {
        const auto p = matrixCell (row, column);
        tab->matrixOverlay.mouseDrag (mouseAt (tab->matrixOverlay, p.x, p.y));
    }

    void release() { tab->matrixOverlay.mouseUp (mouseAt (tab->matrixOverlay, 0, 0)); }
};

using tabs_test::GestureCounter;

juce::Rectangle<int> boundsOf (const juce::Component& c)
{
    return c.getBoundsInParent();
}
} // namespace

TEST (HarmonicTab, HeadersSlotLabelsAndRowsSitOnTheGrid)
{
    HarmonicTab t;
    auto& tab = *t.tab;

    const std::pair<juce::Label*, juce::Rectangle<int>> headers[] = {
        { tab.channelHeader.get(), { 0, 0, 100, 19 } },    { tab.drumHeader.get(), { 100, 0, 100, 19 } },
        { tab.shapeHeader.get(), { 200, 0, 100, 19 } },    { tab.lockHeader.get(), { 300, 0, 100, 19 } },
        { tab.harmonicHeader.get(), { 400, 0, 400, 19 } }, { tab.octaveHeader.get(), { 800, 0, 100, 19 } },
        { tab.lengthHeader.get(), { 900, 0, 100, 19 } },   { tab.outputHeader.get(), { 1000, 0, 100, 19 } },
        { tab.ledHeader.get(), { 1100, 0, 100, 19 } },
    };
    for (const auto& [label, bounds] : headers)
    {
        EXPECT_EQ (boundsOf (*label), bounds) << label->getName();
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
    }
    EXPECT_EQ (tab.harmonicHeader->getText(), "HARMONIC DRUMMING");
    EXPECT_EQ (tab.ledHeader->getText(), HarmonicTabComponent::getLastSyllable());
    EXPECT_TRUE (HarmonicTabComponent::syllables().contains (tab.ledHeader->getText()));
    EXPECT_EQ (HarmonicTabComponent::syllables().size(), 114);

    const int slotX[] = { 400, 466, 533, 600, 666, 733 };
    for (int j = 0; j < 6; ++j)
    {
        EXPECT_EQ (tab.slotLabels[(size_t) j]->getName(), "hSlot" + juce::String (j));
        EXPECT_EQ (boundsOf (*tab.slotLabels[(size_t) j]), juce::Rectangle<int> (slotX[j], 0, 66, 19)) << j;
    }

    for (int r = 0; r < 6; ++r)
    {
        const int y = 27 + 70 * r;
        EXPECT_EQ (tab.rowLabels[(size_t) r]->getName(), "arpRowLabel" + juce::String (r));
        EXPECT_EQ (boundsOf (*tab.rowLabels[(size_t) r]), juce::Rectangle<int> (0, y, 100, 70));
        EXPECT_EQ (boundsOf (*tab.drumBeatLeds[(size_t) r]), juce::Rectangle<int> (100, y, 100, 70));
        EXPECT_EQ (boundsOf (*tab.shapeCells[(size_t) r]), juce::Rectangle<int> (200, y, 100, 70));
        EXPECT_EQ (boundsOf (*tab.lockCells[(size_t) r]), juce::Rectangle<int> (300, y, 100, 70));
        EXPECT_EQ (boundsOf (*tab.octaveCells[(size_t) r]), juce::Rectangle<int> (800, y, 100, 70));
        EXPECT_EQ (boundsOf (*tab.lengthCells[(size_t) r]), juce::Rectangle<int> (900, y, 100, 70));
        EXPECT_EQ (boundsOf (*tab.outputCells[(size_t) r]), juce::Rectangle<int> (1000, y, 100, 70));
        // Lights of 28 px (0.4 of the row); the trigger centred in column 11.
        EXPECT_EQ (boundsOf (*tab.triggerLeds[(size_t) r]), juce::Rectangle<int> (1136, y + 21, 28, 28));
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ (boundsOf (*tab.matrixLeds[(size_t) r][(size_t) c]),
                       juce::Rectangle<int> (400 + (int) ((c + 0.5) * 400.0 / 6.0) - 14, y + 21, 28, 28));
        // Dots of 11 px on the OUTPUT cell's right edge.
        EXPECT_EQ (boundsOf (*tab.outputActivityDots[(size_t) r]), juce::Rectangle<int> (1095, y + 29, 11, 11));
    }
    EXPECT_EQ (boundsOf (tab.matrixOverlay), juce::Rectangle<int> (400, 27, 400, 420));
    EXPECT_TRUE (tab.matrixOverlay.isAlwaysOnTop());

    tab.activeOutputRow = 2;
    tab.layoutActivityDots();
    EXPECT_EQ (boundsOf (*tab.outputActivityDots[2]).getX(), 1103);
    EXPECT_EQ (boundsOf (*tab.outputActivityDots[1]).getX(), 1095);
}

TEST (HarmonicTab, ASmallTabKeeps40PixelColumnsAndRows)
{
    HarmonicTab t (plugin, 0, 0);
    t.tab->resized(); // a 0 x 0 bounds change to a new component lays nothing out by itself
    EXPECT_EQ (boundsOf (*t.tab->outputCells[5]), juce::Rectangle<int> (400, 17 + 5 * 40, 40, 40));
    EXPECT_EQ (boundsOf (t.tab->matrixOverlay), juce::Rectangle<int> (160, 17, 160, 240));
    // Lights of 0.4 of the 40 px row.
    EXPECT_EQ (t.tab->triggerLeds[0]->getWidth(), 16);
}

TEST (HarmonicTab, CellsFollowTheirParametersFromOutside)
{
    HarmonicTab t;
    auto& tab = *t.tab;

    setParameter (*t.processor, "sn_harmonic_length", 15.0f);
    setParameter (*t.processor, "sn_harmonic_octaves", 2.0f);
    setParameter (*t.processor, "sn_harmonic_transpose", 6.0f);
    setParameter (*t.processor, "sn_harmonic_lock", 12.0f);
    setParameter (*t.processor, "sn_harmonic_shape", 20.0f);
    tab.timerCallback();
    EXPECT_EQ (tab.lengthCells[1]->getText(), "16NT");
    EXPECT_EQ (tab.octaveCells[1]->getText(), "+2|3");
    EXPECT_EQ (tab.lockCells[1]->getText(), "64NT");
    EXPECT_EQ ((int) tab.shapeCells[1]->valueSlider.getValue(), 20);

    // The shape decides what the LOCK cell shows, within one tick.
    const std::tuple<float, bool, const char*> shapes[] = { { 0.0f, true, "" }, { 1.0f, true, "" }, { 50.0f, false, "-" }, { 7.0f, false, "64NT" } };
    for (const auto& [shape, circle, text] : shapes)
    {
        setParameter (*t.processor, "sn_harmonic_shape", shape);
        tab.timerCallback();
        EXPECT_EQ (tab.lockCells[1]->showsPulseCircle(), circle) << shape;
        EXPECT_EQ (tab.lockCells[1]->getText(), text) << shape;
    }
    EXPECT_EQ (tab.shapeCells[0]->valueLabels[50], "-");
    EXPECT_EQ (tab.shapeCells[0]->valueLabels[1], "STRM");

    // Hidden sliders carry the parameter names, so an accessibility client may write them.
    EXPECT_EQ (tab.lockCells[3]->valueSlider.getTitle(), t.processor->getParameterTree().getParameter ("bd_acc_harmonic_lock")->getName (1024));
    tab.lengthCells[3]->createAccessibilityHandler()->getValueInterface()->setValue (35.0);
    EXPECT_EQ (t.value ("bd_acc_harmonic_length"), 35.0f);
}

TEST (HarmonicTab, CellPressesReachTheEditorsCallbacksWithRowAndCell)
{
    HarmonicTab t;
    auto& tab = *t.tab;
    std::vector<std::pair<int, juce::Component*>> calls;
    tab.onShapeCellClicked = [&] (int c, ShapeCellDisplay* cell) { calls.push_back ({ c, cell }); };
    tab.onLockCellClicked = [&] (int c, LockCellDisplay* cell) { calls.push_back ({ c, cell }); };
    tab.onOctaveCellClicked = [&] (int c, OctaveCellDisplay* cell) { calls.push_back ({ c, cell }); };
    tab.onLengthCellClicked = [&] (int c, LengthCellDisplay* cell) { calls.push_back ({ c, cell }); };
    tab.onOutputCellClicked = [&] (int c, OutputCellDisplay* cell) { calls.push_back ({ c, cell }); };

    const std::pair<int, juce::Component*> presses[] = { { 0, tab.shapeCells[0].get() }, { 5, tab.lockCells[5].get() },
                                                         { 2, tab.octaveCells[2].get() }, { 3, tab.lengthCells[3].get() },
                                                         { 4, tab.outputCells[4].get() } };
    for (const auto& [row, cell] : presses)
        cell->mouseDown (mouseAt (*cell, 5, 5, editors_test::rightButton()));
    ASSERT_EQ (calls.size(), 5u);
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ (calls[i], presses[i]);

    tab.onShapeCellClicked = nullptr;
    tab.shapeCells[1]->mouseDown (mouseAt (*tab.shapeCells[1], 5, 5));
    EXPECT_EQ (calls.size(), 5u);
}

TEST (HarmonicTab, MatrixPressTogglesAndDragPaintsThatState)
{
    HarmonicTab t;
    auto& tab = *t.tab;
    GestureCounter gestures (*t.processor->getParameterTree().getParameter ("hh_harmonic_matrix"));

    t.press (2, 1);
    EXPECT_EQ (t.value ("hh_harmonic_matrix"), 2.0f);
    EXPECT_TRUE (tab.matrixLeds[2][1]->isSelected());
    EXPECT_TRUE (tab.matrixOverlay.dragValue);
    t.drag (2, 2);
    t.drag (2, 2); // the cell last entered again: nothing
    t.drag (2, 4);
    t.release();
    EXPECT_EQ (t.value ("hh_harmonic_matrix"), 2.0f + 4.0f + 16.0f);
    EXPECT_EQ (gestures.begins, 3);
    EXPECT_EQ (gestures.ends, 3);

    // From a lit cell the drag clears; cells already dark make no gesture.
    t.press (2, 4);
    EXPECT_FALSE (tab.matrixOverlay.dragValue);
    t.drag (2, 3);
    t.drag (2, 2);
    t.release();
    EXPECT_EQ (t.value ("hh_harmonic_matrix"), 2.0f);
    EXPECT_EQ (gestures.begins, 5);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ (tab.matrixLeds[2][(size_t) c]->isSelected(), c == 1) << c;

    // Just above the grid, within one row height, is row 0; left of it is column 0.
    const auto p = t.matrixCell (0, 3);
    tab.matrixOverlay.mouseDown (mouseAt (tab.matrixOverlay, p.x, -20.0f));
    EXPECT_EQ (t.value ("bd_harmonic_matrix"), 8.0f);
    tab.matrixOverlay.mouseDown (mouseAt (tab.matrixOverlay, -30.0f, p.y));
    EXPECT_EQ (t.value ("bd_harmonic_matrix"), 9.0f);
    tab.matrixOverlay.mouseDown (mouseAt (tab.matrixOverlay, p.x, 6.0f * 70.0f + 5.0f));
    EXPECT_EQ (tab.matrixOverlay.lastRow, -1) << "below the grid is no cell";
}

TEST (HarmonicTab, MatrixIgnoresPressesBeforeTheFirstLayout)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    auto processor = processor_test::makeProcessor (plugin);
    HarmonicTabComponent tab (processor->getParameterTree(), *processor);
    tab.matrixOverlay.mouseDown (mouseAt (tab.matrixOverlay, 0, 0));
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ (tab.parameters.getRawParameterValue (tab.matrixIds[(size_t) r])->load(), 0.0f);
}

TEST (HarmonicTab, MatrixLightsFollowOutsideChangesWithinATick)
{
    HarmonicTab t;
    setParameter (*t.processor, "sn_acc_harmonic_matrix", 37.0f); // slots 0, 2, 5
    t.tab->timerCallback();
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ (t.tab->matrixLeds[4][(size_t) c]->isSelected(), c == 0 || c == 2 || c == 5) << c;
    EXPECT_EQ (t.tab->matrixLeds[4][0]->getTitle(),
               t.processor->getParameterTree().getParameter ("sn_acc_harmonic_matrix")->getName (1024) + " Slot 1");
}

TEST (HarmonicTab, HeldNotesReplaceTheHeaderWhichFadesBackAfterRelease)
{
    TestClock clock;
    HarmonicTab t;
    auto& tab = *t.tab;
    auto& held = t.processor->heldSlotNotes;

    tab.refreshHeldNoteHeader();
    EXPECT_TRUE (tab.harmonicHeader->isVisible()) << "a new tab shows the header at once";
    EXPECT_EQ (tab.headerAlpha, 1.0f);

    held[0] = 60;
    held[1] = 64;
    held[2] = 67;
    tab.refreshHeldNoteHeader();
    EXPECT_FALSE (tab.harmonicHeader->isVisible());
    const char* texts[] = { "C3", "E3", "G3", "", "", "" };
    for (int j = 0; j < 6; ++j)
    {
        EXPECT_TRUE (tab.slotLabels[(size_t) j]->isVisible());
        EXPECT_EQ (tab.slotLabels[(size_t) j]->getText(), texts[j]);
    }

    clock.now += 500.0;
    held[2] = -1;
    held[0] = 0;
    tab.refreshHeldNoteHeader();
    EXPECT_FALSE (tab.harmonicHeader->isVisible()) << "a slot still filled keeps the header hidden";
    EXPECT_EQ (tab.slotLabels[0]->getText(), "C-2");

    for (auto& slot : held)
        slot = -1;
    tab.refreshHeldNoteHeader();
    const std::pair<double, float> fade[] = { { 1999.0, 0.0f }, { 2000.0, 0.0f }, { 2500.0, 0.5f }, { 3000.0, 1.0f }, { 9000.0, 1.0f } };
    const double released = clock.now;
    for (const auto& [after, alpha] : fade)
    {
        clock.now = released + after;
        tab.refreshHeldNoteHeader();
        EXPECT_NEAR (tab.headerAlpha, alpha, 0.002f) << after;
        EXPECT_EQ (tab.harmonicHeader->isVisible(), after >= 2000.0) << after;
        if (after >= 2000.0)
        {
            EXPECT_NEAR (tab.harmonicHeader->getAlpha(), alpha, 0.003f) << after;
        }
        EXPECT_FALSE (tab.slotLabels[0]->isVisible());
        EXPECT_EQ (tab.slotLabels[0]->getText(), "");
    }
}

TEST (HarmonicTab, FadeIntervalSurvivesTheCounterWrapping)
{
    TestClock clock;
    clock.now = 4294967295.0 - 1000.0; // the 32-bit counter wraps 1 s after the release
    HarmonicTab t;
    auto& tab = *t.tab;
    t.processor->heldSlotNotes[3] = 72;
    tab.refreshHeldNoteHeader();
    t.processor->heldSlotNotes[3] = -1;
    tab.refreshHeldNoteHeader();
    clock.now += 2500.0;
    tab.refreshHeldNoteHeader();
    EXPECT_NEAR (tab.headerAlpha, 0.5f, 0.002f);
}

TEST (HarmonicTab, TriggerPlaysTheRowsHarmonicOnceAndDrawsASyllable)
{
    ::setenv ("TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS", "1", 1);
    HarmonicTab t;
    ::unsetenv ("TESSARIN_KOVO_TEST_HARMONIC_ON_HOST_BUS");
    processor_test::Host host (*t.processor);
    setParameter (*t.processor, "sn_harmonic_matrix", 1.0f);
    host.block ({ { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90) } });
    host.blocks (2);

    auto& trigger = *t.tab->triggerLeds[1];
    trigger.mouseDown (mouseAt (trigger, 5, 5));
    EXPECT_EQ (t.tab->ledHeader->getText(), HarmonicTabComponent::getLastSyllable());
    EXPECT_TRUE (HarmonicTabComponent::syllables().contains (t.tab->ledHeader->getText()));
    trigger.mouseDown (mouseAt (trigger, 5, 5, editors_test::leftButton(), 2)); // a double click's second press

    int notes = 0;
    for (const auto& e : host.blocks (4))
        if (e.message.isNoteOn() && e.message.getNoteNumber() == 60)
        {
            ++notes;
            EXPECT_EQ (e.message.getVelocity(), 100);
        }
    EXPECT_EQ (notes, 1);
}

TEST (HarmonicTab, PluginOutputCellsShowRoutesAndDimWithoutACoordinator)
{
    HarmonicTab t;
    auto& tab = *t.tab;
    std::vector<std::tuple<juce::String, bool, juce::String>> statuses;
    tab.onRoutingStatus = [&] (const juce::String& s, bool w, const juce::String& d) { statuses.emplace_back (s, w, d); };

    t.processor->setHarmonicReceiverRoute (1, 5);
    t.processor->setHarmonicReceiverRoute (2, 40);
    EXPECT_TRUE (runMessagesUntil ([&] { return tab.outputCells[1]->getText() == "5" && tab.outputCells[2]->getText() == "36"; }));
    EXPECT_EQ (tab.outputCells[0]->getText(), "-");
    EXPECT_EQ (tab.outputCells[1]->getText(), "5") << "the route-changed callback updated the cell";
    EXPECT_EQ (tab.outputCells[2]->getText(), "36");
    EXPECT_EQ (tab.getOutputRouteValue (2), 36);
    EXPECT_EQ (tab.getOutputRouteValue (6), 0);
    EXPECT_EQ (tab.outputCells[1]->displayText, "");

    tab.stopTimer();
    tab.routingStatus->tickCounter = 0;
    for (int tick = 0; tick < 14; ++tick)
        tab.timerCallback();
    EXPECT_TRUE (statuses.empty()) << "the routing refresh acts on every 15th tick";
    tab.timerCallback();
    ASSERT_EQ (statuses.size(), 1u);
    EXPECT_EQ (std::get<0> (statuses[0]), "LUMO PLUGIN IS MISSING");
    EXPECT_TRUE (std::get<1> (statuses[0]));
    EXPECT_TRUE (std::get<2> (statuses[0]).startsWith ("Add a LUMO plugin"));
    for (int r = 0; r < 6; ++r)
    {
        EXPECT_EQ (tab.outputCells[(size_t) r]->getText(), "-") << r;
        EXPECT_EQ (tab.outputCells[(size_t) r]->textColour, t.fill()) << r;
    }
    EXPECT_EQ ((int) t.processor->getHarmonicReceiverRoute (1), 5) << "the stored routes stay";
}

TEST (HarmonicTab, StandaloneOutputCellsShowPortAndChannel)
{
    HarmonicTab t (standalone);
    auto& tab = *t.tab;
    int portChanges = -1;
    tab.onOutputPortChanged = [&] (int c) { portChanges = c; };

    struct Case
    {
        const char* port;
        int midiChannel;
        const char* text;
    };
    const Case cases[] = { { "KOVO 3", 2, "3|2" }, { "DRUMS", 1, "D|1" }, { "OFF", 4, "-" }, { "Some Synth", 5, "EX|5" } };
    for (const auto& c : cases)
    {
        t.processor->setHarmonicOutputPort (3, c.port);
        t.processor->setHarmonicMidiChannel (3, c.midiChannel);
        t.processor->refreshHarmonicOutput (3, false);
        if (t.processor->onHarmonicOutputChanged)
            t.processor->onHarmonicOutputChanged (3);
        EXPECT_TRUE (runMessagesUntil ([&] { return tab.outputCells[3]->getText() == c.text; })) << c.port;
        EXPECT_EQ (portChanges, 3);
        // No port opens on this machine: a chosen port shows in Fill, "OFF" in the channel colour.
        EXPECT_EQ (tab.outputCells[3]->textColour, juce::String (c.port) == "OFF" ? t.channel (3) : t.fill()) << c.port;
        EXPECT_EQ (tab.getOutputRouteValue (3), c.midiChannel);
    }
    EXPECT_EQ (tab.getOutputCellText (9), "2|1");
}

TEST (HarmonicTab, DestructionEmptiesTheCallbacksAndLatePostsDoNothing)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    auto processor = processor_test::makeProcessor (plugin);
    auto tab = std::make_unique<HarmonicTabComponent> (processor->getParameterTree(), *processor);
    ASSERT_TRUE (processor->onHarmonicRouteChanged != nullptr);
    ASSERT_TRUE (processor->onHarmonicOutputChanged != nullptr);

    const auto routeChanged = processor->onHarmonicRouteChanged;
    routeChanged (1); // posted while the tab lives, run after it is gone
    tab->instrumentNamesChanged();
    tab.reset();
    EXPECT_TRUE (processor->onHarmonicRouteChanged == nullptr);
    EXPECT_TRUE (processor->onHarmonicOutputChanged == nullptr);
    tabs_test::pumpMessages (30);
    processor->mappingManager->setInstrumentName (0, 0, "KICK"); // no listener left to call
}

TEST (HarmonicTab, ThemeChangeRecoloursFromTheProcessorsScheme)
{
    HarmonicTab t;
    t.processor->setColourScheme (ColorScheme::builtInLight());
    t.tab->refreshAppearance();
    const auto light = t.processor->getColourScheme();
    EXPECT_EQ (t.tab->harmonicHeader->findColour (juce::Label::textColourId), light.colour (ColorScheme::TextHeader));
    EXPECT_EQ (t.tab->slotLabels[4]->findColour (juce::Label::textColourId), light.colour (ColorScheme::TextHeader));
    for (int r = 0; r < 6; ++r)
    {
        const auto c = ColorScheme::getChannelColour (light, r);
        EXPECT_EQ (t.tab->lockCells[(size_t) r]->textColour, c);
        EXPECT_EQ (t.tab->outputCells[(size_t) r]->textColour, c);
        EXPECT_EQ (t.tab->matrixLeds[(size_t) r][3]->colour, c);
        EXPECT_EQ (t.tab->triggerLeds[(size_t) r]->colour, c);
        EXPECT_EQ (t.tab->outputActivityDots[(size_t) r]->flashColour, c);
    }
}
