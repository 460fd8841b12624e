#pragma once

#include "generator/engine/ChannelSet.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The XY pad's 2D animation: rings where the pad is pressed and dragged, and a glowing point with
// three rings for every played drum hit, placed by channel lane and loop step. Two fixed pools are
// overwritten round-robin, so nothing is allocated while animating.
class XYRipplesAnimation : public juce::Component, public juce::Timer
{
public:
    struct RipplePoint
    {
        float x = 0.0f, y = 0.0f;
        float opacity = 0.0f;
        float age = 0.0f;
        float holdTicks = 15.0f, fadeTicks = 15.0f;
        float size = 12.5f;
        juce::uint32 colour = 0;
        bool active = false;
    };

    struct Ripple
    {
        float x = 0.0f, y = 0.0f;
        float radius = 0.0f, maxRadius = 100.0f;
        float speed = 1.5f;
        float alpha = 0.0f, alphaDecay = 0.01f;
        juce::uint32 colour = 0;
        bool active = false;
    };

    static constexpr int numPoints = 24;
    static constexpr int numRipples = 48;
    static constexpr int numChannels = ChannelSet::kNumChannels;
    static constexpr int tickMs = 16;
    static constexpr juce::uint32 pointerRippleColour = 0xff9b74f6;

    explicit XYRipplesAnimation (juce::AudioProcessorValueTreeState& parameters);
    ~XYRipplesAnimation() override;

    // Three violet rings at a pointer position.
    void trigger (float x, float y);
    // Channel 0..5 (others are ignored), velocity 0..127, beat position in quarter notes.
    void spawnHit (int channel, juce::uint8 velocity, double beatPosition);
    // The same with the loop phase (0..1 along the channel's lane) worked out by the caller.
    void spawnHitAt (int channel, juce::uint8 velocity, float phase);

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    juce::AudioProcessorValueTreeState& parameters;
    std::array<RipplePoint, numPoints> pointPool;
    int nextPoint = 0;
    std::array<Ripple, numRipples> ripplePool;
    int nextRipple = 0;
    float baseSize = 12.5f;
    bool enabled = true;
    std::array<int, numChannels> laneOfChannel { 0, 1, 2, 3, 4, 5 };
    // The owner's flag for an overlay over the layer: while it is set nothing ages and no mark is
    // added.
    const bool* covered = nullptr;

private:
    // Where a channel's mark goes at a loop phase, in layer pixels.
    juce::Point<float> hitPosition (int channel, float phase) const;
    // Loop step of a beat position as a 0..1 fraction: the channel's Euclidean loop while its blend
    // is above 0, else a 16-step bar.
    float stepFraction (int channel, double beatPosition) const;
    bool paused() const;
    bool accepting() const;
    Ripple& takeRipple();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYRipplesAnimation)
};
