#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The About page: dims the editor and shows a centred panel with the product icon, name,
// description, version and web page, and the acknowledgements in a scrolling view. Escape, the
// close cross or a click outside the panel hide it.
class AboutOverlay : public juce::Component
{
public:
    class AcknowledgementsContent : public juce::Component
    {
    public:
        AcknowledgementsContent();

        juce::String text;
        juce::Font font { juce::FontOptions (15.0f) };
        juce::Colour textColour { juce::Colours::white };

        // Lays the text out for the width (word wrapped) and takes its height; a layout made for the
        // same width and text is only recoloured.
        void fitToWidth (int width);
        void setTextColour (juce::Colour colour);
        int getLayoutWidth() const { return layoutWidth; }

        void paint (juce::Graphics& g) override;

    private:
        juce::TextLayout layout;
        int layoutWidth = -1;
        juce::String layoutText;
    };

    static constexpr int scrollBarThickness = 9;

    AboutOverlay();
    ~AboutOverlay() override;

    std::unique_ptr<juce::Drawable> icon;
    juce::Viewport viewport;
    AcknowledgementsContent acknowledgements;
    juce::Rectangle<int> panel, versionLink, siteLink, closeButton;
    int hoveredLink = -1; // 0 the version line, 1 the site line

    static juce::String versionLine (const juce::String& version);
    // The product page shown and opened by both links.
    static juce::String sitePage();

    void updateLayout();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void lookAndFeelChanged() override;

private:
    juce::Font bodyFont() const;
    juce::Font titleFont() const;
    void computeGeometry();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
