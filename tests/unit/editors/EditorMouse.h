#pragma once

// Builds the mouse events a component would get, so handlers run without a window.
#include <juce_gui_basics/juce_gui_basics.h>

namespace editors_test
{
inline juce::MouseEvent mouseAt (juce::Component& target, float x, float y,
                                 juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, { x, y }, now, clicks, false);
}

inline juce::ModifierKeys leftButton (int extra = 0)
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extra);
}

inline juce::ModifierKeys rightButton()
{
    return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
}

inline juce::Image render (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}
} // namespace editors_test
