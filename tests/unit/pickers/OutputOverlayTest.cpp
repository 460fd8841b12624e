// The output picker: receiver and port modes, dimming, the drop-down, the status line and its
// explanation, and scrolling.
#include "PickerAdapters.h"
#include "foundation/themes/KovoColourIds.h"

using namespace pickers_test;
using TessarinKovo::OutputOverlay;

namespace
{
const juce::StringArray ports { "OFF", "KOVO 1", "KOVO 2", "DRUMS", "Synth" };

std::vector<juce::String> channelLabels()
{
    std::vector<juce::String> labels;
    for (int i = 1; i <= 16; ++i)
        labels.push_back (juce::String (i));
    return labels;
}

struct OutputOverlayTest : OnePickerTest<OutputOverlay, 900>
{
    std::vector<juce::String> portsPicked;

    void openReceivers (int selected, std::vector<juce::String> labels, std::set<int> occupied = {}, bool left = true)
    {
        picker.show (&column[2], &column[0], accent, selected, recordInto (log), column.all(), 3.2f, &column[5], labels,
                     occupied, {}, {}, nullptr, left);
    }

    void openPorts (const juce::String& port, int channelIndex = 0)
    {
        picker.show (&column[2], &column[0], accent, channelIndex, recordInto (log), column.all(), 3.2f, &column[5],
                     channelLabels(), {}, ports, port, [this] (const juce::String& p) { portsPicked.push_back (p); }, false);
    }

    std::pair<int, int> slotOf (int v)
    {
        const int pitch = juce::roundToInt (picker.cellWidth + picker.cellGap);
        auto* c = picker.findCell (v);
        return { (c->getX() - picker.gridX) / pitch, (c->getY() - picker.gridTop) / pitch };
    }
};
} // namespace

TEST_F (OutputOverlayTest, ReceiverChoicesPutOffAloneOnTheFirstRow)
{
    openReceivers (0, receiverLabels (36));
    ASSERT_EQ (picker.choiceCells.size(), 37u);
    EXPECT_EQ (slotOf (0), std::make_pair (0, 0));
    EXPECT_EQ (slotOf (1), std::make_pair (0, 1));
    EXPECT_EQ (slotOf (4), std::make_pair (3, 1));
    EXPECT_EQ (slotOf (36), std::make_pair (3, 9));
    const int pitch = juce::roundToInt (picker.cellWidth + picker.cellGap);
    EXPECT_EQ (picker.content.getHeight(), 10 * pitch + picker.gridTop) << "ten rows";
    EXPECT_EQ (picker.findCell (12)->label, "12");
    EXPECT_EQ (picker.findCell (12)->getTitle(), "12");
}

TEST_F (OutputOverlayTest, SelectedIndexIsClamped)
{
    struct Case
    {
        int given;
        int receivers;
        int stored;
    };
    for (const auto& c : { Case { -3, 8, 0 }, Case { 50, 36, 36 }, Case { 5, 3, 3 }, Case { 9, -1, 6 } })
    {
        openReceivers (c.given, c.receivers < 0 ? std::vector<juce::String> {} : receiverLabels (c.receivers));
        EXPECT_EQ (picker.selectedIndex, c.stored) << c.given;
        EXPECT_TRUE (picker.findCell (c.stored)->selected);
    }
    EXPECT_EQ (picker.choiceCells.size(), 7u) << "seven cells without labels";
    EXPECT_EQ (picker.findCell (0)->label, "-");
    EXPECT_EQ (picker.findCell (4)->label, "4");
}

TEST_F (OutputOverlayTest, OccupiedReceiversAreDimmedAndInert)
{
    openReceivers (0, receiverLabels (8), { 2, 5 });
    EXPECT_TRUE (picker.findCell (2)->dimmed);
    EXPECT_FALSE (picker.findCell (3)->dimmed);
    click (*picker.findCell (5));
    EXPECT_TRUE (log->values.empty());
    EXPECT_EQ (clicks, 0);
    click (*picker.findCell (3));
    EXPECT_EQ (log->values, std::vector<int> { 3 });
    EXPECT_EQ (clicks, 1);

    picker.setReceiverChoices (receiverLabels (8), { 3 });
    EXPECT_TRUE (picker.findCell (3)->dimmed);
    EXPECT_FALSE (picker.findCell (5)->dimmed);
    picker.setAvailablePorts (receiverLabels (12), {});
    EXPECT_EQ (picker.choiceCells.size(), 13u) << "more receivers rebuild the cells";
}

