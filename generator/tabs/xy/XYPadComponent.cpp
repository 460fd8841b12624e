#include "generator/tabs/xy/XYPadComponent.h"

#include "foundation/animation/WidgetClock.h"
#include "foundation/fonts/GuiScale.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/tabs/xy/OpenGLDisplayProbe.h"

#include <cmath>

namespace
{
juce::uint64 nowMs()
{
    return (juce::uint64) TessarinKovo::WidgetClock::now();
}

float axisFraction (float position, float length, float radius)
{
    const auto span = length - 2.0f * radius;
    if (! (span > 0.0f))
        return 0.5f;
    return juce::jlimit (0.0f, 1.0f, (position - radius) / span);
}
} // namespace

XYPadComponent::XYPadComponent (juce::RangedAudioParameter& xParameter, juce::RangedAudioParameter& yParameter,
                                juce::AudioProcessorValueTreeState& parameters)
{
    setMouseCursor (juce::MouseCursor::CrosshairCursor);

    // The scene reads the position at its next frame; only the 2D cursor needs a repaint.
    xAttachment = std::make_unique<RelayedParameterAttachment> (xParameter, [this] (float v) {
        xValue = v;
        pushPosition();
        if (! spheresShowing())
            repaint();
    });
    yAttachment = std::make_unique<RelayedParameterAttachment> (yParameter, [this] (float v) {
        yValue = v;
        pushPosition();
        if (! spheresShowing())
            repaint();
    });
    xAttachment->sendInitialUpdate();
    yAttachment->sendInitialUpdate();

    ripples = std::make_unique<XYRipplesAnimation> (parameters);
    ripples->covered = &occluded;
    addAndMakeVisible (*ripples);

    spheres = std::make_unique<XYSpheresAnimation>();
    pushPosition();
    openGLContext.setRenderer (spheres.get());
    openGLContext.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
    // The scene draws the pad's whole look, outline included: compositing the pad's own painting
    // over every frame would cost a software renderer as much again as the scene itself.
    openGLContext.setComponentPaintingEnabled (false);
    openGLContext.setContinuousRepainting (false);
    spheres->context = &openGLContext;
    spheres->pad = this;
}

XYPadComponent::~XYPadComponent()
{
    stopTimer();
    detachOpenGL();
    openGLContext.detach();
}

void XYPadComponent::pushPosition()
{
    if (spheres == nullptr)
        return;

    spheres->posX.exchange (juce::jlimit (0.0f, 1.0f, xValue / 255.0f));
    spheres->posY.exchange (juce::jlimit (0.0f, 1.0f, yValue / 255.0f));
}

juce::Point<float> XYPadComponent::normalisedPosition (juce::Point<float> position) const
{
    return { axisFraction (position.x, (float) getWidth(), cursorRadius),
             1.0f - axisFraction (position.y, (float) getHeight(), cursorRadius) };
}

void XYPadComponent::setValuesFromPosition (juce::Point<float> position)
{
    const auto n = normalisedPosition (position);
    // nearbyint rounds halves to the even neighbour.
    xAttachment->setValueAsPartOfGesture ((float) std::nearbyint (n.x * 255.0f));
    yAttachment->setValueAsPartOfGesture ((float) std::nearbyint (n.y * 255.0f));
}

juce::Point<float> XYPadComponent::cursorCentre() const
{
    const auto r = cursorRadius;
    return { r + ((float) getWidth() - 2.0f * r) * xValue / 255.0f,
             r + ((float) getHeight() - 2.0f * r) * (1.0f - yValue / 255.0f) };
}

bool XYPadComponent::spheresShowing() const
{
    return openGLAttached && spheres != nullptr && spheres->ready.load();
}

bool XYPadComponent::sceneMayDraw() const
{
    return openGLAttached && ! occluded && windowShown;
}

void XYPadComponent::updateWindowShown()
{
    // Asks the window system (a round trip), so the pad's timer does it rather than every display frame.
    windowShown = isShowing();
}

void XYPadComponent::requestFrame (double nowMs)
{
    if (! sceneMayDraw())
    {
        pacer.restart();
        return;
    }
    if (pacer.frameDue (nowMs))
    {
        ++framesRequested;
        openGLContext.triggerRepaint();
    }
}

float XYPadComponent::cornerRadius() const
{
    return 6.0f * getGuiWidthScale (*this) * getGuiTransformScale (*this);
}

void XYPadComponent::paint (juce::Graphics& g)
{
    const auto corner = cornerRadius();

    if (! spheresShowing())
    {
        g.setColour (findColour (KovoColourIds::backgroundColourId));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), corner);
    }

    g.setColour (findColour (KovoColourIds::borderColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, (float) getWidth() - 1.0f), juce::jmax (0.0f, (float) getHeight() - 1.0f),
                            corner, 1.0f);
}

void XYPadComponent::paintOverChildren (juce::Graphics& g)
{
    if (spheresShowing())
        return;

    const auto r = cursorRadius;
    const auto centre = cursorCentre();
    const auto background = findColour (KovoColourIds::backgroundColourId);

    g.setGradientFill (juce::ColourGradient (background.withAlpha ((juce::uint8) 204), centre.x, centre.y, background.withAlpha ((juce::uint8) 0),
                                             centre.x + 2.5f * r, centre.y, true));
    g.fillEllipse (centre.x - 2.5f * r, centre.y - 2.5f * r, 5.0f * r, 5.0f * r);

    g.setColour (findColour (KovoColourIds::accentColourId));
    g.fillEllipse (centre.x - r, centre.y - r, 2.0f * r, 2.0f * r);
}

