#pragma once

#include "link/LinkConstants.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// How the coordinator writes instance ids and generator numbers in its logs and saved state.
namespace LumoText
{
inline juce::String hex (std::uint32_t id)
{
    return juce::String::toHexString (id);
}

inline juce::String letterText (int seq)
{
    return juce::String::charToString ((juce::juce_wchar) LinkValues::generatorLetter (seq));
}
} // namespace LumoText
