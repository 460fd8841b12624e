#include "generator/presets/browser/CappedNameFilter.h"

juce::String CappedNameFilter::filterNewText (juce::TextEditor& editor, const juce::String& newInput)
{
    const auto kept = FileNameInputFilter::filterNewText (editor, newInput);
    const auto room = maxLength - (editor.getTotalNumChars() - editor.getHighlightedRegion().getLength());
    return kept.substring (0, juce::jmax (0, room));
}
