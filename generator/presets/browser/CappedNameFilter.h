#pragma once

#include "core/bindings/filesystem/FileNameInputFilter.h"

// The file-name filter, also stopping at the longest name a save can take.
class CappedNameFilter final : public core::bindings::filesystem::FileNameInputFilter
{
public:
    explicit CappedNameFilter (int maxLengthToKeep) : maxLength (maxLengthToKeep) {}
    juce::String filterNewText (juce::TextEditor& editor, const juce::String& newInput) override;

private:
    int maxLength;
};
