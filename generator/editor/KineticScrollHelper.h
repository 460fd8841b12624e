#pragma once

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <functional>

// Keeps the last few drag positions and, after a flick, carries a value on with a decaying
// velocity (one step per 16 ms tick), reporting each new whole value.
class KineticScrollHelper : public juce::Timer
{
public:
    struct Sample
    {
        std::int32_t y = 0;
        std::int64_t timeMs = 0;
    };

    static constexpr int maxSamples = 4;
    static constexpr int tickMs = 16;
    static constexpr double decay = 0.93;
    static constexpr double stopVelocity = 0.1;

    KineticScrollHelper (double minimum, double maximum) : minValue (minimum), maxValue (maximum) {}
    ~KineticScrollHelper() override { stopTimer(); }

    std::function<void (double)> onValue;
    std::array<Sample, maxSamples> samples {};
    int sampleCount = 0;
    double minValue = 0.0, maxValue = 0.0;
    double position = 0.0;
    double velocity = 0.0; // value units per tick
    double lastReported = 0.0;
    std::int32_t dragStartY = 0;
    double dragStartValue = 0.0;
    bool flinging = false;

    // Appends a drag position stamped with the widget clock, dropping the oldest of four.
    void addSample (int y);
    void clearSamples() { sampleCount = 0; }

    void timerCallback() override;

private:
    JUCE_DECLARE_NON_COPYABLE (KineticScrollHelper)
};
