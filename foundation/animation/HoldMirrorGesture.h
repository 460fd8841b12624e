#pragma once
#include "foundation/animation/FlashPulse.h"

namespace TessarinKovo
{
// Reports a press held for 1500 ms, then blinks its pulse to confirm the hold.
class HoldMirrorGesture : public juce::Timer
{
public:
    HoldMirrorGesture();
    ~HoldMirrorGesture() override;

    std::function<void()> onHold;
    std::function<void()> onFlash;
    FlashPulse pulse;
    bool fired = false;
    bool armed = false;

    // Called on every press; armHold only when the owner has a hold action.
    void restart (bool armHold);
    // Pointer moved away or released early.
    void cancel();
    void timerCallback() override;

    static constexpr int holdMs = 1500;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (HoldMirrorGesture)
    JUCE_DECLARE_NON_COPYABLE (HoldMirrorGesture)
};
} // namespace TessarinKovo
