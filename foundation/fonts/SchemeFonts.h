#pragma once

#include "foundation/fonts/FontScheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The embedded typefaces, each made once from its TTF bytes and shared for the process.
juce::Typeface::Ptr getRegularTypeface();
juce::Typeface::Ptr getBlackTypeface();
juce::Typeface::Ptr getMonoTypeface();

// Lato Thin, Black or Regular by the weight (anything else is Regular).
juce::Typeface::Ptr getTypefaceForWeight (FontWeight weight);

// A role's font for a component: scaled with the editor's width, at least 11, then by the root's zoom.
juce::Font makeSchemeFont (const FontSpec& spec, const juce::Component& component);

// A role's font at its design size in pixels, for editors of fixed width.
juce::Font makeUnscaledSchemeFont (const FontSpec& spec);
