#include "generator/tabs/widgets/DrumIconButton.h"

#include "foundation/themes/KovoColourIds.h"

void DrumIconButton::setActive (bool shouldBeActive)
{
    if (active == shouldBeActive)
        return;
    active = shouldBeActive;
    repaint();
}

void DrumIconButton::paint (juce::Graphics& g)
{
    const auto s = paintSquare (g, findColour (active ? KovoColourIds::accentColourId : KovoColourIds::fillColourId));
    g.setColour (findColour (active ? KovoColourIds::textPrimaryColourId : KovoColourIds::textHeaderColourId));
    const auto stroke = s.stroke();
    const auto strokeIfDrawn = [&g, &stroke] (const juce::Path& p)
    {
        if (! p.isEmpty())
            g.strokePath (p, stroke);
    };

    juce::Path sticks;
    sticks.startNewSubPath (s.at (2, 2));
    sticks.lineTo (s.at (10, 10));
    sticks.startNewSubPath (s.at (22, 2));
    sticks.lineTo (s.at (14, 10));
    strokeIfDrawn (sticks);

    juce::Path head;
    const auto topLeft = s.at (2, 4);
    const auto bottomRight = s.at (22, 14);
    head.addEllipse (juce::Rectangle<float> (topLeft, bottomRight));
    strokeIfDrawn (head);

    juce::Path shell;
    shell.startNewSubPath (s.at (2, 9));
    shell.lineTo (s.at (2, 17));
    shell.cubicTo (s.at (2, 19.76f), s.at (6.48f, 22), s.at (12, 22));
    shell.cubicTo (s.at (17.52f, 22), s.at (22, 19.76f), s.at (22, 17));
    shell.lineTo (s.at (22, 9));
    strokeIfDrawn (shell);

    juce::Path ribs;
    ribs.startNewSubPath (s.at (7, 13.4f));
    ribs.lineTo (s.at (7, 21.3f));
    ribs.startNewSubPath (s.at (12, 14));
    ribs.lineTo (s.at (12, 22));
    ribs.startNewSubPath (s.at (17, 13.4f));
    ribs.lineTo (s.at (17, 21.3f));
    strokeIfDrawn (ribs);
}
