#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Component ID of the generator editor's root content, laid out for a width of 1210 pixels.
inline constexpr const char* kovoGuiRoot = "kovoGuiRoot";

inline constexpr float guiDesignWidth = 1210.0f;

// Width of the editor's root (else the editor, else the top-level component) over 1210.
float getGuiWidthScale (const juce::Component& component);

// The root's zoom for components drawn beside it, not inside it; 1.0 inside the root.
float getGuiTransformScale (const juce::Component& component);

// A spacing unit: 6 pixels at the design width.
float getScaledUnit (const juce::Component& component);
