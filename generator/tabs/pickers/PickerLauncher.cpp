#include "generator/tabs/pickers/PickerLauncher.h"

#include "generator/tabs/pickers/PickerOverlay.h"

namespace TessarinKovo
{
PickerLauncher::PickerLauncher (juce::AudioProcessorValueTreeState& tree, std::function<bool()> closes,
                                std::vector<Follow*> followSlots)
    : parameters (tree), closesAfterClick (std::move (closes)), slots (std::move (followSlots))
{
}

bool PickerLauncher::isOpen (const juce::Component* picker)
{
    return picker != nullptr && picker->isVisible();
}

bool PickerLauncher::closeOnSecondClick (juce::Component* picker, bool openedFromThisCell)
{
    if (! isOpen (picker) || ! openedFromThisCell)
        return false;
    picker->exitModalState (-1);
    return true;
}

void PickerLauncher::closePickers (std::initializer_list<juce::Component*> pickers, const juce::Component* keep)
{
    closePickersIn (pickers, keep);
}

std::function<void()> PickerLauncher::closeAfterClickHook (PickerOverlay& picker) const
{
    return [closes = closesAfterClick, p = juce::Component::SafePointer<PickerOverlay> (&picker)] {
        if (p != nullptr && closes && closes())
            p->closeTimer.startTimer (DelayedModalClose::closeDelayMs);
    };
}

void PickerLauncher::follow (juce::Component& picker, const juce::String& firstId, std::function<void (float)> first,
                             const juce::String& secondId, std::function<void (float)> second)
{
    releaseFollows();
    following = &picker;
    const std::pair<const juce::String*, std::function<void (float)>*> follows[] = { { &firstId, &first }, { &secondId, &second } };
    for (size_t i = 0; i < 2 && i < slots.size(); ++i)
    {
        auto* param = follows[i].first->isNotEmpty() ? parameters.getParameter (*follows[i].first) : nullptr;
        if (param == nullptr || ! *follows[i].second)
            continue;
        *slots[i] = std::make_unique<RelayedParameterAttachment> (
            *param,
            [p = juce::Component::SafePointer<juce::Component> (&picker), onValue = *follows[i].second] (float v) {
                if (p != nullptr && p->isVisible())
                    onValue (v);
            },
            nullptr);
    }
}

void PickerLauncher::releaseFollowsOf (const juce::Component& picker)
{
    if (following == &picker)
        releaseFollows();
}

void PickerLauncher::releaseFollows()
{
    for (auto* slot : slots)
        slot->reset();
    following = nullptr;
}
} // namespace TessarinKovo
