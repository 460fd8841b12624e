#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The second panel's title: a tab rising from a base line across the bar. Only the tab takes
// clicks; the rest of the bar lets them through.
class SecondPanelHeaderBar : public juce::Component
{
public:
    SecondPanelHeaderBar() = default;

    std::function<void()> onClick;
    juce::String title;
    juce::Font font { juce::FontOptions (16.0f) };

    // Right edge of the title's tab: the title's width plus twice the font height.
    int getTabRight() const;

    void paint (juce::Graphics& g) override;
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SecondPanelHeaderBar)
};
