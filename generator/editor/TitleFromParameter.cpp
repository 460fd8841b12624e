#include "generator/editor/TitleFromParameter.h"

void setTitleFromParameter (juce::Component& component, juce::AudioProcessorValueTreeState& tree,
                            const juce::String& parameterId)
{
    if (auto* parameter = tree.getParameter (parameterId))
        component.setTitle (parameter->getName (1024));
}
