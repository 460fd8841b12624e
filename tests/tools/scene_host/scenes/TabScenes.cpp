// The PATTERN and HARMONIC tabs on a real processor, as the editor shows them in its tab strip
// ("--panel single") or in the second panel ("--panel second"). Commands read and set parameters
// and report where cells and picker cells are on screen.
#include "tools/scene_host/SceneRegistry.h"

#include "foundation/lookandfeel/KovoLookAndFeel.h"
#include "generator/processor/TessarinKovoProcessor.h"
#include "generator/tabs/HarmonicTabComponent.h"
#include "generator/tabs/PatternTabComponent.h"

namespace
{
juce::String centreOf (const juce::Component* c)
{
    if (c == nullptr || ! c->isShowing())
        return "none";
    const auto centre = c->getScreenBounds().getCentre();
    return juce::String (centre.x) + " " + juce::String (centre.y);
}

class TabScene : public juce::Component
{
public:
    TabScene (SceneContext& context, bool harmonicTab) : ctx (context)
    {
        applySchemeToLookAndFeel (lookAndFeel, ctx.scheme);
        // The tabs read their channel colours through the look-and-feel while they are built.
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

        processor = std::make_unique<TessarinKovoProcessor> (TessarinKovoProcessor::BuildOptions { false });
        processor->setColourScheme (ctx.scheme);
        auto& tree = processor->getParameterTree();
        if (harmonicTab)
            tab.reset (harmonic = new HarmonicTabComponent (tree, *processor));
        else
            tab.reset (pattern = new PatternTabComponent (tree, *processor));

        const bool second = ctx.args["panel"] == "second";
        if (pattern != nullptr)
            pattern->ledColumnHidden = second;
        addAndMakeVisible (*tab);
        setSize (1210, second ? 400 : 448);
        ctx.setCommandHandler ([this] (const juce::StringArray& words) { return answer (words); });
    }

    ~TabScene() override
    {
        tab.reset();
        processor.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    void resized() override { tab->setBounds (getLocalBounds()); }

private:
    juce::String answer (const juce::StringArray& words)
    {
        auto& tree = processor->getParameterTree();
        const auto& verb = words[0];

        if (verb == "value")
            if (auto* v = tree.getRawParameterValue (words[1]))
                return juce::String (v->load());

        if (verb == "set")
            if (auto* param = tree.getParameter (words[1]))
            {
                param->setValueNotifyingHost (param->convertTo0to1 (words[2].getFloatValue()));
                return "ok";
            }

        // "hold 2 64": the held-note slot the audio thread would publish (no audio runs here).
        if (verb == "hold")
        {
            processor->heldSlotNotes[juce::jlimit (0, 5, words[1].getIntValue())].store (words[2].getIntValue());
            return "ok";
        }

        if (verb == "word")
            return pattern != nullptr ? pattern->ledHeader->getText() : harmonic->ledHeader->getText();

        if (verb == "picker" && pattern != nullptr)
        {
            juce::StringArray open;
            if (pattern->stepsPicker->isVisible()) open.add ("steps");
            if (pattern->pulsesPicker->isVisible()) open.add ("pulses");
            if (pattern->startPicker->isVisible()) open.add ("start");
            if (pattern->clockPicker->isVisible()) open.add ("clock");
            return open.isEmpty() ? juce::String ("none") : open.joinIntoString (" ");
        }

        // "pickcell steps 12": the centre of that picker's cell on screen.
        if (verb == "pickcell" && pattern != nullptr)
        {
            const int value = words[2].getIntValue();
            TessarinKovo::PatternValuePickerOverlay* picker = words[1] == "steps" ? pattern->stepsPicker.get()
                                                               : words[1] == "pulses" ? pattern->pulsesPicker.get()
                                                               : pattern->startPicker.get();
            if (words[1] == "clock")
            {
                auto* clock = pattern->clockPicker.get();
                for (auto& c : clock->cells)
                    if (c->value == value)
                    {
                        clock->viewport.setViewPosition (0, std::max (0, c->getY() - 4));
                        return centreOf (c.get());
                    }
                return "none";
            }
            const auto& cells = words.size() > 3 && words[3] == "choice" ? picker->choiceCells : picker->valueCells;
            for (auto& c : cells)
                if (c->value == value)
                {
                    picker->viewport.setViewPosition (0, std::max (0, c->getY() - 4));
                    return centreOf (c.get());
                }
            return "none";
        }

        if (verb == "text" && harmonic != nullptr)
        {
            const int row = words[2].getIntValue();
            if (words[1] == "lock") return harmonic->lockCells[(size_t) row]->getText();
            if (words[1] == "octave") return harmonic->octaveCells[(size_t) row]->getText();
            if (words[1] == "length") return harmonic->lengthCells[(size_t) row]->getText();
        }

        if (verb == "text" && pattern != nullptr)
        {
            const int row = words[2].getIntValue();
            if (words[1] == "steps") return pattern->stepsCells[(size_t) row]->getText();
            if (words[1] == "clock") return pattern->clockCells[(size_t) row]->getText();
        }

        return "unknown";
    }

    SceneContext& ctx;
    KovoLookAndFeel lookAndFeel;
    std::unique_ptr<TessarinKovoProcessor> processor;
    PatternTabComponent* pattern = nullptr;
    HarmonicTabComponent* harmonic = nullptr;
    std::unique_ptr<juce::Component> tab;
};
} // namespace

TESSARIN_SCENE (patternTab, "tab-pattern", [] (SceneContext& ctx) -> std::unique_ptr<juce::Component> {
    return std::make_unique<TabScene> (ctx, false);
});

TESSARIN_SCENE (harmonicTab, "tab-harmonic", [] (SceneContext& ctx) -> std::unique_ptr<juce::Component> {
    return std::make_unique<TabScene> (ctx, true);
});
