// What the editor does for the KIT tab's copy popup and for a change of the visible tab.
#include "KovoEditorRig.h"

#include "generator/editor/DrumTabbedComponent.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/LinearTabComponent.h"
#include "generator/tabs/PatternTabComponent.h"
#include "generator/tabs/TabHelpers.h"
#include "generator/tabs/VelocityTabComponent.h"

#include <gtest/gtest.h>

using kovo_editor_test::EditorRig;
using processor_test::setParameter;

namespace
{
float value (TessarinKovoProcessor& p, const juce::String& id)
{
    return p.getParameterTree().getRawParameterValue (id)->load();
}

juce::String kitId (int channel, int kind)
{
    return TessarinKovoProcessor::makeKitParameterId (1, channel, kind);
}

// KIT 1 in parameters and KIT 2 in the processor, each with its own notes, lengths, names and routes.
void fillKits (TessarinKovoProcessor& p)
{
    auto& router = p.getOutputRouter();
    for (int c = 0; c < 6; ++c)
    {
        setParameter (p, kitId (c, 0), (float) (60 + c));
        setParameter (p, kitId (c, 1), c % 2 == 0 ? 1.0f : 0.0f);
        setParameter (p, kitId (c, 2), (float) (10 + c));
        p.setKitNote (0, c, 30 + c);
        p.setKitNoteOff (0, c, c % 2 == 1);
        p.setKitLength (0, c, 20 + c);
        p.mappingManager->setInstrumentName (0, c, "ONE" + juce::String (c));
        p.mappingManager->setInstrumentName (1, c, "TWO" + juce::String (c));
        p.setKitDrumOutputPort (1, c, "KOVO 3");
        router.setKitDrumMidiChannel (1, c, 5 + c);
        router.setKitDrumReceiverRoute (1, c, 7 + c);
        router.setKitIosMidiChannel (1, c, 2 + c);
    }
}
} // namespace

TEST (KovoEditorTabHooks, KitCopyOfNotesAndLengthsFromKit1ToKit3)
{
    EditorRig rig;
    auto& p = *rig.processor;
    fillKits (p);
    const auto kit3Name = p.mappingManager->getInstrumentName (2, 0);
    const auto kit3Port = p.getOutputRouter().getKitDrumOutputPort (2, 0);
    ASSERT_TRUE ((bool) rig.e().kitTab->onCopyKit);
    rig.e().kitTab->onCopyKit (0, 2, true, false, true, false);
    for (int c = 0; c < 6; ++c)
    {
        EXPECT_EQ (p.getKitNote (1, c), 60 + c) << c;
        EXPECT_EQ (p.getKitNoteOff (1, c), c % 2 == 0) << c;
        EXPECT_EQ (p.getKitLength (1, c), 10 + c) << c;
    }
    EXPECT_EQ (p.mappingManager->getInstrumentName (2, 0), kit3Name);
    EXPECT_EQ (p.getOutputRouter().getKitDrumOutputPort (2, 0), kit3Port);
}

TEST (KovoEditorTabHooks, KitCopyOfOutputsOnlyFromKit2ToKit1LeavesKit1sParameters)
{
    EditorRig rig;
    auto& p = *rig.processor;
    fillKits (p);
    rig.e().copyKit (1, 0, false, false, false, true);
    auto& router = p.getOutputRouter();
    for (int c = 0; c < 6; ++c)
    {
        EXPECT_EQ (router.getKitDrumOutputPort (0, c), "KOVO 3") << c;
        EXPECT_EQ (router.getKitDrumMidiChannel (0, c), 5 + c) << c;
        EXPECT_EQ (router.getKitDrumReceiverRoute (0, c), 7 + c) << c;
        EXPECT_EQ (router.getKitIosMidiChannel (0, c), 2 + c) << c;
        EXPECT_EQ ((int) value (p, kitId (c, 0)), 60 + c) << c;
        EXPECT_EQ ((int) value (p, kitId (c, 2)), 10 + c) << c;
        EXPECT_EQ (p.mappingManager->getInstrumentName (0, c), "ONE" + juce::String (c));
    }
}

TEST (KovoEditorTabHooks, KitCopyOfNamesAndNotesIntoKit1WritesItsParameters)
{
    EditorRig rig;
    auto& p = *rig.processor;
    fillKits (p);
    rig.e().copyKit (1, 0, true, true, false, false);
    for (int c = 0; c < 6; ++c)
    {
        EXPECT_EQ ((int) value (p, kitId (c, 0)), 30 + c) << c;
        EXPECT_EQ (value (p, kitId (c, 1)) > 0.5f, c % 2 == 1) << c;
        EXPECT_EQ ((int) value (p, kitId (c, 2)), 10 + c) << c; // lengths were not asked for
        EXPECT_EQ (p.mappingManager->getInstrumentName (0, c), "TWO" + juce::String (c));
    }
}

TEST (KovoEditorTabHooks, KitCopyOntoItselfOrOutOfRangeDoesNothing)
{
    EditorRig rig;
    auto& p = *rig.processor;
    fillKits (p);
    juce::MemoryBlock before, after;
    p.getStateInformation (before);
    for (const auto& pair : { std::pair { 1, 1 }, std::pair { -1, 2 }, std::pair { 0, 4 } })
        rig.e().copyKit (pair.first, pair.second, true, true, true, true);
    p.getStateInformation (after);
    EXPECT_EQ (before, after);
}

TEST (KovoEditorTabHooks, EveryTabChangeShowsTheLastWordInAllFourWordLabels)
{
    EditorRig rig;
    auto& e = rig.e();
    const std::array<juce::Label*, 4> labels { e.patternTab->ledHeader.get(), e.velocityTab->ledHeader.get(),
                                               e.linearTab->ledHeader.get(), e.kitTab->ledHeader.get() };
    e.tabs->setCurrentTabIndex (2);
    for (auto* label : labels)
        EXPECT_EQ (label->getText(), TabHelpers::getLastOnomatopoeia());

    // A word drawn in one tab reaches the others with the next tab change.
    TabHelpers::showRandomOnomatopoeia (e.kitTab->ledHeader.get(), 1);
    const auto word = TabHelpers::getLastOnomatopoeia();
    e.patternTab->ledHeader->setText ("STALE", juce::dontSendNotification);
    e.tabs->setCurrentTabIndex (0);
    for (auto* label : labels)
        EXPECT_EQ (label->getText(), word);
}
