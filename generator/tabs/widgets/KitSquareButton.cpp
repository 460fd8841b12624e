#include "generator/tabs/widgets/KitSquareButton.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"

#include <algorithm>
#include <cmath>

KitSquareButton::KitSquareButton()
{
    setInterceptsMouseClicks (true, false);
}

KitSquareButton::~KitSquareButton()
{
    onClick = nullptr;
}

void KitSquareButton::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

IconSquare KitSquareButton::paintSquare (juce::Graphics& g, juce::Colour outline) const
{
    const auto square = IconSquare::forSize (getWidth(), getHeight());
    square.paintBody (g, findColour (KovoColourIds::fillColourId), outline);
    return square;
}

void KitSquareButton::drawSquareText (juce::Graphics& g, const IconSquare& square, const juce::String& text,
                                      juce::Colour colour, bool wholePixels) const
{
    juce::Rectangle<float> area (square.x0, square.y0, square.d, square.d);
    if (wholePixels)
        area = { std::round (square.x0), std::round (square.y0), std::round (square.d), std::round (square.d) };
    g.setFont (makeSchemeFont (FontScheme::get().fontButton, *this));
    g.setColour (colour);
    g.drawText (text, area, juce::Justification::centred, true);
}
