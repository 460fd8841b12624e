// Both editors against a live instance link: coordinator, generator and two receivers in process.
#include "EditorsLiveLink.h"
#include "unit/editors/EditorMouse.h"

#include "coordinator/LumoEditor.h"
#include "receiver/ReceiverEditor.h"

#include <algorithm>
#include <malloc.h>

namespace editors_gui_test
{
namespace
{
using editors_test::mouseAt;

// Closes an editor the way a plug-in wrapper does.
struct EditorCloser
{
    void operator() (juce::AudioProcessorEditor* e) const
    {
        e->getAudioProcessor()->editorBeingDeleted (e);
        delete e;
    }
};

using HostedEditor = std::unique_ptr<juce::AudioProcessorEditor, EditorCloser>;

bool anyRowContains (const std::vector<juce::String>& rows, const juce::String& text)
{
    for (const auto& r : rows)
        if (r.contains (text))
            return true;
    return false;
}

TEST (EditorsLive, PatchbaysAndLogsFollowTheLinkAndRoutingChangesWhereNotesGo)
{
    LiveLink link;
    ASSERT_TRUE (link.pump (15000, [&] { return link.allLinked(); }));
    auto& first = *link.receivers[0];
    auto& second = *link.receivers[1];
    const int firstSeq = first.getSlot(), secondSeq = second.getSlot();

    // The generator routes its BD kit lane to the first receiver.
    link.generator->setDrumReceiverRoute (0, firstSeq);
    ASSERT_TRUE (link.pump (10000, [&] { return link.coordinatorShowsCable (firstSeq) && link.noteOns[0] > 2; }))
        << link.noteOns[0] << " / " << link.noteOns[1];
    EXPECT_EQ (link.noteOns[1], 0);

    HostedEditor lumoWindow (link.coordinator.createEditorIfNeeded());
    auto* lumo = dynamic_cast<LumoEditor*> (lumoWindow.get());
    ASSERT_NE (lumo, nullptr);
    lumo->setVisible (true);
    // The coordinator logs a peer as registered at its first hello from the port it was given,
    // which can come a hello period after the peer already plays; the cable's row follows it.
    const auto& events = lumo->getLogView().getBody().rows;
    const juce::String expectedRows[] = { "LUMO STARTED v2.0.0", "KOVO  A          REGISTERED", "PEXA  " + juce::String (firstSeq),
                                          "KOVO  A:KIT:BD   CONNECTED     PEXA  " + juce::String (firstSeq) };
    link.pump (10000, [&] {
        return std::all_of (std::begin (expectedRows), std::end (expectedRows), [&] (const juce::String& r) { return anyRowContains (events, r); });
    });

    EXPECT_EQ (lumo->getTitleText(), "Tessarin Lumo | READY");
    for (const auto& row : expectedRows)
        EXPECT_TRUE (anyRowContains (events, row)) << row;
    saveShot (*lumo, "lumo-event-log.png");

    auto& tab = lumo->getTabLabel();
    tab.mouseUp (mouseAt (tab, 4, 4));
    ASSERT_TRUE (lumo->isShowingPatchbay());
    auto& patch = lumo->getPatchView().getBody();
    EXPECT_TRUE (link.pump (10000, [&] { return ! patch.cables.empty() && patch.receiverSeqs.size() == 2; }));
    ASSERT_EQ (patch.cables.size(), 1u);
    EXPECT_EQ (patch.cables[0].receiverSeq, firstSeq);
    EXPECT_EQ (patch.receiverSeqs.size(), 2u);

    // Resting on the cable's jack brings it forward after half a second.
    const auto layout = patch.computeLayout();
    patch.mouseMove (mouseAt (patch, layout.leftJackX + 3.0f, LumoConnectionView::PatchLayout::rowCentre (0)));
    EXPECT_FALSE (patch.highlightActive);
    EXPECT_TRUE (link.pump (10000, [&] { return patch.highlightActive; }));
    saveShot (*lumo, "lumo-patchbay.png");

    HostedEditor pexaWindow (first.createEditorIfNeeded());
    auto* pexa = dynamic_cast<ReceiverEditor*> (pexaWindow.get());
    ASSERT_NE (pexa, nullptr);
    pexa->setVisible (true);
    EXPECT_TRUE (link.pump (3000, [&] { return anyRowContains (pexa->getLogView().getBody().rows, "KOVO  A:K:BD     NOTE ON"); }));
    EXPECT_EQ (pexa->getTitleText(), "Tessarin Pexa | " + juce::String (firstSeq));
    saveShot (*pexa, "pexa-event-log.png");

    auto& pexaTab = pexa->getViewTab();
    pexaTab.mouseUp (mouseAt (pexaTab, 4, 4));
    auto& pexaPatch = pexa->getPatchbayView().getBody();
    bool flashed = false;
    link.pump (4000, [&] { flashed = flashed || (pexaPatch.cables.size() == 1 && pexaPatch.cables[0].active); return flashed; });
    EXPECT_TRUE (flashed);
    ASSERT_EQ (pexaPatch.cables.size(), 1u);
    EXPECT_EQ (LumoConnectionView::cableLabel (pexaPatch.cables[0]), "A:KIT:BD ");
    EXPECT_EQ (pexaPatch.receiverSeqs, std::vector<int> { firstSeq });
    saveShot (*pexa, "pexa-patchbay.png");

    // Re-routed: the coordinator's patchbay moves the cable and the notes move with it.
    link.generator->setDrumReceiverRoute (0, secondSeq);
    ASSERT_TRUE (link.pump (10000, [&] { return patch.cables.size() == 1 && patch.cables[0].receiverSeq == secondSeq; }));
    // Once the second receiver plays, what was under way to the first has arrived too.
    const auto secondAtReroute = link.noteOns[1];
    ASSERT_TRUE (link.pump (10000, [&] { return link.noteOns[1] > secondAtReroute + 1; }));
    const auto firstBefore = link.noteOns[0], secondBefore = link.noteOns[1];
    EXPECT_TRUE (link.pump (10000, [&] { return link.noteOns[1] > secondBefore + 2; }));
    EXPECT_EQ (link.noteOns[0], firstBefore);
    EXPECT_TRUE (anyRowContains (events, "KOVO  A:KIT:BD   DISCONNECTED  PEXA  " + juce::String (firstSeq)));
    saveShot (*lumo, "lumo-patchbay-rerouted.png");

    pexaWindow.reset();
    lumoWindow.reset();
    link.pump (100);
}

TEST (EditorsLive, OpeningAndClosingEditorsWhileNotesFlowLeavesNothingBehind)
{
    LiveLink link;
    ASSERT_TRUE (link.pump (15000, [&] { return link.allLinked(); }));
    link.generator->setDrumReceiverRoute (0, link.receivers[0]->getSlot());
    ASSERT_TRUE (link.pump (10000, [&] { return link.noteOns[0] > 2; }));

    const auto openAndClose = [&] (int round)
    {
        HostedEditor lumo (link.coordinator.createEditorIfNeeded());
        HostedEditor pexa (link.receivers[0]->createEditorIfNeeded());
        lumo->setVisible (true);
        pexa->setVisible (true);

        if (round % 2 == 1)
        {
            auto& a = dynamic_cast<LumoEditor&> (*lumo).getTabLabel();
            auto& b = dynamic_cast<ReceiverEditor&> (*pexa).getViewTab();
            a.mouseUp (mouseAt (a, 2, 2));
            b.mouseUp (mouseAt (b, 2, 2));
        }

        link.pump (60);
    };

    for (int i = 0; i < 10; ++i)
        openAndClose (i);

    const auto before = ::mallinfo2().uordblks;
    const int rounds = 40;
    for (int i = 0; i < rounds; ++i)
        openAndClose (i);
    const auto after = ::mallinfo2().uordblks;

    const double perRound = ((double) after - (double) before) / rounds;
    std::printf ("heap in use: %zu -> %zu bytes, %.0f bytes per open and close\n", before, after, perRound);
    // An editor pair alone is far larger than this; what remains is the link's own churn.
    EXPECT_LT (perRound, 4096.0);

    EXPECT_EQ (link.coordinator.getActiveEditor(), nullptr);
    EXPECT_EQ (link.receivers[0]->getActiveEditor(), nullptr);
    const auto played = link.noteOns[0];
    EXPECT_TRUE (link.pump (10000, [&] { return link.noteOns[0] > played; }));
}

TEST (EditorsLive, SecondCoordinatorSaysSoInItsTitle)
{
    LumoProcessor first, second;
    first.prepareToPlay (48000.0, 512);
    second.prepareToPlay (48000.0, 512);
    ASSERT_EQ (first.getStatus(), LumoProcessor::statusReady);

    LumoEditor editor (second);
    EXPECT_EQ (editor.getTitleText(), "Tessarin Lumo | 2ND LUMO, DELETE IT!");
    editor.timerCallback();
    EXPECT_TRUE (editor.getLogView().getBody().rows.empty());
}
} // namespace
} // namespace editors_gui_test
