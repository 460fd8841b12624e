#include "generator/tabs/widgets/VelocityBenderDisplay.h"

#include "foundation/fonts/GuiScale.h"
#include "foundation/themes/KovoColourIds.h"

#include <algorithm>

const char* const VelocityBenderDisplay::amountParameterIds[numAmounts] = {
    "accent_bender_slider_1n", "accent_bender_slider_2n", "accent_bender_slider_4n",
    "accent_bender_slider_4nt", "accent_bender_slider_8n"
};

VelocityBenderDisplay::CurveLayer::CurveLayer (VelocityBenderDisplay& ownerDisplay) : owner (ownerDisplay)
{
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

void VelocityBenderDisplay::CurveLayer::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const float corner = 6.0f * getGuiWidthScale (owner) * getGuiTransformScale (owner);
    const auto border = owner.findColour (KovoColourIds::borderColourId);

    g.setColour (owner.findColour (KovoColourIds::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);

    g.setColour (border);
    for (int k = 1; k <= 3; ++k)
        g.drawLine ((float) k * 0.25f * w, 0.0f, (float) k * 0.25f * w, h, 0.5f);
    g.setColour (border.withAlpha ((juce::uint8) 204));
    for (int k : { 1, 3, 5, 7 })
        g.drawLine ((float) k * 0.125f * w, 0.0f, (float) k * 0.125f * w, h, 0.4f);
    g.setColour (border.withAlpha ((juce::uint8) 153));
    for (int k = 1; k <= 15; k += 2)
        g.drawLine ((float) k * 0.0625f * w, 0.0f, (float) k * 0.0625f * w, h, 0.3f);
    g.drawLine (0.0f, 0.5f * h, w, 0.5f * h, 0.5f);

    if (! owner.curvePath.isEmpty())
    {
        g.setColour (owner.findColour (KovoColourIds::accentColourId));
        g.strokePath (owner.curvePath, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    g.setColour (border);
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f), corner, 1.0f);
}

//==============================================================================
VelocityBenderDisplay::VelocityBenderDisplay (juce::AudioProcessorValueTreeState& parameterTree, const std::atomic<float>* phase,
                                              const std::atomic<bool>* playing)
    : barPhase (phase),
      transportPlaying (playing),
      lastPhase (phase != nullptr ? phase->load() : 0.0f),
      lastPlaying (playing != nullptr && playing->load()),
      vblank (this, [this] (double frameTime) { refresh (frameTime); })
{
    for (int k = 0; k < numAmounts; ++k)
        amountSources[(size_t) k] = parameterTree.getRawParameterValue (amountParameterIds[k]);
    addAndMakeVisible (curveLayer);
    rebuildCurve();
}

VelocityBenderDisplay::~VelocityBenderDisplay()
{
    vblank = {};
}

void VelocityBenderDisplay::rebuildCurve()
{
    curvePath.clear();
    const int w = getWidth();
    const int h = getHeight();
    if (w <= 0 || h <= 0)
        return;

    for (int k = 0; k < numAmounts; ++k)
        if (auto* source = amountSources[(size_t) k])
        {
            const float value = source->load();
            cachedAmounts[(size_t) k] = value;
            setVelocityBenderSlider (bender, k, value);
        }

    samples.resize (w);
    // A single column has no span to spread over: it shows the bar's start.
    const float span = (float) std::max (w - 1, 1);
    for (int i = 0; i < w; ++i)
        samples.set (i, (velocityBenderCurve (bender, (float) i / span) + 1.0f) * 0.5f);

    for (int i = 0; i < w; ++i)
    {
        const juce::Point<float> point ((float) i, (1.0f - samples[i]) * (float) h);
        if (i == 0)
            curvePath.startNewSubPath (point);
        else
            curvePath.lineTo (point);
    }
    curveLayer.repaint();
}

void VelocityBenderDisplay::refresh (double frameTimeSeconds)
{
    if (! isVisible() || ! isShowing())
        return;
    if (frameTimeSeconds - lastRefreshTime < refreshIntervalSeconds)
        return;
    lastRefreshTime = frameTimeSeconds;

    for (int k = 0; k < numAmounts; ++k)
        if (auto* source = amountSources[(size_t) k]; source != nullptr && source->load() != cachedAmounts[(size_t) k])
        {
            rebuildCurve();
            break;
        }

    const float phase = barPhase != nullptr ? barPhase->load() : 0.0f;
    const bool playing = transportPlaying != nullptr && transportPlaying->load();
    if (std::abs (phase - lastPhase) > phaseTolerance || playing != lastPlaying)
    {
        lastPhase = phase;
        lastPlaying = playing;
        repaint();
    }
}

void VelocityBenderDisplay::resized()
{
    curveLayer.setBounds (getLocalBounds());
    rebuildCurve();
}

void VelocityBenderDisplay::paintOverChildren (juce::Graphics& g)
{
    if (! lastPlaying)
        return;
    const float p = std::max (1.0f, getGuiWidthScale (*this) * getGuiTransformScale (*this));
    const float x = (float) (getWidth() - 1) * lastPhase - p / 2.0f;
    g.setColour (findColour (KovoColourIds::textPrimaryColourId).withAlpha ((juce::uint8) 89));
    g.fillRect (x, 1.0f, p, (float) getHeight() - 2.0f);
}
