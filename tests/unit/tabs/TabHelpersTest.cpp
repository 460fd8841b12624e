// Header and row-label helpers shared by the tabs: word lists, the last word, the row preview and
// the twelve-column grid.
#include "TabTestSupport.h"
#include "generator/tabs/TabGrid.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/tabs/TabHelpers.h"

#include <gtest/gtest.h>

using processor_test::Host;

namespace
{
struct CountingListener : juce::Label::Listener
{
    int changes = 0;
    void labelTextChanged (juce::Label*) override { ++changes; }
};
} // namespace

// Runs in its own process under ctest, so nothing has drawn a word yet.
TEST (TabHelpers, AFreshProcessStartsWithBoom)
{
    EXPECT_EQ (TabHelpers::getLastOnomatopoeia(), "BOOM");
    TabHelpers::showRandomOnomatopoeia (nullptr, 1);
    EXPECT_EQ (TabHelpers::getLastOnomatopoeia(), "BOOM") << "a null label draws nothing";
}

TEST (TabHelpers, EachRowDrawsFromItsDrumsList)
{
    EXPECT_EQ (TabHelpers::onomatopoeiaList (0).size(), 28);
    EXPECT_EQ (TabHelpers::onomatopoeiaList (1).size(), 52);
    EXPECT_EQ (TabHelpers::onomatopoeiaList (2).size(), 19);
    EXPECT_EQ (TabHelpers::onomatopoeiaList (0)[7], "BOOM");
    EXPECT_EQ (TabHelpers::onomatopoeiaList (1)[51], "TZONG");
    EXPECT_EQ (TabHelpers::onomatopoeiaList (2)[1], "TSS");

    const std::pair<int, int> rows[] = { { 0, 0 }, { 3, 0 }, { -1, 0 }, { 6, 0 }, { 1, 1 }, { 4, 1 }, { 2, 2 }, { 5, 2 } };
    for (const auto& [row, list] : rows)
    {
        EXPECT_EQ (&TabHelpers::onomatopoeiaList (row), &TabHelpers::onomatopoeiaList (list)) << "row " << row;

        juce::Label label;
        CountingListener listener;
        label.addListener (&listener);
        for (int draw = 0; draw < 20; ++draw)
        {
            TabHelpers::showRandomOnomatopoeia (&label, row);
            EXPECT_TRUE (TabHelpers::onomatopoeiaList (list).contains (label.getText())) << "row " << row << ": " << label.getText();
            EXPECT_EQ (TabHelpers::getLastOnomatopoeia(), label.getText());
        }
        label.removeListener (&listener);
        EXPECT_EQ (listener.changes, 0) << "the word is set without notification";
    }
}

TEST (TabHelpers, RowPreviewQueuesOneHitOfVelocity100PerClick)
{
    auto processor = processor_test::makeProcessor();
    Host host (*processor);
    host.block();

    const int snNote = (int) processor->getParameterTree().getRawParameterValue ("sn_note")->load();
    juce::Label header;
    TabHelpers::previewDrumRow (*processor, &header, 1);
    TabHelpers::previewDrumRow (*processor, &header, 1);
    EXPECT_TRUE (TabHelpers::onomatopoeiaList (1).contains (header.getText()));

    int hits = 0;
    for (const auto& e : host.blocks (2))
        if (e.message.isNoteOn())
        {
            ++hits;
            EXPECT_EQ (e.message.getNoteNumber(), snNote);
            EXPECT_EQ (e.message.getVelocity(), 100);
        }
    EXPECT_EQ (hits, 2);

    TabHelpers::previewDrumRow (*processor, nullptr, 9);
    for (const auto& e : host.blocks (2))
        EXPECT_FALSE (e.message.isNoteOn()) << "a row outside 0..5 plays nothing";
}

TEST (TabHelpers, RowNamesComeFromTheActiveKit)
{
    auto processor = processor_test::makeProcessor();
    ASSERT_NE (processor->mappingManager, nullptr);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ (TabHelpers::rowName (*processor, r), TabHelpers::defaultRowName (r));

    processor->mappingManager->setInstrumentName (2, 1, "CLAPPER");
    processor_test::setParameter (*processor, "active_kit", 2.0f);
    EXPECT_EQ (TabHelpers::rowName (*processor, 1), "CLAPPE");
    EXPECT_EQ (TabHelpers::defaultRowName (3), "BD'");
    EXPECT_EQ (TabHelpers::channelId (5), "hh_acc");
}

TEST (TabHelpers, HeaderRecipeCentresAndColoursTheLabel)
{
    tabs_test::ScopedSchemeLookAndFeel lnf;
    juce::Component tab;
    auto header = TabHelpers::addHeaderLabel (tab, "densityHeader", "DENSITY");
    EXPECT_EQ (header->getName(), "densityHeader");
    EXPECT_EQ (header->getText(), "DENSITY");
    EXPECT_EQ (header->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (header->findColour (juce::Label::textColourId), lnf.scheme.colour (ColorScheme::TextHeader));
    EXPECT_EQ (header->getParentComponent(), &tab);
    EXPECT_TRUE (header->isVisible());
}

TEST (TabGridLayout, ColumnsAndRowsFollowTheSizeButNeverShrinkBelow40)
{
    struct Case
    {
        int w, h, colW, rowH, headerH, pad, labelH, top;
    };
    const Case cases[] = {
        { 1210, 448, 100, 70, 23, 2, 19, 27 },
        { 300, 100, 40, 40, 13, 1, 11, 17 },
        { 0, 0, 40, 40, 13, 1, 11, 17 },
        { 2420, 900, 201, 141, 46, 5, 36, 50 },
    };
    for (const auto& c : cases)
    {
        const auto g = TabGrid::forSize (c.w, c.h);
        EXPECT_EQ (g.colW, c.colW) << c.w << "x" << c.h;
        EXPECT_EQ (g.rowH, c.rowH) << c.w << "x" << c.h;
        EXPECT_EQ (g.headerH, c.headerH) << c.w << "x" << c.h;
        EXPECT_EQ (g.pad, c.pad) << c.w << "x" << c.h;
        EXPECT_EQ (g.labelH, c.labelH) << c.w << "x" << c.h;
        EXPECT_EQ (g.top, c.top) << c.w << "x" << c.h;
    }
}
