#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

namespace TessarinKovo
{
// Ends a picker's modal state a moment after a pick, so the pick is seen before it closes.
class DelayedModalClose : public juce::Timer
{
public:
    explicit DelayedModalClose (juce::Component* ownerToClose = nullptr) : owner (ownerToClose) {}
    ~DelayedModalClose() override { stopTimer(); }

    juce::Component* owner = nullptr;

    // What owners pass to startTimer after a completed click.
    static constexpr int closeDelayMs = 150;

    void timerCallback() override;

private:
    JUCE_DECLARE_NON_COPYABLE (DelayedModalClose)
};
} // namespace TessarinKovo

using DelayedModalClose = TessarinKovo::DelayedModalClose;
