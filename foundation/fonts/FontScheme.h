#pragma once

#include <juce_core/juce_core.h>

enum class FontWeight : int
{
    thin = 0,
    regular = 1,
    black = 2
};

// A font role: its size in points at the editor's design width of 1210 pixels, and its Lato face.
struct FontSpec
{
    float size = 16.0f;
    FontWeight weight = FontWeight::regular;
};

// The five font roles of every editor, read once from the embedded "font-sizes.xml".
struct FontScheme
{
    FontSpec fontTitle { 24.0f, FontWeight::regular };
    FontSpec fontBody { 16.0f, FontWeight::regular };
    FontSpec fontParameterName { 14.0f, FontWeight::regular };
    FontSpec fontParameterValue { 24.0f, FontWeight::regular };
    FontSpec fontButton { 16.0f, FontWeight::regular };

    static const FontScheme& get();

    // The defaults overridden by a scheme document; a text that does not parse keeps the defaults.
    static FontScheme parse (const juce::String& xmlText);
};
