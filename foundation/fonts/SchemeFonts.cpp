#include "foundation/fonts/SchemeFonts.h"

#include "foundation/fonts/GuiScale.h"

#include <TessarinResources.h>

#include <algorithm>

namespace
{
juce::Typeface::Ptr getThinTypeface()
{
    static const auto typeface = juce::Typeface::createSystemTypefaceFor (TessarinResources::LatoThin_ttf,
                                                                          (size_t) TessarinResources::LatoThin_ttfSize);
    return typeface;
}

juce::Font fontFor (const FontSpec& spec, float height)
{
    return juce::Font (juce::FontOptions (getTypefaceForWeight (spec.weight)).withHeight (height));
}
} // namespace

juce::Typeface::Ptr getRegularTypeface()
{
    static const auto typeface = juce::Typeface::createSystemTypefaceFor (TessarinResources::LatoRegular_ttf,
                                                                          (size_t) TessarinResources::LatoRegular_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getBlackTypeface()
{
    static const auto typeface = juce::Typeface::createSystemTypefaceFor (TessarinResources::LatoBlack_ttf,
                                                                          (size_t) TessarinResources::LatoBlack_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getMonoTypeface()
{
    static const auto typeface = juce::Typeface::createSystemTypefaceFor (TessarinResources::JetBrainsMonoRegular_ttf,
                                                                          (size_t) TessarinResources::JetBrainsMonoRegular_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getTypefaceForWeight (FontWeight weight)
{
    switch (weight)
    {
        case FontWeight::thin:  return getThinTypeface();
        case FontWeight::black: return getBlackTypeface();
        case FontWeight::regular: break;
    }

    return getRegularTypeface();
}

juce::Font makeSchemeFont (const FontSpec& spec, const juce::Component& component)
{
    // The floor applies before the zoom, so text beside a zoomed root still matches text inside it.
    const auto height = std::max (spec.size * getGuiWidthScale (component), 11.0f) * getGuiTransformScale (component);
    return fontFor (spec, height);
}

juce::Font makeUnscaledSchemeFont (const FontSpec& spec)
{
    return fontFor (spec, spec.size);
}
