#pragma once

#include <juce_core/juce_core.h>

// The generator's version and how its pages show it.
struct ProductVersion
{
    static constexpr const char* current = "2.0.0";

    // The text before the last "." (with the patch after it in brackets when it is not "0");
    // markBeta adds " BETA" for a minor version of "9". "2.0.0" gives "2.0", "1.9.3" "1.9 (3) BETA".
    static juce::String displayText (const juce::String& version, bool markBeta);
};
