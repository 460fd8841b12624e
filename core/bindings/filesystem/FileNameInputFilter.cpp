#include "core/bindings/filesystem/FileNameInputFilter.h"

#include "core/bindings/filesystem/FileNameRules.h"

namespace core::bindings::filesystem
{
juce::String FileNameInputFilter::filterNewText (juce::TextEditor& editor, const juce::String& newInput)
{
    const auto kept = sanitizeFileName (newInput);

    if (newInput.isNotEmpty() && kept.isEmpty())
        return editor.getHighlightedText();

    return kept;
}
} // namespace core::bindings::filesystem
