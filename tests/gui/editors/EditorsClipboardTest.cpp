// Copying log rows goes through the desktop's clipboard, so it needs the display.
#include "unit/editors/EditorMouse.h"

#include "coordinator/PexaLogView.h"

#include <gtest/gtest.h>

namespace editors_gui_test
{
namespace
{
using editors_test::leftButton;
using editors_test::mouseAt;

TEST (EditorsLogViewClipboard, CtrlCCopiesTheSelectedRowsJoinedByNewlines)
{
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "window tests need DISPLAY (scripts/test.sh starts Xvfb)";

    PexaLogView view;
    view.getBody().rowHeight = 16;
    view.setBounds (0, 0, 300, 160);
    view.setRows ({ "zero", "one", "two", "three", "four", "five" });
    auto& body = view.getBody();
    const auto ctrlC = juce::KeyPress ('c', juce::ModifierKeys::ctrlModifier, 0);

    juce::SystemClipboard::copyTextToClipboard ("before");
    EXPECT_TRUE (body.keyPressed (ctrlC));
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "before");

    const int top = body.rowsTop();
    body.mouseDown (mouseAt (body, 10.0f, (float) (top + 3 * 16 + 4)));
    body.mouseDown (mouseAt (body, 10.0f, (float) (top + 4 * 16 + 4), leftButton (juce::ModifierKeys::shiftModifier)));
    ASSERT_EQ (body.selectionStart, 3);
    ASSERT_EQ (body.selectionEnd, 4);

    EXPECT_TRUE (body.keyPressed (ctrlC));
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "three\nfour");

    EXPECT_TRUE (body.keyPressed (juce::KeyPress ('A', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE (body.keyPressed (juce::KeyPress ('C', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "zero\none\ntwo\nthree\nfour\nfive");
}
} // namespace
} // namespace editors_gui_test
