#include "generator/editor/ChaosModeButton.h"

#include "foundation/fonts/FontScheme.h"
#include "foundation/fonts/SchemeFonts.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/widgets/IconSquare.h"

ChaosModeButton::ChaosModeButton()
{
    setInterceptsMouseClicks (true, false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

ChaosModeButton::~ChaosModeButton()
{
    stopTimer(); // before onChange goes
}

void ChaosModeButton::setState (bool on)
{
    if (on == state)
        return;
    state = on;
    repaint();
}

void ChaosModeButton::paint (juce::Graphics& g)
{
    const auto s = IconSquare::forSize (getWidth(), getHeight());
    const auto fill = findColour (KovoColourIds::fillColourId);
    s.paintBody (g, fill, flashing ? findColour (KovoColourIds::accentColourId) : fill);

    g.setColour (findColour (KovoColourIds::textHeaderColourId));
    g.setFont (makeSchemeFont (FontScheme::get().fontButton, *this));
    g.drawText (state ? "S" : "H", juce::Rectangle<float> (s.x0, s.y0, s.d, s.d), juce::Justification::centred, false);
}

void ChaosModeButton::mouseDown (const juce::MouseEvent&)
{
    flashing = true;
    repaint();
    startTimer (flashMs);
    state = ! state;
    repaint();
    if (onChange)
        onChange (state);
}

void ChaosModeButton::timerCallback()
{
    flashing = false;
    stopTimer();
    repaint();
}
