#include "generator/editor/SettingsButton.h"

#include "foundation/themes/KovoColourIds.h"
#include "foundation/widgets/IconSquare.h"

SettingsButton::SettingsButton()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

const juce::Path& SettingsButton::getDownloadIcon()
{
    static const juce::Path icon = [] {
        juce::Path p;
        for (const char* data : { "M12 15V3", "M21 15v4a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2v-4", "m7 10 5 5 5-5" })
            p.addPath (juce::Drawable::parseSVGPath (data));
        return p;
    }();
    return icon;
}

void SettingsButton::setUpdateAvailable (bool available)
{
    if (available == updateAvailable)
        return;
    updateAvailable = available;
    repaint();
}

void SettingsButton::setActive (bool shouldBeActive)
{
    if (shouldBeActive == active)
        return;
    active = shouldBeActive;
    repaint();
}

void SettingsButton::paint (juce::Graphics& g)
{
    const auto s = IconSquare::forSize (getWidth(), getHeight());
    const auto c = s.centre();
    g.setColour (findColour (active ? KovoColourIds::accentColourId : KovoColourIds::textHeaderColourId));

    if (updateAvailable)
    {
        const auto placed = juce::AffineTransform::translation (-12.0f, -12.0f).scaled (s.u).translated (c.x, c.y);
        g.strokePath (getDownloadIcon(), s.stroke(), placed);
        return;
    }

    juce::Path gear;
    for (int k = 0; k < 12; ++k)
    {
        const float angle = (float) k * juce::MathConstants<float>::twoPi / 12.0f - juce::MathConstants<float>::halfPi;
        const float radius = (k % 2 == 0 ? 10.0f : 7.5f) * s.u;
        const juce::Point<float> point { c.x + radius * std::cos (angle), c.y + radius * std::sin (angle) };
        if (k == 0)
            gear.startNewSubPath (point);
        else
            gear.lineTo (point);
    }
    gear.closeSubPath();
    gear.addEllipse (c.x - 3.0f * s.u, c.y - 3.0f * s.u, 6.0f * s.u, 6.0f * s.u);
    g.strokePath (gear, s.stroke());
}

void SettingsButton::mouseDown (const juce::MouseEvent&)
{
    active = ! active;
    repaint();
    if (onClick)
        onClick (active);
}
