#include "generator/tabs/xy/XYRipplesAnimation.h"

#include "foundation/fonts/GuiScale.h"
#include "foundation/themes/KovoColourIds.h"
#include "generator/processor/TessarinKovoParameters.h"

#include <cmath>

namespace
{
juce::uint8 alphaByte (float a)
{
    if (! (a > 0.0f))
        return 0;
    if (a >= 1.0f)
        return 255;
    return (juce::uint8) std::lround (a * 255.0f);
}

juce::Colour withAlpha (juce::uint32 argb, float a)
{
    return juce::Colour (argb).withAlpha (alphaByte (a));
}

// round (beat x 4), half away from zero, taken modulo n and made non-negative. Worked in doubles so
// no beat position, however large, overflows an integer.
int stepOf (double beatPosition, int n)
{
    if (! std::isfinite (beatPosition))
        beatPosition = 0.0;

    auto step = std::round (beatPosition * 4.0);
    if (! std::isfinite (step))
        step = 0.0;

    auto m = std::fmod (step, (double) n);
    if (m < 0.0)
        m += n;
    return juce::jlimit (0, n - 1, (int) m);
}
} // namespace

XYRipplesAnimation::XYRipplesAnimation (juce::AudioProcessorValueTreeState& p) : parameters (p)
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    startTimer (tickMs);
}

XYRipplesAnimation::~XYRipplesAnimation()
{
    stopTimer();
}

bool XYRipplesAnimation::paused() const
{
    return covered != nullptr && *covered;
}

bool XYRipplesAnimation::accepting() const
{
    return enabled && getWidth() > 0 && getHeight() > 0 && ! paused();
}

XYRipplesAnimation::Ripple& XYRipplesAnimation::takeRipple()
{
    auto& ring = ripplePool[(size_t) nextRipple];
    nextRipple = (nextRipple + 1) % numRipples;
    return ring;
}

void XYRipplesAnimation::trigger (float x, float y)
{
    if (! accepting())
        return;

    const auto maxRadius = 0.35f * (float) juce::jmin (getWidth(), getHeight());
    const float alphas[3] = { 0.5f, 0.38f, 0.26f };

    for (int i = 0; i < 3; ++i)
    {
        auto& ring = takeRipple();
        ring.x = x;
        ring.y = y;
        ring.radius = 0.3f * baseSize + 8.0f * (float) i;
        ring.maxRadius = maxRadius;
        ring.speed = 2.0f;
        ring.alpha = alphas[i];
        ring.alphaDecay = alphas[i] / 45.0f;
        ring.colour = pointerRippleColour;
        ring.active = true;
    }
}

float XYRipplesAnimation::stepFraction (int channel, double beatPosition) const
{
    const auto prefix = TessarinKovoParameters::channelPrefix (channel);
    auto* blend = parameters.getRawParameterValue (prefix + "engine_probability");
    auto* steps = parameters.getRawParameterValue (prefix + "euclidean_steps");

    if (blend != nullptr && steps != nullptr && blend->load() > 0.0f)
    {
        const auto raw = steps->load();
        auto n = std::isfinite (raw) ? (int) juce::jlimit (-1.0e6f, 1.0e6f, raw) : 0;
        if (n < 1)
            n = 16;

        const auto p = stepOf (beatPosition, n);
        return n > 1 ? (float) p / (float) (n - 1) : 0.5f;
    }

    return (float) stepOf (beatPosition, 16) / 15.0f;
}

juce::Point<float> XYRipplesAnimation::hitPosition (int channel, float fraction) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto lane = laneOfChannel[(size_t) channel];

    if (lane < 3)
        return { 0.08f * w + (w - 0.16f * w) * fraction, (float) (lane + 1) * 0.25f * h };

    return { (float) (lane - 2) * 0.25f * w, 0.08f * h + (h - 0.16f * h) * fraction };
}

void XYRipplesAnimation::spawnHit (int channel, juce::uint8 velocity, double beatPosition)
{
    if (channel < 0 || channel >= numChannels || ! accepting())
        return;

    spawnHitAt (channel, velocity, stepFraction (channel, beatPosition));
}

