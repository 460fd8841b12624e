#include "generator/editor/MasterSliderComponent.h"

#include "foundation/themes/KovoColourIds.h"

#include <cmath>

MasterSliderComponent::MasterSliderComponent (juce::RangedAudioParameter& parameter, float minimum, float maximum,
                                              bool isBipolar, float centre, float defaultVal)
    : minValue (minimum), maxValue (maximum), bipolar (isBipolar), centreValue (centre), defaultValue (defaultVal)
{
    setInterceptsMouseClicks (true, false);
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    setTitle (parameter.getName (1024));
    attachment = std::make_unique<RelayedParameterAttachment> (parameter, [this] (float v) {
        value = v;
        repaint();
        if (onValueChanged)
            onValueChanged (v);
    });
    attachment->sendInitialUpdate();
}

MasterSliderComponent::~MasterSliderComponent()
{
    attachment.reset(); // before the callables it calls
}

float MasterSliderComponent::valueAtX (float x) const
{
    const float r = thumbRadius;
    const float span = (float) getWidth() - 2.0f * r;
    const float norm = span > 0.0f ? juce::jlimit (0.0f, 1.0f, (x - r) / span) : 0.0f;
    float v = minValue + norm * (maxValue - minValue);
    if (maxValue - minValue > 2.0f && std::abs (maxValue - std::round (maxValue)) <= 0.01f)
        v = std::round (v);
    return v;
}

float MasterSliderComponent::xOf (float v) const
{
    const float range = maxValue - minValue;
    const float length = (float) getWidth() - 2.0f * thumbRadius;
    return (range != 0.0f ? (v - minValue) / range : 0.0f) * length + thumbRadius;
}

float MasterSliderComponent::thumbX() const
{
    return xOf (value);
}

void MasterSliderComponent::paint (juce::Graphics& g)
{
    const float cy = (float) getHeight() / 2.0f;
    const float w = (float) getWidth();
    g.setColour (findColour (KovoColourIds::fillColourId));
    g.fillRoundedRectangle (0.0f, cy - 1.5f, w, 3.0f, 1.5f);

    const auto accent = findColour (KovoColourIds::accentColourId);
    g.setColour (accent);
    const float tx = thumbX();
    if (bipolar)
    {
        const float cx = xOf (centreValue);
        if (cx != tx)
            g.fillRoundedRectangle (juce::jmin (cx, tx), cy - 1.5f, std::abs (tx - cx), 3.0f, 1.5f);
    }
    else if (tx > 0.0f)
    {
        g.fillRoundedRectangle (0.0f, cy - 1.5f, tx, 3.0f, 1.5f);
    }
    g.fillEllipse (tx - thumbRadius, cy - thumbRadius, 2.0f * thumbRadius, 2.0f * thumbRadius);
}

void MasterSliderComponent::mouseDown (const juce::MouseEvent& e)
{
    attachment->beginGesture();
    attachment->setValueAsPartOfGesture (valueAtX ((float) e.x));
}

void MasterSliderComponent::mouseDrag (const juce::MouseEvent& e)
{
    attachment->setValueAsPartOfGesture (valueAtX ((float) e.x));
}

void MasterSliderComponent::mouseUp (const juce::MouseEvent&)
{
    attachment->endGesture();
}

void MasterSliderComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    attachment->setValueAsCompleteGesture (defaultValue);
    if (onReset)
        onReset();
}
