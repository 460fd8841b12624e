#include "foundation/KovoLookAndFeel.h"
#include "foundation/SchemeFonts.h"

juce::Typeface::Ptr KovoLookAndFeel::getTypefaceForFont (const juce::Font&)
{
    return getRegularTypeface();
}
