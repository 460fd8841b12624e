#pragma once

#include "foundation/threading/RelayedParameterAttachment.h"
#include "generator/tabs/xy/FramePacer.h"
#include "generator/tabs/xy/XYRipplesAnimation.h"
#include "generator/tabs/xy/XYSpheresAnimation.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <functional>
#include <memory>

// The square XY MAP pad: clicking and dragging sets the two map position parameters (0..255),
// a round cursor shows the position, and one of two animations runs behind it (1 ripples,
// 2 spheres on the pad's own OpenGL context, anything else none). The editor lays it out, picks
// the mode, marks it covered by overlays and feeds it the played hits. The scene draws on display
// frames, paced to at most 60 a second, and not at all while covered, hidden or minimised.
class XYPadComponent : public juce::Component, public juce::Timer
{
public:
    static constexpr int sphereTimerMs = 33;
    static constexpr juce::int64 rippleIntervalMs = 100;
    // How long an attached context may have its window without ever building its program before
    // the pad counts OpenGL as unavailable (no context could be made).
    static constexpr double contextGraceMs = 5000.0;
    // Without display frames for this long (a window system that sends none) the pad's own timer
    // asks for the frames.
    static constexpr double displayFrameSilenceMs = 100.0;
    // The scene's rate while only the cursor sphere turns (transport stopped, pad untouched for a
    // moment); full rate (60) otherwise.
    static constexpr double restingFramesPerSecond = 30.0;
    static constexpr double livelyHoldMs = 1000.0;

    XYPadComponent (juce::RangedAudioParameter& xParameter, juce::RangedAudioParameter& yParameter,
                    juce::AudioProcessorValueTreeState& parameters);
    ~XYPadComponent() override;

    void setAnimationMode (int mode);
    void attachOpenGL();
    void detachOpenGL();
    void pushSphereColours();
    // Maps a position in pad pixels to the two parameter values, each as part of a gesture.
    void setValuesFromPosition (juce::Point<float> position);

    // Normalised 0..1 position a pad pixel stands for on each axis (Y up); 0.5 on an axis no larger
    // than the cursor's diameter.
    juce::Point<float> normalisedPosition (juce::Point<float> position) const;
    // Where the cursor is drawn for the current values.
    juce::Point<float> cursorCentre() const;
    // The OpenGL scene draws the background and cursor.
    bool spheresShowing() const;
    // The scene may draw now: attached, not covered, on screen and its window not minimised (as
    // the pad's timer last saw it).
    bool sceneMayDraw() const;
    // Asks the context for a frame when one is due at this time (monotonic milliseconds).
    void requestFrame (double nowMs);

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void timerCallback() override;

    std::function<bool()> isTransportPlaying;
    std::unique_ptr<XYRipplesAnimation> ripples;
    std::unique_ptr<XYSpheresAnimation> spheres;
    std::unique_ptr<RelayedParameterAttachment> xAttachment, yAttachment;
    float xValue = 128.0f, yValue = 128.0f;
    float cursorRadius = 8.0f;
    juce::uint64 lastRippleMs = 0;
    juce::OpenGLContext openGLContext;
    bool openGLAttached = false;
    bool lastSpheresReady = false;
    bool spheresWanted = false;
    bool occluded = false;
    // Raised for the pad's life once a context or its program could not be built: the pad keeps
    // its 2D look and never attaches again.
    bool openGLUnavailable = false;
    // Frames asked of the context since the pad was built.
    juce::uint64 framesRequested = 0;
    const FramePacer& framePacer() const { return pacer; }

private:
    void pushPosition();
    void checkOpenGLFailure();
    float cornerRadius() const;

    double contextWindowSinceMs = -1.0;
    void updateWindowShown();

    bool windowShown = false;
    double lastDisplayFrameMs = -1.0;
    double lastLivelyMs = -1.0e9;
    FramePacer pacer;
    std::unique_ptr<juce::VBlankAttachment> displayFrames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYPadComponent)
};
