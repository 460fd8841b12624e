#include "foundation/threading/RelayedSliderAttachment.h"

RelayedSliderAttachment::RelayedSliderAttachment (juce::RangedAudioParameter& param, juce::Slider& s, juce::UndoManager* um)
    : slider (s), attachment (param, [this] (float f) { setValue (f); }, um)
{
    slider.valueFromTextFunction = [&param] (const juce::String& text) { return (double) param.convertFrom0to1 (param.getValueForText (text)); };
    slider.textFromValueFunction = [&param] (double value) { return param.getText (param.convertTo0to1 ((float) value), 0); };
    slider.setDoubleClickReturnValue (true, param.convertFrom0to1 (param.getDefaultValue()));

    // The slider's range keeps the parameter's mapping (skew, snapping) for whatever start and end
    // the slider is given; each function owns one copy of the parameter's range.
    const auto range = param.getNormalisableRange();
    juce::NormalisableRange<double> sliderRange {
        (double) range.start, (double) range.end,
        [r = range] (double start, double end, double normalised) mutable {
            r.start = (float) start;
            r.end = (float) end;
            return (double) r.convertFrom0to1 ((float) normalised);
        },
        [r = range] (double start, double end, double mapped) mutable {
            r.start = (float) start;
            r.end = (float) end;
            return (double) r.convertTo0to1 ((float) mapped);
        },
        [r = range] (double start, double end, double mapped) mutable {
            r.start = (float) start;
            r.end = (float) end;
            return (double) r.snapToLegalValue ((float) mapped);
        }
    };
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (sliderRange);

    sendInitialUpdate();
    slider.valueChanged();
    slider.addListener (this);
}

RelayedSliderAttachment::~RelayedSliderAttachment()
{
    slider.removeListener (this);
}

void RelayedSliderAttachment::setValue (float newValue)
{
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    slider.setValue (newValue, juce::sendNotificationSync);
}

void RelayedSliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (! ignoreCallbacks)
        attachment.setValueAsPartOfGesture ((float) slider.getValue());
}