void XYRipplesAnimation::spawnHitAt (int channel, juce::uint8 velocity, float phase)
{
    if (channel < 0 || channel >= numChannels || ! accepting())
        return;

    const auto at = hitPosition (channel, std::isfinite (phase) ? juce::jlimit (0.0f, 1.0f, phase) : 0.0f);
    const auto v = (float) velocity / 127.0f;
    const auto channelColour = findColour (KovoColourIds::bdColourId + channel);

    auto& point = pointPool[(size_t) nextPoint];
    nextPoint = (nextPoint + 1) % numPoints;
    point.x = at.x;
    point.y = at.y;
    point.opacity = 1.0f;
    point.age = 0.0f;
    point.holdTicks = 3.0f;
    point.fadeTicks = 3.0f;
    point.size = 0.5f * baseSize;
    const auto darker = [] (juce::uint8 c) { return (juce::uint8) ((float) c * 0.71428573f); };
    point.colour = juce::Colour (darker (channelColour.getRed()), darker (channelColour.getGreen()),
                                 darker (channelColour.getBlue()), channelColour.getAlpha())
                       .getARGB();
    point.active = true;

    const auto maxRadius = (0.3f + 0.7f * v) * 0.5f * (float) juce::jmin (getWidth(), getHeight());

    for (int i = 0; i < 3; ++i)
    {
        auto& ring = takeRipple();
        ring.x = at.x;
        ring.y = at.y;
        ring.radius = 0.3f * baseSize + 8.0f * (float) i;
        ring.maxRadius = maxRadius;
        ring.speed = 2.0f + v;
        ring.alpha = (0.5f - 0.12f * (float) i) * (0.6f + 0.4f * v);
        ring.alphaDecay = ring.alpha / 45.0f;
        ring.colour = channelColour.getARGB();
        ring.active = true;
    }
}

void XYRipplesAnimation::timerCallback()
{
    if (paused())
        return;

    bool anyActive = false;

    for (auto& point : pointPool)
    {
        if (! point.active)
            continue;

        anyActive = true;
        point.age += 1.0f;

        if (point.holdTicks >= point.age)
        {
            point.opacity = 1.0f;
        }
        else
        {
            point.opacity = 1.0f - (point.age - point.holdTicks) / point.fadeTicks;
            if (point.opacity <= 0.0f)
                point.active = false;
        }
    }

    for (auto& ring : ripplePool)
    {
        if (! ring.active)
            continue;

        anyActive = true;
        ring.alpha -= ring.alphaDecay;
        ring.radius += ring.speed;
        if (ring.alpha <= 0.0f || ring.radius >= ring.maxRadius)
            ring.active = false;
    }

    if (anyActive)
        repaint();
}

void XYRipplesAnimation::paint (juce::Graphics& g)
{
    const auto corner = 6.0f * getGuiWidthScale (*this) * getGuiTransformScale (*this);
    juce::Path outline;
    outline.addRoundedRectangle (getLocalBounds().toFloat(), corner);
    g.reduceClipRegion (outline);

    const auto circle = [&g] (float x, float y, float q, float thickness) {
        g.drawEllipse (x - q, y - q, 2.0f * q, 2.0f * q, thickness);
    };

    for (const auto& ring : ripplePool)
    {
        if (! ring.active)
            continue;

        g.setColour (withAlpha (ring.colour, 0.15f * ring.alpha));
        circle (ring.x, ring.y, ring.radius + 2.5f, 2.5f);
        g.setColour (withAlpha (ring.colour, ring.alpha));
        circle (ring.x, ring.y, ring.radius, 1.75f);
        g.setColour (withAlpha (ring.colour, 0.15f * ring.alpha));
        circle (ring.x, ring.y, ring.radius - 2.5f, 2.5f);
    }

    for (const auto& point : pointPool)
    {
        if (! point.active)
            continue;

        const auto halo = 2.5f * point.size;
        g.setGradientFill (juce::ColourGradient (withAlpha (point.colour, 0.35f * point.opacity), point.x, point.y,
                                                 withAlpha (point.colour, 0.0f), point.x + halo, point.y, true));
        g.fillEllipse (point.x - halo, point.y - halo, 2.0f * halo, 2.0f * halo);
        g.setColour (withAlpha (point.colour, point.opacity));
        g.fillEllipse (point.x - point.size, point.y - point.size, 2.0f * point.size, 2.0f * point.size);
    }
}
