#include "core/bindings/filesystem/DocumentDepth.h"

namespace core::bindings::filesystem
{
namespace
{
using Pointer = juce::String::CharPointerType;

bool startsWith (Pointer p, const char* prefix)
{
    for (; *prefix != 0; ++prefix, ++p)
        if (*p != (juce::juce_wchar) (unsigned char) *prefix)
            return false;
    return true;
}

// Moves past the next occurrence of the terminator; at the end of the text when there is none.
void skipPast (Pointer& p, const char* terminator)
{
    while (! p.isEmpty())
    {
        if (startsWith (p, terminator))
        {
            for (auto* t = terminator; *t != 0; ++t)
                ++p;
            return;
        }
        ++p;
    }
}

// From just after "<name": to just after the tag's ">"; true when the tag closes itself.
bool skipStartTag (Pointer& p)
{
    juce::juce_wchar quote = 0, previous = 0;
    while (! p.isEmpty())
    {
        const auto c = *p;
        ++p;
        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '>')
        {
            return previous == '/';
        }
        previous = c;
    }
    return false;
}
} // namespace

bool DocumentDepth::xmlWithin (const juce::String& text, int maxDepth)
{
    int depth = 0;
    auto p = text.getCharPointer();

    while (! p.isEmpty())
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }
        ++p;

        if (startsWith (p, "!--"))
            skipPast (p, "-->");
        else if (startsWith (p, "![CDATA["))
            skipPast (p, "]]>");
        else if (*p == '?')
            skipPast (p, "?>");
        else if (*p == '!')
            skipPast (p, ">");
        else if (*p == '/')
        {
            skipPast (p, ">");
            depth = std::max (0, depth - 1);
        }
        else
        {
            // An element that closes itself is still one level for the parser while it is read.
            const bool closesItself = skipStartTag (p);
            if (depth + 1 > maxDepth)
                return false;
            if (! closesItself)
                ++depth;
        }
    }
    return true;
}

bool DocumentDepth::jsonWithin (const juce::String& text, int maxDepth)
{
    int depth = 0;
    bool inString = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (inString)
        {
            if (c == '\\')
            {
                ++p;
                if (p.isEmpty())
                    break;
            }
            else if (c == '"')
            {
                inString = false;
            }
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
                return false;
        }
        else if (c == ']' || c == '}')
        {
            depth = std::max (0, depth - 1);
        }
    }
    return true;
}
} // namespace core::bindings::filesystem
