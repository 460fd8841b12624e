#pragma once
#include "foundation/lookandfeel/KovoLookAndFeel.h"

// The editor's tab bar: flat Background, names in the tab font, no front-tab frame.
class TabLookAndFeel : public KovoLookAndFeel
{
public:
    TabLookAndFeel() = default;

    juce::Font font { juce::FontOptions (18.0f) };
    // Set while a full-size overlay covers the tabs: no tab is drawn as the front one.
    bool overlayOpen = false;
    // Width the editor lays the tabs out in; 0 before its first layout.
    int layoutWidth = 0;

    int getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth) override;
    juce::Rectangle<int> getTabButtonExtraComponentBounds (const juce::TabBarButton& button,
                                                           juce::Rectangle<int>& textArea,
                                                           juce::Component& extraComp) override;
    void drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;
    void drawTabButtonText (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;
    void drawTabbedButtonBarBackground (juce::TabbedButtonBar& bar, juce::Graphics& g) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar& bar, juce::Graphics& g, int w, int h) override;
};
