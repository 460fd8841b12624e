#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// Conversions every part of the generator's editor makes on parameter values and channel indices.
namespace EditorNumbers
{
// A parameter value as a whole number; 0 for a value that is not finite.
inline int truncToInt (double v)
{
    return std::isfinite (v) ? (int) juce::jlimit (-1.0e9, 1.0e9, v) : 0;
}

inline bool validChannel (int c)
{
    return c >= 0 && c < 6;
}
} // namespace EditorNumbers
