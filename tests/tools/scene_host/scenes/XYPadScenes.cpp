// The XY pad on the generator's parameter tree, laid out as the editor lays it out, with the
// animation mode, pad side and a stream of drum hits chosen on the command line:
//   --mode 0|1|2 (default 2)  --side PIXELS (default 290)  --hits 1 (six channels at 16ths, 175 BPM)
//   --timed 1 (times each sphere frame, GL work waited for, for the benchmark)
#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "generator/tabs/xy/XYPadComponent.h"
#include "support/ParameterTreeHost.h"
#include "tools/scene_host/SceneRegistry.h"

#include <atomic>

namespace
{
using namespace juce::gl;

// Passes every call on to the pad's renderer and counts the frames it draws; when timed, measures
// them with their GL work included.
struct TimedRenderer final : juce::OpenGLRenderer
{
    TimedRenderer (XYSpheresAnimation& r, bool waitForGL) : inner (r), timed (waitForGL) {}

    void newOpenGLContextCreated() override { inner.newOpenGLContextCreated(); }
    void openGLContextClosing() override { inner.openGLContextClosing(); }

    void renderOpenGL() override
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        inner.renderOpenGL();
        if (timed)
            glFinish();
        if (inner.ready.load())
        {
            totalMs.store (totalMs.load() + juce::Time::getMillisecondCounterHiRes() - start);
            frames.fetch_add (1);
        }
    }

    XYSpheresAnimation& inner;
    const bool timed;
    std::atomic<double> totalMs { 0.0 };
    std::atomic<int> frames { 0 };
};

class XYPadScene final : public juce::Component, private juce::Timer
{
public:
    static constexpr int margin = 20;
    static constexpr double sixteenthMs = 60000.0 / 175.0 / 4.0;

    explicit XYPadScene (SceneContext& c) : context (c)
    {
        applySchemeToLookAndFeel (lookAndFeel, context.scheme);
        setLookAndFeel (&lookAndFeel);

        const auto side = context.args.getValue ("side", "290").getIntValue();
        pad = std::make_unique<XYPadComponent> (parameters.parameter ("topographic_x"), parameters.parameter ("topographic_y"),
                                                parameters.tree);
        addAndMakeVisible (*pad);
        pad->setBounds (margin, margin, side, side);

        // The editor's layout rule for a pad of side s.
        const auto radius = juce::jmax (4.0f, 0.168f * (float) juce::jmax (30, side / 5));
        pad->cursorRadius = radius;
        pad->ripples->baseSize = radius;
        pad->isTransportPlaying = [] { return true; };

        timed = std::make_unique<TimedRenderer> (*pad->spheres, context.args["timed"] == "1");
        pad->openGLContext.setRenderer (timed.get());

        pad->setAnimationMode (context.args.getValue ("mode", "2").getIntValue());
        setSize (side + 2 * margin, side + 2 * margin);

        if (context.args["hits"] == "1")
        {
            hitsStartMs = juce::Time::getMillisecondCounterHiRes();
            startTimer (5);
        }

        context.setCommandHandler ([this] (const juce::StringArray& words) { return runCommand (words); });
    }

    ~XYPadScene() override
    {
        stopTimer();
        pad.reset();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (context.scheme.colour (ColorScheme::Fill)); }

private:
    void timerCallback() override
    {
        const auto due = (juce::int64) ((juce::Time::getMillisecondCounterHiRes() - hitsStartMs) / sixteenthMs);
        for (; nextSixteenth <= due; ++nextSixteenth)
            for (int channel = 0; channel < 6; ++channel)
            {
                pad->ripples->spawnHit (channel, 110, (double) nextSixteenth / 4.0);
                pad->spheres->pulseChannel (channel, 110);
            }
    }

    juce::String runCommand (const juce::StringArray& words)
    {
        const auto& command = words[0];

        if (command == "values")
            return juce::String ((int) parameters.value ("topographic_x")) + " " + juce::String ((int) parameters.value ("topographic_y"));

        if (command == "pad")
            return juce::String (pad->getX()) + " " + juce::String (pad->getY()) + " " + juce::String (pad->getWidth()) + " "
                 + juce::String (pad->getHeight()) + " " + juce::String (pad->cursorRadius, 4);

        if (command == "cursor")
        {
            const auto centre = pad->cursorCentre() + pad->getPosition().toFloat();
            return juce::String (centre.x, 2) + " " + juce::String (centre.y, 2);
        }

        if (command == "state")
            return juce::String ("attached=") + (pad->openGLAttached ? "1" : "0") + " ready=" + (pad->spheresShowing() ? "1" : "0")
                 + " unavailable=" + (pad->openGLUnavailable ? "1" : "0") + " wanted=" + (pad->spheresWanted ? "1" : "0")
                 + " showing=" + (pad->isShowing() ? "1" : "0") + " drawable=" + (pad->sceneMayDraw() ? "1" : "0");

        // Scene frames drawn so far.
        if (command == "frames")
            return juce::String (timed->frames.load());

        if (command == "window")
            return getPeer() != nullptr ? juce::String ((juce::int64) (juce::pointer_sized_int) getPeer()->getNativeHandle()) : "0";

        if (command == "mode")
        {
            pad->setAnimationMode (words[1].getIntValue());
            return "ok";
        }

        // What the editor does when an overlay covers the pad or goes away.
        if (command == "occlude")
        {
            pad->occluded = words[1] == "1";
            if (pad->occluded)
                pad->detachOpenGL();
            else if (pad->spheresWanted)
                pad->attachOpenGL();
            return "ok";
        }

        if (command == "rings")
        {
            int n = 0;
            for (const auto& ring : pad->ripples->ripplePool)
                n += ring.active ? 1 : 0;
            return juce::String (n);
        }

        if (command == "cost" && timed->timed)
        {
            const auto frames = timed->frames.load();
            return juce::String (frames) + " " + juce::String (frames > 0 ? timed->totalMs.load() / frames : 0.0, 4);
        }

        return "unknown";
    }

    SceneContext& context;
    KovoLookAndFeel lookAndFeel;
    GeneratorParameterTree parameters;
    std::unique_ptr<TimedRenderer> timed;
    std::unique_ptr<XYPadComponent> pad;
    double hitsStartMs = 0.0;
    juce::int64 nextSixteenth = 0;
};
} // namespace

TESSARIN_SCENE (xyPad, "xy-pad", [] (SceneContext& ctx) -> std::unique_ptr<juce::Component> {
    return std::make_unique<XYPadScene> (ctx);
});
