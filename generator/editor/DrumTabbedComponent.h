#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The strip of the five tabs. Its tabs switch on press, and it draws the front tab's outline over
// its children, joined to a base line that runs to frameLineEnd.
class DrumTabbedComponent : public juce::TabbedComponent
{
public:
    explicit DrumTabbedComponent (juce::TabbedButtonBar::Orientation orientation = juce::TabbedButtonBar::TabsAtTop)
        : juce::TabbedComponent (orientation)
    {
    }

    std::function<void (int index)> onTabChanged;
    int frameLineEnd = 0; // x, in the strip's coordinates, where the base line right of the front tab ends

    juce::TabBarButton* createTabButton (const juce::String& tabName, int tabIndex) override;
    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void paintOverChildren (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrumTabbedComponent)
};
