// The generator's whole editor on a processor without link endpoint, as a plug-in host shows it.
// "values" answers every parameter as "id=normalised" pairs separated by spaces.
#include "tools/scene_host/SceneRegistry.h"

#include "generator/editor/TessarinKovoEditor.h"
#include "generator/processor/TessarinKovoProcessor.h"

namespace
{
class KovoEditorScene : public juce::Component
{
public:
    explicit KovoEditorScene (SceneContext& ctx)
    {
        processor = std::make_unique<TessarinKovoProcessor> (TessarinKovoProcessor::BuildOptions { false });
        editor = std::make_unique<TessarinKovoEditor> (*processor);
        addAndMakeVisible (*editor);
        setSize (editor->getWidth(), editor->getHeight());
        ctx.setCommandHandler ([this] (const juce::StringArray& words) { return answer (words); });
    }

    ~KovoEditorScene() override
    {
        editor.reset();
        processor.reset();
    }

private:
    juce::String answer (const juce::StringArray& words)
    {
        if (words[0] == "values")
        {
            juce::StringArray pairs;
            for (auto* p : processor->getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                    pairs.add (ranged->getParameterID() + "=" + juce::String (ranged->getValue(), 6));
            return pairs.joinIntoString (" ");
        }
        return "unknown";
    }

    std::unique_ptr<TessarinKovoProcessor> processor;
    std::unique_ptr<TessarinKovoEditor> editor;
};
} // namespace

TESSARIN_SCENE (kovoEditorScene, "kovo-editor", [] (SceneContext& ctx) -> std::unique_ptr<juce::Component> {
    return std::make_unique<KovoEditorScene> (ctx);
});
