#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The floating card of one tutorial step: the preset's name, its description in a scrolling view,
// a close cross and arrows to the previous and the next step. It draws its glyphs itself; the hit
// areas only take the clicks.
class TutorialOverlay : public juce::Component
{
public:
    // A click target that draws nothing.
    class HitArea : public juce::Component
    {
    public:
        std::function<void()> onClick;
        void mouseDown (const juce::MouseEvent&) override
        {
            if (onClick)
                onClick();
        }
    };

    // The description, wrapped to its parent's width with 4 extra pixels between lines.
    class DescriptionContent : public juce::Component
    {
    public:
        juce::String text;
        juce::Font font { juce::FontOptions (14.0f) };

        void setText (const juce::String& newText, const juce::Font& newFont);
        // Sizes itself for its parent (the viewport's holder); nothing without a parent.
        void updateLayout();
        void paint (juce::Graphics& g) override;

    private:
        juce::AttributedString makeText() const;
    };

    TutorialOverlay();
    ~TutorialOverlay() override;

    std::function<void()> onPrevious;
    std::function<void()> onNext;
    juce::String title;
    juce::String text;
    bool hasPrevious = false;
    bool hasNext = false;
    HitArea closeArea, previousArea, nextArea;
    std::unique_ptr<DescriptionContent> description;
    std::unique_ptr<juce::Viewport> viewport;

    // s = max(width / 400, 0.5); the margin and the glyph size follow from it.
    float getCardScale() const;
    int getMargin() const;
    int getGlyphSize() const;
    juce::Font bodyFont() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TutorialOverlay)
};
