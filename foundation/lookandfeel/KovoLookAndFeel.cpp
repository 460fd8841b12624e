#include "foundation/fonts/SchemeFonts.h"
#include "foundation/lookandfeel/KovoLookAndFeel.h"

juce::Typeface::Ptr KovoLookAndFeel::getTypefaceForFont (const juce::Font&)
{
    return getRegularTypeface();
}
