#pragma once
#include <juce_events/juce_events.h>
#include <functional>

namespace TessarinKovo
{
// Two dark-then-recover blinks within 250 ms confirming an action; owners draw from `level`.
class FlashPulse : public juce::Timer
{
public:
    FlashPulse() = default;
    ~FlashPulse() override;

    std::function<void()> onUpdate;
    bool active = false;
    float level = 1.0f;
    double startTime = 0.0;

    void start();
    // Back to rest without a callback, as owners do to cut a blink short.
    void stop();
    void timerCallback() override;

    // The blink curve at t ms into a pulse shorter than 250 ms.
    static float levelAt (double elapsedMs);

    static constexpr double durationMs = 250.0;
    static constexpr double blinkMs = 125.0;
    static constexpr double darkMs = 75.0;

private:
    JUCE_DECLARE_NON_COPYABLE (FlashPulse)
};
} // namespace TessarinKovo