TEST_F (OutputOverlayTest, PeerLabelsAreCleanedAndCut)
{
    auto labels = receiverLabels (2);
    labels[1] = "Pexa\n\x01on a very long track name indeed";
    openReceivers (0, labels);
    const auto shown = picker.findCell (1)->label;
    EXPECT_EQ (shown.length(), OutputOverlay::maxChoiceLabelLength);
    EXPECT_FALSE (shown.containsAnyOf ("\n\x01"));
    EXPECT_TRUE (shown.startsWith ("Pexaon a very"));
}

TEST_F (OutputOverlayTest, PortOffDimsEveryChannel)
{
    openPorts ("OFF", 4);
    ASSERT_EQ (picker.choiceCells.size(), 16u);
    for (auto& c : picker.choiceCells)
    {
        EXPECT_TRUE (c->dimmed);
        EXPECT_FALSE (c->selected);
    }
    click (*picker.findCell (2));
    EXPECT_TRUE (log->values.empty());
}

TEST_F (OutputOverlayTest, DrumsPortFreesChannelOneAndBlocksTen)
{
    openPorts ("KOVO 1", 4);
    EXPECT_TRUE (picker.findCell (4)->selected);
    ASSERT_NE (picker.portDropdown, nullptr);
    EXPECT_EQ (picker.portDropdown->getSelectedId(), 1);
    picker.portDropdown->onChange (3);
    EXPECT_EQ (picker.currentPort, "DRUMS");
    EXPECT_EQ (portsPicked, std::vector<juce::String> { "DRUMS" });
    EXPECT_TRUE (picker.findCell (0)->selected) << "DRUMS selects channel 1";
    EXPECT_TRUE (picker.findCell (9)->dimmed) << "channel 10 carries the drums";
    EXPECT_FALSE (picker.findCell (8)->dimmed);

    picker.portDropdown->onChange (17);
    EXPECT_EQ (portsPicked.size(), 1u) << "an index outside the names is ignored";
}

TEST_F (OutputOverlayTest, UnknownPortIsAnExtraInactiveItem)
{
    openPorts ("Gone Device");
    auto& items = picker.portDropdown->getItems();
    ASSERT_EQ (items.size(), ports.size() + 1);
    EXPECT_EQ (items.getLast().text, "Gone Device");
    EXPECT_EQ (picker.portDropdown->getSelectedId(), ports.size());
    EXPECT_EQ (picker.portDropdown->getTextColour(), juce::Colour (ColorScheme::builtInDark()[ColorScheme::TextInactive]));

    picker.exitModalState (-1);
    pump();
    openPorts ("Synth");
    EXPECT_EQ (picker.portDropdown->getItems().size(), ports.size());
    EXPECT_EQ (picker.portDropdown->getTextColour(), accent);
}

TEST_F (OutputOverlayTest, PortModeLaysOutTitlesDropDownAndChannels)
{
    picker.auxBlock = true;
    openPorts ("KOVO 2");
    const int hh = juce::roundToInt (picker.headerHeight);
    const int a = picker.auxTitleOffset();
    EXPECT_GT (a, hh);
    EXPECT_EQ (picker.alwaysActiveTitleArea.getY(), 0);
    EXPECT_EQ (picker.portTitleArea.getY(), a);
    EXPECT_EQ (picker.portDropdown->getY(), a + hh + 4);
    EXPECT_TRUE (picker.portDropdown->isVisible());
    EXPECT_LT (picker.channelTitleArea.getBottom(), picker.findCell (0)->getY());
    EXPECT_EQ (picker.findCell (4)->getY() - picker.findCell (0)->getY(), juce::roundToInt (picker.cellWidth + picker.cellGap));

    picker.auxBlock = false;
    openPorts ("KOVO 2");
    EXPECT_TRUE (picker.alwaysActiveTitleArea.isEmpty());
    EXPECT_EQ (picker.portTitleArea.getY(), 0);
}

