#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A tab that becomes the current one as soon as it is pressed, not on release.
class InstantTabBarButton : public juce::TabBarButton
{
public:
    InstantTabBarButton (const juce::String& name, juce::TabbedButtonBar& bar) : juce::TabBarButton (name, bar) {}

    // Its index in the bar, searched from the last tab to the first; -1 when it is not there.
    int findOwnIndex() const;

    void mouseDown (const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstantTabBarButton)
};
