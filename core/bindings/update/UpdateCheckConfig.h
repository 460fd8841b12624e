#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace core::bindings::update
{
// Fixed for one update check: where to ask, what runs, and where its state files live.
struct UpdateCheckConfig
{
    juce::String manifestUrl; // empty: no built-in address, no request
    juce::String currentVersion { "2.0.0" };
    juce::AudioProcessor::WrapperType wrapperType = juce::AudioProcessor::wrapperType_Undefined;
    bool isClap = false;
    juce::File configFolder;
};
} // namespace core::bindings::update
