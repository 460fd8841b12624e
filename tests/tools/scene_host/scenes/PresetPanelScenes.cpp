// The preset strip over a real generator processor and its preset library, on the theme's look.
#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "generator/presets/PresetManager.h"
#include "generator/presets/PresetPanel.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "tools/scene_host/SceneRegistry.h"

namespace
{
class PresetStripScene : public juce::Component
{
public:
    explicit PresetStripScene (SceneContext& c)
        : context (c),
          processor (TessarinKovoProcessor::BuildOptions { false }),
          panel (*processor.presetManager, processor.getParameterTree())
    {
        applySchemeToLookAndFeel (lookAndFeel, context.scheme);
        setLookAndFeel (&lookAndFeel);
        auto& presets = *processor.presetManager;
        presets.loadPresetByName (context.args.getValue ("preset", "A Boom"), context.args.getValue ("category", "[Factory] Complex"));
        presets.onPresetChanged = [this] { context.emit ("preset " + processor.presetManager->getCurrentName()); };
        panel.onNameClicked = [this] { context.emit ("name clicked"); };
        panel.refreshDisplay();
        addAndMakeVisible (panel);
        setSize (420, 52);
    }

    ~PresetStripScene() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override { g.fillAll (context.scheme.colour (ColorScheme::Fill)); }
    void resized() override { panel.setBounds (10, 10, 400, 32); }

    juce::String command (const juce::StringArray& words)
    {
        if (words[0] == "text")
            return panel.getDisplayText();
        if (words[0] == "param" && words.size() == 3)
        {
            auto* p = processor.getParameterTree().getParameter (words[1]);
            if (p == nullptr)
                return "no parameter";
            p->setValueNotifyingHost (p->convertTo0to1 (words[2].getFloatValue()));
            return "ok";
        }
        return "unknown";
    }

private:
    SceneContext& context;
    KovoLookAndFeel lookAndFeel;
    TessarinKovoProcessor processor;
    PresetPanel panel;
};
} // namespace

TESSARIN_SCENE (presetStrip, "preset-strip", [] (SceneContext& ctx) -> std::unique_ptr<juce::Component> {
    auto scene = std::make_unique<PresetStripScene> (ctx);
    ctx.setCommandHandler ([raw = scene.get()] (const juce::StringArray& words) { return raw->command (words); });
    return scene;
});
