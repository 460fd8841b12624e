#include "generator/presets/browser/BrowserDrawing.h"

juce::PathStrokeType browserIconStroke (float unit)
{
    return { 2.0f * unit, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

juce::TextLayout browserWrappedLayout (const juce::String& text, const juce::Font& font, juce::Colour colour, float width)
{
    juce::AttributedString s;
    s.append (text, font, colour);
    s.setWordWrap (juce::AttributedString::byWord);
    s.setJustification (juce::Justification::topLeft);
    juce::TextLayout layout;
    layout.createLayout (s, width);
    return layout;
}
