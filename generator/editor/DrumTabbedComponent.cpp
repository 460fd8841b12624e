#include "generator/editor/DrumTabbedComponent.h"

#include "foundation/fonts/GuiScale.h"
#include "foundation/lookandfeel/TabLookAndFeel.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/editor/InstantTabBarButton.h"
#include "generator/editor/TabFrameWithGap.h"

juce::TabBarButton* DrumTabbedComponent::createTabButton (const juce::String& tabName, int)
{
    return new InstantTabBarButton (tabName, getTabbedButtonBar());
}

void DrumTabbedComponent::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    if (auto* content = getCurrentContentComponent())
        content->resized();
    if (onTabChanged)
        onTabChanged (newCurrentTabIndex);
}

void DrumTabbedComponent::paintOverChildren (juce::Graphics& g)
{
    auto& bar = getTabbedButtonBar();
    if (auto* tabLaf = dynamic_cast<TabLookAndFeel*> (&bar.getLookAndFeel()); tabLaf != nullptr && tabLaf->overlayOpen)
        return;
    const int index = getCurrentTabIndex();
    if (index < 0 || index >= getNumTabs())
        return;
    auto* button = bar.getTabButton (index);
    if (button == nullptr)
        return;

    const float radius = getScaledUnit (*this);
    const auto b = button->getBounds().translated (bar.getX(), bar.getY()).toFloat();
    drawTabFrameWithGap (g, radius, 1.0f, findColour (KovoColourIds::borderColourId), juce::jmax (0.5f, b.getX()),
                         b.getRight(), b.getY() + 6.0f, (float) bar.getBottom() - 16.0f, 0.0f, (float) frameLineEnd);
}