TEST_F (OutputOverlayTest, StatusDetailExpandsOnAPressOnItsLine)
{
    picker.setRoutingStatus ("LUMO PLUGIN IS MISSING", true, "Load the coordinator once in your project.");
    openReceivers (0, receiverLabels (8));
    EXPECT_FALSE (picker.detailExpanded);
    const int y = juce::roundToInt (picker.padTop) + picker.auxBlockHeight() + 2;
    const int before = picker.viewportArea.getY();
    picker.mouseDown (eventAt (picker, { 60.0f, (float) y }));
    EXPECT_TRUE (picker.detailExpanded);
    EXPECT_GT (picker.detailHeight, 0);
    EXPECT_GT (picker.viewportArea.getY(), before) << "the cells move below the explanation";
    picker.mouseDown (eventAt (picker, { 60.0f, (float) y }));
    EXPECT_FALSE (picker.detailExpanded);

    picker.mouseDown (eventAt (picker, { 60.0f, (float) y }));
    picker.setCurrentSelection ("LUMO PLUGIN IS MISSING", true, "Another text.");
    EXPECT_FALSE (picker.detailExpanded) << "a new detail collapses it";
    picker.mouseDown (eventAt (picker, { 60.0f, (float) (y + picker.headerHeight + 4) }));
    EXPECT_FALSE (picker.detailExpanded) << "presses below the line do nothing";
}

TEST_F (OutputOverlayTest, FitTextCutsWithAnEllipsis)
{
    const juce::Font font (juce::FontOptions (14.0f));
    const juce::String text ("TO PEXA PLUGIN");
    const float full = juce::GlyphArrangement::getStringWidth (font, text);
    EXPECT_EQ (OutputOverlay::fitText (text, font, full + 1.0f), text);
    const auto cut = OutputOverlay::fitText (text, font, full / 2.0f);
    EXPECT_TRUE (cut.endsWith (juce::CharPointer_UTF8 ("\xe2\x80\xa6")));
    EXPECT_LT (cut.length(), text.length());
    EXPECT_LE (juce::GlyphArrangement::getStringWidth (font, cut), full / 2.0f);
    EXPECT_EQ (OutputOverlay::fitText (text, font, 1.0f), juce::String());
}

TEST_F (OutputOverlayTest, CellsThatDoNotFitScrollWithTheHeader)
{
    picker.setRoutingStatus ("TO PEXA PLUGIN", false, {});
    for (bool left : { true, false })
    {
        openReceivers (0, receiverLabels (36), {}, left);
        EXPECT_TRUE (picker.viewport.getVerticalScrollBar().isVisible());
        EXPECT_EQ (picker.viewport.isVerticalScrollbarOnTheRight(), ! left);
        EXPECT_GT (picker.gridTop, 0) << "the header moved into the content";
        EXPECT_EQ (picker.findCell (0)->getY(), picker.gridTop);
        const juce::MouseWheelDetails down { 0.0f, -1.0f, false, false, false };
        picker.mouseWheelMove (eventAt (picker, { 50.0f, 200.0f }), down);
        EXPECT_GT (picker.viewport.getViewPositionY(), 0);
        picker.exitModalState (-1);
        pump();
    }
    openReceivers (0, receiverLabels (3));
    EXPECT_FALSE (picker.viewport.getVerticalScrollBar().isVisible()) << "a few receivers fit";
    EXPECT_EQ (picker.gridTop, 0);
}

TEST_F (OutputOverlayTest, OpensOnTheSideTheOwnerAsks)
{
    openReceivers (0, receiverLabels (3), {}, true);
    EXPECT_EQ (picker.getX(), 900 - 320);
    EXPECT_TRUE (picker.mirrored);
    picker.exitModalState (-1);
    pump();
    openReceivers (0, receiverLabels (3), {}, false);
    EXPECT_EQ (picker.getX(), 992) << "no fitting test: it may run past the parent";
    EXPECT_EQ (picker.headerInset, 0);
}
