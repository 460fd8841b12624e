#pragma once

// Look-and-feel with one distinct opaque colour per scheme slot, and pixel counting on renders.
#include "unit/editors/EditorMouse.h"

#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "foundation/themes/ColorScheme.h"
#include "foundation/themes/KovoColourIds.h"
#include "support/ThemedDefaultLookAndFeel.h"

namespace kovo_editor_test
{
namespace Ink
{
inline const juce::Colour background { 0xff000010 };
inline const juce::Colour fill { 0xff203040 };
inline const juce::Colour fillBrighter { 0xff304050 };
inline const juce::Colour border { 0xff00ffff };
inline const juce::Colour textPrimary { 0xffffff00 };
inline const juce::Colour textHeader { 0xff0000ff };
inline const juce::Colour textInactive { 0xff808080 };
inline const juce::Colour accent { 0xffff0000 };
} // namespace Ink

struct PaintLookAndFeel : KovoLookAndFeel
{
    PaintLookAndFeel()
    {
        using namespace KovoColourIds;
        // Every slot a colour; the ones the probes look for distinct.
        applySchemeToLookAndFeel (*this, ColorScheme::builtInDark());
        setColour (backgroundColourId, Ink::background);
        setColour (fillColourId, Ink::fill);
        setColour (fillBrighterColourId, Ink::fillBrighter);
        setColour (borderColourId, Ink::border);
        setColour (textPrimaryColourId, Ink::textPrimary);
        setColour (textHeaderColourId, Ink::textHeader);
        setColour (textInactiveColourId, Ink::textInactive);
        setColour (accentColourId, Ink::accent);
    }
};

// Pixels whose colour is within a small distance of the given one (anti-aliased edges excluded).
inline int countNear (const juce::Image& image, juce::Colour c, int tolerance = 24)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (p.getAlpha() > 200 && std::abs (p.getRed() - c.getRed()) <= tolerance
                && std::abs (p.getGreen() - c.getGreen()) <= tolerance && std::abs (p.getBlue() - c.getBlue()) <= tolerance)
                ++n;
        }
    return n;
}

// Bounding box of the pixels near a colour; empty when there are none.
inline juce::Rectangle<int> extentOf (const juce::Image& image, juce::Colour c, int tolerance = 24)
{
    juce::Rectangle<int> box;
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (p.getAlpha() > 200 && std::abs (p.getRed() - c.getRed()) <= tolerance
                && std::abs (p.getGreen() - c.getGreen()) <= tolerance && std::abs (p.getBlue() - c.getBlue()) <= tolerance)
            {
                box = any ? box.getUnion ({ x, y, 1, 1 }) : juce::Rectangle<int> (x, y, 1, 1);
                any = true;
            }
        }
    return box;
}

// Paints a component (with the given look-and-feel) onto an opaque background of its own.
inline juce::Image renderWith (juce::Component& c, juce::LookAndFeel& laf, juce::Colour under = juce::Colours::black)
{
    c.setLookAndFeel (&laf);
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true,
                       juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        g.fillAll (under);
        c.paintEntireComponent (g, true);
    }
    c.setLookAndFeel (nullptr);
    return image;
}
} // namespace kovo_editor_test
