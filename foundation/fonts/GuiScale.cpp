#include "foundation/fonts/GuiScale.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace
{
const juce::AudioProcessorEditor* findEditor (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (auto* editor = dynamic_cast<const juce::AudioProcessorEditor*> (c))
            return editor;

    return nullptr;
}

const juce::Component* findRoot (const juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (child->getComponentID() == kovoGuiRoot)
            return child;

    return nullptr;
}
} // namespace

float getGuiWidthScale (const juce::Component& component)
{
    const juce::Component* taken = findEditor (component);

    if (taken != nullptr)
    {
        if (auto* root = findRoot (*taken); root != nullptr && root->getWidth() > 0)
            taken = root;
    }
    else
    {
        taken = &component;

        while (taken->getParentComponent() != nullptr)
            taken = taken->getParentComponent();
    }

    const auto width = taken->getWidth();
    return width <= 0 ? 1.0f : (float) width / guiDesignWidth;
}

float getGuiTransformScale (const juce::Component& component)
{
    auto* editor = findEditor (component);

    if (editor == nullptr)
        return 1.0f;

    auto* root = findRoot (*editor);

    // Inside the root its transform already scales the component.
    if (root == nullptr || root->getWidth() <= 0 || root == &component || root->isParentOf (&component))
        return 1.0f;

    const auto t = root->getTransform();
    return std::sqrt (std::abs (t.mat00 * t.mat11 - t.mat01 * t.mat10));
}

float getScaledUnit (const juce::Component& component)
{
    return getGuiWidthScale (component) * 6.0f * getGuiTransformScale (component);
}
