#pragma once

// A tab on a real processor (no link endpoint) inside a scheme look-and-feel, with helpers to
// press its widgets, read parameters and count change gestures.
#include "TabTestSupport.h"
#include "support/ThemedDefaultLookAndFeel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace tabs_test
{
template <typename Tab>
struct TabOnProcessor
{
    explicit TabOnProcessor (int width = 860, int height = 780,
                             juce::AudioProcessor::WrapperType type = juce::AudioProcessor::wrapperType_Undefined)
        : processor (processor_test::makeProcessor (type))
    {
        tab = std::make_unique<Tab> (processor->getParameterTree(), *processor);
        tab->setBounds (0, 0, width, height);
        putThemeOnEveryLookAndFeel (*tab, lnf.scheme);
    }

    ~TabOnProcessor()
    {
        tab.reset();
        processor.reset();
    }

    juce::AudioProcessorValueTreeState& tree() { return processor->getParameterTree(); }
    float value (const juce::String& id) { return tree().getRawParameterValue (id)->load(); }
    void set (const juce::String& id, float plain) { processor_test::setParameter (*processor, id, plain); }

    ScopedSchemeLookAndFeel lnf;
    std::unique_ptr<TessarinKovoProcessor> processor;
    std::unique_ptr<Tab> tab;
};

inline void press (juce::Component& c, float x = 5.0f, float y = 5.0f, int clicks = 1,
                   juce::ModifierKeys mods = editors_test::leftButton())
{
    c.mouseDown (editors_test::mouseAt (c, x, y, mods, clicks));
}

inline void release (juce::Component& c, float x = 5.0f, float y = 5.0f)
{
    c.mouseUp (editors_test::mouseAt (c, x, y));
}

inline void click (juce::Component& c, float x = 5.0f, float y = 5.0f)
{
    press (c, x, y);
    release (c, x, y);
}

// Begin and end gestures of one parameter, and the order of gestures and value changes as
// "begin", "value" and "end" in events.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override
    {
        ++changes;
        events.add ("value");
    }
    void parameterGestureChanged (int, bool starting) override
    {
        (starting ? begins : ends) += 1;
        events.add (starting ? "begin" : "end");
    }
    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0, changes = 0;
    juce::StringArray events;
};

// The bounds of every pixel that is not fully transparent.
inline juce::Rectangle<int> inkBounds (const juce::Image& image)
{
    int x0 = image.getWidth(), y0 = image.getHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                x0 = std::min (x0, x);
                y0 = std::min (y0, y);
                x1 = std::max (x1, x);
                y1 = std::max (y1, y);
            }
    return x1 < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// Note-ons per note number over a run of blocks.
inline std::map<int, int> countNoteOns (const std::vector<processor_test::Event>& events, int midiChannel = 10)
{
    std::map<int, int> counts;
    for (const auto& e : events)
        if (e.message.isNoteOn() && e.message.getChannel() == midiChannel)
            ++counts[e.message.getNoteNumber()];
    return counts;
}
} // namespace tabs_test
