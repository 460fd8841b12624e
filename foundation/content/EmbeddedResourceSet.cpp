#include "foundation/content/EmbeddedResourceSet.h"

juce::String makeResourceSymbolName (const juce::String& fileName)
{
    juce::String result;

    for (auto p = fileName.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();

        if (c == ' ' || c == '.')
            c = '_';

        const bool asciiAlphaNumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');

        if (asciiAlphaNumeric || c == '_')
            result += (char) c;
    }

    if (result.isNotEmpty() && result[0] >= '0' && result[0] <= '9')
        result = "_" + result;

    return result;
}
