#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Gives a widget the accessible title of a parameter (its name, at most 1024 characters); nothing
// when the tree has no parameter of that id.
void setTitleFromParameter (juce::Component& component, juce::AudioProcessorValueTreeState& tree,
                            const juce::String& parameterId);