void XYPadComponent::resized()
{
    if (ripples != nullptr)
        ripples->setBounds (getLocalBounds());
    if (spheres != nullptr)
        spheres->outlineCorner.exchange (cornerRadius());
}

void XYPadComponent::mouseDown (const juce::MouseEvent& e)
{
    xAttachment->beginGesture();
    yAttachment->beginGesture();
    setValuesFromPosition (e.position);
    lastRippleMs = nowMs();
    if (ripples != nullptr)
        ripples->trigger (e.position.x, e.position.y);
}

void XYPadComponent::mouseDrag (const juce::MouseEvent& e)
{
    setValuesFromPosition (e.position);
    const auto now = nowMs();

    if ((juce::int64) (now - lastRippleMs) >= rippleIntervalMs)
    {
        if (ripples != nullptr)
            ripples->trigger (e.position.x, e.position.y);
        lastRippleMs = now;
    }
}

void XYPadComponent::mouseUp (const juce::MouseEvent& e)
{
    xAttachment->endGesture();
    yAttachment->endGesture();
    if (ripples != nullptr)
        ripples->trigger (e.position.x, e.position.y);
}

void XYPadComponent::setAnimationMode (int mode)
{
    if (ripples != nullptr)
    {
        ripples->setVisible (mode == 1);
        ripples->enabled = (mode == 1);
    }

    spheresWanted = (mode == 2);
    if (spheres != nullptr)
        spheres->enabled.exchange (spheresWanted);

    if (spheresWanted)
    {
        startTimer (sphereTimerMs);
    }
    else
    {
        stopTimer();
        if (spheres != nullptr)
            spheres->playing.exchange (false);
    }

    if (spheresWanted && ! occluded)
        attachOpenGL();
    else if (! spheresWanted)
        detachOpenGL();

    repaint();
}

void XYPadComponent::attachOpenGL()
{
    if (openGLAttached || openGLUnavailable)
        return;

    if (! OpenGLDisplayProbe::hasFrameBufferConfigs())
    {
        openGLUnavailable = true;
        repaint();
        return;
    }

    pushSphereColours();
    if (spheres != nullptr)
    {
        spheres->ready.exchange (false);
        spheres->buildFailed.exchange (false);
    }
    contextWindowSinceMs = -1.0;
    openGLContext.attachTo (*this);
    // Never continuous repainting: a driver that does not wait for the display in its swap
    // (software renderers) would then draw as fast as it can. Display frames drive the scene.
    openGLAttached = true;
    updateWindowShown();
    pacer.restart();
    lastDisplayFrameMs = -1.0;
    displayFrames = std::make_unique<juce::VBlankAttachment> (this, [this] (double) {
        lastDisplayFrameMs = TessarinKovo::WidgetClock::now();
        requestFrame (lastDisplayFrameMs);
    });
}

void XYPadComponent::detachOpenGL()
{
    if (! openGLAttached)
        return;

    displayFrames.reset();
    openGLContext.setContinuousRepainting (false);
    openGLContext.detach();
    openGLAttached = false;
}

void XYPadComponent::pushSphereColours()
{
    if (spheres == nullptr)
        return;

    spheres->backgroundColour.exchange (findColour (KovoColourIds::backgroundColourId).getARGB());
    spheres->accentColour.exchange (findColour (KovoColourIds::accentColourId).getARGB());
    spheres->borderColour.exchange (findColour (KovoColourIds::borderColourId).getARGB());
    spheres->outlineCorner.exchange (cornerRadius());
    for (int c = 0; c < XYSpheresAnimation::numChannels; ++c)
        spheres->channelColours[(size_t) c].exchange (findColour (KovoColourIds::bdColourId + c).getARGB());
}

void XYPadComponent::checkOpenGLFailure()
{
    if (! openGLAttached || spheres == nullptr || spheres->ready.load())
    {
        contextWindowSinceMs = -1.0;
        return;
    }

    bool failed = spheres->buildFailed.load();

    // Without a context the renderer is never called, so the only sign is time passing while the
    // context has its window and nothing gets built.
    if (! failed && openGLContext.isAttached())
    {
        const auto now = TessarinKovo::WidgetClock::now();
        if (contextWindowSinceMs < 0.0)
            contextWindowSinceMs = now;
        failed = now - contextWindowSinceMs >= contextGraceMs;
    }

    if (failed)
    {
        detachOpenGL();
        openGLUnavailable = true;
        repaint();
    }
}

void XYPadComponent::timerCallback()
{
    const bool playing = isTransportPlaying && isTransportPlaying();
    if (spheres != nullptr && isTransportPlaying)
        spheres->playing.exchange (playing);

    updateWindowShown();
    const auto nowMs = TessarinKovo::WidgetClock::now();
    if (playing || isMouseButtonDown())
        lastLivelyMs = nowMs;
    pacer.setFramesPerSecond (nowMs - lastLivelyMs < livelyHoldMs ? FramePacer::maxFramesPerSecond : restingFramesPerSecond);

    checkOpenGLFailure();

    bool ready = false;
    if (openGLAttached)
    {
        const auto now = TessarinKovo::WidgetClock::now();
        if (lastDisplayFrameMs < 0.0 || now - lastDisplayFrameMs >= displayFrameSilenceMs)
            requestFrame (now);
        ready = spheres != nullptr && spheres->ready.load();
    }

    if (ready != lastSpheresReady)
    {
        lastSpheresReady = ready;
        repaint();
    }
}
