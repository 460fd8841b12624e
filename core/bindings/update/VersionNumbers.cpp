#include "core/bindings/update/VersionNumbers.h"

namespace core::bindings::update
{
namespace
{
int leadingInteger (const juce::String& part)
{
    const auto digits = part.initialSectionContainingOnly ("0123456789");
    return digits.isEmpty() ? 0 : digits.substring (0, 9).getIntValue();
}
} // namespace

std::pair<int, int> parseMajorMinor (const juce::String& text)
{
    const auto parts = juce::StringArray::fromTokens (text.trim(), ".", {});
    return { leadingInteger (parts[0]), leadingInteger (parts[1]) };
}

juce::String formatMajorMinor (const juce::String& text)
{
    const auto [major, minor] = parseMajorMinor (text);
    return juce::String (major) + "." + juce::String (minor);
}

int compareVersions (const juce::String& a, const juce::String& b)
{
    const auto va = parseMajorMinor (a), vb = parseMajorMinor (b);
    if (va == vb)
        return 0;
    return va < vb ? -1 : 1;
}
} // namespace core::bindings::update
