#include "foundation/fonts/FontScheme.h"

#include <TessarinResources.h>

namespace
{
FontWeight weightFromText (const juce::String& text)
{
    const auto lowered = text.trim().toLowerCase();

    if (lowered == "thin")
        return FontWeight::thin;

    if (lowered == "black")
        return FontWeight::black;

    return FontWeight::regular;
}

FontSpec* roleNamed (FontScheme& scheme, const juce::String& name)
{
    if (name == "fontTitle")          return &scheme.fontTitle;
    if (name == "fontBody")           return &scheme.fontBody;
    if (name == "fontParameterName")  return &scheme.fontParameterName;
    if (name == "fontParameterValue") return &scheme.fontParameterValue;
    if (name == "fontButton")         return &scheme.fontButton;
    return nullptr;
}
} // namespace

FontScheme FontScheme::parse (const juce::String& xmlText)
{
    FontScheme scheme;
    const auto root = juce::XmlDocument::parse (xmlText);

    if (root == nullptr)
        return scheme;

    for (auto* child : root->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("Font"))
            continue;

        auto* spec = roleNamed (scheme, child->getStringAttribute ("name"));

        if (spec == nullptr)
            continue;

        const auto size = (float) child->getDoubleAttribute ("size", 0.0);

        if (size > 0.0f)
            spec->size = size;

        spec->weight = weightFromText (child->getStringAttribute ("weight"));
    }

    return scheme;
}

const FontScheme& FontScheme::get()
{
    static const FontScheme scheme = parse (juce::String::fromUTF8 (TessarinResources::fontsizes_xml,
                                                                    TessarinResources::fontsizes_xmlSize));
    return scheme;
}
