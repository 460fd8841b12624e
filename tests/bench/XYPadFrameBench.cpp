// Prints what one frame of the XY pad costs in each animation mode while all six channels hit on
// every 16th at 175 BPM, as a share of a 60 Hz frame. Modes 0 and 1 paint the 290 x 290 pad into an
// image as the software renderer does; mode 2 times the sphere update without GL and, when DISPLAY
// is set, whole frames of the scene on Mesa in a real window (the draws waited for with glFinish).
#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "foundation/themes/ColorScheme.h"
#include "generator/tabs/xy/OpenGLDisplayProbe.h"
#include "generator/tabs/xy/XYPadComponent.h"
#include "support/BenchLength.h"
#include "support/ParameterTreeHost.h"
#include "support/SceneHostProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace
{
constexpr double frameMs = 1000.0 / 60.0;
constexpr double sixteenthMs = 60000.0 / 175.0 / 4.0;
const int warmUpFrames = benchCount (120, 30);
const int measuredFrames = benchCount (1200, 120);

struct Figures
{
    double mean = 0.0, worst = 0.0;
};

void print (const char* what, Figures f)
{
    std::printf ("%-44s mean %8.4f ms (%6.2f %% of a 60 Hz frame), slowest %8.4f ms\n", what, f.mean, 100.0 * f.mean / frameMs, f.worst);
}

// Runs frames of simulated 60 Hz time, feeding the hits that fall due before each one.
template <typename Frame>
Figures measure (XYPadComponent& pad, Frame&& frame)
{
    std::vector<double> costs;
    long nextSixteenth = 0;

    for (int i = 0; i < warmUpFrames + measuredFrames; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        for (; nextSixteenth * sixteenthMs <= i * frameMs; ++nextSixteenth)
            for (int channel = 0; channel < 6; ++channel)
            {
                pad.ripples->spawnHit (channel, 110, (double) nextSixteenth / 4.0);
                pad.spheres->pulseChannel (channel, 110);
            }
        frame();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (i >= warmUpFrames)
            costs.push_back (took.count());
    }

    Figures f;
    for (auto c : costs)
        f.mean += c;
    f.mean /= (double) costs.size();
    f.worst = *std::max_element (costs.begin(), costs.end());
    return f;
}

void sceneOnMesa()
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        std::printf ("mode 2, whole frame on Mesa: skipped, no DISPLAY\n");
        return;
    }

    SceneHostProcess host;
    if (! host.start ("xy-pad", { { "mode", "2" }, { "hits", "1" }, { "timed", "1" } }))
    {
        std::printf ("mode 2, whole frame on Mesa: scene did not start: %s\n", host.lastError().toRawUTF8());
        return;
    }
    std::this_thread::sleep_for (std::chrono::milliseconds (benchCount (4000, 1000)));
    const auto reply = juce::StringArray::fromTokens (host.command ("cost"), " ", "");
    host.stop();

    if (reply.size() != 2 || reply[0].getIntValue() == 0)
    {
        std::printf ("mode 2, whole frame on Mesa: no frame drawn (no OpenGL 3.2 here?)\n");
        return;
    }

    const auto mean = reply[1].getDoubleValue();
    std::printf ("%-44s mean %8.4f ms (%6.2f %% of a 60 Hz frame) over %d frames\n", "mode 2, whole sphere frame on Mesa (GL)", mean,
                 100.0 * mean / frameMs, reply[0].getIntValue());
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    // The in-process pad has no window; its context is never wanted here.
    OpenGLDisplayProbe::setAnswerSource ([] { return false; });

    KovoLookAndFeel lookAndFeel;
    applySchemeToLookAndFeel (lookAndFeel, ColorScheme::builtInDark());
    GeneratorParameterTree parameters;
    for (int c = 0; c < 6; ++c)
        parameters.set (TessarinKovoParameters::channelPrefix (c) + "engine_probability", c % 2 == 0 ? 0.0f : 0.5f);

    XYPadComponent pad (parameters.parameter ("topographic_x"), parameters.parameter ("topographic_y"), parameters.tree);
    pad.setLookAndFeel (&lookAndFeel);
    pad.setSize (290, 290);
    pad.cursorRadius = pad.ripples->baseSize = 0.168f * 58.0f;

    juce::Image image (juce::Image::ARGB, 290, 290, true, juce::SoftwareImageType());
    const auto paintPad = [&] {
        juce::Graphics g (image);
        pad.paintEntireComponent (g, true);
    };

    pad.setAnimationMode (0);
    print ("mode 0 (off), pad painted", measure (pad, paintPad));

    pad.setAnimationMode (1);
    print ("mode 1 (ripples), 16 ms tick + pad painted", measure (pad, [&] {
              pad.ripples->timerCallback();
              paintPad();
          }));

    auto& spheres = *pad.spheres;
    spheres.enabled = true;
    spheres.playing = true;
    XYSpheresAnimation::Frame frame;
    print ("mode 2 (spheres), frame update without GL", measure (pad, [&] { spheres.advanceFrame (290, 290, 1.0f, frame); }));

    pad.setAnimationMode (0);
    pad.setLookAndFeel (nullptr);
    OpenGLDisplayProbe::setAnswerSource (nullptr);

    sceneOnMesa();
    return 0;
}
