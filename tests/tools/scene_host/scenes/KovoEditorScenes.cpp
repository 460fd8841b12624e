// The generator editor's own pages on real processors: the settings page of the plug-in or the
// standalone program, the master sliders panel and the About page.
#include "tools/scene_host/SceneRegistry.h"

#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "generator/editor/AboutOverlay.h"
#include "generator/editor/MasterSliderTable.h"
#include "generator/editor/MasterSlidersPanel.h"
#include "generator/editor/SettingsOverlay.h"
#include "generator/processor/TessarinKovoProcessor.h"

namespace
{
// A window's top level holding a content root at the editor's design width, themed, owning its
// processor; pages go into the content root as in the editor, pop-up lists into the top level.
class KovoPageScene : public juce::Component
{
public:
    KovoPageScene (const SceneContext& c, juce::AudioProcessor::WrapperType type, int w, int h) : context (c)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        processor = std::make_unique<TessarinKovoProcessor> (TessarinKovoProcessor::BuildOptions { false });
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        processor->setColourScheme (c.scheme);
        processor->setThemeName (c.themeName);
        applySchemeToLookAndFeel (lookAndFeel, c.scheme);
        setLookAndFeel (&lookAndFeel);
        content.setComponentID ("kovoGuiRoot");
        addAndMakeVisible (content);
        setSize (w, h);
        content.setBounds (getLocalBounds());
    }

    ~KovoPageScene() override
    {
        content.deleteAllChildren();
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (context.scheme.colour (ColorScheme::Fill)); }

    const SceneContext& context;
    juce::Component content;
    KovoLookAndFeel lookAndFeel;
    std::unique_ptr<TessarinKovoProcessor> processor;
};

std::unique_ptr<juce::Component> makeSettingsScene (SceneContext& ctx)
{
    const bool standalone = ctx.args.getValue ("build", "plugin") == "standalone";
    auto scene = std::make_unique<KovoPageScene> (ctx, standalone ? juce::AudioProcessor::wrapperType_Standalone
                                                                  : juce::AudioProcessor::wrapperType_VST3,
                                                  1210, 488);
    auto* raw = scene.get();
    auto* overlay = new SettingsOverlay (raw->processor->getParameterTree(), *raw->processor);
    raw->content.addChildComponent (overlay);
    overlay->setBounds (raw->getLocalBounds().withTrimmedTop (40)); // a strip above it, as the editor's header
    overlay->applyColours(); // as the editor does after its own colour application
    overlay->onClose = [&ctx] { ctx.emit ("closed"); };
    overlay->onAboutClicked = [&ctx] { ctx.emit ("about"); };
    overlay->open();

    ctx.setCommandHandler ([raw, overlay] (const juce::StringArray& words) -> juce::String {
        auto& p = *raw->processor;
        if (words[0] == "state")
            return juce::String ("beat ") + (p.beatMonitor.load() >= 0.5f ? "1" : "0") + " tick " + (p.masterLimitTick.load() >= 0.5f ? "1" : "0")
                   + " visible " + (overlay->isVisible() ? "1" : "0") + " grid " + juce::String (p.getLinearGrid());
        if (words[0] == "where")
        {
            juce::Component* c = words[1] == "beat" ? (juce::Component*) overlay->beatMonitorRow.value.get()
                               : words[1] == "grid" ? (juce::Component*) overlay->linearGridDropdown.get()
                               : words[1] == "about" ? (juce::Component*) overlay->aboutLabel.get() : nullptr;
            if (c == nullptr)
                return "none";
            const auto b = raw->getLocalArea (c, c->getLocalBounds());
            return juce::String (b.getCentreX()) + " " + juce::String (b.getCentreY());
        }
        return "unknown";
    });
    return scene;
}

std::unique_ptr<juce::Component> makeMasterSlidersScene (SceneContext& ctx)
{
    auto scene = std::make_unique<KovoPageScene> (ctx, juce::AudioProcessor::wrapperType_VST3, 420, 190);
    auto* raw = scene.get();
    auto* panel = new MasterSlidersPanel (raw->processor->getParameterTree(), *raw->processor, 2);
    raw->content.addAndMakeVisible (panel);
    panel->setBounds (20, 20, 380, 150);

    ctx.setCommandHandler ([raw, panel] (const juce::StringArray& words) -> juce::String {
        auto& tree = raw->processor->getParameterTree();
        if (words[0] == "value" || words[0] == "mode")
        {
            const auto& spec = MasterSliderTable::get()[(size_t) words[1].getIntValue()];
            const auto* id = words[0] == "value" ? spec.parameterId : spec.modeParameterId;
            return juce::String (tree.getRawParameterValue (id)->load());
        }
        if (words[0] == "row") // the slider and the mode button of a table index, in scene coordinates
        {
            for (int i = 0; i < panel->rowCount; ++i)
                if (panel->rowOrder[(size_t) i] == words[1].getIntValue())
                {
                    const auto s = raw->getLocalArea (panel->sliders[(size_t) i].get(), panel->sliders[(size_t) i]->getLocalBounds());
                    const auto b = raw->getLocalArea (panel->modeButtons[(size_t) i].get(), panel->modeButtons[(size_t) i]->getLocalBounds());
                    return juce::String (s.getX()) + " " + juce::String (s.getCentreY()) + " " + juce::String (s.getRight()) + " "
                           + juce::String (b.getCentreX()) + " " + juce::String (b.getCentreY());
                }
            return "none";
        }
        return "unknown";
    });
    return scene;
}

std::unique_ptr<juce::Component> makeAboutScene (SceneContext& ctx)
{
    auto scene = std::make_unique<KovoPageScene> (ctx, juce::AudioProcessor::wrapperType_VST3, 1210, 448);
    auto* raw = scene.get();
    auto* about = new AboutOverlay();
    raw->content.addChildComponent (about);
    about->setBounds (raw->getLocalBounds());
    about->setVisible (true);

    ctx.setCommandHandler ([about] (const juce::StringArray& words) -> juce::String {
        if (words[0] == "state")
            return juce::String ("visible ") + (about->isVisible() ? "1" : "0") + " scroll " + juce::String (about->viewport.getViewPositionY());
        if (words[0] == "panel")
        {
            const auto r = about->panel;
            return juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " " + juce::String (r.getHeight());
        }
        if (words[0] == "view")
        {
            const auto v = about->viewport.getBounds();
            return juce::String (v.getCentreX()) + " " + juce::String (v.getCentreY());
        }
        if (words[0] == "show")
        {
            about->setVisible (true);
            return "ok";
        }
        return "unknown";
    });
    return scene;
}
} // namespace

TESSARIN_SCENE (kovoSettings, "kovo-settings", makeSettingsScene);
TESSARIN_SCENE (kovoMasterSliders, "kovo-master-sliders", makeMasterSlidersScene);
TESSARIN_SCENE (kovoAbout, "kovo-about", makeAboutScene);
