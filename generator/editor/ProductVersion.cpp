#include "generator/editor/ProductVersion.h"

juce::String ProductVersion::displayText (const juce::String& version, bool markBeta)
{
    const auto base = version.upToLastOccurrenceOf (".", false, false);
    const auto patch = version.fromLastOccurrenceOf (".", false, false);
    const auto minor = base.fromLastOccurrenceOf (".", false, false);
    auto text = patch == "0" ? base : base + " (" + patch + ")";
    if (markBeta && minor == "9")
        text << " BETA";
    return text;
}
