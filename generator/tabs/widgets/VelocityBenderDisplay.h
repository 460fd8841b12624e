#pragma once

#include "generator/engine/drums/VelocityBender.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

// The velocity bender's accent curve over one bar, with a beat grid and a playhead that follows
// the transport. It is not edited here: the curve follows the five bender parameters.
class VelocityBenderDisplay : public juce::Component
{
public:
    // Background, grid, curve and outline, buffered so playhead repaints reuse the image.
    class CurveLayer : public juce::Component
    {
    public:
        explicit CurveLayer (VelocityBenderDisplay& ownerDisplay);
        void paint (juce::Graphics& g) override;

    private:
        VelocityBenderDisplay& owner;
    };

    static constexpr int numAmounts = VelocityBender::kNumSliders;
    static const char* const amountParameterIds[numAmounts];
    static constexpr double refreshIntervalSeconds = 0.015;
    static constexpr float phaseTolerance = 0.0003f;

    VelocityBenderDisplay (juce::AudioProcessorValueTreeState& parameterTree, const std::atomic<float>* barPhase,
                           const std::atomic<bool>* transportPlaying);
    ~VelocityBenderDisplay() override;

    const std::atomic<float>* barPhase;
    const std::atomic<bool>* transportPlaying;
    float lastPhase = 0.0f;
    bool lastPlaying = false;
    VelocityBender bender;
    std::array<const std::atomic<float>*, numAmounts> amountSources {};
    std::array<float, numAmounts> cachedAmounts {};
    juce::Array<float> samples;
    juce::Path curvePath;
    double lastRefreshTime = 0.0;
    CurveLayer curveLayer { *this };

    void rebuildCurve();
    // One display frame: rebuilds a changed curve and repaints for a moved playhead; at most every 15 ms.
    void refresh (double frameTimeSeconds);

    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;

private:
    juce::VBlankAttachment vblank;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelocityBenderDisplay)
};
