// Every picker the tabs' cells open, opened and closed a hundred times while the processor plays on
// an audio thread whose reports reach the editor; and the editor closed with each picker open.
// Nothing is left behind: no modal state, no extra component, no follow of a closed picker. Run in
// the sanitiser build, a leak or a use after free fails the run.
#include "KovoEditorRig.h"

#include "generator/tabs/HarmonicTabComponent.h"
#include "generator/tabs/KitTabComponent.h"
#include "generator/tabs/PatternTabComponent.h"
#include "unit/pickers/PickerFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using kovo_editor_test::EditorRig;

namespace
{
// The cell of every kind of picker, in a row of its own.
std::vector<juce::Component*> pickerCells (TessarinKovoEditor& e)
{
    return { e.harmonicTab->shapeCells[0].get(), e.harmonicTab->lockCells[1].get(), e.harmonicTab->lengthCells[2].get(),
             e.harmonicTab->octaveCells[3].get(), e.harmonicTab->outputCells[4].get(), e.kitTab->noteCells[0][5].get(),
             e.kitTab->lengthCells[0][0].get(), e.kitTab->auxOutCells[1].get(), e.patternTab->stepsCells[2].get(),
             e.patternTab->pulsesCells[3].get(), e.patternTab->startCells[4].get(), e.patternTab->clockCells[5].get() };
}

std::vector<juce::Component*> pickers (TessarinKovoEditor& e)
{
    return { (juce::Component*) e.shapePicker.get(), (juce::Component*) e.lockPicker.get(), (juce::Component*) e.lengthPicker.get(),
             (juce::Component*) e.octavePicker.get(), (juce::Component*) e.outputPicker.get(), (juce::Component*) e.notePicker.get(),
             e.patternTab->stepsPicker.get(), e.patternTab->pulsesPicker.get(), e.patternTab->startPicker.get(),
             e.patternTab->clockPicker.get() };
}

bool anyPickerUp (TessarinKovoEditor& e)
{
    for (auto* p : pickers (e))
        if (p != nullptr && p->isVisible())
            return true;
    return false;
}

struct PlayingAudio
{
    explicit PlayingAudio (TessarinKovoProcessor& p) : host (p, 48000.0, 256)
    {
        host.head.playing = true;
        host.head.bpm = 180.0;
        thread = std::thread ([this] {
            while (! stop.load())
            {
                host.block();
                ++blocks;
                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }
        });
    }

    ~PlayingAudio()
    {
        stop.store (true);
        thread.join();
    }

    processor_test::Host host;
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};
} // namespace

TEST (KovoEditorPickerLifetime, EveryPickerOpenedAndClosedAHundredTimesWhilePlaying)
{
    EditorRig rig;
    auto& e = rig.e();
    PlayingAudio audio (*rig.processor);
    const auto cells = pickerCells (e);

    int children = -1;
    for (int round = 0; round < 100; ++round)
    {
        for (auto* cell : cells)
        {
            ASSERT_TRUE (pickers_test::press (*cell)); // opens
            EditorRig::pump (round % 3);
            ASSERT_TRUE (pickers_test::press (*cell)); // closes
            EditorRig::pump (1 + round % 2);
        }
        EditorRig::pump (5);
        ASSERT_FALSE (anyPickerUp (e)) << round;
        ASSERT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0) << round;
        if (children < 0)
            children = e.getNumChildComponents();
        ASSERT_EQ (e.getNumChildComponents(), children) << round; // each picker made once, then reused
    }
    EXPECT_GT (audio.blocks.load(), 100);
    for (auto* source : { (juce::Component*) e.shapeSource, (juce::Component*) e.lockSource, (juce::Component*) e.lengthSource,
                          (juce::Component*) e.octaveSource, (juce::Component*) e.outputSource, (juce::Component*) e.noteSource })
        EXPECT_EQ (source, nullptr);
    EXPECT_EQ (e.pickerAttachments[0], nullptr);
    EXPECT_EQ (e.pickerAttachments[1], nullptr);
}

TEST (KovoEditorPickerLifetime, ClosingTheEditorWithAPickerOpenLeavesNoModalState)
{
    auto processor = processor_test::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    PlayingAudio audio (*processor);
    for (size_t kind = 0; kind < 12; ++kind)
    {
        SCOPED_TRACE (kind);
        auto editor = std::make_unique<TessarinKovoEditor> (*processor);
        editor->setVisible (true);
        auto* cell = pickerCells (*editor)[kind];
        ASSERT_TRUE (pickers_test::press (*cell));
        ASSERT_EQ (juce::Component::getNumCurrentlyModalComponents(), 1);
        ASSERT_TRUE (anyPickerUp (*editor));
        processor->editorBeingDeleted (editor.get());
        editor.reset();
        EditorRig::pump (20);
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    }
    EditorRig::pump (50); // reports posted to the last editor find none
}

TEST (KovoEditorPickerLifetime, AKitPopupsCloseStillPendingWhenTheEditorGoesIsDropped)
{
    for (const bool mirror : { false, true })
    {
        SCOPED_TRACE (mirror ? "kit copy" : "pad velocity");
        EditorRig rig;
        auto& kit = *rig.e().kitTab;
        KitPopupPanel& popup = mirror ? static_cast<KitPopupPanel&> (*kit.kitMirrorOverlay) : *kit.padVelocityOverlay;
        if (mirror)
            kit.openKitMirror (0);
        else
            kit.togglePadVelocityOverlay();
        EditorRig::pump(); // the listener for presses outside is added after the opening press
        ASSERT_TRUE (popup.isVisible());

        // A press outside (where it closes the popup) posts the close; the editor goes before it
        // is delivered.
        juce::Component& outside = mirror ? static_cast<juce::Component&> (*kit.activeKitButtons[2]) : *kit.triggerPads[0];
        popup.clickOutsideDetector.mouseDown (editors_test::mouseAt (outside, 5.0f, 5.0f));
        rig.processor->editorBeingDeleted (rig.editor.get());
        rig.editor.reset();
        EditorRig::pump (30); // under the sanitizers a close reaching the deleted tab fails here
    }
}
