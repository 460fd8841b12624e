// A plain scene that shows the host itself works: a square that reports presses, drags, keys and
// wheel turns, on the theme's background.
#include "tools/scene_host/SceneRegistry.h"

namespace
{
class EchoPad : public juce::Component
{
public:
    explicit EchoPad (const SceneContext& c) : context (c)
    {
        setWantsKeyboardFocus (true);
        setSize (400, 300);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (context.scheme.colour (ColorScheme::Background));
        g.setColour (context.scheme.colour (ColorScheme::Accent));
        g.fillRect (100, 100, 100, 100);
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        grabKeyboardFocus();
        context.emit ("down " + juce::String (e.x) + " " + juce::String (e.y));
    }
    void mouseDrag (const juce::MouseEvent& e) override { lastDrag = e.getPosition(); }
    void mouseUp (const juce::MouseEvent& e) override
    {
        context.emit ("up " + juce::String (e.x) + " " + juce::String (e.y) + " dragged " + juce::String (lastDrag.x) + " "
                      + juce::String (lastDrag.y));
    }
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& w) override
    {
        context.emit (juce::String ("wheel ") + (w.deltaY < 0 ? "down" : "up"));
    }
    bool keyPressed (const juce::KeyPress& key) override
    {
        context.emit ("key " + key.getTextDescription());
        return true;
    }

private:
    const SceneContext& context;
    juce::Point<int> lastDrag;
};
} // namespace

TESSARIN_SCENE (hostEcho, "host-echo", [] (SceneContext& ctx) -> std::unique_ptr<juce::Component> {
    auto pad = std::make_unique<EchoPad> (ctx);
    ctx.setCommandHandler ([] (const juce::StringArray& words) { return words.joinIntoString (" "); });
    return pad;
});
