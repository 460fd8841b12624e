#include "generator/editor/InstantTabBarButton.h"

int InstantTabBarButton::findOwnIndex() const
{
    for (int i = owner.getNumTabs(); --i >= 0;)
        if (owner.getTabButton (i) == this)
            return i;
    return -1;
}

void InstantTabBarButton::mouseDown (const juce::MouseEvent& e)
{
    juce::Button::mouseDown (e);
    const int index = findOwnIndex();
    if (index >= 0)
        owner.setCurrentTabIndex (index);
}
