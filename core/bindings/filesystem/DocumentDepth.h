#pragma once

#include <juce_core/juce_core.h>

namespace core::bindings::filesystem
{
// How deep a document nests, found by one pass over its text with no recursion, so the check
// itself cannot overflow. Both scans may count a level too many on text a parser would refuse
// anyway; they never count fewer levels than the parser would descend.
class DocumentDepth
{
public:
    // Elements inside elements; comments, CDATA, processing instructions, declarations and quoted
    // attribute values are passed over.
    static bool xmlWithin (const juce::String& text, int maxDepth);

    // Arrays and objects inside each other; brackets inside strings do not count.
    static bool jsonWithin (const juce::String& text, int maxDepth);
};
} // namespace core::bindings::filesystem
