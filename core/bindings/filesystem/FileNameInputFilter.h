#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace core::bindings::filesystem
{
// Lets only file-name-safe characters into a text editor. An insertion made only of forbidden
// characters hands back the current selection, so typing over a selection does not delete it.
class FileNameInputFilter : public juce::TextEditor::InputFilter
{
public:
    juce::String filterNewText (juce::TextEditor& editor, const juce::String& newInput) override;
};
} // namespace core::bindings::filesystem
