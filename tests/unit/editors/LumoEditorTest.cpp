#include "EditorMouse.h"

#include "coordinator/LumoEditor.h"
#include "coordinator/LumoProcessor.h"
#include "support/RunMessagesUntil.h"
#include "foundation/fonts/SchemeFonts.h"

#include <gtest/gtest.h>

namespace editors_test
{
namespace
{
TEST (EditorsLumoEditor, OpensAtTheSavedHeightOnlyWithinItsLimits)
{
    struct Case { int saved, opened; };
    for (const auto c : { Case { 0, 560 }, Case { 399, 560 }, Case { 400, 400 }, Case { 1400, 1400 }, Case { 1401, 560 },
                          Case { 900, 900 } })
    {
        LumoProcessor processor;
        processor.setEditorHeight (c.saved);
        LumoEditor editor (processor);
        EXPECT_EQ (editor.getWidth(), 440) << c.saved;
        EXPECT_EQ (editor.getHeight(), c.opened) << c.saved;
        // Opening alone stores nothing.
        EXPECT_EQ (processor.getEditorHeight(), c.saved) << c.saved;
    }
}

TEST (EditorsLumoEditor, HostResizesKeepTheWidthAndStoreTheHeight)
{
    LumoProcessor processor;
    LumoEditor editor (processor);
    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_TRUE (editor.isResizable());

    struct Case { int w, h, expectedH; };
    for (const auto c : { Case { 600, 700, 700 }, Case { 300, 2000, 1400 }, Case { 440, 100, 400 } })
    {
        constrainer->setBoundsForComponent (&editor, { 0, 0, c.w, c.h }, false, false, true, true);
        EXPECT_EQ (editor.getWidth(), 440);
        EXPECT_EQ (editor.getHeight(), c.expectedH);
        EXPECT_EQ (processor.getEditorHeight(), c.expectedH);
    }

    // The state carries it to the next editor.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    LumoProcessor reloaded;
    reloaded.setStateInformation (state.getData(), (int) state.getSize());
    LumoEditor next (reloaded);
    EXPECT_EQ (next.getHeight(), 400);
}

TEST (EditorsLumoEditor, LaysOutTabViewsAndSaveButton)
{
    LumoProcessor processor;
    LumoEditor editor (processor);
    const int sbw = editor.getSaveButtonWidth();
    EXPECT_GT (sbw, 150);

    // Rows below the description move down by what its lines need beyond their own row.
    const int shift = editor.getDescriptionOverflow();
    const auto tab = editor.getTabLabel().getBounds();
    EXPECT_EQ (tab.getPosition(), juce::Point<int> (20, 128 + shift));
    EXPECT_EQ (tab.getHeight(), 26);
    const auto font = makeUnscaledSchemeFont (FontScheme::get().fontBody);
    EXPECT_EQ (tab.getWidth(), juce::GlyphArrangement::getStringWidthInt (font, "EVENT LOG") + 6);

    EXPECT_EQ (editor.getLogView().getBounds(), juce::Rectangle<int> (20, 162 + shift, 418, 560 - 182 - shift));
    EXPECT_EQ (editor.getPatchView().getBounds(), editor.getLogView().getBounds());
    EXPECT_EQ (editor.getSaveButton().getBounds(), juce::Rectangle<int> (440 - 20 - sbw, 21, sbw, 28));

    editor.setSize (440, 30);
    EXPECT_EQ (editor.getLogView().getHeight(), 0);
}

TEST (EditorsLumoEditor, DoubleClickInTheTitleRowTogglesTheSaveButtonAndShortensTheTitle)
{
    LumoProcessor processor;
    LumoEditor editor (processor);
    auto& button = editor.getSaveButton();
    EXPECT_FALSE (button.isVisible());
    EXPECT_EQ (editor.getTitleBounds(), juce::Rectangle<int> (20, 20, 400, 30));
    EXPECT_EQ (editor.getTitleText(), "Tessarin Lumo | STARTING...");

    struct Case { float x, y; bool toggles; };
    for (const auto c : { Case { 100, 51, false }, Case { 19, 30, false }, Case { 420, 30, false }, Case { 20, 20, true },
                          Case { 419, 49, true } })
    {
        const bool before = button.isVisible();
        editor.mouseDoubleClick (mouseAt (editor, c.x, c.y, leftButton(), 2));
        EXPECT_EQ (button.isVisible() != before, c.toggles) << c.x << "," << c.y;
    }

    ASSERT_FALSE (button.isVisible());
    editor.mouseDoubleClick (mouseAt (editor, 100, 30, leftButton(), 2));
    ASSERT_TRUE (button.isVisible());
    EXPECT_EQ (editor.getTitleBounds().getRight() + 10, button.getX());
}

TEST (EditorsLumoEditor, TabLabelSwapsTheViews)
{
    LumoProcessor processor;
    LumoEditor editor (processor);
    auto& tab = editor.getTabLabel();
    EXPECT_TRUE (editor.getLogView().isVisible());
    EXPECT_FALSE (editor.getPatchView().isVisible());
    EXPECT_EQ (tab.getText(), "PATCHBAY");

    tab.mouseUp (mouseAt (tab, 5, 5));
    EXPECT_TRUE (editor.isShowingPatchbay());
    EXPECT_FALSE (editor.getLogView().isVisible());
    EXPECT_TRUE (editor.getPatchView().isVisible());
    EXPECT_EQ (tab.getText(), "EVENT LOG");

    tab.mouseUp (mouseAt (tab, 5, 5));
    EXPECT_FALSE (editor.isShowingPatchbay());
    EXPECT_TRUE (editor.getLogView().isVisible());
    EXPECT_EQ (tab.getText(), "PATCHBAY");
}

TEST (EditorsLumoEditor, TimerCopiesNewEventRowsAndFollowsTheEnd)
{
    LumoProcessor processor;
    LumoEditor editor (processor);
    editor.timerCallback();
    EXPECT_TRUE (editor.getLogView().getBody().rows.empty());

    for (int i = 0; i < 60; ++i)
        processor.addEventRow ("ROW " + juce::String (i));

    editor.timerCallback();
    const auto& rows = editor.getLogView().getBody().rows;
    ASSERT_EQ (rows.size(), 60u);
    EXPECT_TRUE (rows.back().endsWith ("ROW 59"));
    auto& viewport = editor.getLogView().getViewport();
    EXPECT_EQ (viewport.getViewPositionY(), editor.getLogView().getBody().getHeight() - viewport.getHeight());
    EXPECT_GT (viewport.getViewPositionY(), 0);
}

TEST (EditorsLumoEditor, SavingWritesTheDiagnosticsThroughTheDialogAndRestoresTheButton)
{
    LumoProcessor processor;
    auto editor = std::make_unique<LumoEditor> (processor);
    juce::File start;
    std::function<void (const juce::File&)> finish;
    editor->saveDialogLauncher = [&] (const juce::File& s, std::function<void (const juce::File&)> done)
    {
        start = s;
        finish = std::move (done);
    };

    auto& button = editor->getSaveButton();
    editor->mouseDoubleClick (mouseAt (*editor, 100, 30, leftButton(), 2));
    ASSERT_TRUE (button.isVisible());

    // Cancelled: the button stays, with its caption.
    editor->saveDiagnostics();
    ASSERT_TRUE (finish != nullptr);
    EXPECT_EQ (start.getFileName(), LumoEditor::makeDiagnosticsFileName (juce::Time::getCurrentTime()))
        << "(unless the second changed meanwhile)";
    EXPECT_EQ (start.getParentDirectory(), juce::File::getSpecialLocation (juce::File::userDesktopDirectory));
    finish (juce::File());
    EXPECT_TRUE (button.isVisible());
    EXPECT_EQ (button.getButtonText(), "Save diagnostics to Desktop");

    const juce::TemporaryFile target (".txt");
    target.getFile().replaceWithText ("older and much longer content that must go away");
    editor->saveDiagnostics();
    finish (target.getFile());
    EXPECT_EQ (button.getButtonText(), "Saved");
    EXPECT_EQ (target.getFile().loadFileAsString(), "(empty log)\n");
    EXPECT_EQ (target.getFile().getSize(), 12);

    EXPECT_TRUE (runMessagesUntil ([&] { return ! button.isVisible(); }, LumoEditor::savedCaptionMs + 10000));
    EXPECT_EQ (button.getButtonText(), "Save diagnostics to Desktop");

    // A file that cannot be written says so; a dialog that answers after the editor closed does nothing.
    editor->saveDiagnostics();
    finish (juce::File ("/nonexistent-folder-for-tessarin/x.txt"));
    EXPECT_EQ (button.getButtonText(), "Save failed");
    processor.addDiagnosticLine ("first line");
    editor->saveDiagnostics();
    finish (target.getFile());
    EXPECT_EQ (target.getFile().loadFileAsString(), processor.getDiagnosticsText());
    EXPECT_TRUE (processor.getDiagnosticsText().endsWith ("] first line\n"));

    const juce::TemporaryFile untouched (".txt");
    untouched.getFile().replaceWithText ("keep");
    editor->saveDiagnostics();
    editor.reset();
    finish (untouched.getFile());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (LumoEditor::savedCaptionMs + 400);
    EXPECT_EQ (untouched.getFile().loadFileAsString(), "keep");
}

TEST (EditorsLumoEditor, DiagnosticsFileNameUsesLocalTime)
{
    const juce::Time when (2026, 11, 21, 9, 5, 7, 0, true);   // months count from 0
    EXPECT_EQ (LumoEditor::makeDiagnosticsFileName (when), "tessarin-lumo-diagnostics-2026-12-21-090507.txt");
}
} // namespace
} // namespace editors_test
