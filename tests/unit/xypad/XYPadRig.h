#pragma once

#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "foundation/themes/ColorScheme.h"
#include "generator/tabs/xy/OpenGLDisplayProbe.h"
#include "generator/tabs/xy/XYPadComponent.h"
#include "support/ParameterTreeHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <vector>

// A pad on the generator's real parameter tree, in the Dark theme, with no window.
struct XYPadRig
{
    explicit XYPadRig (int width = 290, int height = 290)
    {
        // No window here, so the context never gets far enough to need the display.
        OpenGLDisplayProbe::setAnswerSource ([this] { return displayHasOpenGL; });
        applySchemeToLookAndFeel (lookAndFeel, scheme);
        pad.setLookAndFeel (&lookAndFeel);
        pad.setSize (width, height);
    }

    ~XYPadRig()
    {
        pad.setLookAndFeel (nullptr);
        OpenGLDisplayProbe::setAnswerSource (nullptr);
    }

    XYRipplesAnimation& ripples() { return *pad.ripples; }
    XYSpheresAnimation& spheres() { return *pad.spheres; }
    float mapX() { return parameters.value ("topographic_x"); }
    float mapY() { return parameters.value ("topographic_y"); }

    juce::Image render()
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, pad.getWidth()), juce::jmax (1, pad.getHeight()), true,
                           juce::SoftwareImageType());
        juce::Graphics g (image);
        pad.paintEntireComponent (g, true);
        return image;
    }

    bool displayHasOpenGL = true;
    ColorScheme scheme = ColorScheme::builtInDark();
    KovoLookAndFeel lookAndFeel;
    GeneratorParameterTree parameters;
    XYPadComponent pad { parameters.parameter ("topographic_x"), parameters.parameter ("topographic_y"), parameters.tree };
};

// Records the host notifications of the two map parameters in order.
struct GestureLog : juce::AudioProcessorListener
{
    explicit GestureLog (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~GestureLog() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { add ("set", index); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add ("begin", index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add ("end", index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void add (const char* kind, int index)
    {
        const auto id = processor.getParameters()[index]->getName (32);
        events.add (juce::String (kind) + " " + id);
    }

    juce::AudioProcessor& processor;
    juce::StringArray events;
};

inline juce::MouseEvent padMouse (juce::Component& target, float x, float y)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y },
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, { x, y }, now, 1, false);
}

// Equal but for the rounding of anti-aliased edges.
inline bool closeTo (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

inline int activeRings (const XYRipplesAnimation& layer)
{
    int n = 0;
    for (const auto& ring : layer.ripplePool)
        n += ring.active ? 1 : 0;
    return n;
}
